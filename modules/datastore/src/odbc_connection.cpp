// Running one statement at a time over ODBC, its values always bound as parameters. Texts
// go through the narrow functions as UTF-8, which is what drivers on Linux store and give.
#include "odbc_connection.h"

#include "sqlite_connection.h"

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <vector>

namespace datastore::sql {
namespace {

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

class OdbcConnection final : public Connection {
public:
  OdbcConnection(SQLHENV env, SQLHDBC dbc) : env_(env), dbc_(dbc) {}
  ~OdbcConnection() override {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  bool exec(const std::string& statement, const std::vector<Value>& values,
            std::string& error) override {
    Statement handle;
    std::vector<Bound> bound;
    return execute(statement, values, handle, bound, error);
  }

  bool query(const std::string& statement, const std::vector<Value>& values, Rows& out,
             std::string& error) override {
    Statement handle;
    std::vector<Bound> bound;
    if (!execute(statement, values, handle, bound, error)) return false;
    Rows rows;
    if (!collect(handle.handle, rows, error)) return false;
    out = std::move(rows);
    return true;
  }

private:
  bool execute(const std::string& text, const std::vector<Value>& values, Statement& statement,
               std::vector<Bound>& bound, std::string& error) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement.handle))) {
      error = diagnostics(SQL_HANDLE_DBC, dbc_, "cannot make a statement");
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

  bool collect(SQLHSTMT s, Rows& rows, std::string& error) {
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

  SQLHENV env_;
  SQLHDBC dbc_;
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
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    error = "the ODBC driver manager cannot start";
    return nullptr;
  }
  auto fail = [&](const std::string& why) -> std::unique_ptr<Connection> {
    error = why;
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return nullptr;
  };
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    return fail(diagnostics(SQL_HANDLE_ENV, env, "the ODBC driver manager refuses version 3"));
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    dbc = SQL_NULL_HDBC;
    return fail(diagnostics(SQL_HANDLE_ENV, env, "cannot make a connection"));
  }
  if (connectionString.size() > static_cast<std::size_t>(std::numeric_limits<SQLSMALLINT>::max()))
    return fail("the connection string is too long");
  // A server that does not answer must not hold the caller for ever.
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
  std::string text = connectionString;
  SQLCHAR completed[1024];
  SQLSMALLINT completedLength = 0;
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                  static_cast<SQLSMALLINT>(text.size()), completed, sizeof completed,
                                  &completedLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) return fail(diagnostics(SQL_HANDLE_DBC, dbc, "cannot connect"));
  try {
    return std::make_unique<OdbcConnection>(env, dbc);
  } catch (...) {
    SQLDisconnect(dbc);
    return fail("out of memory");
  }
}

}  // namespace datastore::sql
