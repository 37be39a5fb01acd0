// Page loading and the reload tick of the page window.
#include <strings.h>

#include <cstring>
#include <string>

#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "page_values.h"
#include "scada/window/cwnd_scada.h"
#include "scada/window/page_file.h"
#include "objmodel/page_file.h"
#include "platform/debug.h"
#include "platform/gbk.h"
#include "platform/limits.h"
#include "platform/script_lock.h"

using scada::values::objectOf;
using scada::values::send;

namespace scada {

bool isTemplatePage(const char* file) {
  if (file == nullptr) return false;
  const std::size_t separator = platform::gbk::lastSeparator(file);
  const char* name = separator == std::string_view::npos ? file : file + separator + 1;
  const char* dot = std::strrchr(name, '.');
  return dot != nullptr && strcasecmp(dot, ".scat") == 0;
}

std::string pageFileReasonWords(const platform::FileProbe& probe) {
  switch (probe.reason) {
    case platform::FileReason::fine: return {};
    case platform::FileReason::unnamed: return "no file of the system names it";
    case platform::FileReason::missing: return "no such file";
    case platform::FileReason::folder: return "a folder, not a file";
    case platform::FileReason::fifo: return "a FIFO (named pipe), not a file";
    case platform::FileReason::device: return "a device, not a file";
    case platform::FileReason::socket: return "a socket, not a file";
    case platform::FileReason::tooLarge:
      return std::to_string(probe.size) + " bytes, more than the " +
             std::to_string(platform::limits::kReaderBytes >> 20) + " MiB a page text may hold";
    case platform::FileReason::unreadable:
      return probe.error != 0 ? std::strerror(probe.error) : "it cannot be opened";
  }
  return {};
}

bool pageFileWithinBudget(const platform::FileProbe& probe) {
  if (probe.reason != platform::FileReason::tooLarge) return true;
  platform::debugOutput("CwndSCADA: page \"" + probe.path + "\" not loaded: " +
                        pageFileReasonWords(probe) + "\n");
  return false;
}

}  // namespace scada

bool CwndSCADA::loadPage(const char* file, YUB_IEntry* contextObject) {
  return loadProbedPage(objmodel::probePageFile(file), contextObject);
}

bool CwndSCADA::loadProbedPage(const platform::FileProbe& probe, YUB_IEntry* contextObject) {
  const char* file = probe.given ? probe.path.c_str() : nullptr;
  // A load started by a script of this load (the page loads a page into its own window)
  // finishes the work; this one stops where it notices.
  if (stopped()) return true;
  // A load asked for by a call another thread handed over inside this window's own load
  // waits for the window's tick, and a closing window loads nothing: nested here, that load's
  // waits would serve the next such call, without end (scada::PagePhase).
  switch (phase_.load(gui::handedCallDepth())) {
    case scada::PagePhase::LoadAnswer::Refuse:
      return false;
    case scada::PagePhase::LoadAnswer::Queue:
      queueLoad(file, contextObject);
      return true;
    case scada::PagePhase::LoadAnswer::Run:
      break;
  }
  // A page past the budget is refused before the window lets go of anything.
  if (!scada::pageFileWithinBudget(probe)) return false;
  // A file that cannot be read loads an empty page, as before; the user learns why.
  if (probe.reason != platform::FileReason::fine)
    platform::debugOutput("CwndSCADA: page \"" + probe.path + "\" not loaded: " +
                          scada::pageFileReasonWords(probe) + "\n");
  // The probe is the caller's and may go with the old page's runner: the name is copied.
  const std::string fileName = probe.path;
  if (file != nullptr) file = fileName.c_str();
  RunScope scope(this, scada::PagePhase::Kind::Load);
  if (!scope.entered()) {  // the GUI thread's own call, and another thread keeps the lock
    platform::debugOutput("CwndSCADA: page \"" + fileName +
                          "\" not loaded: another thread keeps the script lock\n");
    return false;
  }
  const uint64_t myLoad = ++generation_;
  pageFile_ = file != nullptr ? file : "";
  // The old page's workers stop first: they run scripts on the old runner and context,
  // which the steps below replace.
  stopAllThreads();
  const bool isTemplate = scada::isTemplatePage(file);
  // Nothing of the old page fires once the new one starts: its queued timeouts and its
  // window event procedures go before any script of the new page runs (which sets its own).
  timeouts_.clear();
  send(eventProcs_, "clear", nullptr);
  // So is a load the old page's workers asked for while this one let that page go.
  queuedLoad_.reset();
  // A fresh runner, so no extern variable or state of the old page reaches the new one;
  // the old runner lives on while a script still runs on it.
  runner_.clear();
  objmodel::sendRuntime("SE::newScriptRunner", &runner_);
  // The context starts with the entries of the object given, nothing else.
  YUB_X given;
  given.setObject(contextObject);
  objmodel::sendUtil_assureObject(&context_);
  send(context_, "clear", nullptr);
  if (contextObject != nullptr) send(context_, "cloneObject", nullptr, {&given});
  given.clear();
  // Then the two entries every page script relies on, so the script finds them from its
  // first line: an empty "$$I" it fills with the page's bricks, and "$$scadaWnd", this
  // window's face.
  YUB_X page;
  objmodel::sendUtil_assureObject(&page);
  setContextEntry("$$I", &page);
  YUB_X face;
  face.setObject(forwardingFace());
  setContextEntry("$$scadaWnd", &face);
  // The page file (or an empty script) runs on the new context. The runner value is held
  // for the run, as runScriptText does: the script may load another page meanwhile.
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
  // A load the script started, or the window's end, took over: it finishes the work.
  if (generation_ != myLoad || stopped()) return true;
  // Only now do the old bricks go: until the new page's script has run, the old page stays
  // whole and paints as it was. The input lets go of them first.
  input_.forgetBricks();
  clearTree();
  input_.setCursor(0);
  // A template page's bricks live in "$$Template": it joins the sons of "$$I" before the
  // tree is built, so the template shows as part of the page.
  if (isTemplate) {
    runScriptText("$$I.sons->add \"$$Template\" ; ");
    if (generation_ != myLoad) return true;
  }
  // The brick tree from what the script put into "$$I".
  YUB_X pageObject;
  getContextEntry("$$I", &pageObject);
  root_.initFromObject(this, pageObject);
  root_.name = "$$I";
  // Laid out and painted last, once the tree is whole ("onSize" runs here, and may itself
  // load a page); a window not yet created lays out when it is.
  if (window_.alive()) {
    layoutRoot();
    if (generation_ != myLoad) return true;
    redrawWnd();
  }
  return true;
}

void CwndSCADA::queueLoad(const char* file, YUB_IEntry* contextObject) {
  platform::ScriptLock::Hold hold;  // the context's count changes
  QueuedLoad load;
  if (file != nullptr) load.file = file;
  load.context.setObject(contextObject);
  queuedLoad_ = std::move(load);  // the latest asked for wins
}

void CwndSCADA::loadQueued() {
  if (!queuedLoad_) return;
  platform::ScriptLock::Hold hold;
  QueuedLoad load = std::move(*queuedLoad_);
  queuedLoad_.reset();
  loadPage(load.file ? load.file->c_str() : nullptr, objectOf(load.context));
}

void CwndSCADA::reloadTick() {
  if (timeouts_.pendingReload().empty()) return;
  const std::string file = timeouts_.takeReload();
  // The new page starts with a shallow copy of every entry the old context has now.
  YUB_X copy;
  objmodel::sendUtil_assureObject(&copy);
  YUB_X context(context_);
  send(copy, "cloneObject", nullptr, {&context});
  loadPage(file.c_str(), objectOf(copy));
}
