// HTML control ids: the first id from 1000 that no brick under the building group answers,
// ids freed by bricks that went taken again. The groups keep the answers of the bricks under
// them instead of trying ids one by one through the tree; these tests hold them to that rule
// through bricks that come, go, move between groups and are built again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gui/testing/fake_web_view.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/hosted_bricks.h"
#include "../brick_host.h"

namespace {

using bricks_test::BrickHost;

// A brick of another kind whose control id changes without telling anyone, as a control
// made again does.
class AnsweringBrick : public ScadaBrick {
public:
  explicit AnsweringBrick(int32_t id) : answer(id) {}
  int32_t getCtrlId() override { return answer; }
  int32_t answer;
};

class HtmlIds : public BrickHost {
protected:
  void SetUp() override {
    BrickHost::SetUp();
    page = std::make_unique<scada::testing::FakePageWindow>(true);
  }
  // The rule, tried id by id.
  static int32_t oneByOne(ScadaBrick_Combination& group) {
    int32_t id = 1000;
    while (group.findByCtrlId(id) != nullptr) ++id;
    return id;
  }
  ScadaBrick_HTML* newHtml(ScadaBrick_Combination& group) {
    auto* brick = new ScadaBrick_HTML;
    const int32_t expected = oneByOne(group);
    brick->createFromObject(page.get(), &group, ldlObject(""));
    EXPECT_EQ(brick->getCtrlId(), expected);
    return brick;
  }

  gui::testing::FakeWebView::Installed fakes;
};

// Every group's answer after each step is the rule's. The steps, in a fixed pseudo-random
// order: HTML bricks built under one group and added to it, to another or to none; bricks
// deleted, taken out and put back elsewhere, built again; groups emptied and moved whole;
// bricks of other kinds answering ids in and past the HTML range, changing them silently.
TEST_F(HtmlIds, EveryGroupAnswersTheFirstIdNoBrickUnderItHas) {
  ScadaBrick_Combination& r = loadPage("%\t$$I\n[type]\tbrick_combination\n");
  std::vector<ScadaBrick_Combination*> groups{&r};
  for (int i = 0; i < 4; ++i) {
    auto* group = new ScadaBrick_Combination;
    groups[static_cast<std::size_t>(i) / 2]->addBrick(group);
    groups.push_back(group);
  }
  std::vector<ScadaBrick*> loose;  // bricks in no group, owned here
  std::vector<AnsweringBrick*> others;
  std::mt19937 random(20261216);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto bricksUnder = [&](ScadaBrick_Combination& group) {
    std::vector<ScadaBrick*> all;
    group.collectBricks(all);
    all.erase(all.begin());  // the group itself
    std::erase_if(all, [&](ScadaBrick* b) {
      return std::find(groups.begin(), groups.end(), b) != groups.end();
    });
    return all;
  };
  auto check = [&](int step) {
    SCOPED_TRACE(step);
    for (std::size_t g = 0; g < groups.size(); ++g) {
      SCOPED_TRACE(g);
      ASSERT_EQ(groups[g]->firstFreeHtmlId(), oneByOne(*groups[g]));
    }
  };
  check(-1);
  for (int step = 0; step < 1500; ++step) {
    ScadaBrick_Combination& group = *groups[pick(groups.size())];
    const unsigned what = random() % 20;
    if (what < 9) {
      // built under one group, mostly added to it
      ScadaBrick_HTML* made = newHtml(group);
      const unsigned where = random() % 8;
      if (where < 6)
        group.addBrick(made);
      else if (where == 6)
        groups[pick(groups.size())]->addBrick(made);
      else
        loose.push_back(made);
    } else if (what < 12) {
      // deleted as a script deletes it, or taken out and destroyed
      std::vector<ScadaBrick*> under = bricksUnder(group);
      if (under.empty()) continue;
      ScadaBrick* gone = under[pick(under.size())];
      std::erase(others, gone);
      if (what == 9) {
        YUB_CallRecord end{};
        end.name = "delete";
        gone->answerDelete(&end);
      } else {
        ASSERT_TRUE(r.removeBrick(gone));
        delete gone;
      }
    } else if (what < 14) {
      // taken out (kept) or a loose brick put into a group
      std::vector<ScadaBrick*> under = bricksUnder(group);
      if (what == 12 && !under.empty()) {
        ScadaBrick* out = under[pick(under.size())];
        ASSERT_TRUE(r.removeBrick(out));
        loose.push_back(out);
      } else if (!loose.empty()) {
        const std::size_t at = pick(loose.size());
        group.addBrick(loose[at]);
        loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(at));
      }
    } else if (what < 16) {
      // an HTML brick in the tree built again under its own group or the root
      std::vector<ScadaBrick*> under = bricksUnder(group);
      std::erase_if(under, [](ScadaBrick* b) { return b->getType() != kBrickHTML; });
      if (under.empty()) continue;
      auto* again = static_cast<ScadaBrick_HTML*>(under[pick(under.size())]);
      ScadaBrick_Combination& counting = what == 14 ? group : r;
      const int32_t expected = oneByOne(counting);
      again->createFromObject(page.get(), &counting, again->properties);
      ASSERT_EQ(again->getCtrlId(), expected);
    } else if (what < 18) {
      // a brick of another kind, answering an id in the HTML range or past it
      const int32_t ids[] = {0, 1000, 1003, 1010, 2000, 2001};
      auto* other = new AnsweringBrick(ids[pick(std::size(ids))]);
      group.addBrick(other);
      others.push_back(other);
    } else if (what == 18) {
      // a control of another kind made again: its id changes silently, past the HTML range
      if (others.empty()) continue;
      AnsweringBrick* other = others[pick(others.size())];
      if (other->answer < 2000) continue;
      other->answer = other->answer == 2000 ? 2002 : 2000;
    } else {
      // a nested group emptied, or moved whole under another group
      if (&group == &r) continue;
      if (random() % 2 == 0) {
        for (ScadaBrick* b : bricksUnder(group)) std::erase(others, b);
        std::vector<ScadaBrick*> inner;
        for (ScadaBrick* son : group.sons)
          if (std::find(groups.begin(), groups.end(), son) != groups.end()) inner.push_back(son);
        for (ScadaBrick* keep : inner) group.removeBrick(keep);
        group.clearSons();
        for (ScadaBrick* keep : inner) group.addBrick(keep);
      } else {
        ScadaBrick_Combination* to = groups[pick(groups.size())];
        bool below = false;  // never under itself
        for (ScadaBrick* at = to; at != nullptr; at = at->parent) below |= at == &group;
        if (below) continue;
        ASSERT_TRUE(r.removeBrick(&group));
        to->addBrick(&group);
      }
    }
    check(step);
  }
  for (ScadaBrick* b : loose) delete b;
}

// Past 1,000 HTML bricks in one group the ids run into the range of other kinds: a control
// that took 2000 is passed over, one that went frees its id, and one made again since the
// group counted is seen.
TEST_F(HtmlIds, PastTheHtmlRangeOtherKindsCount) {
  ScadaBrick_Combination& r = loadPage("%\t$$I\n[type]\tbrick_combination\n");
  auto* control = new AnsweringBrick(2000);
  auto* gone = new AnsweringBrick(2001);
  r.addBrick(control);
  r.addBrick(gone);
  for (int i = 0; i < 1000; ++i) {
    auto* brick = new ScadaBrick_HTML;
    brick->createFromObject(page.get(), &r, ldlObject(""));
    ASSERT_EQ(brick->getCtrlId(), 1000 + i);
    r.addBrick(brick);
  }
  EXPECT_EQ(r.firstFreeHtmlId(), 2002);
  ASSERT_TRUE(r.removeBrick(gone));
  delete gone;
  EXPECT_EQ(r.firstFreeHtmlId(), 2001);
  control->answer = 2003;  // made again, unannounced
  ScadaBrick_HTML* next = newHtml(r);
  EXPECT_EQ(next->getCtrlId(), 2000);
  r.addBrick(next);
  EXPECT_EQ(r.firstFreeHtmlId(), 2001);
  ScadaBrick_HTML* last = newHtml(r);
  EXPECT_EQ(last->getCtrlId(), 2001);
  r.addBrick(last);
  EXPECT_EQ(r.firstFreeHtmlId(), 2002);
}

}  // namespace
