// Running one statement at a time over ODBC, its values always bound as parameters. Texts
// go through the narrow functions as UTF-8, which is what drivers on Linux store and give.
#include "odbc_connection.h"

#include "sqlite_connection.h"
#include "sql_words.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cctype>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/aside_call.h"

namespace datastore::sql {
namespace {

using platform::AsideEnd;
using platform::runAside;

// The diagnostics the handle holds, joined; a fallback when it holds none.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle, const char* fallback) {
  std::string out;
  for (SQLSMALLINT record = 1; record < 16; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::string message(1024, '\0');
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &native,
                                 reinterpret_cast<SQLCHAR*>(message.data()),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.assign(static_cast<std::size_t>(length) + 1, '\0');
      rc = SQLGetDiagRec(type, handle, record, state, &native,
                         reinterpret_cast<SQLCHAR*>(message.data()),
                         static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    message.resize(std::strlen(message.c_str()));
    if (!out.empty()) out += ' ';
    out += message;
  }
  return out.empty() ? fallback : out;
}

bool succeeded(SQLRETURN rc) { return SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA; }

// A statement handle, freed when it goes.
struct Statement {
  SQLHSTMT handle = SQL_NULL_HSTMT;
  ~Statement() {
    if (handle != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle);
  }
};

// A bound value's storage: ODBC reads it at execution, so it lives until then.
struct Bound {
  SQLINTEGER whole = 0;
  SQLBIGINT wide = 0;
  double real = 0;
  std::string bytes;
  SQLLEN indicator = 0;
};

enum class FieldKind { Integer, Real, Text, Binary };

FieldKind kindOf(SQLSMALLINT type, SQLULEN size, SQLSMALLINT digits) {
  switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT: return FieldKind::Integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL: return digits == 0 && size > 0 && size <= 18 ? FieldKind::Integer : FieldKind::Real;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return FieldKind::Real;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return FieldKind::Binary;
    default: return FieldKind::Text;
  }
}

struct Column {
  std::string name;
  FieldKind kind = FieldKind::Text;
};

// What a guard statement is called.
constexpr char kGuard[] = "yub_statement_guard";

// The driver's handles, shared by the connection and the calls running aside (a call left
// behind after a stop finishes with them): the last holder disconnects and frees them.
struct Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  // The script's statement while the driver executes it, for SQLCancel from the waiting
  // thread, and whether a cancel was asked for (rows are then no longer fetched). The guard
  // statements around it are never cancelled: they take a stopped one back.
  std::mutex runningGuard;
  SQLHSTMT running = SQL_NULL_HSTMT;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> cancelling{false};  // a cancel is on its way (see cancelSoon)
  // A transaction the script opened itself (BEGIN ... COMMIT) is open: its statements are
  // guarded by a savepoint, not by a transaction of their own.
  bool inScriptTransaction = false;

  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }

  // The statement's execution begins; false when a cancel came first (it must not run).
  bool startRunning(SQLHSTMT statement) {
    std::lock_guard<std::mutex> hold(runningGuard);
    if (cancelled.load(std::memory_order_acquire)) return false;
    running = statement;
    return true;
  }
  void stopRunning() {
    std::lock_guard<std::mutex> hold(runningGuard);
    running = SQL_NULL_HSTMT;
  }
  void cancel() {
    std::lock_guard<std::mutex> hold(runningGuard);
    cancelled.store(true, std::memory_order_release);
    if (running != SQL_NULL_HSTMT) SQLCancel(running);
  }
};

// Cancels the statement running on the handles from a thread of its own: a driver manager
// that serializes every call on its environment (unixODBC's "Threading = 3") would hold
// the asking thread in SQLCancel until the statement ended. The flag is set at once, so a
// statement not yet begun never runs; one cancel is on its way at a time.
void cancelSoon(const std::shared_ptr<Handles>& handles) {
  handles->cancelled.store(true, std::memory_order_release);
  if (handles->cancelling.exchange(true)) return;
  try {
    std::thread([handles] {
      handles->cancel();
      handles->cancelling.store(false);
    }).detach();
  } catch (...) {
    handles->cancelling.store(false);
  }
}

// Forgets the script's statement as the one a stop cancels when the scope ends, before the
// statement's handle is freed.
class RunningScope {
public:
  explicit RunningScope(Handles& handles) : handles_(handles) {}
  ~RunningScope() { handles_.stopRunning(); }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;

private:
  Handles& handles_;
};

// Statements that change rows and may fail part-way (a trigger's RAISE(FAIL), a conflict
// clause, a driver that runs row by row): they run in a transaction or savepoint of their
// own, so that a failure takes back everything they did.
bool changesRows(const std::string& word) {
  return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" ||
         word == "MERGE" || word == "UPSERT" || word == "WITH";
}

// One statement's outcome, kept by the call running aside.
struct Outcome {
  bool ok = false;
  std::string error;
  Rows rows;
};

class OdbcConnection final : public Connection {
public:
  explicit OdbcConnection(std::shared_ptr<Handles> handles) : handles_(std::move(handles)) {}

  bool exec(const std::string& statement, const std::vector<Value>& values,
            std::string& error) override {
    return runAsideStatement(statement, values, nullptr, error);
  }

  bool query(const std::string& statement, const std::vector<Value>& values, Rows& out,
             std::string& error) override {
    return runAsideStatement(statement, values, &out, error);
  }

  void interrupt() noexcept override {
    ended_.store(true, std::memory_order_release);
    cancelSoon(handles_);
  }

private:
  // The driver runs the statement on a thread of its own while this thread waits with the
  // stop checks; a stop cancels it (SQLCancel). A driver that does not end a cancelled
  // statement soon is left to finish it, and the connection is given up.
  bool runAsideStatement(const std::string& text, const std::vector<Value>& values, Rows* out,
                         std::string& error) {
    if (lost_) {
      error = "the connection was given up: a statement stopped earlier did not end";
      return false;
    }
    if (ended_.load(std::memory_order_acquire)) {
      error = kStoppedMessage;
      return false;
    }
    auto outcome = std::make_shared<Outcome>();
    std::shared_ptr<Handles> handles = handles_;
    handles->cancelled.store(false, std::memory_order_release);
    const bool wantRows = out != nullptr;
    bool stopped = false;
    const AsideEnd end = runAside(
        [handles, outcome, text, values, wantRows] {
          outcome->ok = run(*handles, text, values, wantRows ? &outcome->rows : nullptr, outcome->error);
        },
        [handles] { cancelSoon(handles); }, &ended_, stopped);
    if (end == AsideEnd::Abandoned) {
      lost_ = true;
      error = std::string(kStoppedMessage) + "; the driver did not end it, and the connection was given up";
      return false;
    }
    if (!outcome->ok) {
      error = stopped ? std::string(kStoppedMessage) : outcome->error;
      return false;
    }
    if (out != nullptr) *out = std::move(outcome->rows);
    return true;
  }

  // A statement of the guard's own, without values; false when the driver refuses it.
  static bool plain(Handles& h, const std::string& text) {
    Statement statement;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &statement.handle))) {
      statement.handle = SQL_NULL_HSTMT;
      return false;
    }
    return succeeded(SQLExecDirect(statement.handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.data())),
                                   static_cast<SQLINTEGER>(text.size())));
  }

  // Runs the statement (and collects its rows when asked) inside its guard: a transaction
  // of its own when none is open (the connection leaves autocommit for it), a savepoint
  // inside the script's own transaction; a failure takes back what it did, and only that.
  static bool run(Handles& h, const std::string& text, const std::vector<Value>& values, Rows* rows,
                  std::string& error) {
    const std::string words = leadingKeywords(text, 3);
    const std::string word = words.substr(0, words.find(' '));
    enum class Guard { None, Transaction, Savepoint } guard = Guard::None;
    if (changesRows(word)) {
      if (!h.inScriptTransaction) {
        SQLUINTEGER autocommit = SQL_AUTOCOMMIT_OFF;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, &autocommit, 0, nullptr)) &&
            autocommit == SQL_AUTOCOMMIT_ON &&
            SQL_SUCCEEDED(SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT,
                                            reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
          guard = Guard::Transaction;
      } else if (plain(h, std::string("SAVEPOINT ") + kGuard)) {
        guard = Guard::Savepoint;
      }
    }
    bool ok;
    {
      Statement statement;
      std::vector<Bound> bound;
      ok = execute(h, text, values, statement, bound, error) &&
           (rows == nullptr || collect(h, statement.handle, *rows, error)) &&
           finish(h, statement.handle, error);
    }
    if (guard == Guard::Transaction) {
      if (ok && !SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_COMMIT))) {
        error = diagnostics(SQL_HANDLE_DBC, h.dbc, "the change could not be committed");
        ok = false;
      }
      if (!ok) SQLEndTran(SQL_HANDLE_DBC, h.dbc, SQL_ROLLBACK);
      SQLSetConnectAttr(h.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    } else if (guard == Guard::Savepoint) {
      if (!ok) plain(h, std::string("ROLLBACK TO SAVEPOINT ") + kGuard);
      plain(h, std::string("RELEASE SAVEPOINT ") + kGuard);
    }
    // The script's own transaction begins and ends with its statements.
    if (ok) {
      // A savepoint outside a transaction begins one; after its release the guards go on
      // as savepoints, which also serve outside a transaction where the database allows.
      if (word == "BEGIN" || word == "START" || word == "SAVEPOINT") h.inScriptTransaction = true;
      if (word == "COMMIT" || word == "END" ||
          (word == "ROLLBACK" && words.find(" TO") == std::string::npos))
        h.inScriptTransaction = false;
    }
    return ok;
  }

  static bool execute(Handles& h, const std::string& text, const std::vector<Value>& values,
                      Statement& statement, std::vector<Bound>& bound, std::string& error) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &statement.handle))) {
      error = diagnostics(SQL_HANDLE_DBC, h.dbc, "cannot make a statement");
      statement.handle = SQL_NULL_HSTMT;
      return false;
    }
    SQLHSTMT s = statement.handle;
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<SQLINTEGER>::max())) {
      error = "the SQL text is too long";
      return false;
    }
    if (!SQL_SUCCEEDED(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.data())),
                                  static_cast<SQLINTEGER>(text.size()))))
      return fail(s, error);
    // A driver that cannot count its places lets the execution tell.
    SQLSMALLINT places = 0;
    if (SQL_SUCCEEDED(SQLNumParams(s, &places)) && places != static_cast<SQLSMALLINT>(values.size())) {
      error = "the statement has " + std::to_string(places) + " places for values but " +
              std::to_string(values.size()) + " values were given";
      return false;
    }
    bound.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!bindOne(s, static_cast<SQLUSMALLINT>(i + 1), values[i], bound[i])) return fail(s, error);
    RunningScope running(h);
    if (!h.startRunning(s)) {
      error = kStoppedMessage;
      return false;
    }
    if (!succeeded(SQLExecute(s))) return fail(s, error);
    return true;
  }

  static bool bindOne(SQLHSTMT s, SQLUSMALLINT n, const Value& value, Bound& b) {
    if (const auto* whole = std::get_if<int64_t>(&value)) {
      if (*whole >= std::numeric_limits<SQLINTEGER>::min() &&
          *whole <= std::numeric_limits<SQLINTEGER>::max()) {
        b.whole = static_cast<SQLINTEGER>(*whole);
        return SQL_SUCCEEDED(SQLBindParameter(s, n, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                                              &b.whole, 0, &b.indicator));
      }
      b.wide = *whole;
      return SQL_SUCCEEDED(SQLBindParameter(s, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                            &b.wide, 0, &b.indicator));
    }
    if (const auto* real = std::get_if<double>(&value)) {
      b.real = *real;
      return SQL_SUCCEEDED(SQLBindParameter(s, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                            &b.real, 0, &b.indicator));
    }
    const bool binary = std::holds_alternative<Blob>(value);
    if (const auto* text = std::get_if<std::string>(&value)) b.bytes = *text;
    if (const auto* blob = std::get_if<Blob>(&value)) b.bytes = blob->bytes;
    if (std::holds_alternative<std::monostate>(value)) {
      b.bytes = " ";
      b.indicator = SQL_NULL_DATA;
    } else {
      b.indicator = static_cast<SQLLEN>(b.bytes.size());
    }
    const SQLULEN size = b.bytes.empty() ? 1 : b.bytes.size();
    return SQL_SUCCEEDED(SQLBindParameter(s, n, SQL_PARAM_INPUT, binary ? SQL_C_BINARY : SQL_C_CHAR,
                                          binary ? SQL_VARBINARY : SQL_VARCHAR, size, 0,
                                          b.bytes.data(), static_cast<SQLLEN>(b.bytes.size()),
                                          &b.indicator));
  }

  // Runs what the statement still holds to its end: a driver that runs a batch reports the
  // later parts' results and failures only as further results, and freeing the statement
  // would drop them unseen (the changes of the parts not yet run, and their errors). A
  // query's rows are those of its first result; the rows of later ones are not read.
  static bool finish(Handles& h, SQLHSTMT s, std::string& error) {
    for (;;) {
      if (h.cancelled.load(std::memory_order_acquire)) {
        error = kStoppedMessage;
        return false;
      }
      const SQLRETURN rc = SQLMoreResults(s);
      if (rc == SQL_NO_DATA) return true;
      if (!SQL_SUCCEEDED(rc)) return fail(s, error);
    }
  }

  static bool collect(Handles& h, SQLHSTMT s, Rows& rows, std::string& error) {
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(s, &count))) return fail(s, error);
    std::vector<Column> columns(static_cast<std::size_t>(count));
    for (SQLSMALLINT c = 1; c <= count; ++c) {
      Column& column = columns[static_cast<std::size_t>(c - 1)];
      std::string name(256, '\0');
      SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      SQLRETURN rc = SQLDescribeCol(s, static_cast<SQLUSMALLINT>(c), reinterpret_cast<SQLCHAR*>(name.data()),
                                    static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size,
                                    &digits, &nullable);
      if (SQL_SUCCEEDED(rc) && nameLength >= static_cast<SQLSMALLINT>(name.size())) {
        name.assign(static_cast<std::size_t>(nameLength) + 1, '\0');
        rc = SQLDescribeCol(s, static_cast<SQLUSMALLINT>(c), reinterpret_cast<SQLCHAR*>(name.data()),
                            static_cast<SQLSMALLINT>(name.size()), &nameLength, &type, &size, &digits,
                            &nullable);
      }
      if (!SQL_SUCCEEDED(rc)) return fail(s, error);
      name.resize(std::strlen(name.c_str()));
      column.name = std::move(name);
      column.kind = kindOf(type, size, digits);
      rows.columns.push_back(column.name);
    }
    ResultBudget budget;
    for (;;) {
      // A stop ends the fetching between rows (a driver's fetch is not cancelled: drivers
      // that would close the cursor under it are not safe from another thread).
      if (h.cancelled.load(std::memory_order_acquire)) {
        error = kStoppedMessage;
        return false;
      }
      SQLRETURN rc = count > 0 ? SQLFetch(s) : SQL_NO_DATA;
      if (rc == SQL_NO_DATA) return true;
      if (!SQL_SUCCEEDED(rc)) return fail(s, error);
      std::vector<Value>& row = rows.rows.emplace_back();
      for (SQLSMALLINT c = 1; c <= count; ++c) {
        Value field;
        if (!readField(s, static_cast<SQLUSMALLINT>(c), columns[static_cast<std::size_t>(c - 1)].kind, field))
          return fail(s, error);
        row.push_back(std::move(field));
        if (!budget.take(row.back())) {
          error = ResultBudget::message();
          return false;
        }
      }
    }
  }

  static bool readField(SQLHSTMT s, SQLUSMALLINT c, FieldKind kind, Value& out) {
    SQLLEN indicator = 0;
    if (kind == FieldKind::Integer) {
      SQLBIGINT whole = 0;
      if (!SQL_SUCCEEDED(SQLGetData(s, c, SQL_C_SBIGINT, &whole, sizeof whole, &indicator))) return false;
      out = indicator == SQL_NULL_DATA ? Value() : Value(static_cast<int64_t>(whole));
      return true;
    }
    if (kind == FieldKind::Real) {
      double real = 0;
      if (!SQL_SUCCEEDED(SQLGetData(s, c, SQL_C_DOUBLE, &real, sizeof real, &indicator))) return false;
      out = indicator == SQL_NULL_DATA ? Value() : Value(real);
      return true;
    }
    // Texts and bytes come in pieces; a text piece ends with a zero byte of its own.
    const bool binary = kind == FieldKind::Binary;
    const SQLSMALLINT target = binary ? SQL_C_BINARY : SQL_C_CHAR;
    char buffer[8192];
    const SQLLEN room = binary ? sizeof buffer : sizeof buffer - 1;
    std::string bytes;
    for (;;) {
      SQLRETURN rc = SQLGetData(s, c, target, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!SQL_SUCCEEDED(rc)) return false;
      if (indicator == SQL_NULL_DATA) {
        out = Value();
        return true;
      }
      const bool more = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room);
      const SQLLEN got = more ? room : (indicator == SQL_NO_TOTAL ? room : std::min(indicator, room));
      bytes.append(buffer, static_cast<std::size_t>(got));
      if (bytes.size() > static_cast<std::size_t>(kMaxResultBytes)) return false;
      if (!more) break;
    }
    out = binary ? Value(Blob{std::move(bytes)}) : Value(std::move(bytes));
    return true;
  }

  static bool fail(SQLHSTMT s, std::string& error) {
    error = diagnostics(SQL_HANDLE_STMT, s, "the statement failed");
    return false;
  }

  std::shared_ptr<Handles> handles_;
  std::atomic<bool> ended_{false};  // interrupt(): every statement from now on stops
  bool lost_ = false;               // a stopped statement was left to the driver
};

// Keeps the driver manager loaded once a connection has used it. It keeps process-wide
// tables (the drivers and data sources it read, its handle lists) that it never frees; a
// host that unmounts this module would otherwise unload it with those tables still
// allocated.
void pinDriverManager() {
  static std::once_flag once;
  std::call_once(once, [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SQLAllocHandle), &info) != 0 && info.dli_fname != nullptr)
      if (void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  });
}

// The keys whose values file-based drivers open as files: the database itself (SQLite's
// "Database", the desktop drivers' "DBQ"), the SQLite driver's trace file and its extension
// libraries.
constexpr const char* kFileKeys[] = {"database", "dbq", "tracefile", "loadext"};

bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The path a SQLite "file:" name opens: the authority ("//" or "//localhost") and the query
// dropped, %-escapes decoded.
std::string uriPath(std::string_view uri) {
  std::string_view rest = uri.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

// Every value the connection string gives a file key, read both ways a driver may read it:
// as the driver manager does ({braced} values may hold ';', "}}" is one '}') and as the
// SQLite driver does (up to the next ';', braces and all). Every occurrence counts, as
// drivers differ in which one they take.
std::vector<std::string> fileValues(const std::string& text) {
  std::vector<std::string> out;
  auto isFileKey = [](std::string_view key) {
    for (const char* k : kFileKeys)
      if (sameKey(trimmed(key), k)) return true;
    return false;
  };
  // Up to the next ';', as the SQLite driver reads.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    const std::string_view pair(text.data() + at, end - at);
    const std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && isFileKey(pair.substr(0, eq))) out.emplace_back(pair.substr(eq + 1));
    at = end + 1;
  }
  // As the driver manager reads, braces unwrapped.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t eq = text.find('=', at);
    if (eq == std::string::npos) break;
    const std::string_view key(text.data() + at, eq - at);
    std::size_t v = eq + 1;
    while (v < text.size() && text[v] == ' ') ++v;
    std::string value;
    std::size_t next;
    if (v < text.size() && text[v] == '{') {
      std::size_t i = v + 1;
      for (; i < text.size(); ++i) {
        if (text[i] != '}') {
          value += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '}') {
          value += '}';
          ++i;
        } else {
          break;
        }
      }
      next = std::min(text.find(';', i), text.size());
    } else {
      next = std::min(text.find(';', eq), text.size());
      value = text.substr(eq + 1, next - eq - 1);
    }
    if (isFileKey(key)) out.push_back(value);
    at = next + 1;
  }
  // An extension list names its libraries between commas.
  std::vector<std::string> parts;
  for (const std::string& value : out) {
    if (value.find(',') == std::string::npos) continue;
    for (std::size_t at = 0; at <= value.size();) {
      const std::size_t comma = std::min(value.find(',', at), value.size());
      parts.push_back(value.substr(at, comma - at));
      at = comma + 1;
    }
  }
  out.insert(out.end(), parts.begin(), parts.end());
  return out;
}

}  // namespace

std::optional<std::string> waitingFileIn(const std::string& connectionString) {
  for (const std::string& value : fileValues(connectionString)) {
    for (const std::string& candidate : {value, std::string(trimmed(value))}) {
      if (candidate.empty()) continue;
      const std::string path = sameKey(std::string_view(candidate).substr(0, 5), "file:") ? uriPath(candidate) : candidate;
      struct stat st {};
      if (!path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return path;
    }
  }
  return std::nullopt;
}

std::unique_ptr<Connection> connectOdbc(const std::string& connectionString, std::string& error) {
  if (std::optional<std::string> file = waitingFileIn(connectionString)) {
    error = "not a regular file: " + *file;
    return nullptr;
  }
  pinDriverManager();
  keepSqliteFromWaiting();
  if (connectionString.size() > static_cast<std::size_t>(std::numeric_limits<SQLSMALLINT>::max())) {
    error = "the connection string is too long";
    return nullptr;
  }
  std::shared_ptr<Handles> handles;
  try {
    handles = std::make_shared<Handles>();
  } catch (...) {
    error = "out of memory";
    return nullptr;
  }
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles->env))) {
    handles->env = SQL_NULL_HENV;
    error = "the ODBC driver manager cannot start";
    return nullptr;
  }
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(handles->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
    error = diagnostics(SQL_HANDLE_ENV, handles->env, "the ODBC driver manager refuses version 3");
    return nullptr;
  }
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, handles->env, &handles->dbc))) {
    handles->dbc = SQL_NULL_HDBC;
    error = diagnostics(SQL_HANDLE_ENV, handles->env, "cannot make a connection");
    return nullptr;
  }
  // A server that does not answer must not hold the caller for ever: the driver gives up
  // by itself, and the caller is asked about the wait (and may stop it) meanwhile.
  SQLSetConnectAttr(handles->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
  auto outcome = std::make_shared<Outcome>();
  bool stopped = false;
  const AsideEnd end = runAside(
      [handles, outcome, text = connectionString] {
        std::string copy = text;
        SQLCHAR completed[1024];
        SQLSMALLINT completedLength = 0;
        const SQLRETURN rc = SQLDriverConnect(handles->dbc, nullptr, reinterpret_cast<SQLCHAR*>(copy.data()),
                                              static_cast<SQLSMALLINT>(copy.size()), completed, sizeof completed,
                                              &completedLength, SQL_DRIVER_NOPROMPT);
        outcome->ok = SQL_SUCCEEDED(rc);
        handles->connected = outcome->ok;
        if (!outcome->ok) outcome->error = diagnostics(SQL_HANDLE_DBC, handles->dbc, "cannot connect");
      },
      {}, nullptr, stopped);
  // A connection made after all is closed by the call left behind, which holds the last
  // reference to the handles.
  if (end == AsideEnd::Abandoned || (stopped && !outcome->ok)) {
    error = "the connection was stopped before it was made";
    return nullptr;
  }
  if (!outcome->ok) {
    error = outcome->error;
    return nullptr;
  }
  try {
    return std::make_unique<OdbcConnection>(std::move(handles));
  } catch (...) {
    error = "out of memory";
    return nullptr;
  }
}

}  // namespace datastore::sql
