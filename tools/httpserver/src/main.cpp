// yubHttpServer: the browser's local web server.
//
//   yubHttpServer [--port N] [--root DIR] [--parent PID]
//
// Serves DIR (default: the "wwwroot" folder beside the program folder) on 127.0.0.1 at port N
// (default 90; 0 picks a free port). The first line on standard output names the address it
// listens on. With --parent, PID is the process that started it (the browser): the server ends
// as SIGTERM ends it when that process ends, however it ends (a crash, SIGKILL), so that no
// server of a browser gone holds the port. Exit status 1, with one line on standard error, for
// bad usage, a web root that is no folder, a parent that is not (or no longer) the process
// that started it, a missing runtime or a port that cannot be bound.
//
// The server starts without Qt: pages run on the main thread, where a page that needs a GUI
// application has one made (offscreen unless QT_QPA_PLATFORM says otherwise: nobody sits at a
// server to answer its dialogs, which then answer as a console program's do).
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/scripts/host.h"
#include "host/scripts/script_path.h"
#include "host/runtime/gui_on_demand.h"
#include "httpserver/http_server.h"
#include "httpserver/options.h"
#include "httpserver/web_path.h"
#include "platform/ospath.h"

namespace {

// A process descriptor of the parent named on the command line; -1 when that process is not
// this one's parent (it has ended already, and the id may since name another process).
int openParent(int parent) {
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, parent, 0));
  if (fd < 0) return -1;
  // Checked after the descriptor is open: it then names the parent for good.
  if (::getppid() != parent) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "yubHttpServer: %s\n", message.c_str());
  return 1;
}

std::string bindFailure(int port, int error) {
  std::string message = "cannot listen on 127.0.0.1:" + std::to_string(port);
  if (error != 0) message += " (" + std::string(std::strerror(error)) + ")";
  if (port < 1024 && (error == EACCES || error == EPERM))
    message += "; ports below 1024 need root or the cap_net_bind_service capability";
  else if (error == EADDRINUSE || error == 0)
    message += "; is another server using it?";
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  // SIGINT and SIGTERM end the server in order: a thread waits for them and stops it. They
  // are blocked before any other thread exists, so that every thread inherits the mask and
  // none of them can be ended by the signal's default action instead.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  std::string error;
  std::optional<httpserver::Options> options =
      httpserver::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    fail(error);
    std::fprintf(stderr, "usage: yubHttpServer [--port N] [--root DIR] [--parent PID]\n");
    return 1;
  }
  int parent = -1;
  if (options->parent > 0 && (parent = openParent(options->parent)) < 0)
    return fail("the process " + std::to_string(options->parent) +
                " is not the one that started the server (has it ended?)");
  // Absolute from the start, as the server keeps it: pages run by their absolute path.
  const std::string root = httpserver::absoluteRoot(
      options->root.empty() ? httpserver::defaultWebRoot() : options->root);
  // A mistyped root would answer every request with 404 and look like a working server.
  std::error_code noFolder;
  if (!std::filesystem::is_directory(root, noFolder))
    return fail("the web root " + root + " is not a folder");

  // Before any other thread exists: the environment is read by them.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Declared before the runtime host: the application goes after the runtime and modules.
  hostkit::GuiOnDemand application(
      "yubHttpServer", hostscripts::isRegularFile(platform::programFolder() + "/yubSCADA.so"));
  std::unique_ptr<hostscripts::RuntimeHost> host =
      hostscripts::RuntimeHost::open(platform::programFolder(), error);
  if (!host) return fail(error);
  for (const std::string& refused :
       host->mountPresent(hostscripts::kScriptModules, &hostkit::GuiOnDemand::make))
    std::fprintf(stderr, "yubHttpServer: warning: the runtime refused the module %s\n",
                 refused.c_str());
  httpserver::PageRunner::installCapture();

  {
    httpserver::YubHttpServer server(root, {}, httpserver::PageRunner::Thread::Caller);
    errno = 0;
    const int port = server.bind(options->port);
    if (port < 0) return fail(bindFailure(options->port, errno));
    std::printf("yubHttpServer: serving %s on http://127.0.0.1:%d/\n", root.c_str(), port);
    std::fflush(stdout);

    // A page stuck in a call that does not heed its stop request must not keep the server
    // alive: after the grace the process ends without waiting for it.
    std::thread waiter([&server, &endSignals] {
      int signal = 0;
      sigwait(&endSignals, &signal);
      server.stop();
      constexpr std::chrono::seconds kGrace{3};
      if (!server.waitForConnections(kGrace)) {
        std::fflush(nullptr);
        std::_Exit(0);
      }
    });
    // The parent's end ends the server as SIGTERM does (the signal is the waiter's).
    const int parentWatchEnd = ::eventfd(0, EFD_CLOEXEC);
    std::thread parentWatch;
    if (parent >= 0)
      parentWatch = std::thread([parent, parentWatchEnd] {
        pollfd waits[2] = {{parent, POLLIN, 0}, {parentWatchEnd, POLLIN, 0}};
        while (::poll(waits, 2, -1) < 0 && errno == EINTR) {
        }
        if (waits[0].revents != 0 && waits[1].revents == 0) ::kill(::getpid(), SIGTERM);
      });
    // serve() also ends when listening fails: the pages end with it.
    std::thread serving([&server] {
      server.serve();
      server.stop();
    });
    server.runPages();
    serving.join();
    if (parentWatch.joinable()) {
      const uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(parentWatchEnd, &one, sizeof one);
      parentWatch.join();
    }
    if (parentWatchEnd >= 0) ::close(parentWatchEnd);
    if (parent >= 0) ::close(parent);
    // The waiter may still wait for its signal.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
  }
  host.reset();
  return 0;
}
