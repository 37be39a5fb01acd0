// The nested-page brick: a whole page window of the system inside a page.
#include <climits>
#include <cstdlib>
#include <string_view>

#include "gui/window_styles.h"
#include "hosted_window.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "scada/bricks/hosted_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

// WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN.
constexpr uint32_t kInnerStyle = 0x52000000;

// The file's real path as the page loader opens it (page-path rule, case retried, links
// followed); the resolved path when the file does not exist; empty for an empty name.
std::string realPathOf(const std::string& file) {
  // An empty name stays empty, so refusalOf never matches an outer page on it.
  if (file.empty()) return {};
  std::string full;
  objmodel::resolvePagePath(file.c_str(), full);
  // Without an OS path the resolved page path is compared. realpath fails for a missing file,
  // which then falls back to the OS path.
  std::optional<std::string> os = platform::osPathFor(full);
  if (!os) return full;
  char real[PATH_MAX];
  return ::realpath(os->c_str(), real) != nullptr ? std::string(real) : *os;
}

uint8_t methodGetScadaWnd(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // self is the brick's ScadaBrick base, so the cast goes through it to reach the derived brick.
  return static_cast<ScadaBrick_ScadaWnd*>(static_cast<ScadaBrick*>(self))->getScadaWnd(r);
}

const objmodel::NamedHandler kOwnMethods[] = {{"getScadaWnd", &methodGetScadaWnd}};

}  // namespace

ScadaBrick_ScadaWnd::~ScadaBrick_ScadaWnd() { letInnerGo(); }

// Ownership passes to letGo and innerWnd is left null, so the later call from the destructor after
// endContent does nothing.
void ScadaBrick_ScadaWnd::letInnerGo() noexcept {
  // The inner page may be running a script (waiting in a modal loop in which this brick was
  // deleted): the window goes once that run has returned.
  if (innerWnd != nullptr) innerWnd.release()->letGo();
}

std::string ScadaBrick_ScadaWnd::refusalOf(scada::PageWindow* page, const std::string& file) {
  const std::string mine = realPathOf(file);
  int depth = 0;
  // Walks from this page outward through every enclosing page. Comparing real paths catches the
  // same file reached by a different name or link, which would otherwise nest itself without end.
  for (scada::PageWindow* outer = page; outer != nullptr; outer = outer->outerPage()) {
    ++depth;
    if (!mine.empty() && realPathOf(outer->pageFile()) == mine)
      return "ScadaWnd: page not nested, it is already open in an outer page: " + file + "\n";
  }
  // depth counts this page and each outer one: a page inside two outer pages has depth 3.
  if (depth > kMaxNesting)
    return "ScadaWnd: page not nested, pages nest deeper than " +
           std::to_string(kMaxNesting) + ": " + file + "\n";
  return {};
}

bool ScadaBrick_ScadaWnd::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  ScadaBrick::initFromObject(page, object);
  YUB_X value;
  if (getProp(value, "scadaFileName") && value.isString()) value.getString(scadaFileName);
  if (page == nullptr) return true;
  const int id = page->newCtrlId(kBrickScadaWnd);
  // An inner page made by an earlier call is reused rather than replaced.
  if (innerWnd == nullptr) innerWnd = page->newInnerPage();
  if (innerWnd == nullptr) return true;
  const uint32_t disabled = page->designMode() ? gui::win::WS_DISABLED : 0;
  // The window is created before the refusal check, so a refused page still takes its place in the
  // page, only empty.
  innerWnd->createWnd(page->windowHandle(), id, kInnerStyle | disabled);
  if (std::string refusal = refusalOf(page, scadaFileName); !refusal.empty()) {
    platform::debugOutput(refusal);
    return true;
  }
  // An empty file name is passed as null.
  innerWnd->loadPage(scadaFileName.empty() ? nullptr : scadaFileName.c_str(), nullptr);
  // onLoad fires only after a load, never for a refused page.
  innerWnd->fireBrickEvent("onLoad", innerWnd->scriptFace());
  return true;
}

uint8_t ScadaBrick_ScadaWnd::entry(YUB_CallRecord* record) noexcept {
  static const objmodel::NameTable own({kOwnMethods});
  ScadaCallRoute route;
  route.ownNames = own.get();
  route.baseFirst = true;
  // With no inner page there is no inner target, and only the base and own names can answer.
  route.inner = innerWnd != nullptr ? innerWnd->scriptFace() : nullptr;
  return dispatchCall(record, route);
}

void ScadaBrick_ScadaWnd::endContent() noexcept {
  letInnerGo();
  ScadaBrick::endContent();
}

uint8_t ScadaBrick_ScadaWnd::getScadaWnd(YUB_CallRecord* record) noexcept {
  YUB_IEntry* face = innerWnd != nullptr ? innerWnd->scriptFace() : nullptr;
  // Fails when there is no inner page or it has no script face. The result is set only when the
  // caller gave a slot for it.
  if (face == nullptr) return 0;
  if (record->result != nullptr) record->result->setObject(face);
  return 1;
}

bool ScadaBrick_ScadaWnd::writeOwnDesignCode(std::string& out) {
  // An empty file name writes no line.
  if (!scadaFileName.empty()) out += scadaLDL::line("scadaFileName", scadaFileName);
  return true;
}

int32_t ScadaBrick_ScadaWnd::getChildHwnd() {
  return innerWnd != nullptr ? innerWnd->windowHandle() : 0;
}

void ScadaBrick_ScadaWnd::showBrick(uint8_t flag) {
  // The flag is stored first because followVisibility reads the brick's visibility in the tree.
  visible = flag;
  scada_hosted::followVisibility(*this, getChildHwnd());
}

void ScadaBrick_ScadaWnd::moveChildWindow() {
  scada_hosted::placeOverContent(*this, getChildHwnd());
}
