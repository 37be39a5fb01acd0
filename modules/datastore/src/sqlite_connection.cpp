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

// What a statement is, kept with its prepared form.
struct Traits {
  // A change (INSERT, UPDATE, DELETE, REPLACE, WITH) that writes. One that may leave part
  // of itself behind when it fails (an "OR FAIL" conflict clause, a table's "ON CONFLICT
  // FAIL" rule, a trigger's RAISE(FAIL)) runs inside a savepoint of its own, so that a
  // failure takes back everything it did; every other is atomic by itself (libsqlite3 takes
  // back a statement that fails with any other conflict rule). Transaction control, ATTACH,
  // VACUUM and most pragmas cannot run inside a savepoint and need none.
  bool change = false;
  // The compiled program may stop with FAIL (see failsPartWay): the change is guarded.
  bool mayFailPartWay = false;
};

// libsqlite3's conflict rule FAIL (OE_Fail) as its program's steps carry it: the P2 of Halt
// and HaltIfNull (a constraint's rule, or a trigger's RAISE(FAIL)), the P5 of VUpdate (a
// virtual table's conflict rule).
constexpr sqlite3_int64 kConflictFail = 3;

// Whether the compiled program of the statement's text, as the connection's schemas stand
// now, may stop with the FAIL rule: read from EXPLAIN of the same text, which lists the
// main program and every trigger's. EXPLAIN runs nothing and takes no lock (compiling reads
// the schemas with a lock it gives back at once), so the answer costs the statement no
// lock it would not hold itself; it holds for the schemas the statement itself was just
// compiled against. True when it cannot be read (a savepoint too many is harmless).
bool failsPartWay(sqlite3* db, sqlite3_stmt* statement) {
  const char* sql = sqlite3_sql(statement);
  if (sql == nullptr) return true;
  const std::string text = std::string("EXPLAIN ") + sql;
  sqlite3_stmt* explain = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &explain, nullptr) != SQLITE_OK ||
      explain == nullptr) {
    sqlite3_finalize(explain);
    return true;
  }
  bool fails = false;
  bool listed = false;
  int code = SQLITE_ROW;
  while (!fails && (code = sqlite3_step(explain)) == SQLITE_ROW) {
    listed = true;
    // Columns: addr, opcode, p1, p2, p3, p4, p5, comment.
    const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(explain, 1));
    const std::string_view opcode = op ? op : "";
    if (opcode == "Halt" || opcode == "HaltIfNull")
      fails = sqlite3_column_int64(explain, 3) == kConflictFail;
    else if (opcode == "VUpdate")
      fails = sqlite3_column_int64(explain, 6) == kConflictFail;
  }
  sqlite3_finalize(explain);
  return fails || !listed || (code != SQLITE_ROW && code != SQLITE_DONE);
}

Traits traitsOf(sqlite3* db, sqlite3_stmt* statement) {
  const char* sql = sqlite3_sql(statement);
  const std::string word = leadingKeywords(sql ? sql : "");
  Traits traits;
  traits.change = !sqlite3_stmt_readonly(statement) &&
                  (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" ||
                   word == "WITH");
  traits.mayFailPartWay = traits.change && failsPartWay(db, statement);
  return traits;
}

// How many virtual-machine steps a statement makes between two looks at the stop request:
// a few thousand a millisecond, so a stop is seen at once and the look costs nothing.
constexpr int kStepsBetweenLooks = 1000;

// How many prepared statements a connection keeps for their texts (the most recently run).
constexpr std::size_t kCachedStatements = 32;

// A prepared statement, finalized when it goes, with what its text is.
struct Statement {
  std::string text;  // the UTF-8 text it was prepared from
  sqlite3_stmt* handle = nullptr;
  Traits traits;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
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
    sqlite3_set_authorizer(db_, &SqliteConnection::authorize, this);
  }
  ~SqliteConnection() override {
    cache_.clear();  // every statement is finalized before the database closes
    for (Statement& guard : guards_) {
      sqlite3_finalize(guard.handle);
      guard.handle = nullptr;
    }
    sqlite3_close_v2(db_);
  }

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

  // libsqlite3's authorizer, asked while a statement is compiled. A change runs without its
  // savepoint only when its compiled program cannot stop with FAIL; compiled again while it
  // steps (the schema changed since it was compiled, here or in another connection), it may
  // no longer be so: that compilation is refused before anything ran, and the statement is
  // compiled anew and runs again from the start with its savepoint (see run).
  // Statements a virtual table (a full-text index) prepares for itself while the change runs
  // are no such compilation: the change is running then, not waiting to be compiled again.
  static int authorize(void* context, int, const char*, const char*, const char*, const char*) noexcept {
    auto* self = static_cast<SqliteConnection*>(context);
    if (self->unguarded_ == nullptr || sqlite3_stmt_busy(self->unguarded_)) return SQLITE_OK;
    self->recompiled_ = true;
    return SQLITE_DENY;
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
    if (sqlite3_prepare_v3(db_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement.handle, &tail) != SQLITE_OK)
      return fail(error);
    if (statement.handle == nullptr) {
      error = "the SQL text holds no statement";
      return false;
    }
    const std::size_t used = tail ? static_cast<std::size_t>(tail - text.data()) : text.size();
    sqlite3_stmt* next = nullptr;
    const char* rest = nullptr;
    const int code = sqlite3_prepare_v2(db_, text.data() + used, static_cast<int>(text.size() - used),
                                        &next, &rest);
    sqlite3_finalize(next);
    if (code != SQLITE_OK || next != nullptr) {
      error = "the SQL text holds more than one statement; give each its own call";
      return false;
    }
    statement.text = text;
    statement.traits = traitsOf(db_, statement.handle);
    return true;
  }

  // Texts and bytes are bound where they are (the caller's values outlive the run): a
  // statement kept after it ran has its values cleared first, and any other is finalized.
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
        code = sqlite3_bind_text64(statement, i + 1, text->data(), text->size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
      } else if (const auto* blob = std::get_if<Blob>(&value)) {
        code = sqlite3_bind_blob64(statement, i + 1, blob->bytes.data(), blob->bytes.size(),
                                   SQLITE_STATIC);
      } else {
        code = sqlite3_bind_null(statement, i + 1);
      }
      if (code != SQLITE_OK) return fail(error);
    }
    return true;
  }

  // Steps the statement to its end, collecting rows into out when given. The columns are
  // read after the first step: a kept statement is compiled again there when the schema
  // changed since (a table made anew with other columns).
  bool step(sqlite3_stmt* statement, Rows* out, std::string& error) {
    ResultBudget budget;
    int columns = -1;
    for (;;) {
      const int code = sqlite3_step(statement);
      if (code != SQLITE_DONE && code != SQLITE_ROW) return fail(error);
      if (!out) {
        if (code == SQLITE_DONE) return true;
        continue;
      }
      if (columns < 0) {
        columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
          const char* name = sqlite3_column_name(statement, c);
          out->columns.emplace_back(name ? name : "");
        }
      }
      if (code == SQLITE_DONE) return true;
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

  // The kept statement for the text, taken out of the cache (null when none is kept): while
  // it runs no other call can find it, and one that fails is not put back.
  std::unique_ptr<Statement> takeCached(const std::string& text) {
    for (auto it = cache_.rbegin(); it != cache_.rend(); ++it)
      if ((*it)->text == text) {
        std::unique_ptr<Statement> found = std::move(*it);
        cache_.erase(std::next(it).base());
        return found;
      }
    return nullptr;
  }

  // Keeps a statement that ran to its end for the next call with its text, as the most
  // recently run; the least recently run one goes past the cache's size.
  void keep(std::unique_ptr<Statement> statement) {
    sqlite3_clear_bindings(statement->handle);  // the values it was bound to go with the call
    if (cache_.size() >= kCachedStatements) cache_.erase(cache_.begin());
    cache_.push_back(std::move(statement));
  }

  bool run(const std::string& text, const std::vector<Value>& values, Rows* out,
           std::string& error) {
    stopped_ = false;
    if (ended_.load(std::memory_order_acquire)) {
      error = kStoppedMessage;
      return false;
    }
    // A change refused while compiled again as it stepped runs once more, with its savepoint.
    for (bool forceGuard = false;; forceGuard = true) {
      const Outcome outcome = runOnce(text, values, out, error, forceGuard);
      if (outcome != Outcome::Recompiled) return outcome == Outcome::Ran;
      if (out) *out = Rows();
    }
  }

  enum class Outcome { Ran, Failed, Recompiled };

  Outcome runOnce(const std::string& text, const std::vector<Value>& values, Rows* out, std::string& error,
                  bool forceGuard) {
    std::unique_ptr<Statement> statement = takeCached(text);
    // A kept statement that cannot take the values is let go: prepared anew, the text gives
    // the reason it always gave (the schema may have changed since).
    if (statement != nullptr && !bind(statement->handle, values, error)) {
      statement.reset();
      error.clear();
    }
    if (statement == nullptr) {
      statement = std::make_unique<Statement>();
      if (!prepare(text, *statement, error) || !bind(statement->handle, values, error))
        return Outcome::Failed;
    }
    const Traits traits = statement->traits;
    const bool guarded = traits.change && (forceGuard || traits.mayFailPartWay);
    const bool outermost = sqlite3_get_autocommit(db_) != 0;
    if (guarded && !command(Guard::Open, error)) return Outcome::Failed;
    recompiled_ = false;
    unguarded_ = traits.change && !guarded ? statement->handle : nullptr;
    watching_ = true;
    bool ok = step(statement->handle, out, error);
    watching_ = false;
    unguarded_ = nullptr;
    sqlite3_reset(statement->handle);  // a statement still stepping would hold the release back
    // Nothing ran: the schema changed, and the statement goes (it is compiled anew).
    if (!ok && recompiled_) return Outcome::Recompiled;
    // libsqlite3 takes back the whole transaction a stopped change ran in, the script's own
    // too: the reason says so, as the script's later COMMIT finds none.
    if (!ok && stopped_ && !outermost && sqlite3_get_autocommit(db_) != 0)
      error += "; the transaction it ran in was rolled back";
    if (guarded) {
      std::string ignored;
      if (ok && !command(Guard::Release, error)) {
        ok = false;
        // A release that ends the transaction commits it; when the commit fails (another
        // connection holds the file) the whole transaction the guard opened goes back.
        if (outermost) command(Guard::RollBackAll, ignored);
      }
      // The statement's own changes go back; SQLite may already have ended the transaction
      // on an error of its own, and then these find no savepoint, which is fine.
      if (!ok && !sqlite3_get_autocommit(db_)) {
        command(Guard::TakeBack, ignored);
        command(Guard::Release, ignored);
      }
    }
    if (!ok) return Outcome::Failed;
    keep(std::move(statement));
    return Outcome::Ran;
  }

  // The guard's own statements, prepared once each when first needed.
  enum class Guard { Open, Release, TakeBack, RollBackAll, Count };
  bool command(Guard which, std::string& error) {
    static constexpr const char* kTexts[] = {"SAVEPOINT yub_statement_guard", "RELEASE yub_statement_guard",
                                             "ROLLBACK TO yub_statement_guard", "ROLLBACK"};
    Statement& statement = guards_[static_cast<std::size_t>(which)];
    if (statement.handle == nullptr &&
        sqlite3_prepare_v3(db_, kTexts[static_cast<std::size_t>(which)], -1, SQLITE_PREPARE_PERSISTENT,
                           &statement.handle, nullptr) != SQLITE_OK)
      return fail(error);
    const bool ok = sqlite3_step(statement.handle) == SQLITE_DONE;
    if (!ok) fail(error);
    sqlite3_reset(statement.handle);
    return ok;
  }

  sqlite3* db_;
  std::atomic<bool> ended_{false};  // interrupt(): every statement from now on stops
  bool watching_ = false;           // the script's statement steps (not the guard's)
  bool stopped_ = false;            // the running statement was stopped
  sqlite3_stmt* unguarded_ = nullptr;  // a change stepping without its savepoint
  bool recompiled_ = false;         // and was refused when compiled again
  std::vector<std::unique_ptr<Statement>> cache_;  // kept statements, the most recently run last
  Statement guards_[static_cast<std::size_t>(Guard::Count)];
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
  // Without the connection's own mutex: one thread at a time uses a connection (see
  // Connection), and sqlite3_interrupt, the one call from another thread, takes none.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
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
