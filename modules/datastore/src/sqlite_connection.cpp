// Running one statement at a time on a SQLite connection, its values always bound.
#include "sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <string_view>

#include "platform/thread_stop.h"
#include "sql_words.h"

namespace datastore::sql {
namespace {

// Statements that may leave part of their changes behind when they fail (an "OR FAIL"
// conflict clause, a trigger's RAISE(FAIL)): they run inside a savepoint of their own so
// that a failure takes back everything they did. Transaction control, ATTACH, VACUUM and
// most pragmas cannot run inside one, and every other statement is atomic by itself.
bool needsGuard(sqlite3_stmt* statement) {
  if (sqlite3_stmt_readonly(statement)) return false;
  const std::string word = leadingKeywords(sqlite3_sql(statement) ? sqlite3_sql(statement) : "");
  return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" ||
         word == "WITH";
}

constexpr char kGuard[] = "yub_statement_guard";

// How many virtual-machine steps a statement makes between two looks at the stop request:
// a few thousand a millisecond, so a stop is seen at once and the look costs nothing.
constexpr int kStepsBetweenLooks = 1000;

// A prepared statement, finalized when it goes.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

Value fieldOf(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      return Value(Blob{std::string(bytes ? bytes : "",
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))});
    }
    default: return Value();
  }
}

class SqliteConnection final : public Connection {
public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {
    sqlite3_progress_handler(db_, kStepsBetweenLooks, &SqliteConnection::look, this);
  }
  ~SqliteConnection() override { sqlite3_close_v2(db_); }

  void interrupt() noexcept override {
    ended_.store(true, std::memory_order_release);
    sqlite3_interrupt(db_);
  }

  bool exec(const std::string& statement, const std::vector<Value>& values,
            std::string& error) override {
    return run(statement, values, nullptr, error);
  }

  bool query(const std::string& statement, const std::vector<Value>& values, Rows& out,
             std::string& error) override {
    Rows rows;
    if (!run(statement, values, &rows, error)) return false;
    out = std::move(rows);
    return true;
  }

private:
  // libsqlite3's progress handler, on the thread stepping the statement: the wait check
  // (the slow-script question may be put from here; scripts its event loop runs find the
  // object busy) and the stop. Statements of the guard's own are never stopped: they take
  // a stopped statement back.
  static int look(void* context) noexcept {
    auto* self = static_cast<SqliteConnection*>(context);
    if (!self->watching_) return 0;
    if (self->ended_.load(std::memory_order_acquire) || platform::stopRequestedInWait()) {
      self->stopped_ = true;
      return 1;
    }
    return 0;
  }

  bool fail(std::string& error) const {
    error = stopped_ ? kStoppedMessage : sqlite3_errmsg(db_);
    return false;
  }

  // Prepares the text's one statement; a text with none or with more than one is refused
  // (values are bound to one statement's places, and a call either runs the whole text or
  // nothing of it).
  bool prepare(const std::string& text, Statement& statement, std::string& error) {
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.data(), static_cast<int>(text.size()), &statement.handle,
                           &tail) != SQLITE_OK)
      return fail(error);
    if (statement.handle == nullptr) {
      error = "the SQL text holds no statement";
      return false;
    }
    const std::size_t used = tail ? static_cast<std::size_t>(tail - text.data()) : text.size();
    Statement next;
    const char* rest = nullptr;
    const int code = sqlite3_prepare_v2(db_, text.data() + used, static_cast<int>(text.size() - used),
                                        &next.handle, &rest);
    if (code != SQLITE_OK || next.handle != nullptr) {
      error = "the SQL text holds more than one statement; give each its own call";
      return false;
    }
    return true;
  }

  bool bind(sqlite3_stmt* statement, const std::vector<Value>& values, std::string& error) {
    const int places = sqlite3_bind_parameter_count(statement);
    if (places != static_cast<int>(values.size())) {
      error = "the statement has " + std::to_string(places) + " places for values but " +
              std::to_string(values.size()) + " values were given";
      return false;
    }
    for (int i = 0; i < places; ++i) {
      const Value& value = values[static_cast<std::size_t>(i)];
      int code = SQLITE_OK;
      if (const auto* whole = std::get_if<int64_t>(&value)) {
        code = sqlite3_bind_int64(statement, i + 1, *whole);
      } else if (const auto* real = std::get_if<double>(&value)) {
        code = sqlite3_bind_double(statement, i + 1, *real);
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        code = sqlite3_bind_text64(statement, i + 1, text->data(), text->size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
      } else if (const auto* blob = std::get_if<Blob>(&value)) {
        code = sqlite3_bind_blob64(statement, i + 1, blob->bytes.data(), blob->bytes.size(),
                                   SQLITE_TRANSIENT);
      } else {
        code = sqlite3_bind_null(statement, i + 1);
      }
      if (code != SQLITE_OK) return fail(error);
    }
    return true;
  }

  // Steps the statement to its end, collecting rows into out when given.
  bool step(sqlite3_stmt* statement, Rows* out, std::string& error) {
    const int columns = sqlite3_column_count(statement);
    if (out)
      for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(statement, c);
        out->columns.emplace_back(name ? name : "");
      }
    ResultBudget budget;
    for (;;) {
      const int code = sqlite3_step(statement);
      if (code == SQLITE_DONE) return true;
      if (code != SQLITE_ROW) return fail(error);
      if (!out) continue;
      std::vector<Value>& row = out->rows.emplace_back();
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 0; c < columns; ++c) {
        row.push_back(fieldOf(statement, c));
        if (!budget.take(row.back())) {
          error = ResultBudget::message();
          return false;
        }
      }
    }
  }

  bool run(const std::string& text, const std::vector<Value>& values, Rows* out,
           std::string& error) {
    stopped_ = false;
    if (ended_.load(std::memory_order_acquire)) {
      error = kStoppedMessage;
      return false;
    }
    Statement statement;
    if (!prepare(text, statement, error) || !bind(statement.handle, values, error)) return false;
    const bool guarded = needsGuard(statement.handle);
    const bool outermost = sqlite3_get_autocommit(db_) != 0;
    if (guarded && !command(std::string("SAVEPOINT ") + kGuard, error)) return false;
    watching_ = true;
    bool ok = step(statement.handle, out, error);
    watching_ = false;
    sqlite3_reset(statement.handle);  // a statement still stepping would hold the release back
    // libsqlite3 takes back the whole transaction a stopped change ran in, the script's own
    // too: the reason says so, as the script's later COMMIT finds none.
    if (!ok && stopped_ && !outermost && sqlite3_get_autocommit(db_) != 0)
      error += "; the transaction it ran in was rolled back";
    if (guarded) {
      std::string ignored;
      if (ok && !command(std::string("RELEASE ") + kGuard, error)) {
        ok = false;
        // A release that ends the transaction commits it; when the commit fails (another
        // connection holds the file) the whole transaction the guard opened goes back.
        if (outermost) command("ROLLBACK", ignored);
      }
      // The statement's own changes go back; SQLite may already have ended the transaction
      // on an error of its own, and then these find no savepoint, which is fine.
      if (!ok && !sqlite3_get_autocommit(db_)) {
        command(std::string("ROLLBACK TO ") + kGuard, ignored);
        command(std::string("RELEASE ") + kGuard, ignored);
      }
    }
    return ok;
  }

  // A statement of the guard's own, without values.
  bool command(const std::string& text, std::string& error) {
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return fail(error);
  }

  sqlite3* db_;
  std::atomic<bool> ended_{false};  // interrupt(): every statement from now on stops
  bool watching_ = false;           // the script's statement steps (not the guard's)
  bool stopped_ = false;            // the running statement was stopped
};

// libsqlite3's "open" system call in its place: the open never waits (a FIFO opened for
// reading would wait for a writer), and a FIFO or a socket is refused as a device that is no
// file. Folders (opened to sync them) and character devices (the random source) pass.
int openWithoutWaiting(const char* path, int flags, int mode) {
  const int fd = ::open(path, flags | O_NONBLOCK, static_cast<mode_t>(mode));
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    ::close(fd);
    errno = ENXIO;
    return -1;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void keepSqliteFromWaiting() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs != nullptr && vfs->iVersion >= 3 && vfs->xSetSystemCall != nullptr)
      vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openWithoutWaiting));
  });
}

std::unique_ptr<Connection> openSqlite(const std::string& osPath, std::string& error) {
  keepSqliteFromWaiting();
  if (osPath != kInMemory) {
    struct stat st {};
    if (::stat(osPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error = "not a regular file: " + osPath;
      return nullptr;
    }
  }
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(osPath.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  // Reading the schema makes the file (a new one is created here) and finds a file that is
  // no database at once, not at the first statement.
  if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return nullptr;
  }
  try {
    return std::make_unique<SqliteConnection>(db);
  } catch (...) {
    sqlite3_close_v2(db);
    error = "out of memory";
    return nullptr;
  }
}

}  // namespace datastore::sql
