// Control ids: the first id from a kind's base that no direct child window of the page has,
// ids freed by deleted controls taken again. The page keeps its children's ids instead of
// trying them one by one; these tests hold it to the rule it replaced.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "gui/window.h"
#include "gui/window_styles.h"
#include "wnd_host.h"

namespace bricks_test {
namespace {

using ControlIds = WndHost;

// The rule itself, over the ids the test knows its children hold.
int firstFreeIn(const std::map<int, int>& used, int base) {
  int id = base;
  while (used.count(id) != 0) ++id;
  return id;
}

gui::Control child(scada::PageWindow& page, int id) {
  return gui::Control::create(gui::ControlKind::Button, gui::win::WS_VISIBLE, 0, id,
                              page.windowHandle(), {0, 0, 10, 10}, "x");
}

// Children come and go in a fixed pseudo-random order (ids taken from bases as controls
// take them, ids given outright, the same id twice, windows with children of their own
// destroyed whole); after every step each base's answer is the rule's.
TEST_F(ControlIds, TheFirstFreeIdFollowsEveryChildThatComesAndGoes) {
  const int bases[] = {1000, 2000, 3000, 3003, 4000, 5000, 13000};
  std::map<int, int> used;  // id -> children holding it
  struct Live {
    gui::Window window;
    int id;
  };
  std::vector<Live> live;
  std::mt19937 random(20261216);
  auto check = [&](int step) {
    SCOPED_TRACE(step);
    for (int base : bases) {
      SCOPED_TRACE(base);
      ASSERT_EQ(page->firstFreeChildId(base), firstFreeIn(used, base));
    }
    for (int id = 2995; id < 3015; ++id) ASSERT_EQ(page->hasChildWithId(id), used.count(id) != 0);
  };
  check(-1);
  for (int step = 0; step < 600; ++step) {
    const unsigned what = random() % 10;
    if (what < 5 || live.empty()) {
      // a new control with the id its kind would take, or any id near the bases
      const int base = bases[random() % std::size(bases)];
      const int id = what < 3 ? page->firstFreeChildId(base) : base + int(random() % 12);
      gui::Control made = child(*page, id);
      ASSERT_TRUE(made.alive());
      live.push_back({made, id});
      ++used[id];
    } else if (what < 9) {
      const std::size_t at = random() % live.size();
      if (what == 8) {
        // a window with a child of its own: the grandchild's id is not the page's
        gui::Window inner = gui::Window::create(page->windowHandle(), live[at].id, {0, 0, 5, 5},
                                                gui::win::WS_VISIBLE, nullptr);
        ASSERT_TRUE(inner.alive());
        gui::Control grandchild =
            gui::Control::create(gui::ControlKind::Button, 0, 0, 3000, inner.handle());
        ASSERT_TRUE(grandchild.alive());
        ++used[live[at].id];
        live.push_back({inner, live[at].id});
        continue;
      }
      ASSERT_TRUE(live[at].window.destroy());
      if (--used[live[at].id] == 0) used.erase(live[at].id);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      // a window destroyed with its children: those go with it
      gui::Window inner = gui::Window::create(page->windowHandle(), 3001, {0, 0, 5, 5},
                                              gui::win::WS_VISIBLE, nullptr);
      ASSERT_TRUE(gui::Control::create(gui::ControlKind::Edit, 0, 0, 4000, inner.handle()).alive());
      ++used[3001];
      check(step);
      ASSERT_TRUE(inner.destroy());
      if (--used[3001] == 0) used.erase(3001);
    }
    check(step);
  }
}

// Buttons built from a page and made later take the ids they took before: counting up from
// 3000, a deleted button's id taken again, the lowest first, and an edit's range passed over
// by buttons that ran into it.
TEST_F(ControlIds, ButtonsTakeTheLowestFreeIdFromTheirBase) {
  std::string list, sections;
  for (int i = 0; i < 5; ++i) {
    list += "[]\tb" + std::to_string(i) + "\r\n";
    sections += "%\tb" + std::to_string(i) + "\r\n[type]\tbrick_Button\r\n";
  }
  loadSons(list, sections);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(ctl(root->findByName(("b" + std::to_string(i)).c_str())).id(), 3000 + i);
  for (const char* name : {"b3", "b1"}) {
    ScadaBrick* gone = root->findByName(name);
    ASSERT_TRUE(root->removeBrick(gone));
    delete gone;
  }
  const int expected[] = {3001, 3003, 3005, 3006};
  std::vector<std::unique_ptr<ScadaBrick_Button>> later;
  for (int id : expected) {
    later.push_back(std::make_unique<ScadaBrick_Button>());
    later.back()->initFromObject(page.get(), ldlObject(""));
    EXPECT_EQ(later.back()->getCtrlId(), id);
  }
  // buttons that run into the edits' range push a new edit past them
  std::vector<gui::Control> filler;
  for (int id = 3007; id <= 4001; ++id) filler.push_back(child(*page, id));
  ScadaBrick_Edit edit;
  edit.initFromObject(page.get(), ldlObject(""));
  EXPECT_EQ(edit.getCtrlId(), 4002);
  filler[994].destroy();  // 4001
  ScadaBrick_Edit second;
  second.initFromObject(page.get(), ldlObject(""));
  EXPECT_EQ(second.getCtrlId(), 4001);
}

}  // namespace
}  // namespace bricks_test
