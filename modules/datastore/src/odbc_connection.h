// Databases through ODBC (the unixODBC driver manager): the ODBC object's connection.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sql_connection.h"

namespace datastore::sql {

// The first file the connection string names (under a key file-based drivers open as a
// file: the database, a trace file, extension libraries) that exists and is neither a
// regular file nor a folder: a FIFO, a socket or a device, which a driver could wait on for
// ever. A folder is left to the driver: a server's database name may match one, and no
// driver waits on it.
std::optional<std::string> waitingFileIn(const std::string& connectionString);

// Connects with the connection string (UTF-8, "DSN=...;UID=..." or "DRIVER=...;..."),
// never prompting; refuses a connection string naming a file waitingFileIn finds. The
// driver connects on a thread of its own while the caller waits with the stop checks (see
// platform/aside_call.h); its statements run the same way, and a stop cancels them (SQLCancel).
// Null, with the driver manager's or driver's reason in error, when it cannot connect or
// the caller was stopped.
std::unique_ptr<Connection> connectOdbc(const std::string& connectionString, std::string& error);

}  // namespace datastore::sql
