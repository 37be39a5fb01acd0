// The module object, its frame names and its table of "DS::" handlers.
#include "datastore_module.h"

#include <algorithm>
#include <new>
#include <string>

#include "database_object.h"
#include "file_text.h"
#include "ini_object.h"
#include "ldl_fill.h"
#include "list_build.h"
#include "objmodel/module_protocol.h"
#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "odbc_connection.h"
#include "platform/blocking_region.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "reader_budget.h"
#include "script_objects.h"
#include "sqlite_connection.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

// The count is n and every argument is present.
bool argsAre(const YUB_CallRecord* r, uint16_t n) { return argcIs(r, n) && argsPresent(r); }

// Argument 0 as text when it is a string value.
bool textArg(const YUB_CallRecord* r, std::string& out) {
  return r->argv[0]->isString() && r->argv[0]->getString(out) == 1;
}

// Data read from a file stops at its first zero byte, as text handed over in a string value does.
bool readDataFile(const std::string& pagePath, std::string& text) {
  if (!datastore::readWholeFile(datastore::resolveDataPath(pagePath), text)) return false;
  text.resize(std::min(text.size(), text.find('\0')));
  return true;
}

// ---- LDL --------------------------------------------------------------------------------

// Fills the object argument 1 holds from the text; a result, when wanted, gets int 1. A text
// past the reader budget is refused as an unreadable file is.
uint8_t fillFromText(YUB_CallRecord* r, const std::string& text) {
  YUB_IEntry* target = datastore::objectOf(*r->argv[1]);
  if (target == nullptr) return 0;
  if (!datastore::withinReaderBudget(text.size(), datastore::countLdl(text))) return 0;
  datastore::fillFromLdl(target, datastore::parseLdl(text));
  if (r->result) r->result->setInt(1);
  return 1;
}

// (LDL text, object to fill).
uint8_t loadLDLString(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  try {
    std::string text;
    return textArg(r, text) ? fillFromText(r, text) : 0;
  } catch (...) {
    return 0;
  }
}

// (path, object to fill): 0 when the file cannot be read.
uint8_t loadLDLFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  try {
    std::string path, text;
    if (!textArg(r, path) || datastore::objectOf(*r->argv[1]) == nullptr) return 0;
    return readDataFile(path, text) ? fillFromText(r, text) : 0;
  } catch (...) {
    return 0;
  }
}

// ---- LIST and LISTEXT -------------------------------------------------------------------

enum class Source { String, File };

// (text or path; result): the result receives the table's container. A text past the reader
// budget is refused as an unreadable file is: 0, the result untouched.
template <Source source, bool withNames>
uint8_t loadList(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string argument, text;
    if (!textArg(r, argument)) return 0;
    if constexpr (source == Source::File) {
      if (!readDataFile(argument, text)) return 0;
    } else {
      text = std::move(argument);
    }
    if (!datastore::withinReaderBudget(text.size(), datastore::countList(text))) return 0;
    return datastore::buildList(datastore::parseList(text, withNames), *r->result) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// ---- ini objects ------------------------------------------------------------------------

// (path; result): a new ini object on the file the page path names, registered in the
// life-cycle list. The file need not exist; it is made by the first "setVal".
uint8_t newIniObj(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string path;
    if (!textArg(r, path)) return 0;
    datastore::IniObject* ini = datastore::IniObject::create(datastore::resolveDataPath(path));
    if (ini == nullptr) return 0;
    datastore::handOut(ini, *r->result);
    return 1;
  } catch (...) {
    return 0;
  }
}

// (ini object): ends the object at once, as its "delete" does: a listed object keeps its
// memory for the values still holding it, an unlisted one is destroyed. Refuses anything
// that is not a live ini object of this module.
uint8_t delIniObj(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_IEntry* object = datastore::objectOf(*r->argv[0]);
  if (!datastore::IniObject::isLive(object)) return 0;
  objmodel::sendCall(object, "delete", nullptr);
  if (r->result) r->result->setInt(1);
  return 1;
}

// ---- database objects -------------------------------------------------------------------

using datastore::DatabaseObject;

// Hands a new database object out into the result; a connection that could not be made is
// reported in one debug line (without the connection string, which may hold a password).
uint8_t handOutDatabase(YUB_CallRecord* r, DatabaseObject::Kind kind,
                        std::unique_ptr<datastore::sql::Connection> connection,
                        const std::string& reasonUtf8) {
  if (connection == nullptr) {
    platform::debugOutput(datastore::debugPrefix(kind) + ": cannot open the database: " +
                          datastore::fromDatabaseText(reasonUtf8) + "\n");
    return 0;
  }
  DatabaseObject* db = DatabaseObject::create(kind, std::move(connection));
  if (db == nullptr) return 0;
  datastore::handOut(db, *r->result);
  return 1;
}

// (database file path; result): a SQLite connection on the file the path names in any of
// the system's path forms (created when missing), or on a private in-memory database for
// ":memory:".
template <DatabaseObject::Kind kind>
uint8_t newSQLiteObj(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string path;
    if (!textArg(r, path)) return 0;
    std::string osPath, why;
    if (path == datastore::sql::kInMemory) {
      osPath = path;
    } else {
      std::optional<std::string> resolved = platform::osPathFor(datastore::resolveDataPath(path));
      if (!resolved) return handOutDatabase(r, kind, nullptr, "the path cannot name a file");
      osPath = *resolved;
    }
    std::unique_ptr<datastore::sql::Connection> connection;
    {
      // Opening reads the file (recovering a journal left behind): other threads' scripts
      // go on meanwhile.
      platform::BlockingRegion region;
      connection = datastore::sql::openSqlite(osPath, why);
    }
    return handOutDatabase(r, kind, std::move(connection), why);
  } catch (...) {
    return 0;
  }
}

// (ODBC connection string; result).
uint8_t newOdbcObj(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string text, why;
    if (!textArg(r, text)) return 0;
    std::optional<std::string> connectionString = datastore::toDatabaseText(text);
    if (!connectionString)
      return handOutDatabase(r, DatabaseObject::Kind::Odbc, nullptr, "the connection string is not a GBK text");
    std::unique_ptr<datastore::sql::Connection> connection;
    {
      // A server may take long to answer: other threads' scripts go on meanwhile, and the
      // wait is asked about and stopped as every long wait (see connectOdbc).
      platform::BlockingRegion region;
      connection = datastore::sql::connectOdbc(*connectionString, why);
    }
    return handOutDatabase(r, DatabaseObject::Kind::Odbc, std::move(connection), why);
  } catch (...) {
    return 0;
  }
}

// (database object): ends it at once, closing its database, as its "delete" does. Refuses
// anything but a live object of the kinds the name frees.
template <bool odbc>
uint8_t delDatabaseObj(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  YUB_IEntry* object = datastore::objectOf(*r->argv[0]);
  if (!DatabaseObject::isLive(object, odbc)) return 0;
  objmodel::sendCall(object, "delete", nullptr);
  if (r->result) r->result->setInt(1);
  return 1;
}

// The module's names, one row each: the frame names, then the names the runtime forwards.
constexpr objmodel::NamedHandler kRows[] = {
    {"DS::loadLDLString", &loadLDLString},
    {"DS::loadLDLFile", &loadLDLFile},
    {"DS::loadLISTString", &loadList<Source::String, false>},
    {"DS::loadLISTFile", &loadList<Source::File, false>},
    {"DS::loadLISTEXTString", &loadList<Source::String, true>},
    {"DS::loadLISTEXTFile", &loadList<Source::File, true>},
    {"DS::newIniObj", &newIniObj},
    {"DS::delIniObj", &delIniObj},
    {"DS::newOdbcObj", &newOdbcObj},
    {"DS::newSQLite3Obj", &newSQLiteObj<DatabaseObject::Kind::SQLite3>},
    {"DS::newStdDA3Obj", &newSQLiteObj<DatabaseObject::Kind::StdDA3>},
    {"DS::delOdbcObj", &delDatabaseObj<true>},
    {"DS::delSQLite3Obj", &delDatabaseObj<false>},
};

}  // namespace

YUB_Module_DataStore::YUB_Module_DataStore() noexcept : TableModule("DS", kRows) {}
