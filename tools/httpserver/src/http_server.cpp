// Routing every request to the web root: static files and page templates.
#include "http_server.h"

#include <httplib.h>

#include <thread>

#include "content_type.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"
#include "script_path.h"
#include "web_path.h"

namespace httpserver {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

void notFound(httplib::Response& response) {
  response.status = 404;
  response.set_content("404 Not Found", "text/plain");
}

}  // namespace

YubHttpServer::YubHttpServer(std::string root)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {
  auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    answer(request, response);
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
}

YubHttpServer::~YubHttpServer() { stop(); }

int YubHttpServer::bind(int port) {
  if (port == 0) return server_->bind_to_any_port(kLoopback);
  return server_->bind_to_port(kLoopback, port) ? port : -1;
}

bool YubHttpServer::serve() {
  if (stopped_) return false;
  serving_ = true;
  const bool served = server_->listen_after_bind();
  serving_ = false;
  return served;
}

void YubHttpServer::stop() {
  stopped_ = true;
  // A serve() that has begun but not yet started listening would miss the stop.
  while (serving_ && !server_->is_running()) std::this_thread::yield();
  server_->stop();
}

void YubHttpServer::answer(const httplib::Request& request, httplib::Response& response) {
  const RequestTarget target = splitTarget(request.target);
  const std::string path = percentDecode(target.path);
  const std::optional<std::string> file = fileInRoot(root_, path);
  if (!file) return notFound(response);

  if (console::isPageTemplate(*file)) {
    PageRequest page{request.method, systemText(path), systemText(percentDecode(target.query)),
                     request.get_header_value("Content-Type"), request.body};
    PageResult result = pages_.run(platform::fromOsPath(*file), page);
    if (!result.compiled) {
      response.status = 500;
      response.set_content("500 the page " + target.path + " could not be run", "text/plain");
      return;
    }
    response.set_content(result.output, kPageOutputType);
    return;
  }

  std::string content;
  if (!platform::readWholeFile(*file, content)) return notFound(response);
  response.set_content(content, contentTypeOf(*file));
}

}  // namespace httpserver
