// SQLite 3 databases through libsqlite3: the SQLite and the data-access objects' connection.
#pragma once
#include <memory>
#include <string>

#include "sql_connection.h"

namespace datastore::sql {

// The in-memory database's name, which opens no file.
inline constexpr char kInMemory[] = ":memory:";

// Opens the database file at the operating-system path (UTF-8), creating it when missing,
// or a private in-memory database for kInMemory. Null, with the reason in error, when the
// path names anything but a regular file (a FIFO or device would hold the reader), when it
// cannot be opened or created, or when the file is not a SQLite database.
std::unique_ptr<Connection> openSqlite(const std::string& osPath, std::string& error);

}  // namespace datastore::sql
