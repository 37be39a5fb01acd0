// The database objects' methods and the list of live database objects.
#include "database_object.h"

#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <new>

#include "objmodel/container.h"
#include "objmodel/live_set.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "platform/blocking_region.h"
#include "platform/codec.h"
#include "platform/debug.h"
#include "platform/long_work.h"
#include "platform/thread_stop.h"
#include "script_objects.h"

namespace datastore {
namespace {

objmodel::LiveSet<DatabaseObject>& liveObjects() noexcept {
  static objmodel::LiveSet<DatabaseObject> live;
  return live;
}

DatabaseObject& self(YUB_IEntry* entry) { return *static_cast<DatabaseObject*>(entry); }

// The script value a field becomes: ints that fit 32 bits as ints, other integers and reals
// as reals, texts in GBK, bytes as they are, NULL as none.
bool storeField(const sql::Value& field, YUB_X& out) {
  if (const auto* whole = std::get_if<int64_t>(&field)) {
    if (*whole >= std::numeric_limits<int32_t>::min() && *whole <= std::numeric_limits<int32_t>::max())
      return out.setInt(static_cast<int32_t>(*whole)) == 1;
    return out.setReal(static_cast<double>(*whole)) == 1;
  }
  if (const auto* real = std::get_if<double>(&field)) return out.setReal(*real) == 1;
  if (const auto* text = std::get_if<std::string>(&field)) return out.setString(fromDatabaseText(*text)) == 1;
  if (const auto* blob = std::get_if<sql::Blob>(&field)) return out.setString(blob->bytes) == 1;
  out.clear();
  return true;
}

// A text value's characters, read in place.
std::string_view textOf(const YUB_IX* value) {
  const char* text = value->getCStr();
  return text ? text : "";
}

// The value bound for a script value: none, an int, a real or a text. False, with the
// reason, for anything else.
bool bindable(YUB_X* argument, std::size_t position, sql::Value& out, std::string& why) {
  const YUB_IX* value = argument->deref();
  int32_t whole = 0;
  double real = 0;
  if (value == nullptr || value->isNone()) {
    out = sql::Value();
  } else if (value->isInt() && value->getInt(whole)) {
    out = sql::Value(int64_t{whole});
  } else if (value->isReal() && value->getReal(real)) {
    out = sql::Value(real);
  } else if (value->isString()) {
    std::optional<std::string> converted = toDatabaseText(textOf(value));
    if (!converted) {
      why = "value " + std::to_string(position) + " is not a GBK text";
      return false;
    }
    out = sql::Value(std::move(*converted));
  } else {
    why = "value " + std::to_string(position) + " is neither a number, a text nor none";
    return false;
  }
  return true;
}

// A new list of the values the callback adds, handed out into list; false when memory ran out.
template <typename Fill>
bool buildList(YUB_X& list, Fill fill) {
  YUB_Container* made = newContainer(list);
  return made != nullptr && fill(*made);
}

// Puts a list made here into the caller's target: a target holding a container keeps it,
// emptied and filled with the list's elements (the script's other names for it see the
// result); any other target is made to hold the list.
bool deliver(YUB_X* argument, YUB_X& list) {
  YUB_IX* target = argument->deref();
  if (target == nullptr) return false;
  YUB_IEntry* existing = target->isObject() ? target->getObject() : nullptr;
  if (existing != nullptr && objmodel::sendCall(existing, "clear", nullptr) == 1) {
    YUB_X size;
    int32_t n = 0;
    objmodel::sendCall(list.getObject(), "getSize", &size);
    size.getInt(n);
    for (int32_t i = 0; i < n; ++i) {
      YUB_X index(i), element;
      objmodel::sendCall(list.getObject(), "get", &element, {&index});
      if (objmodel::sendCall(existing, "add", nullptr, {&element}) != 1) return false;
    }
    return true;
  }
  return target->assign(&list) == 1;
}

// Records a failure: the reason for "getLastError", one debug line, and the result 0.
uint8_t failed(DatabaseObject& db, const char* method, const std::string& reasonUtf8,
               YUB_CallRecord* r) {
  std::string reason = fromDatabaseText(reasonUtf8);
  platform::debugOutput(debugPrefix(db.kind()) + " " + method + ": " + reason + "\n");
  db.setLastError(std::move(reason));
  return r->result ? r->result->setInt(0) : 1;
}

// Runs work on the object's connection with the thread's script lock let go (the object
// taken meanwhile, see DatabaseObject::claim); false with the reason.
bool onConnection(DatabaseObject& db, const std::function<bool(sql::Connection&, std::string&)>& work,
                  std::string& why) {
  platform::BlockingRegion region;
  std::shared_ptr<sql::Connection> connection;
  switch (db.claim(connection)) {
    case DatabaseObject::Claim::Busy:
      why = "the object is busy with a statement that has not ended";
      return false;
    case DatabaseObject::Claim::Stopped:
      why = sql::kStoppedMessage;
      return false;
    case DatabaseObject::Claim::Ended:
      why = "the object was deleted";
      return false;
    case DatabaseObject::Claim::Taken:
      break;
  }
  bool ok = false;
  try {
    ok = work(*connection, why);
  } catch (...) {
    why = "out of memory";
  }
  // An object deleted meanwhile left its database to this call: it closes here.
  connection.reset();
  db.release();
  return ok;
}

// The statement text and the values from argument first on; false with the reason when one
// cannot be bound.
bool statementArgs(const YUB_CallRecord* r, uint16_t first, std::string& statement,
                   std::vector<sql::Value>& values, std::string& why) {
  // Each text is converted whole (about a second for the largest a script may hold): a stop
  // or the slow-script question is served between them, by the bytes about to be converted.
  platform::LongWork work(platform::LongWork::Lock::Keep, platform::kChunkBytes);
  auto stopped = [&](YUB_X* argument) {
    const YUB_IX* value = argument->deref();
    if (value == nullptr || !value->isString() || !work.step(textOf(value).size())) return false;
    why = "stopped";
    return true;
  };
  if (stopped(r->argv[0])) return false;
  std::optional<std::string> converted = toDatabaseText(textOf(r->argv[0]));
  if (!converted) {
    why = "the SQL text is not a GBK text";
    return false;
  }
  statement = std::move(*converted);
  values.reserve(r->argc - first);
  for (uint16_t i = first; i < r->argc; ++i) {
    sql::Value value;
    if (stopped(r->argv[i])) return false;
    if (!bindable(r->argv[i], static_cast<std::size_t>(i - first + 1), value, why)) return false;
    values.push_back(std::move(value));
  }
  return true;
}

// (SQL text, values...).
uint8_t exec(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (r->argc < 1 || !objmodel::argsPresent(r) || !r->argv[0]->isString()) return 0;
  try {
    DatabaseObject& db = self(entry);
    YUB_X hold(entry);  // the object outlives the statement, whoever lets it go meanwhile
    std::string statement, why;
    std::vector<sql::Value> values;
    if (!statementArgs(r, 1, statement, values, why)) return failed(db, "exec", why, r);
    const bool ran = onConnection(
        db, [&](sql::Connection& connection, std::string& reason) { return connection.exec(statement, values, reason); },
        why);
    if (!ran) return failed(db, "exec", why, r);
    db.setLastError("");
    return r->result ? r->result->setInt(1) : 1;
  } catch (...) {
    return 0;
  }
}

// (SQL text, rows, values...).
uint8_t query(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (r->argc < 2 || !objmodel::argsPresent(r) || !r->argv[0]->isString()) return 0;
  try {
    DatabaseObject& db = self(entry);
    YUB_X hold(entry);  // the object outlives the statement, whoever lets it go meanwhile
    std::string statement, why;
    std::vector<sql::Value> values;
    sql::Rows rows;
    // A failed query has no columns: the names of an earlier one would describe rows it
    // did not give.
    auto queryFailed = [&] {
      db.setColumns({});
      return failed(db, "query", why, r);
    };
    if (!statementArgs(r, 2, statement, values, why)) return queryFailed();
    const bool ran = onConnection(
        db,
        [&](sql::Connection& connection, std::string& reason) {
          return connection.query(statement, values, rows, reason);
        },
        why);
    if (!ran) return queryFailed();
    std::vector<std::string> names;
    for (const std::string& name : rows.columns) names.push_back(fromDatabaseText(name));
    db.setColumns(std::move(names));
    YUB_X list;
    const bool built = buildList(list, [&](YUB_Container& table) {
      for (const std::vector<sql::Value>& fields : rows.rows) {
        YUB_X rowValue;
        YUB_Container* row = newContainer(rowValue);
        if (row == nullptr) return false;
        for (const sql::Value& field : fields) {
          YUB_X value;
          if (!storeField(field, value) || row->appendUnit(&value) != 1) return false;
        }
        if (table.appendUnit(&rowValue) != 1) return false;
      }
      return true;
    });
    if (!built || !deliver(r->argv[1], list)) {
      why = "out of memory";
      return queryFailed();
    }
    db.setLastError("");
    return r->result ? r->result->setInt(1) : 1;
  } catch (...) {
    return 0;
  }
}

// (names): the names of the last query's columns, in order.
uint8_t getColumnNames(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  try {
    const std::vector<std::string> columns = self(entry).columns();
    YUB_X list;
    const bool built = buildList(list, [&](YUB_Container& names) {
      for (const std::string& name : columns) {
        YUB_X text(name);
        if (names.appendUnit(&text) != 1) return false;
      }
      return true;
    });
    if (!built || !deliver(r->argv[0], list)) return 0;
    return r->result ? r->result->setInt(1) : 1;
  } catch (...) {
    return 0;
  }
}

uint8_t getLastError(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 0)) return 0;
  try {
    return r->result ? r->result->setString(self(entry).lastError()) : 1;
  } catch (...) {
    return 0;
  }
}

uint8_t deleteObject(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  return self(entry).answerDelete(r);
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"exec", &exec},
    {"query", &query},
    {"getColumnNames", &getColumnNames},
    {"getLastError", &getLastError},
    {"delete", &deleteObject},
};

// The class's name table, built on first use, shared by every database object and freed
// when the library unloads.
const YUB_Container* methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace

std::string debugPrefix(DatabaseObject::Kind kind) {
  switch (kind) {
    case DatabaseObject::Kind::Odbc: return "DS: ODBC";
    case DatabaseObject::Kind::SQLite3: return "DS: SQLite3";
    default: return "DS: StdDA3";
  }
}

namespace {

// True when every byte is ASCII, which GBK and UTF-8 write alike: such a text crosses as it
// is, without a conversion.
bool plainAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::optional<std::string> toDatabaseText(std::string_view gbk) {
  if (plainAscii(gbk)) return std::string(gbk);
  std::string out;
  if (!platform::convert(gbk, platform::CodePage::Gbk, platform::CodePage::Utf8, out))
    return std::nullopt;
  return out;
}

std::string fromDatabaseText(std::string_view utf8) {
  if (plainAscii(utf8)) return std::string(utf8);
  std::string out;
  if (platform::convert(utf8, platform::CodePage::Utf8, platform::CodePage::Gbk, out)) return out;
  std::u16string wide;
  if (platform::toUtf16(utf8, platform::CodePage::Utf8, wide))
    return platform::convertLossy(utf8, platform::CodePage::Utf8, platform::CodePage::Gbk);
  return std::string(utf8);
}

DatabaseObject::DatabaseObject(Kind kind, std::unique_ptr<sql::Connection> connection)
    : kind_(kind), connection_(std::move(connection)) {
  liveObjects().enter(this);
}

DatabaseObject::~DatabaseObject() {
  liveObjects().leave(this);
}

DatabaseObject* DatabaseObject::create(Kind kind, std::unique_ptr<sql::Connection> connection) noexcept {
  if (connection == nullptr) return nullptr;
  try {
    return new DatabaseObject(kind, std::move(connection));
  } catch (...) {
    return nullptr;
  }
}

void DatabaseObject::destroy() noexcept { delete this; }

DatabaseObject::Claim DatabaseObject::claim(std::shared_ptr<sql::Connection>& connection) noexcept {
  const std::thread::id me = std::this_thread::get_id();
  std::unique_lock<std::mutex> hold(guard_);
  for (;;) {
    if (connection_ == nullptr) return Claim::Ended;
    if (user_ == std::thread::id()) {
      user_ = me;
      connection = connection_;
      return Claim::Taken;
    }
    if (user_ == me) return Claim::Busy;
    if (freed_.wait_for(hold, std::chrono::milliseconds(50), [&] { return user_ == std::thread::id(); }))
      continue;
    // The check runs without the guard: the question it may put runs scripts, which may use
    // this object.
    hold.unlock();
    const bool stop = platform::stopRequestedInWait();
    hold.lock();
    if (stop) return Claim::Stopped;
  }
}

void DatabaseObject::release() noexcept {
  {
    std::lock_guard<std::mutex> hold(guard_);
    user_ = std::thread::id();
  }
  freed_.notify_all();
}

std::vector<std::string> DatabaseObject::columns() const {
  std::lock_guard<std::mutex> hold(guard_);
  return columns_;
}

void DatabaseObject::setColumns(std::vector<std::string> names) {
  std::lock_guard<std::mutex> hold(guard_);
  columns_ = std::move(names);
}

std::string DatabaseObject::lastError() const {
  std::lock_guard<std::mutex> hold(guard_);
  return lastError_;
}

void DatabaseObject::setLastError(std::string reason) {
  std::lock_guard<std::mutex> hold(guard_);
  lastError_ = std::move(reason);
}

void DatabaseObject::endContent() noexcept {
  std::shared_ptr<sql::Connection> closing;
  {
    std::lock_guard<std::mutex> hold(guard_);
    closing = std::move(connection_);
    columns_.clear();
    // A statement running on it (on another thread, or paused in this thread's question)
    // stops; the database closes when that call lets its connection go.
    if (closing != nullptr && user_ != std::thread::id()) closing->interrupt();
  }
  freed_.notify_all();
  closing.reset();  // closes the database unless a statement still holds it
}

bool DatabaseObject::isLive(const YUB_IEntry* object, bool odbc) noexcept {
  return liveObjects().containsWhere(object, [odbc](const DatabaseObject& db) {
    return !db.ended() && (db.kind_ == Kind::Odbc) == odbc;
  });
}

uint8_t DatabaseObject::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methodTable(), record);
}

}  // namespace datastore
