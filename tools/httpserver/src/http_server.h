// The local HTTP server: the web root's files and page templates for the browser, on the
// loopback address only. Static files are served as they are; a page template (".yubx") runs
// through the script engine of the process's runtime and answers with what it printed.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "page_run.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace httpserver {

class YubHttpServer {
public:
  // root: the web root, an operating-system path.
  explicit YubHttpServer(std::string root);
  ~YubHttpServer();
  YubHttpServer(const YubHttpServer&) = delete;
  YubHttpServer& operator=(const YubHttpServer&) = delete;

  // Binds 127.0.0.1 at the port (0: a free port of the system's choice) and listens. The
  // bound port, or -1 when the port cannot be bound (errno tells why, when the system said).
  int bind(int port);

  // Answers requests until stop(); false when nothing is bound or stop() came first.
  bool serve();

  // Ends serve() (from any thread), after the requests being answered.
  void stop();

private:
  void answer(const httplib::Request& request, httplib::Response& response);

  std::string root_;
  std::unique_ptr<httplib::Server> server_;
  PageRunner pages_;
  std::atomic<bool> serving_ = false;
  std::atomic<bool> stopped_ = false;
};

}  // namespace httpserver
