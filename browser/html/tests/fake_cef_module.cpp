// An embedded-browser module for the HTML page tests (the real one is not delivered). It
// claims "CEF" and answers "CEF::newCefWnd" with a window object whose window is a plain
// child window. Each call the object receives is written to the debugger output as one line,
// "cef <name>(<arguments>)", so a test reads the calls in order. The object keeps the address
// it was last sent ("getUrl"), answers "getTitle" with "title of <address>" and
// "getNewPageUrl" with what "setNewPageUrl" gave it.
#include <string>

#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/module_export.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"
#include "yubtest/named_calls.h"

namespace {


class FakeCefWindow final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (!objmodel::recordIsSound(r)) return 0;
    const std::string name = r->name;
    std::string line = "cef " + name + "(";
    for (uint16_t i = 0; i < r->argc; ++i) line += (i ? ", " : "") + runtime_test::show(*r->argv[i]);
    platform::debugOutputAsCounted(line + ")\n");  // a log of the calls, not a diagnostic
    if (name == "delete") {
      window_.destroy();
      delete this;
      return 1;
    }
    if (name == "createWnd" && r->argc == 1) {
      Wrapper_YUB_IContainer settings(*r->argv[0]);
      window_ = gui::Window::create(
          settings.getInt("wndFather", 0), settings.getInt("ID", 0),
          {settings.getInt("x", 0), settings.getInt("y", 0), settings.getInt("width", 0),
           settings.getInt("height", 0)},
          gui::win::WS_CHILD, nullptr);
      return result(r, YUB_X(window_.alive() ? 1 : 0));
    }
    if (name == "getWndHandle") return result(r, YUB_X(window_.handle()));
    if (name == "navigate" && r->argc == 2) return r->argv[0]->getString(url_), 1;
    if (name == "getUrl") return result(r, YUB_X(url_));
    if (name == "getTitle") return result(r, YUB_X("title of " + url_));
    if (name == "setNewPageUrl" && r->argc == 1) return r->argv[0]->getString(newPage_), 1;
    if (name == "getNewPageUrl") return result(r, YUB_X(newPage_));
    return name == "setYubHandler" || name == "redrawWnd" || name == "goBack" ||
                   name == "goForward" || name == "refresh"
               ? 1
               : 0;
  }

private:
  static uint8_t result(YUB_CallRecord* r, const YUB_X& value) {
    if (r->result) r->result->assign(&value);
    return 1;
  }
  gui::Window window_;
  std::string url_;
  std::string newPage_;
};

}  // namespace

class FakeCefModule final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (!objmodel::recordIsSound(r)) return 0;
    const std::string name = r->name;
    if (name == "PhyModule::queryLogicModules") {
      if (r->result == nullptr) return 0;
      YUB_X space("CEF");
      objmodel::sendCall(r->result->getObject(), "clear", nullptr);
      objmodel::sendCall(r->result->getObject(), "add", nullptr, {&space});
      return 1;
    }
    // As every module does, it tells a caller the handler of a name of its table.
    if (name == "Runtime::getDirectCallInfo" && r->argc == 3 && objmodel::argsPresent(r)) {
      std::string asked;
      if (!r->argv[0]->getString(asked) || asked != "CEF::newCefWnd") return 0;
      r->argv[1]->setObject(this);
      r->argv[2]->setMethod(&newWindow);
      if (r->result != nullptr) r->result->setInt(1);
      return 1;
    }
    if (name == "CEF::newCefWnd") return newWindow(this, r);
    return 0;
  }

private:
  static uint8_t newWindow(YUB_IEntry*, YUB_CallRecord* r) noexcept {
    if (r->argc == 0 && r->result != nullptr) {
      r->result->setObject(new FakeCefWindow);
      objmodel::sendRuntime_putObjIntoLC(r->result);
      return 1;
    }
    return 0;
  }
};

YUB_MODULE_EXPORTS(FakeCefModule)
