// The database objects through real libraries: SQLite files made by "DS::newSQLite3Obj" and
// "DS::newStdDA3Obj" and read back, also by libsqlite3 directly (what another program sees);
// the ODBC object through the unixODBC driver manager and the SQLite ODBC driver, registered
// for the test in a private odbcinst.ini.
#include <sqlite3.h>
#include <sys/stat.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>

#include <gtest/gtest.h>

#include "../src/datastore_module.h"
#include "../src/odbc_connection.h"
#include "../src/sqlite_connection.h"
#include "../src/sql_words.h"
#include "../src/script_objects.h"
#include "calls.h"
#include "platform/debug.h"
#include "platform/running_script.h"
#include "platform/thread_stop.h"
#include "yubtest/named_calls.h"
#include "yubtest/fake_runtime.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace datastore_test;
using runtime_test::tree;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";   // 中文
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

// The first column of every row a statement gives, read with libsqlite3 itself.
std::vector<std::string> readDirectly(const std::string& osPath, const char* statement) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(osPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"<cannot open>"};
  }
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, statement, -1, &s, nullptr) == SQLITE_OK)
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      out.emplace_back(text ? text : "<null>");
    }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

class DatabaseTest : public ::testing::Test {
protected:
  // A new database object made by name with the argument; none when the call answers 0.
  YUB_X open(const char* name, const std::string& argument) {
    YUB_X text(argument), db;
    if (call(&module, name, &db, {&text}) != 1) db.clear();
    return db;
  }

  // Sends a method with the values; the result's tree text, or "refused" when it answers 0.
  std::string send(YUB_X& db, const char* method, std::vector<YUB_X> values) {
    std::vector<YUB_X*> args;
    for (YUB_X& v : values) args.push_back(&v);
    YUB_X result;
    if (call(db.getObject(), method, &result, args) != 1) return "refused";
    return tree(result);
  }
  std::string exec(YUB_X& db, std::vector<YUB_X> values) { return send(db, "exec", std::move(values)); }

  // The rows a query gives, or its result when that is not 1.
  std::string query(YUB_X& db, const std::string& sql, std::vector<YUB_X> values = {}) {
    YUB_X rows;
    std::vector<YUB_X*> args = {nullptr, &rows};
    YUB_X text(sql);
    args[0] = &text;
    for (YUB_X& v : values) args.push_back(&v);
    YUB_X result;
    if (call(db.getObject(), "query", &result, args) != 1) return "refused";
    return tree(result) == "1" ? tree(rows) : "result " + tree(result);
  }

  std::string lastError(YUB_X& db) {
    YUB_X text;
    call(db.getObject(), "getLastError", &text);
    return text.getCStr() ? text.getCStr() : "";
  }

  std::string columnNames(YUB_X& db) {
    YUB_X names;
    if (call(db.getObject(), "getColumnNames", nullptr, {&names}) != 1) return "refused";
    return tree(names);
  }

  // Ends the object through the delete name; true when the name took it.
  bool freeBy(const char* name, YUB_X& db) {
    YUB_X result;
    return call(&module, name, &result, {&db}) == 1 && tree(result) == "1";
  }

  void TearDown() override { EXPECT_TRUE(rt.counts.empty()) << "objects left alive"; }

  FakeRuntime rt;
  RuntimeScope scope{&rt};
  YUB_Module_DataStore module;
  yubtest::ProgramTempFolder folder{"app/bin"};
};

// What a script does with a SQLite file: make a table, write Chinese text, integers, reals
// and none, read them back in column order with the column names; a second object (the
// data-access one) sees the same file afterwards, and libsqlite3 itself reads UTF-8 text.
TEST_F(DatabaseTest, ASQLiteFileIsWrittenAndReadBack) {
  YUB_X db = open("DS::newSQLite3Obj", folder.sys("shop.db"));
  ASSERT_TRUE(db.isObject());
  EXPECT_TRUE(folder.exists("shop.db"));  // created when missing
  EXPECT_EQ(exec(db, {YUB_X("CREATE TABLE goods (name TEXT, count INTEGER, price REAL, note TEXT)")}), "1");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO goods VALUES (?, ?, ?, ?)"), YUB_X(kChineseGbk), YUB_X(42),
                      YUB_X(2.5), YUB_X()}),
            "1");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO goods VALUES (?, ?, ?, ?)"), YUB_X("pear"), YUB_X(-7),
                      YUB_X(0.125), YUB_X("")}),
            "1");
  EXPECT_EQ(query(db, "SELECT * FROM goods ORDER BY count DESC"),
            "{{'" + kChineseGbk + "' 42 2.5 none} {'pear' -7 0.125 ''}}");
  EXPECT_EQ(columnNames(db), "{'name' 'count' 'price' 'note'}");
  EXPECT_EQ(query(db, "SELECT name FROM goods WHERE count > ? AND price < ?", {YUB_X(0), YUB_X(3)}),
            "{{'" + kChineseGbk + "'}}");
  // Integers past 32 bits come back as reals; an empty result is an empty list.
  EXPECT_EQ(query(db, "SELECT 4294967296, count(*) FROM goods"), "{{4294967296.0 2}}");
  EXPECT_EQ(columnNames(db), "{'4294967296' 'count(*)'}");
  EXPECT_EQ(query(db, "SELECT * FROM goods WHERE 0"), "{}");
  EXPECT_EQ(lastError(db), "");
  EXPECT_TRUE(freeBy("DS::delSQLite3Obj", db));

  EXPECT_EQ(readDirectly(folder.os("shop.db"), "SELECT name FROM goods ORDER BY count DESC"),
            (std::vector<std::string>{kChineseUtf8, "pear"}));

  YUB_X again = open("DS::newStdDA3Obj", folder.sys("shop.db"));
  ASSERT_TRUE(again.isObject());
  EXPECT_EQ(query(again, "SELECT count, note FROM goods WHERE name = ?", {YUB_X(kChineseGbk)}),
            "{{42 none}}");
  EXPECT_TRUE(freeBy("DS::delSQLite3Obj", again));
}

// Values are bound, never put into the SQL text: a value made to end the statement and
// start another is stored as it is.
TEST_F(DatabaseTest, AValueHoldingAQuoteIsStoredAsItIs) {
  YUB_X db = open("DS::newSQLite3Obj", folder.sys("q.db"));
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v TEXT)")}), "1");
  const std::string nasty = "O'Brien'); DROP TABLE t; --";
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?)"), YUB_X(nasty)}), "1");
  EXPECT_EQ(query(db, "SELECT v FROM t WHERE v = ?", {YUB_X(nasty)}), "{{'" + nasty + "'}}");
  EXPECT_EQ(query(db, "SELECT count(*) FROM t"), "{{1}}");
}

// A failing statement answers 0, says why in getLastError and one debug line, and leaves
// nothing half-written: a statement that fails part-way takes back the rows it had written,
// by itself and inside a script's transaction, which stays open for the script to decide.
TEST_F(DatabaseTest, AFailingStatementLeavesNothingBehind) {
  YUB_X db = open("DS::newSQLite3Obj", folder.sys("f.db"));
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (k INTEGER UNIQUE ON CONFLICT FAIL)")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE src (k INTEGER)")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("INSERT INTO src VALUES (1), (2), (3), (2)")}), "1");
  {
    platform::DebugCapture debug;
    EXPECT_EQ(exec(db, {YUB_X("INSERT INTO missing VALUES (1)")}), "0");
    EXPECT_EQ(lastError(db), "no such table: missing");
    EXPECT_EQ(debug.text(), "DS: SQLite3 exec: no such table: missing\n");
  }
  platform::DebugCapture debug;
  // The fourth row breaks the unique rule after three were written.
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t SELECT k FROM src ORDER BY rowid")}), "0");
  EXPECT_NE(lastError(db).find("UNIQUE"), std::string::npos) << lastError(db);
  EXPECT_EQ(query(db, "SELECT count(*) FROM t"), "{{0}}");

  EXPECT_EQ(exec(db, {YUB_X("BEGIN")}), "1");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?)"), YUB_X(9)}), "1");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t SELECT k FROM src ORDER BY rowid")}), "0");
  EXPECT_EQ(query(db, "SELECT k FROM t"), "{{9}}");
  EXPECT_EQ(exec(db, {YUB_X("COMMIT")}), "1");
  EXPECT_EQ(lastError(db), "");  // a call that succeeds clears the reason
  EXPECT_EQ(readDirectly(folder.os("f.db"), "SELECT k FROM t"), std::vector<std::string>{"9"});

  // A successful query keeps its columns; a failed one has none (not the last one's).
  EXPECT_EQ(query(db, "SELECT k AS key FROM t"), "{{9}}");
  EXPECT_EQ(columnNames(db), "{'key'}");
  EXPECT_EQ(query(db, "SELECT nothing FROM t"), "result 0");
  EXPECT_EQ(columnNames(db), "{}");
  EXPECT_EQ(std::count(debug.text().begin(), debug.text().end(), '\n'), 3);
}

// What cannot run as asked is refused before anything runs: a count of values that does not
// match the places, a value that cannot be bound, a text of two statements (neither runs).
TEST_F(DatabaseTest, StatementsThatCannotRunAsAskedRunNothing) {
  YUB_X db = open("DS::newStdDA3Obj", folder.sys("r.db"));
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v)")}), "1");
  YUB_X list;
  datastore::newContainer(list);
  struct Case {
    std::vector<YUB_X> args;
    const char* error;
  } cases[] = {
      {{YUB_X("INSERT INTO t VALUES (?)")}, "the statement has 1 places for values but 0 values were given"},
      {{YUB_X("INSERT INTO t VALUES (?)"), YUB_X(1), YUB_X(2)},
       "the statement has 1 places for values but 2 values were given"},
      {{YUB_X("INSERT INTO t VALUES (?)"), list}, "value 1 is neither a number, a text nor none"},
      {{YUB_X("INSERT INTO t VALUES (?)"), YUB_X("\x81")}, "value 1 is not a GBK text"},
      {{YUB_X("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)")},
       "the SQL text holds more than one statement; give each its own call"},
      {{YUB_X("INSERT INTO t VALUES (1); DROP TABLE nothing")},
       "the SQL text holds more than one statement; give each its own call"},
      {{YUB_X("  -- only a comment")}, "the SQL text holds no statement"},
  };
  platform::DebugCapture debug;
  for (Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(exec(db, c.args), "0");
    EXPECT_EQ(lastError(db), c.error);
  }
  // A trailing semicolon and comment are one statement.
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (3); -- done")}), "1");
  EXPECT_EQ(query(db, "SELECT v FROM t"), "{{3}}");
  // Arguments of the wrong shape are refused as every named call refuses them.
  YUB_X rows;
  EXPECT_EQ(send(db, "exec", {}), "refused");
  EXPECT_EQ(send(db, "exec", {YUB_X(5)}), "refused");
  EXPECT_EQ(send(db, "query", {YUB_X("SELECT 1")}), "refused");
  EXPECT_EQ(send(db, "getColumnNames", {}), "refused");
  EXPECT_EQ(send(db, "getLastError", {YUB_X(1)}), "refused");
  EXPECT_EQ(send(db, "nothing", {}), "refused");
}

// A query's rows go into the target: a variable holding a container keeps it (emptied
// first), any other is made to hold a new list.
TEST_F(DatabaseTest, QueryFillsTheTarget) {
  YUB_X db = open("DS::newSQLite3Obj", ":memory:");
  ASSERT_TRUE(db.isObject());
  YUB_X list, alias, sql("SELECT 1, 'a' UNION ALL SELECT 2, 'b'"), result;
  datastore::newContainer(list);
  YUB_X old("old");
  call(list.getObject(), "add", nullptr, {&old});
  alias = list;
  ASSERT_EQ(call(db.getObject(), "query", &result, {&sql, &list}), 1);
  EXPECT_EQ(tree(alias), "{{1 'a'} {2 'b'}}");
  YUB_X number(5), ref;
  ref.setRef(&number);
  ASSERT_EQ(call(db.getObject(), "query", &result, {&sql, &ref}), 1);
  EXPECT_EQ(tree(number), "{{1 'a'} {2 'b'}}");
  EXPECT_FALSE(folder.exists("app/bin/:memory:"));
}

// Database files named in the system's path forms, and paths that name no database file.
TEST_F(DatabaseTest, DatabaseFilesByPathForm) {
  for (const char* path : {"%/beside.db", "relative.db", "/web.db"}) {
    SCOPED_TRACE(path);
    if (std::string(path) == "/web.db") ::mkdir(folder.os("app/wwwroot").c_str(), 0700);
    YUB_X db = open("DS::newSQLite3Obj", path);
    ASSERT_TRUE(db.isObject());
    EXPECT_TRUE(freeBy("DS::delSQLite3Obj", db));
  }
  EXPECT_TRUE(folder.exists("app/beside.db"));
  EXPECT_TRUE(folder.exists("app/bin/relative.db"));
  EXPECT_TRUE(folder.exists("app/wwwroot/web.db"));

  folder.write("text.db", "not a database at all, just text that is long enough to have a header\n");
  ASSERT_EQ(::mkfifo(folder.os("pipe.db").c_str(), 0600), 0);
  platform::DebugCapture debug;
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {folder.sys("pipe.db"), "not a regular file"},  // would hold the reader for ever
      {folder.sys("text.db"), "file is not a database"},
      {folder.sys("no/such/folder/x.db"), "unable to open database file"},
      {folder.sys(""), "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    debug.clear();
    YUB_X kept("kept"), text(c.path);
    EXPECT_EQ(call(&module, "DS::newSQLite3Obj", &kept, {&text}), 0);
    EXPECT_EQ(tree(kept), "'kept'");
    EXPECT_NE(debug.text().find(std::string("DS: SQLite3: cannot open the database: ") + c.why),
              std::string::npos)
        << debug.text();
  }
}

// A script that fails the same way in a loop writes a bounded number of debug lines and a
// count, not a line a pass: a failing statement and a database file that cannot be opened,
// in a script's run (told when the run ends) and outside any run (a host's own calls: the
// first lines of the place, then one at each power of two).
TEST_F(DatabaseTest, FailuresInALoopWriteABoundedNumberOfLines) {
  YUB_X db = open("DS::newSQLite3Obj", ":memory:");
  ASSERT_TRUE(db.isObject());
  auto failingStatement = [&] { EXPECT_EQ(exec(db, {YUB_X("INSERT INTO missing VALUES (1)")}), "0"); };
  auto unopenable = [&] {
    YUB_X text(folder.sys("no/such/folder/x.db")), made;
    EXPECT_EQ(call(&module, "DS::newSQLite3Obj", &made, {&text}), 0);
  };
  const std::string statementLine = "DS: SQLite3 exec: no such table: missing";
  const std::string openLine = "DS: SQLite3: cannot open the database: unable to open database file";
  struct Case {
    const char* name;
    std::function<void()> fail;
    int times;
    bool inRun;
    std::string expected;
  } cases[] = {
      {"a failing statement in a script's loop", failingStatement, 20000, true,
       statementLine + "\n" + statementLine + " (20000 times in this run)\n"},
      {"a file that cannot be opened in a script's loop", unopenable, 300, true,
       openLine + "\n" + openLine + " (300 times in this run)\n"},
      {"a failing statement outside a run", failingStatement, 1000, false, ""},
  };
  for (int n = 1; n <= 8; ++n) cases[2].expected += statementLine + "\n";
  for (int n = 16; n <= 1000; n *= 2)
    cases[2].expected += statementLine + " (line " + std::to_string(n) + " from here; the others not shown)\n";
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DebugCapture debug;
    {
      std::optional<platform::RunningScriptScope> run;
      if (c.inRun) run.emplace(&module);
      for (int i = 0; i < c.times; ++i) c.fail();
    }
    EXPECT_EQ(debug.text(), c.expected);
  }
}

// Each delete name frees its own kinds only; a freed object answers nothing more.
TEST_F(DatabaseTest, DeleteNamesFreeTheirOwnKinds) {
  YUB_X sqlite = open("DS::newSQLite3Obj", ":memory:"), data = open("DS::newStdDA3Obj", ":memory:");
  ASSERT_TRUE(sqlite.isObject());
  ASSERT_TRUE(data.isObject());
  YUB_X ini = open("DS::newIniObj", folder.sys("a.ini")), number(3);
  EXPECT_FALSE(freeBy("DS::delOdbcObj", sqlite));
  EXPECT_FALSE(freeBy("DS::delSQLite3Obj", ini));
  EXPECT_FALSE(freeBy("DS::delIniObj", sqlite));
  EXPECT_FALSE(freeBy("DS::delSQLite3Obj", number));
  EXPECT_TRUE(freeBy("DS::delSQLite3Obj", data));
  EXPECT_FALSE(freeBy("DS::delSQLite3Obj", data));
  EXPECT_EQ(exec(data, {YUB_X("SELECT 1")}), "refused");
  EXPECT_EQ(exec(sqlite, {YUB_X("SELECT 1")}), "1");
  EXPECT_EQ(send(sqlite, "delete", {}), "none");
  EXPECT_EQ(exec(sqlite, {YUB_X("SELECT 1")}), "refused");
  EXPECT_TRUE(freeBy("DS::delIniObj", ini));
}

// A connection keeps the statements it ran, by their text: the same text run again with other
// values binds those values, each time, and a statement that failed is prepared anew. Past
// the cache's size the least recently run go, and run again as they ran.
TEST_F(DatabaseTest, AStatementRunAgainTakesItsNewValues) {
  YUB_X db = open("DS::newSQLite3Obj", ":memory:");
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (n INTEGER UNIQUE, name TEXT)")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("BEGIN")}), "1");
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(i), YUB_X("n" + std::to_string(i))}), "1");
  ASSERT_EQ(exec(db, {YUB_X("COMMIT")}), "1");
  EXPECT_EQ(query(db, "SELECT count(*), sum(n), count(DISTINCT name) FROM t"), "{{200 19900 200}}");
  EXPECT_EQ(query(db, "SELECT name FROM t WHERE n = ?", {YUB_X(7)}), "{{'n7'}}");
  EXPECT_EQ(query(db, "SELECT name FROM t WHERE n = ?", {YUB_X(150)}), "{{'n150'}}");
  EXPECT_EQ(query(db, "SELECT name FROM t WHERE n = ?", {YUB_X()}), "{}");
  platform::DebugCapture debug;
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(7), YUB_X("again")}), "0");
  EXPECT_EQ(lastError(db), "UNIQUE constraint failed: t.n");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(200), YUB_X("n200")}), "1");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(201)}), "0");
  EXPECT_EQ(lastError(db), "the statement has 2 places for values but 1 values were given");
  EXPECT_EQ(query(db, "SELECT count(*), max(n) FROM t"), "{{201 200}}");
  // Twice as many texts as are kept, twice over.
  for (int round = 0; round < 2; ++round)
    for (int k = 0; k < 64; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(query(db, "SELECT ? + " + std::to_string(k), {YUB_X(round * 1000)}),
                "{{" + std::to_string(round * 1000 + k) + "}}");
    }
}

// A kept statement follows the schema as it is when it runs: a table dropped and made anew
// with other columns gives its own columns, and a statement the new table cannot take fails
// with the reason a new one would give.
TEST_F(DatabaseTest, AKeptStatementFollowsTheSchema) {
  YUB_X db = open("DS::newSQLite3Obj", ":memory:");
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (a, b)")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(1), YUB_X(2)}), "1");
  EXPECT_EQ(query(db, "SELECT * FROM t"), "{{1 2}}");
  EXPECT_EQ(columnNames(db), "{'a' 'b'}");
  ASSERT_EQ(exec(db, {YUB_X("DROP TABLE t")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (x, y, z)")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (7, 8, 9)")}), "1");
  EXPECT_EQ(query(db, "SELECT * FROM t"), "{{7 8 9}}");
  EXPECT_EQ(columnNames(db), "{'x' 'y' 'z'}");
  platform::DebugCapture debug;
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(1), YUB_X(2)}), "0");
  EXPECT_EQ(lastError(db), "table t has 3 columns but 2 values were supplied");
  ASSERT_EQ(exec(db, {YUB_X("DROP TABLE t")}), "1");
  EXPECT_EQ(query(db, "SELECT * FROM t"), "result 0");
  EXPECT_EQ(lastError(db), "no such table: t");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (?, ?)"), YUB_X(1), YUB_X(2), YUB_X(3)}), "0");
  EXPECT_EQ(lastError(db), "no such table: t");
}

// A change runs without a savepoint of its own only while nothing can make it fail part-way;
// a trigger that refuses a row with FAIL, made after the statement was kept, by this object
// or by another program on the same file, still leaves none of the statement's rows (also
// with LIKE made to tell capitals apart).
TEST_F(DatabaseTest, ARuleThatFailsPartWayMadeAfterAStatementWasKept) {
  const std::string path = folder.os("kept.db");
  YUB_X db = open("DS::newSQLite3Obj", folder.sys("kept.db"));
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("PRAGMA case_sensitive_like = ON")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v INTEGER)")}), "1");
  const char* insert = "INSERT INTO t (v) VALUES (?), (?), (?)";
  const char* other = "INSERT INTO t (v) SELECT ? UNION ALL SELECT ? UNION ALL SELECT ?";
  const char* third = "INSERT INTO t (v) SELECT column1 FROM (VALUES (?), (?), (?))";
  ASSERT_EQ(exec(db, {YUB_X(insert), YUB_X(1), YUB_X(2), YUB_X(3)}), "1");
  ASSERT_EQ(exec(db, {YUB_X("DELETE FROM t")}), "1");

  platform::DebugCapture debug;
  ASSERT_EQ(exec(db, {YUB_X("CREATE TRIGGER no_two BEFORE INSERT ON t WHEN NEW.v = 2 "
                            "BEGIN SELECT RAISE(FAIL, 'two is refused'); END")}),
            "1");
  // One new to the object, and the kept statement.
  for (const char* text : {other, insert}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(exec(db, {YUB_X(text), YUB_X(1), YUB_X(2), YUB_X(3)}), "0");
    EXPECT_EQ(lastError(db), "two is refused");
    EXPECT_EQ(query(db, "SELECT count(*) FROM t"), "{{0}}");
  }
  ASSERT_EQ(exec(db, {YUB_X("DROP TRIGGER no_two")}), "1");
  ASSERT_EQ(exec(db, {YUB_X(insert), YUB_X(4), YUB_X(5), YUB_X(6)}), "1");
  ASSERT_EQ(exec(db, {YUB_X("DELETE FROM t")}), "1");

  // Another program makes the trigger: the kept statement and one new to this object (which
  // compiles against the schema it last read) both learn of it as they run.
  sqlite3* otherDb = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &otherDb), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(otherDb,
                         "CREATE TRIGGER no_two BEFORE INSERT ON t WHEN NEW.v = 2 "
                         "BEGIN SELECT RAISE(FAIL, 'two is refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(otherDb);
  for (const char* text : {third, insert}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(exec(db, {YUB_X(text), YUB_X(1), YUB_X(2), YUB_X(3)}), "0");
    EXPECT_EQ(lastError(db), "two is refused");
    EXPECT_EQ(query(db, "SELECT count(*) FROM t"), "{{0}}");
  }
  EXPECT_EQ(exec(db, {YUB_X(insert), YUB_X(7), YUB_X(8), YUB_X(9)}), "1");
  EXPECT_EQ(query(db, "SELECT v FROM t ORDER BY v"), "{{7} {8} {9}}");
}

// Two objects on one file, each step answered as Python's sqlite3 answers the same steps on
// the same libsqlite3 (3.40.1): Python 3.11, two `sqlite3.connect(path, timeout=0,
// isolation_level=None)` connections (no waiting, no transactions of its own), each step one
// `execute`, its rows fetched; the answer is "ok", the rows, or the text of the error raised.
// Where the object keeps the README's promise that a failed statement leaves no change
// behind, its own answer follows Python's.
struct TwoConnectionStep {
  char who;  // 'A' or 'B'
  const char* sql;
  const char* python;
  const char* object = nullptr;  // where it differs from Python's by design
};

struct TwoConnectionCase {
  const char* name;
  std::vector<TwoConnectionStep> steps;
};

const TwoConnectionCase kTwoConnectionCases[] = {
    // A change refused for the other connection's lock holds no lock afterwards: the other's
    // RELEASE commits, and the change tried again gets through; a savepoint of its own inside
    // keeps what it was told was kept.
    {"savepoints",
     {{'B', "SAVEPOINT b", "ok"},
      {'B', "INSERT INTO t VALUES (1)", "ok"},
      {'A', "SAVEPOINT a", "ok"},
      {'A', "INSERT INTO t VALUES (2)", "database is locked"},
      {'B', "RELEASE b", "ok"},
      {'A', "INSERT INTO t VALUES (2)", "ok"},
      {'A', "SAVEPOINT inner", "ok"},
      {'A', "INSERT INTO t VALUES (3)", "ok"},
      {'A', "RELEASE inner", "ok"},
      {'A', "SAVEPOINT second", "ok"},
      {'A', "INSERT INTO t VALUES (4)", "ok"},
      {'A', "ROLLBACK TO second", "ok"},
      {'A', "RELEASE a", "ok"},
      {'B', "SELECT v FROM t ORDER BY v", "{{1} {2} {3}}"}}},
    // The same with BEGIN and COMMIT, both retrying: two rounds.
    {"transactions",
     {{'B', "BEGIN", "ok"},
      {'B', "INSERT INTO t VALUES (1)", "ok"},
      {'A', "BEGIN", "ok"},
      {'A', "INSERT INTO t VALUES (2)", "database is locked"},
      {'B', "COMMIT", "ok"},
      {'A', "INSERT INTO t VALUES (2)", "ok"},
      {'A', "COMMIT", "ok"},
      {'B', "SELECT v FROM t ORDER BY v", "{{1} {2}}"}}},
    // A rule that fails part-way, made by the other connection after this one last changed
    // rows: in a table new to it, and in a table made anew under a kept statement's text.
    {"a FAIL rule made by the other",
     {{'A', "INSERT INTO t VALUES (7), (8), (8)", "ok"},
      {'B', "CREATE TABLE u (k INTEGER UNIQUE ON CONFLICT FAIL)", "ok"},
      {'A', "INSERT INTO u VALUES (1), (2), (2), (3)", "UNIQUE constraint failed: u.k"},
      {'A', "SELECT count(*) FROM u", "{{2}}", "{{0}}"},
      {'A', "BEGIN", "ok"},
      {'A', "INSERT INTO t VALUES (9)", "ok"},
      {'A', "INSERT INTO u VALUES (5), (6), (6)", "UNIQUE constraint failed: u.k"},
      {'A', "COMMIT", "ok"},
      {'B', "SELECT (SELECT count(*) FROM u), (SELECT count(*) FROM t)", "{{4 4}}", "{{0 4}}"},
      {'B', "DROP TABLE t", "ok"},
      {'B', "CREATE TABLE t (v UNIQUE ON CONFLICT FAIL)", "ok"},
      {'A', "INSERT INTO t VALUES (7), (8), (8)", "UNIQUE constraint failed: t.v"},
      {'B', "SELECT count(*) FROM t", "{{2}}", "{{0}}"}}},
};

TEST_F(DatabaseTest, TwoConnectionsOnOneFileAnswerAsSQLiteDoes) {
  for (const TwoConnectionCase& c : kTwoConnectionCases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string("two-") + std::to_string(&c - kTwoConnectionCases) + ".db";
    YUB_X a = open("DS::newSQLite3Obj", folder.sys(file));
    YUB_X b = open("DS::newSQLite3Obj", folder.sys(file));
    ASSERT_TRUE(a.isObject() && b.isObject());
    ASSERT_EQ(exec(a, {YUB_X("CREATE TABLE t (v)")}), "1");
    platform::DebugCapture debug;  // the refused steps' lines
    for (const TwoConnectionStep& step : c.steps) {
      SCOPED_TRACE(std::string(1, step.who) + ": " + step.sql);
      YUB_X& db = step.who == 'A' ? a : b;
      std::string answer;
      if (datastore::sql::leadingKeywords(step.sql) == "SELECT") {
        answer = query(db, step.sql);
        if (answer == "result 0") answer = lastError(db);
      } else {
        answer = exec(db, {YUB_X(step.sql)}) == "1" ? "ok" : lastError(db);
      }
      EXPECT_EQ(answer, step.object ? step.object : step.python);
    }
    EXPECT_TRUE(freeBy("DS::delSQLite3Obj", a));
    EXPECT_TRUE(freeBy("DS::delSQLite3Obj", b));
  }
}

// A full-text table prepares statements of its own while a change runs; a kept change into
// it runs as any other.
TEST_F(DatabaseTest, AFullTextTableTakesKeptChanges) {
  YUB_X db = open("DS::newSQLite3Obj", ":memory:");
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE VIRTUAL TABLE f USING fts5(x)")}), "1");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(exec(db, {YUB_X("INSERT INTO f VALUES (?)"), YUB_X("word" + std::to_string(i) + " common")}), "1");
  EXPECT_EQ(exec(db, {YUB_X("UPDATE f SET x = ? WHERE rowid = ?"), YUB_X("other"), YUB_X(3)}), "1");
  EXPECT_EQ(query(db, "SELECT rowid FROM f WHERE f MATCH ? ORDER BY rowid", {YUB_X("common")}), "{{1} {2} {4} {5}}");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO f(f) VALUES ('integrity-check')")}), "1");
}

// Deleting an object with kept statements closes its database at once: libsqlite3 holds no
// memory of it afterwards (a statement left unfinalized would keep the whole connection).
TEST_F(DatabaseTest, DeletingAnObjectFinalizesItsKeptStatements) {
  const sqlite3_int64 before = sqlite3_memory_used();
  YUB_X db = open("DS::newSQLite3Obj", ":memory:");
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v)")}), "1");
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(exec(db, {YUB_X("INSERT INTO t VALUES (? + " + std::to_string(i % 20) + ")"), YUB_X(i)}), "1");
  EXPECT_EQ(query(db, "SELECT count(*) FROM t WHERE v > ?", {YUB_X(0)}), "{{39}}");
  EXPECT_GT(sqlite3_memory_used(), before);
  EXPECT_TRUE(freeBy("DS::delSQLite3Obj", db));
  EXPECT_EQ(sqlite3_memory_used(), before);
}

// ---- ODBC -------------------------------------------------------------------------------

// The driver manager reads where its drivers are once per process: the whole program uses
// one private odbcinst.ini naming the SQLite ODBC driver by its file.
class OdbcTest : public DatabaseTest {
protected:
  static void SetUpTestSuite() {
    config_ = new yubtest::TempFolder;
    config_->write("odbcinst.ini", std::string("[YubTestSQLite3]\nDescription=SQLite 3 for the tests\nDriver=") +
                                       SQLITE3_ODBC_DRIVER + "\n");
    // A data source whose own settings name a FIFO as its database, read only (an open for
    // reading is the one that waits): nothing in the connection string shows it.
    ::mkfifo(config_->os("dsn-pipe.db").c_str(), 0600);
    config_->write("odbc.ini", "[YubFifoSource]\nDriver=YubTestSQLite3\nDatabase=file:" + config_->os("dsn-pipe.db") +
                                       "?mode=ro\n");
    // The installer library, which the driver loads to read a data source's settings and
    // which keeps them cached, stays loaded to the end: what it keeps is then named as its own.
    ::dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    ::setenv("ODBCSYSINI", config_->os().c_str(), 1);
    ::setenv("ODBCINI", config_->os("odbc.ini").c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete config_;
    config_ = nullptr;
  }
  static yubtest::TempFolder* config_;
};
yubtest::TempFolder* OdbcTest::config_ = nullptr;

TEST_F(OdbcTest, ASQLiteFileThroughTheDriverManager) {
  const std::string file = folder.os("odbc.db");
  YUB_X db = open("DS::newOdbcObj", "DRIVER={YubTestSQLite3};Database=" + file);
  ASSERT_TRUE(db.isObject());
  EXPECT_EQ(exec(db, {YUB_X("CREATE TABLE goods (name VARCHAR(20), count INTEGER, price DOUBLE, note TEXT)")}),
            "1");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO goods VALUES (?, ?, ?, ?)"), YUB_X(kChineseGbk), YUB_X(42),
                      YUB_X(2.5), YUB_X()}),
            "1");
  const std::string nasty = "O'Brien'); DROP TABLE goods; --";
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO goods VALUES (?, ?, ?, ?)"), YUB_X(nasty), YUB_X(-7),
                      YUB_X(0.125), YUB_X(std::string(10000, 'x'))}),
            "1");
  EXPECT_EQ(query(db, "SELECT name, count, price, note FROM goods WHERE count > ?", {YUB_X(0)}),
            "{{'" + kChineseGbk + "' 42 2.5 none}}");
  EXPECT_EQ(columnNames(db), "{'name' 'count' 'price' 'note'}");
  EXPECT_EQ(query(db, "SELECT name, length(note) FROM goods WHERE note = ?", {YUB_X(std::string(10000, 'x'))}),
            "{{'" + nasty + "' 10000}}");
  // A long text arrives whole through the driver's pieces.
  YUB_X rows, sql("SELECT note FROM goods WHERE count < 0"), result;
  ASSERT_EQ(call(db.getObject(), "query", &result, {&sql, &rows}), 1);
  EXPECT_EQ(tree(rows), "{{'" + std::string(10000, 'x') + "'}}");

  platform::DebugCapture debug;
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO missing VALUES (1)")}), "0");
  EXPECT_NE(lastError(db).find("no such table: missing"), std::string::npos) << lastError(db);
  EXPECT_EQ(debug.text(), "DS: ODBC exec: " + lastError(db) + "\n");
  EXPECT_EQ(exec(db, {YUB_X("INSERT INTO goods VALUES (?, ?, ?, ?)"), YUB_X(1)}), "0");
  EXPECT_EQ(lastError(db), "the statement has 4 places for values but 1 values were given");

  EXPECT_FALSE(freeBy("DS::delSQLite3Obj", db));
  EXPECT_TRUE(freeBy("DS::delOdbcObj", db));
  EXPECT_EQ(readDirectly(file, "SELECT name FROM goods ORDER BY count DESC"),
            (std::vector<std::string>{kChineseUtf8, nasty}));
}

TEST_F(OdbcTest, AConnectionThatFailsSaysWhy) {
  platform::DebugCapture debug;
  YUB_X kept("kept"), text("DRIVER={NoSuchDriver};Database=x;PWD=secret");
  EXPECT_EQ(call(&module, "DS::newOdbcObj", &kept, {&text}), 0);
  EXPECT_EQ(tree(kept), "'kept'");
  EXPECT_NE(debug.text().find("DS: ODBC: cannot open the database: "), std::string::npos) << debug.text();
  EXPECT_NE(debug.text().find("NoSuchDriver"), std::string::npos) << debug.text();
  EXPECT_EQ(debug.text().find("secret"), std::string::npos);
}

// A connection string whose file keys (any letter case, {braced} or not, a "file:" name, an
// extension in a list) name a FIFO is refused before the driver can wait on it; a server's
// database name that matches a folder, and keys that name no file, still reach the driver. A
// data source whose own settings name a FIFO fails without waiting on it.
TEST_F(OdbcTest, FileKeysNamingAFifoAreRefusedBeforeConnecting) {
  ASSERT_EQ(::mkfifo(folder.os("pipe.db").c_str(), 0600), 0);
  ::mkdir(folder.os("sales").c_str(), 0700);
  const std::string fifo = folder.os("pipe.db");
  const std::string driver = "DRIVER={YubTestSQLite3};";
  struct Case {
    std::string connection;
    const char* why;  // in the debug line
  } cases[] = {
      {driver + "Database=" + fifo, "not a regular file: "},
      {driver + "DATABASE=" + fifo + ";Timeout=1000", "not a regular file: "},
      {driver + "database={" + fifo + "};", "not a regular file: "},
      {driver + " Database = " + fifo, "not a regular file: "},
      {driver + "DBQ=" + fifo, "not a regular file: "},
      {driver + "Database=file:" + fifo + "?mode=ro", "not a regular file: "},
      {driver + "Database=file://localhost" + fifo, "not a regular file: "},
      {driver + "Database=" + folder.os("odbc.db") + ";Tracefile=" + fifo, "not a regular file: "},
      {driver + "Database=" + folder.os("odbc.db") + ";LoadExt=" + folder.os("none.so") + "," + fifo,
       "not a regular file: "},
      {driver + "Database=" + folder.os("sales"), "connect failed"},  // the driver's own answer
      {"DRIVER={NoSuchDriver};Server=" + fifo + ";Database=sales", "NoSuchDriver"},
      {"DSN=YubFifoSource", "connect failed"},  // the driver is refused the FIFO it opens
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection);
    platform::DebugCapture debug;
    // A driver left waiting on the FIFO is let go by a writer after the deadline.
    auto answer = std::async(std::launch::async, [&] {
      YUB_X kept("kept"), text(c.connection);
      const uint8_t a = call(&module, "DS::newOdbcObj", &kept, {&text});
      return std::to_string(a) + ":" + tree(kept);
    });
    const bool inTime = answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (!inTime)
      for (const std::string& pipe : {fifo, config_->os("dsn-pipe.db")}) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
      }
    EXPECT_TRUE(inTime) << "the driver waited on the FIFO";
    EXPECT_EQ(answer.get(), "0:'kept'");
    EXPECT_NE(debug.text().find(c.why), std::string::npos) << debug.text();
  }
}

// ---- every kind of database object --------------------------------------------------

// The three kinds, each on a database of its own.
struct Kind {
  const char* make;    // the name that makes it
  const char* prefix;  // of its debug lines
  std::string (*argument)(yubtest::ProgramTempFolder&);
};
const Kind kKinds[] = {
    {"DS::newSQLite3Obj", "DS: SQLite3", [](yubtest::ProgramTempFolder& f) { return f.sys("kind.db"); }},
    {"DS::newStdDA3Obj", "DS: StdDA3", [](yubtest::ProgramTempFolder&) { return std::string(":memory:"); }},
    {"DS::newOdbcObj", "DS: ODBC",
     [](yubtest::ProgramTempFolder& f) { return "DRIVER={YubTestSQLite3};Database=" + f.os("kind-odbc.db"); }},
};

// Counts without end: only a stop ends them.
const char kEndlessCount[] = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";
const char kEndlessInsert[] =
    "INSERT INTO t (v) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c";

// A statement the thread's stop request (its window ending, or the user's Stop) cuts short
// answers 0 with the reason, in getLastError and one debug line, and changes nothing; a
// query stopped so has no columns. The object goes on once the stop is taken back.
TEST_F(OdbcTest, AStoppedStatementAnswersZeroWithItsReasonAndChangesNothing) {
  const std::string stopped = "the statement was stopped before it ended";
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.make);
    YUB_X db = open(kind.make, kind.argument(folder));
    ASSERT_TRUE(db.isObject());
    ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v INTEGER)")}), "1");
    ASSERT_EQ(exec(db, {YUB_X("INSERT INTO t (v) VALUES (1)")}), "1");
    ASSERT_EQ(query(db, "SELECT v AS first FROM t"), "{{1}}");
    {
      auto stop = std::make_shared<platform::ThreadStop>();
      platform::ThreadStopScope installed(stop);
      stop->request();
      platform::DebugCapture debug;
      EXPECT_EQ(query(db, kEndlessCount), "result 0");
      EXPECT_EQ(lastError(db), stopped);
      EXPECT_EQ(columnNames(db), "{}");
      EXPECT_EQ(exec(db, {YUB_X(kEndlessInsert)}), "0");
      EXPECT_EQ(lastError(db), stopped);
      EXPECT_EQ(debug.text(), std::string(kind.prefix) + " query: " + stopped + "\n" + kind.prefix + " exec: " +
                                  stopped + "\n");
    }
    EXPECT_EQ(query(db, "SELECT count(*), max(v) FROM t"), "{{1 1}}");
    EXPECT_EQ(lastError(db), "");
    EXPECT_TRUE(freeBy(kind.make == std::string("DS::newOdbcObj") ? "DS::delOdbcObj" : "DS::delSQLite3Obj", db));
  }
}

// libsqlite3 takes back the whole transaction a stopped change ran in: inside the script's
// own transaction the reason says so, and the script's COMMIT then finds none.
TEST_F(DatabaseTest, AStoppedChangeInsideAScriptTransactionSaysTheTransactionWentBack) {
  YUB_X db = open("DS::newSQLite3Obj", folder.sys("t.db"));
  ASSERT_TRUE(db.isObject());
  ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v INTEGER)")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("BEGIN")}), "1");
  ASSERT_EQ(exec(db, {YUB_X("INSERT INTO t (v) VALUES (9)")}), "1");
  platform::DebugCapture debug;
  {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope installed(stop);
    stop->request();
    EXPECT_EQ(exec(db, {YUB_X(kEndlessInsert)}), "0");
  }
  EXPECT_EQ(lastError(db), "the statement was stopped before it ended; the transaction it ran in was rolled back");
  EXPECT_EQ(exec(db, {YUB_X("COMMIT")}), "0");
  EXPECT_EQ(query(db, "SELECT count(*) FROM t"), "{{0}}");
}

// A statement that fails part-way (a trigger refuses the fourth of five rows) leaves none
// of its rows, by itself and inside the script's own transaction, where only that
// statement is taken back and the transaction stays the script's to commit.
TEST_F(OdbcTest, AStatementThatFailsPartWayLeavesNoneOfItsRows) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.make);
    YUB_X db = open(kind.make, kind.argument(folder));
    ASSERT_TRUE(db.isObject());
    ASSERT_EQ(exec(db, {YUB_X("CREATE TABLE t (v INTEGER)")}), "1");
    ASSERT_EQ(exec(db, {YUB_X("CREATE TRIGGER no_four BEFORE INSERT ON t WHEN NEW.v = 4 "
                              "BEGIN SELECT RAISE(FAIL, 'four is refused'); END")}),
              "1");
    platform::DebugCapture debug;
    EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t (v) VALUES (1), (2), (3), (4), (5)")}), "0");
    EXPECT_NE(lastError(db).find("four is refused"), std::string::npos) << lastError(db);
    EXPECT_EQ(query(db, "SELECT count(*) FROM t"), "{{0}}");

    EXPECT_EQ(exec(db, {YUB_X("BEGIN")}), "1");
    EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t (v) VALUES (9)")}), "1");
    EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t (v) VALUES (1), (2), (3), (4), (5)")}), "0");
    EXPECT_EQ(query(db, "SELECT v FROM t"), "{{9}}");
    EXPECT_EQ(exec(db, {YUB_X("COMMIT")}), "1");
    EXPECT_EQ(exec(db, {YUB_X("INSERT INTO t (v) VALUES (5), (6)")}), "1");  // after it, as before
    EXPECT_EQ(query(db, "SELECT v FROM t ORDER BY v"), "{{5} {6} {9}}");
    EXPECT_EQ(std::count(debug.text().begin(), debug.text().end(), '\n'), 2);
    EXPECT_TRUE(freeBy(kind.make == std::string("DS::newOdbcObj") ? "DS::delOdbcObj" : "DS::delSQLite3Obj", db));
  }
}

// The column names belong to the last query: a failed one leaves none.
TEST_F(OdbcTest, AFailedQueryLeavesNoColumnNames) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.make);
    YUB_X db = open(kind.make, kind.argument(folder));
    ASSERT_TRUE(db.isObject());
    EXPECT_EQ(query(db, "SELECT 1 AS one, 2 AS two"), "{{1 2}}");
    EXPECT_EQ(columnNames(db), "{'one' 'two'}");
    EXPECT_EQ(exec(db, {YUB_X("CREATE TABLE t (v)")}), "1");  // an exec leaves them
    EXPECT_EQ(columnNames(db), "{'one' 'two'}");
    platform::DebugCapture debug;
    EXPECT_EQ(query(db, "SELECT nothing FROM t"), "result 0");
    EXPECT_EQ(columnNames(db), "{}");
    EXPECT_EQ(query(db, "SELECT v AS three FROM t"), "{}");
    EXPECT_EQ(columnNames(db), "{'three'}");
    EXPECT_EQ(query(db, "SELECT ?", {YUB_X(1), YUB_X(2)}), "result 0");  // refused before it runs
    EXPECT_EQ(columnNames(db), "{}");
    EXPECT_TRUE(freeBy(kind.make == std::string("DS::newOdbcObj") ? "DS::delOdbcObj" : "DS::delSQLite3Obj", db));
  }
}

// Deleting an object while another thread's statement runs on it interrupts the
// connection from the deleting thread: the statement ends with the stop's reason, and so
// does any later one, whenever the interruption came.
TEST_F(OdbcTest, AnInterruptedConnectionEndsItsStatementFromAnotherThread) {
  struct Case {
    const char* name;
    std::unique_ptr<datastore::sql::Connection> (*open)(std::string&);
  } cases[] = {
      {"SQLite", [](std::string& why) { return datastore::sql::openSqlite(":memory:", why); }},
      {"ODBC", [](std::string& why) { return datastore::sql::connectOdbc("DRIVER={YubTestSQLite3};Database=:memory:", why); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::shared_ptr<datastore::sql::Connection> connection = c.open(why);
    ASSERT_NE(connection, nullptr) << why;
    auto answer = std::async(std::launch::async, [connection] {
      datastore::sql::Rows rows;
      std::string reason;
      const bool ok = connection->query(kEndlessCount, {}, rows, reason);
      return std::to_string(ok) + ":" + reason;
    });
    connection->interrupt();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the statement ran on";
    EXPECT_EQ(answer.get(), "0:the statement was stopped before it ended");
    std::string reason;
    EXPECT_FALSE(connection->exec("SELECT 1", {}, reason));
    EXPECT_EQ(reason, "the statement was stopped before it ended");
  }
}

}  // namespace
