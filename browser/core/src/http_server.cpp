// Finding and starting the local HTTP server through the runtime's process table and
// spawner, compiled into the browser too.
#include "http_server.h"

#include <optional>

#include "platform/ospath.h"
#include "sys/process_table.h"
#include "sys/spawn.h"

namespace browser {

bool findHttpServerProcess() { return !sys::findByName("yubHttpServer.exe").empty(); }

pid_t startProcess(const std::string& programPath) {
  std::optional<std::string> osPath = platform::osPathFor(programPath);
  if (!osPath || osPath->empty()) return -1;
  return sys::startDetached({*osPath});
}

pid_t startHttpServer(const std::string& programFolder) {
  if (findHttpServerProcess()) return 0;
  return startProcess(programFolder + "/yubHttpServer");
}

}  // namespace browser
