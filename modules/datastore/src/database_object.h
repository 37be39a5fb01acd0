// The database objects scripts get from "DS::newOdbcObj", "DS::newSQLite3Obj" and
// "DS::newStdDA3Obj": one connection each, answering
//   "exec" (SQL text, values...)           -> 1 when the statement ran, else 0
//   "query" (SQL text, rows, values...)    -> 1/0; rows becomes a list with one list per row
//                                             holding the row's fields in column order
//   "getColumnNames" (names)               -> 1; names becomes the last query's column names
//   "getLastError" ()                      -> the reason the last exec or query failed ("")
//   "delete"
// The values are bound to the statement's "?" places in order, never put into its text.
// Texts cross as the system's GBK and are stored as UTF-8. A failure answers 0, keeps the
// reason for "getLastError" and writes one debug line; it leaves no change behind.
//
// A statement runs with the thread's script lock let go (a blocking region, as every long
// wait): scripts of other threads go on meanwhile, and a worker's long query does not hold
// the GUI thread. The object is then in use: another thread's statement on it waits for it
// (in slices, with the stop checks); a script that the statement's own thread runs
// meanwhile (from the slow-script question's event loop) finds it busy and fails. Deleting
// the object stops the statement it runs; the database closes when the statement returns.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "sql_connection.h"

namespace datastore {

class DatabaseObject final : public objmodel::ScriptObject {
public:
  // Which name made the object: the SQLite and the data-access objects are both SQLite
  // connections and share their delete name; the ODBC object has its own.
  enum class Kind { Odbc, SQLite3, StdDA3 };

  static DatabaseObject* create(Kind kind, std::unique_ptr<sql::Connection> connection) noexcept;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // True when object is a database object of this library of one of the kinds that the
  // delete name given frees ("DS::delOdbcObj": Odbc; "DS::delSQLite3Obj": SQLite3 and
  // StdDA3) and has not ended.
  static bool isLive(const YUB_IEntry* object, bool odbc) noexcept;

  Kind kind() const noexcept { return kind_; }

  // Taking the object for a statement on the calling thread.
  enum class Claim { Taken, Busy, Stopped, Ended };
  // Waits (without the script lock: the caller is in a blocking region) while another
  // thread's statement runs on it; Busy at once when the calling thread's own does, Stopped
  // when the thread's stop request is set meanwhile, Ended when the object has ended. On
  // Taken, connection is the connection to run the statement on.
  Claim claim(std::shared_ptr<sql::Connection>& connection) noexcept;
  void release() noexcept;

  // The last query's column names (GBK) and the last call's failure reason (GBK, "" after
  // a success).
  std::vector<std::string> columns() const;
  void setColumns(std::vector<std::string> names);
  std::string lastError() const;
  void setLastError(std::string reason);

  void destroy() noexcept override;

private:
  void endContent() noexcept override;

  DatabaseObject(Kind kind, std::unique_ptr<sql::Connection> connection);
  ~DatabaseObject();

  Kind kind_;
  mutable std::mutex guard_;  // the members below
  std::condition_variable freed_;
  std::shared_ptr<sql::Connection> connection_;  // null once ended
  std::thread::id user_{};                       // the thread running a statement on it
  std::vector<std::string> columns_;
  std::string lastError_;
};

// The prefix of a database object's debug lines ("DS: SQLite3", "DS: ODBC", "DS: StdDA3").
std::string debugPrefix(DatabaseObject::Kind kind);

// Texts between the system and the databases: GBK to UTF-8 (nullopt when the text is not
// GBK), and UTF-8 to GBK (a character GBK lacks becomes "?"; bytes that are not UTF-8, such
// as a text another program stored in GBK, come back unchanged).
std::optional<std::string> toDatabaseText(std::string_view gbk);
std::string fromDatabaseText(std::string_view utf8);

}  // namespace datastore
