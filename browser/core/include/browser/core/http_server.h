// The local HTTP server the browser's page templates and searches are served by: found by
// asking its port for the web root's home page, started from the program folder when nothing
// answers there.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace browser {

// The port the pages address the local server on ("http://127.0.0.1:90/").
inline constexpr int kLocalServerPort = 90;

// What answers on the local server's port.
enum class LocalServer {
  kNone,   // nothing listens there
  kOurs,   // a server of this web root: it answers the home page with the file's bytes
  kOther,  // something else: another answer, none in time, or a server of another root
};

// Asks 127.0.0.1:port for the web root's home page ("GET /index.sca") and compares the answer
// with `homeFile` (an operating-system path): the same bytes with status 200 (or 404 when
// the file is missing) is this web root's server. Waits at most `timeout` for the answer.
LocalServer probeLocalServer(int port, const std::string& homeFile,
                             std::chrono::milliseconds timeout = std::chrono::seconds(2));

// The command that starts the server from the program folder (a system path): the program
// alone for port 90, its own default; "--port N" after it otherwise; and "--parent PID" when
// a parent is given, the process starting it (the browser), with which the server then ends
// however that process ends.
std::vector<std::string> httpServerCommand(const std::string& programFolder, int port,
                                           pid_t parent = 0);

// Starts the program (argv[0] a system path, the arguments as they are: no shell, blanks
// and quotes in the path are part of the name) and does not wait. The child's id, or -1
// when it cannot be started.
pid_t startProcess(const std::vector<std::string>& argv);

// True once the child startProcess started has ended (it is collected in the background);
// waits at most `timeout`.
bool processEnded(pid_t child, std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

// Ends the child startProcess started (SIGTERM) unless it has ended, and waits for it (at
// most ten seconds). Nothing for an id of 0 or below.
void endProcess(pid_t child);

// What ensureHttpServer found and did.
struct ServerStart {
  LocalServer found = LocalServer::kNone;
  pid_t child = 0;  // the server started (> 0), -1 when it could not be, 0 when none was
};

// Starts the server (httpServerCommand) when nothing answers on the port; leaves it when this
// web root's server answers, and when something else holds the port. The web root is the
// "wwwroot" folder beside the program folder.
ServerStart ensureHttpServer(const std::string& programFolder, int port = kLocalServerPort);

// The web root's home page beside the program folder, as an operating-system path.
std::string homePageFile(const std::string& programFolder);

}  // namespace browser
