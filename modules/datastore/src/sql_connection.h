// What the database objects ask of a database: run one statement with values bound to its
// "?" places, or run it and collect the rows it gives. Two connections answer it, SQLite
// (libsqlite3) and ODBC (the unixODBC driver manager). Texts here are UTF-8, as the
// databases store them; the script object converts to and from the system's GBK.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace datastore::sql {

// Bytes of a binary column, given to scripts as they are.
struct Blob {
  std::string bytes;
};

// A bound value or a field: none (SQL NULL), an integer, a real, a UTF-8 text, bytes.
using Value = std::variant<std::monostate, int64_t, double, std::string, Blob>;

// A query's rows, each its fields in column order, and the columns' names.
struct Rows {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};

// Fields one query may bring back, and the bytes of their texts: every field becomes a
// script value, and a few million of them already take hundreds of megabytes (the same
// budget the workbook readers keep). A query past either fails; nothing is returned.
inline constexpr int64_t kMaxResultFields = int64_t{1} << 22;
inline constexpr int64_t kMaxResultBytes = int64_t{64} << 20;

// Counts a result against the budget as it grows.
class ResultBudget {
public:
  // False once the fields or their bytes pass the budget.
  bool take(const Value& field) {
    ++fields_;
    if (const auto* text = std::get_if<std::string>(&field)) bytes_ += text->size();
    if (const auto* blob = std::get_if<Blob>(&field)) bytes_ += blob->bytes.size();
    return fields_ <= kMaxResultFields && bytes_ <= kMaxResultBytes;
  }
  static const char* message() { return "the result is larger than a query may bring back"; }

private:
  int64_t fields_ = 0;
  int64_t bytes_ = 0;
};

// The reason a statement that a stop request (of its thread, or of the user answering the
// slow-script question with Stop) or its object's end cut short fails with.
inline constexpr char kStoppedMessage[] = "the statement was stopped before it ended";

// A connection runs one statement at a time on the calling thread; the caller keeps other
// threads off it while one runs. While the library works, the statement looks at the
// calling thread's stop request (platform::stopRequestedInWait: on the GUI thread the
// slow-script question is put from there), and a stop ends it with kStoppedMessage,
// leaving no change behind.
class Connection {
public:
  virtual ~Connection() = default;

  // Runs the statement with the values bound to its places in order. False with the
  // database's reason in error; a failed statement leaves no change behind: a statement
  // that changes rows runs in a savepoint or transaction of its own, so that inside a
  // script's own transaction only that statement is taken back.
  virtual bool exec(const std::string& statement, const std::vector<Value>& values,
                    std::string& error) = 0;

  // As exec, collecting the rows the statement gives into out (replaced only on success).
  virtual bool query(const std::string& statement, const std::vector<Value>& values, Rows& out,
                     std::string& error) = 0;

  // Ends the statement running on the connection, from any thread (its object is being
  // deleted), and every later one: they fail with kStoppedMessage. Safe at any time.
  virtual void interrupt() noexcept = 0;
};

}  // namespace datastore::sql
