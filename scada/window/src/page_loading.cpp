// Page loading and the reload tick of the page window.
#include <strings.h>

#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/page_file.h"
#include "objmodel/paths.h"
#include "platform/debug.h"
#include "platform/limits.h"
#include "platform/ospath.h"
#include "platform/script_lock.h"
#include "platform/whole_file.h"

using scada::values::objectOf;
using scada::values::send;

namespace scada {

bool isTemplatePage(const char* file) {
  if (file == nullptr) return false;
  const char* name = file;
  for (const char* c = file; *c != '\0'; ++c)
    if (*c == '/' || *c == '\\') name = c + 1;
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && strcasecmp(dot, ".scat") == 0;
}

bool pageFileWithinBudget(const char* file) {
  if (file == nullptr) return true;
  std::string resolved;
  objmodel::resolvePagePath(file, resolved);
  const std::optional<std::string> os = platform::osPathFor(resolved);
  if (resolved.empty() || !os) return true;
  int64_t size = 0;
  const int fd = platform::openRegularFile(*os, &size);
  if (fd < 0) return true;
  ::close(fd);
  if (size <= platform::limits::kReaderBytes) return true;
  platform::debugOutput("CwndSCADA: page \"" + std::string(file) + "\" not loaded: " +
                        std::to_string(size) + " bytes, more than the " +
                        std::to_string(platform::limits::kReaderBytes >> 20) +
                        " MiB a page text may hold\n");
  return false;
}

}  // namespace scada

bool CwndSCADA::loadPage(const char* file, YUB_IEntry* contextObject) {
  // A load started by a script of this load (the page loads a page into its own window)
  // finishes the work; this one stops where it notices.
  if (stopped()) return true;
  // A page past the budget is refused before the window lets go of anything.
  if (!scada::pageFileWithinBudget(file)) return false;
  RunScope scope(this);
  const uint64_t myLoad = ++generation_;
  pageFile_ = file != nullptr ? file : "";
  // 1.
  stopAllThreads();
  // 2.
  const bool isTemplate = scada::isTemplatePage(file);
  // 3.
  send(timeouts_, "clear", nullptr);
  send(eventProcs_, "clear", nullptr);
  // 4. A fresh runner; the old one lives on while a script still runs on it.
  runner_.clear();
  objmodel::sendRuntime("SE::newScriptRunner", &runner_);
  // 5. The context's entries: those of the object given, nothing else.
  YUB_X given;
  given.setObject(contextObject);
  objmodel::sendUtil_assureObject(&context_);
  send(context_, "clear", nullptr);
  if (contextObject != nullptr) send(context_, "cloneObject", nullptr, {&given});
  given.clear();
  // 6. and 7.
  YUB_X page;
  objmodel::sendUtil_assureObject(&page);
  setContextEntry("$$I", &page);
  YUB_X face;
  face.setObject(forwardingFace());
  setContextEntry("$$scadaWnd", &face);
  // 8. and 9. The runner value is held for the run, as runScriptText does.
  {
    YUB_X runner(runner_);
    if (file != nullptr) {
      YUB_X path(file);
      send(runner, "loadScriptFile", nullptr, {&path});
    } else {
      YUB_X empty;
      empty.setString(static_cast<const char*>(nullptr));
      send(runner, "loadScript", nullptr, {&empty});
    }
    YUB_X context(context_);
    send(runner, "run", nullptr, {&context});
  }
  if (generation_ != myLoad || stopped()) return true;
  // 10.
  clearBrickPointers();
  root_.clearSons();
  cursor = 0;
  // 11.
  if (isTemplate) {
    runScriptText("$$I.sons->add \"$$Template\" ; ");
    if (generation_ != myLoad) return true;
  }
  // 12.
  YUB_X pageObject;
  getContextEntry("$$I", &pageObject);
  root_.initFromObject(this, pageObject);
  root_.name = "$$I";
  // 13.
  if (window_.alive()) {
    layoutRoot();
    if (generation_ != myLoad) return true;
    redrawWnd();
  }
  return true;
}

void CwndSCADA::reloadTick() {
  if (pendingReload_.empty()) return;
  std::string file;
  file.swap(pendingReload_);
  // The new page starts with a shallow copy of every entry the old context has now.
  YUB_X copy;
  objmodel::sendUtil_assureObject(&copy);
  YUB_X context(context_);
  send(copy, "cloneObject", nullptr, {&context});
  loadPage(file.c_str(), objectOf(copy));
}
