// Databases through ODBC (the unixODBC driver manager): the ODBC object's connection.
#pragma once
#include <memory>
#include <string>

#include "sql_connection.h"

namespace datastore::sql {

// Connects with the connection string (UTF-8, "DSN=...;UID=..." or "DRIVER=...;..."),
// never prompting. Null, with the driver manager's or driver's reason in error, when it
// cannot connect.
std::unique_ptr<Connection> connectOdbc(const std::string& connectionString, std::string& error);

}  // namespace datastore::sql
