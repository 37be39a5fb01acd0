// The tab, scroll-bar, slider, progress and tree bricks.
#include <strings.h>

#include "gui/window_styles.h"
#include "platform/numtext.h"
#include "scada/bricks/control_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_component.h"
#include "scada/bricks/records/ldl_lines.h"

namespace {

using namespace gui::win;

// WS_CHILD, WS_VISIBLE, WS_BORDER.
constexpr uint32_t kFramed = 0x50800000;

// The brick's control made of the kind with the kind's id base, the style (or the copy's
// words) and WS_DISABLED in design mode; shown.
void create(scada_wnd::OwnedControl& owned, scada::PageWindow* page, gui::ControlKind kind,
            int32_t typeCode, uint32_t style, const scada_wnd::StyleWords* forced) {
  const uint32_t words = forced ? forced->style : style | scada_wnd::designDisabled(page);
  gui::Control control = gui::Control::create(
      kind, words, 0, scada_wnd::firstFreeId(page, scada::ctrlIdBase(typeCode)),
      scada_wnd::pageHandle(page));
  control.show(true);
  owned.reset(control, {words | WS_VISIBLE, 0});
}

}  // namespace

void ScadaBrick_TabCtrl::build(scada::PageWindow* page, const YUB_X&,
                               const scada_wnd::StyleWords* forced) {
  create(control, page, gui::ControlKind::TabBar, kBrickTabCtrl, kFramed, forced);
  // Elements that are neither texts nor numbers take no tab position.
  scada_wnd::addItems(control.window, scada_wnd::textElements(*this, "texts"));
}

bool ScadaBrick_TabCtrl::writeOwnDesignCode(std::string& out) {
  // The tabs as the control shows them; a page without a window keeps its object's tabs.
  std::vector<std::string> tabs;
  if (control.alive()) {
    const int count = control.window.itemCount();
    for (int i = 0; i < count; ++i) tabs.push_back(control.window.itemText(i));
  } else {
    tabs = scada_wnd::textElements(*this, "texts");
  }
  // The text form, so that a tab named "12" reads back as a text and keeps its place.
  for (std::size_t i = 0; i < tabs.size(); ++i)
    out += scadaLDL::textLine("texts[" + platform::formatInt(static_cast<int32_t>(i)) + "]",
                              std::string_view(tabs[i]).substr(0, 1023));
  return true;
}

void ScadaBrick_ScrollBar::build(scada::PageWindow* page, const YUB_X&,
                                 const scada_wnd::StyleWords* forced) {
  create(control, page, gui::ControlKind::ScrollBar, kBrickScrollBar, kFramed | SBS_VERT, forced);
}

void ScadaBrick_SliderCtrl::build(scada::PageWindow* page, const YUB_X&,
                                  const scada_wnd::StyleWords* forced) {
  const bool vertical = ::strcasecmp(propText("style").c_str(), "vertical") == 0;
  create(control, page, gui::ControlKind::Slider, kBrickSliderCtrl,
                       kFramed | (vertical ? TBS_VERT : 0), forced);
}

bool ScadaBrick_SliderCtrl::writeOwnDesignCode(std::string& out) {
  if ((control.words().style & TBS_VERT) != 0) out += scadaLDL::line("style", "vertical");
  return true;
}

void ScadaBrick_ProgressCtrl::build(scada::PageWindow* page, const YUB_X&,
                                    const scada_wnd::StyleWords* forced) {
  create(control, page, gui::ControlKind::Progress, kBrickProgressCtrl,
                       kFramed | PBS_SMOOTH, forced);
  control.window.setRange(0, 100);
  control.window.setPosition(50);
}

void ScadaBrick_TreeCtrl::build(scada::PageWindow* page, const YUB_X&,
                                const scada_wnd::StyleWords* forced) {
  create(control, page, gui::ControlKind::Tree, kBrickTreeCtrl,
                       kFramed | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, forced);
  const int top = control.window.addTreeItem(0, "test1");
  control.window.addTreeItem(top, "test2");
  control.window.expandTreeItem(top);
}
