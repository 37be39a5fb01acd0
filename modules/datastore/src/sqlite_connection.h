// SQLite 3 databases through libsqlite3: the SQLite and the data-access objects' connection.
#pragma once
#include <memory>
#include <string>

#include "sql_connection.h"

namespace datastore::sql {

// The in-memory database's name, which opens no file.
inline constexpr char kInMemory[] = ":memory:";

// Makes every file libsqlite3 opens in this process (the SQLite objects' and the SQLite ODBC
// driver's, which shares the library) open without waiting, and refuses a FIFO or socket: a
// name checked and then swapped for a FIFO, or a database a driver's own settings name, never
// holds the caller. Installed once, before the first connection; safe to call again.
void keepSqliteFromWaiting();

// Opens the database file at the operating-system path (UTF-8), creating it when missing,
// or a private in-memory database for kInMemory. The connection keeps the statements it ran
// last, prepared, for the next call with the same text (libsqlite3 prepares a kept one again
// when the schema changed); they are finalized before the database closes. Null, with the reason in error, when the
// path names anything but a regular file (a FIFO or device would hold the reader), when it
// cannot be opened or created, or when the file is not a SQLite database.
std::unique_ptr<Connection> openSqlite(const std::string& osPath, std::string& error);

}  // namespace datastore::sql
