// Running a served page template (".yubx") through the script engine: the request is given to
// the page as `$$request` and what the page prints becomes the response. The runtime's named
// calls are made one at a time in a process, so one page runs at a time.
#pragma once
#include <mutex>
#include <string>

namespace httpserver {

// The request as the page sees it, every member a string in the system's text (GBK):
// "method", "path" (decoded), "query" (decoded, "" when there is none), "contentType" (the
// header, "" when absent) and "body" (the bytes as sent, up to a first zero byte).
struct PageRequest {
  std::string method;
  std::string path;
  std::string query;
  std::string contentType;
  std::string body;
};

struct PageResult {
  bool compiled = false;  // false: the template could not be read or did not compile
  std::string output;     // everything the page printed, in order
};

class PageRunner {
public:
  // Replaces the runtime's print services with the capturing ones (once per process, after
  // the runtime is loaded); false without a runtime.
  static bool installCapture();

  // "SE::compileFileYubx" with the page's system path and a variables object holding
  // `$$request`, its output captured; waits for any page already running.
  PageResult run(const std::string& systemPath, const PageRequest& request);

private:
  std::mutex running_;
};

}  // namespace httpserver
