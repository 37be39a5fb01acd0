// One page template run, its request handed in and its output captured.
#include "page_run.h"

#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "output_capture.h"

namespace httpserver {
namespace {

void setMember(const Wrapper_YUB_IContainer& object, const char* name, const std::string& text) {
  YUB_X key(name), value(text);
  object.set(&key, &value);
}

}  // namespace

bool PageRunner::installCapture() { return hostkit::installPrintHandlers(); }

PageResult PageRunner::run(const std::string& systemPath, const PageRequest& request) {
  std::lock_guard<std::mutex> one(running_);
  PageResult result;
  {
    YUB_X variables, requestObject;
    objmodel::sendUtil_assureObject(&variables);
    objmodel::sendUtil_assureObject(&requestObject);
    Wrapper_YUB_IContainer fields(requestObject);
    setMember(fields, "method", request.method);
    setMember(fields, "path", request.path);
    setMember(fields, "query", request.query);
    setMember(fields, "contentType", request.contentType);
    setMember(fields, "body", request.body);
    YUB_X name("$$request");
    Wrapper_YUB_IContainer(variables).set(&name, &requestObject);

    hostkit::OutputCapture capture;
    capture.attach();
    YUB_X path(systemPath);
    result.compiled =
        objmodel::sendRuntime("SE::compileFileYubx", nullptr, {&path, &variables}) == 1;
    capture.detach();
    result.output = capture.buffer();
  }
  return result;
}

}  // namespace httpserver
