// Building a page's brick tree, laying it out, walking and hit-testing it, and the life of
// the property objects around the bricks.
#include <gtest/gtest.h>

#include "brick_host.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"

namespace bricks_test {
namespace {

using BrickTree = BrickHost;

const char* const kRoot = "%\t$$I\r\n[type]\tbrick_combination\r\n";

// Sons without x flow one after another from page x 0, while a son with an explicit x or y, or a
// percentage, is placed inside the content rectangle after padding. The expectations imply a
// content area 390 wide and 296 high starting at 10,4. So d gets x 10 + 50% of 390 = 205 and
// height 296 - 4 = 292, and c lands at 10+0, 4+1.
TEST_F(BrickTree, FlowPlacementAndPercentagesInTheContentRectangle) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "(padding.left)\t10\r\n(padding.top)\t4\r\n"
                                       "%\t$$I.sons\r\n[]\ta\r\n[]\tb\r\n[]\tc\r\n[]\td\r\n"
                                       "%\ta\r\n(width)\t50\r\n"
                                       "%\tb\r\n(width)\t30\r\n"
                                       "%\tc\r\n(x)\t0\r\n(y)\t1\r\n"
                                       "%\td\r\n(x)\t50%\r\n(height)\t100%-4\r\n");
  // One expected placement per son: its name and the geometry the layout must give it.
  struct Expect {
    const char* name;
    int32_t x, y, width, height;
  } expected[] = {
      {"a", 0, 4, 50, 0},  // the first son starts at page x 0, not at the content's left
      {"b", 50, 4, 30, 0},
      {"c", 10, 5, 0, 0},
      {"d", 205, 4, 0, 292},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    ScadaBrick* b = r.findByName(e.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((std::vector<int32_t>{b->x, b->y, b->width, b->height}),
              (std::vector<int32_t>{e.x, e.y, e.width, e.height}));
  }
  // A brick with no parent has nothing to lay out against, so layout reports false and its x of 3
  // is left untouched.
  ScadaBrick free;
  free.x = 3;
  EXPECT_FALSE(free.layout());
  EXPECT_EQ(free.x, 3);
}

// The sons list mixes texts naming page sections with object members, which take their member name
// as the brick name. Expected names b1, x, y show that the number 5 and the unresolvable text
// "nowhere" are both left out.
TEST_F(BrickTree, SonsAreTextsResolvedInThePageOrObjectsTakingTheirUnitNames) {
  ScadaBrick_Combination& r =
      loadPage(std::string(kRoot) +
               "%\t$$I.sons\r\n[]\tb1\r\n(x.type)\tBRICK_TEXT\r\n[]\t5\r\n[]\tnowhere\r\n"
               "(y.width)\t7\r\n"
               "%\tb1\r\n[type]\tbrick_line\r\n");
  EXPECT_EQ(names(r.sons), "b1 x y");
  // sons[2] is y, whose only key is width 7, so it is built as a plain brick.
  EXPECT_EQ(r.sons[2]->width, 7);  // a son without "type" is a plain brick
  for (ScadaBrick* son : r.sons) EXPECT_EQ(son->parent, &r);

  // without a page window text sons cannot be resolved
  ScadaBrick_Combination lonely;
  // With a null page window the text entry b1 cannot be looked up, so only the object sons x and y
  // are built.
  lonely.initFromObject(nullptr, member(YUB_X(static_cast<YUB_IEntry*>(page->pageContext())), "$$I"));
  EXPECT_EQ(names(lonely.sons), "x y");
}

// The file named by bindingData runs with the group as $$I. A missing file or one that fails to
// parse leaves tip empty, but never stops the sons being built.
TEST_F(BrickTree, BindingDataRunsOnceWithTheGroupAsI) {
  folder.write("bind.yub", "$$I.tip = 'bound';\n");
  folder.write("bad.yub", "$$I.tip = ;\n");
  struct Case {
    std::string file;
    const char* tip;
  } cases[] = {
      {folder.sys("missing.yub"), ""},
      {folder.sys("bad.yub"), ""},
      {folder.sys("bind.yub"), "bound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh group per case, so a tip set by one file cannot leak into the next case.
    ScadaBrick_Combination group;
    // bindingData is a member of the group's own object, and the nested sons section gives it one
    // object son a.
    group.initFromObject(nullptr, ldlObject("(bindingData)\t" + c.file +
                                            "\r\n%\tsons\r\n(a.x)\t1\r\n"));
    EXPECT_EQ(group.propText("tip"), c.tip);
    EXPECT_EQ(names(group.sons), "a");  // the build goes on
  }
}

// a has x 50% inside g, which is at x 10 and 100 wide: 10 + 50 = 60. Once g sits at 110, dragging
// it (even by 0,0) lays a out again at 110 + 50 = 160.
TEST_F(BrickTree, MovesNotificationsAndThePageWindowReachTheSons) {
  ScadaBrick_Combination& r =
      loadPage(std::string(kRoot) +
               "%\t$$I.sons\r\n[]\tg\r\n"
               "%\tg\r\n[type]\tbrick_combination\r\n(x)\t10\r\n(width)\t100\r\n"
               "%\tg.sons\r\n[]\ta\r\n%\ta\r\n(x)\t50%\r\n");
  auto* g = static_cast<ScadaBrick_Combination*>(r.findByName("g"));
  ScadaBrick* a = r.findByName("a");
  EXPECT_EQ(a->x, 60);
  g->x = 110;
  g->dragTo(0, 0);  // a dragged group lays its sons out again
  EXPECT_EQ(a->x, 160);
  EXPECT_EQ(a->getPageWnd(), page.get());
  // The page window set on the root is found from a grandson; under this fake page window its
  // handle reads as 0.
  EXPECT_EQ(a->getPageHwnd(), 0);
  // The listener records every notify code it receives, so the test can check what reached a brick
  // added after the page was built.
  struct Listener : ScadaBrick {
    std::vector<int32_t> codes;
    void notify(int32_t code) override { codes.push_back(code); }
  };
  auto* listener = new Listener;
  g->addBrick(listener);
  // Notifications from the root travel down through g to the listener, arriving in the order they
  // were sent.
  r.notify(7);
  r.notify(8);
  EXPECT_EQ(listener->codes, (std::vector<int32_t>{7, 8}));
}

// z appears both under a and directly under the root. The search finds a's z, so a's whole subtree
// is searched before the root's later sons b and z. Names are matched case-sensitively.
TEST_F(BrickTree, SearchesAndEnumSBs) {
  ScadaBrick_Combination& r =
      loadPage(std::string(kRoot) +
               "%\t$$I.sons\r\n[]\ta\r\n[]\tb\r\n[]\tz\r\n"
               "%\ta\r\n[type]\tbrick_combination\r\n%\ta.sons\r\n[]\tc\r\n[]\tz\r\n"
               "%\tb\r\n%\tc\r\n%\tz\r\n");
  ScadaBrick* a = r.findByName("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(r.findByName("z")->parent, a);  // a's subtree is searched before the next son
  EXPECT_EQ(r.findByName("Z"), nullptr);
  // Every brick here answers control id 0 and child handle 0, so both searches return c, the first
  // leaf in the same depth-first order.
  EXPECT_EQ(r.findByCtrlId(0), r.findByName("c"));
  EXPECT_EQ(r.findByChildHwnd(0), r.findByName("c"));

  YUB_X list;
  // enumSBs answers with a list object, read back below through getSize, get and each entry's
  // getName.
  ASSERT_EQ(objmodel::sendCall(r.properties.getObject(), "enumSBs", &list), 1);
  YUB_X size;
  objmodel::sendCall(list.getObject(), "getSize", &size);
  std::string order;
  int32_t count = 0;
  size.getInt(count);
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), object, name;
    objmodel::sendCall(list.getObject(), "get", &object, {&index});
    objmodel::sendCall(object.getObject(), "getName", &name);
    order += text(name) + ",";
  }
  // Each group comes first, followed by its sons from last to first, with a's own sons after it:
  // $$I, then z, b, a, then a's z and c.
  EXPECT_EQ(order, "$$I,z,b,a,z,c,");
  // With no result slot the call still answers 1.
  EXPECT_EQ(objmodel::sendCall(r.properties.getObject(), "enumSBs", nullptr), 1);

  ScadaBrick* c = r.findByName("c");
  // Removing detaches c and clears its parent. A second removal, or removal from a group that
  // never held c, returns false; the test deletes c itself once it is out of the tree.
  EXPECT_TRUE(r.removeBrick(c));
  EXPECT_EQ(c->parent, nullptr);
  EXPECT_FALSE(r.removeBrick(c));
  ScadaBrick_Combination empty;
  EXPECT_FALSE(empty.removeBrick(c));
  delete c;
}

// p (10..60) and q (30..80) overlap at 40,40, and q, listed later, is on top. g holds a son at its
// own left edge, and h is hidden with a son inside it.
TEST_F(BrickTree, HitTestsTakeTheTopmostBrickThatCanBeHit) {
  ScadaBrick_Combination& r =
      loadPage(std::string(kRoot) +
               "%\t$$I.sons\r\n[]\tp\r\n[]\tq\r\n[]\tg\r\n[]\th\r\n"
               "%\tp\r\n(x)\t10\r\n(y)\t10\r\n(width)\t50\r\n(height)\t50\r\n"
               "%\tq\r\n(x)\t30\r\n(y)\t30\r\n(width)\t50\r\n(height)\t50\r\n"
               "%\tg\r\n[type]\tbrick_combination\r\n(x)\t200\r\n(y)\t0\r\n(width)\t100\r\n"
               "(height)\t100\r\n%\tg.sons\r\n[]\tin\r\n"
               "%\tin\r\n(x)\t0\r\n(width)\t10\r\n(height)\t10\r\n"
               "%\th\r\n[type]\tbrick_combination\r\n(x)\t300\r\n(y)\t200\r\n(width)\t50\r\n"
               "(height)\t50\r\n(visible)\t0\r\n%\th.sons\r\n[]\thidden\r\n"
               "%\thidden\r\n(x)\t0\r\n(width)\t10\r\n(height)\t10\r\n");
  ScadaBrick* q = r.findByName("q");
  EXPECT_EQ(r.hitTestDeep(40, 40), q);
  q->canHitTest = 0;
  EXPECT_EQ(r.hitTestDeep(40, 40), r.findByName("p"));
  EXPECT_EQ(r.findBrickAt(40, 40), q);  // the design pick ignores canHitTest
  // No son covers 150,150, so the root itself is hit; the page is 400 wide, so x 400 falls outside
  // everything.
  EXPECT_EQ(r.hitTestDeep(150, 150), &r);
  EXPECT_EQ(r.hitTestDeep(200, 0), r.findByName("in"));
  EXPECT_EQ(r.findBrickAt(250, 50), r.findByName("g"));  // the group's empty area
  EXPECT_EQ(r.hitTestDeep(250, 50), r.findByName("g"));
  EXPECT_EQ(r.hitTestDeep(400, 0), nullptr);  // right edge excluded
  // a hidden group hides its sons, whatever their own flags
  ScadaBrick* hidden = r.findByName("hidden");
  EXPECT_EQ(hidden->visible, 1);
  EXPECT_FALSE(hidden->isVisibleInTree());
  // The hidden group's son is skipped by both searches, so the point falls through to the root.
  EXPECT_EQ(r.hitTestDeep(305, 205), &r);
  EXPECT_EQ(r.findBrickAt(305, 205), &r);
  // With the root unhittable, its empty area hits nothing.
  r.canHitTest = 0;
  EXPECT_EQ(r.hitTestDeep(150, 150), nullptr);
}

// The son's object is the page context member b. While its brick lives, getName answers 1 with
// "b".
TEST_F(BrickTree, ADestroyedBrickLeavesItsObjectAnsweringNothing) {
  ScadaBrick_Combination& r =
      loadPage(std::string(kRoot) + "%\t$$I.sons\r\n[]\tb\r\n%\tb\r\n(x)\t1\r\n");
  YUB_X object = member(YUB_X(static_cast<YUB_IEntry*>(page->pageContext())), "b");
  YUB_X name;
  ASSERT_EQ(objmodel::sendCall(object.getObject(), "getName", &name), 1);
  EXPECT_EQ(text(name), "b");
  r.clearSons();
  EXPECT_TRUE(r.sons.empty());
  // After clearSons the object is still reachable but its methods answer 0, while its plain
  // members such as x remain.
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "getName", &name), 0);
  // the object itself lives on with its members
  EXPECT_EQ(member(object, "x").isInt(), true);
}

// isType accepts exactly one text argument: an int answers 0, while "scadabrick" answers 1 with
// result 1. A plain brick's type name is "brick".
TEST_F(BrickTree, TheBrickAnswersThroughItsObjectAndDiesByDelete) {
  auto* brick = new ScadaBrick;
  YUB_X object = ldlObject("(x)\t1\r\n");
  brick->initFromObject(nullptr, object);
  YUB_X extra(int32_t{1}), result;
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "isType", &result, {&extra}), 0);
  YUB_X typeName("scadabrick");
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "isType", &result, {&typeName}), 1);
  int32_t flag = 0;
  EXPECT_TRUE(result.getInt(flag) && flag == 1);
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "getTypeName", &result), 1);
  EXPECT_EQ(text(result), "brick");
  // delete refuses extra arguments. Without them it answers 1 and the brick is gone, so the object
  // stops answering getTypeName.
  EXPECT_EQ(objmodel::sendCall(brick, "delete", nullptr, {&extra}), 0);
  EXPECT_EQ(objmodel::sendCall(brick, "delete", nullptr), 1);
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "getTypeName", &result), 0);
}

// The copy gets its own object, named from copy.name, carrying the source's members, parent,
// geometry, lockY and an equal but separate margin record.
TEST_F(BrickTree, ACopyAnswersItsOwnMethodsOnAFreshObject) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tb\r\n%\tb\r\n(x)\t5\r\n(width)\t9\r\n"
                                       "(margin.size)\t2\r\n(lockY)\t1\r\n(tip)\tt\r\n");
  ScadaBrick* b = r.findByName("b");
  ScadaBrick copy;
  copy.name = "copy";
  ASSERT_TRUE(copy.copyFrom(page.get(), b));
  EXPECT_NE(copy.properties.getObject(), b->properties.getObject());
  YUB_X name;
  ASSERT_EQ(objmodel::sendCall(copy.properties.getObject(), "getName", &name), 1);
  EXPECT_EQ(text(name), "copy");
  EXPECT_EQ(text(member(copy.properties, "tip")), "t");
  EXPECT_EQ(copy.parent, &r);
  EXPECT_EQ((std::vector<int32_t>{copy.x, copy.width, copy.lockY}), (std::vector<int32_t>{5, 9, 1}));
  ASSERT_NE(copy.margin, nullptr);
  EXPECT_NE(copy.margin, b->margin);
  EXPECT_EQ(*copy.margin, (scadaEdges{2, 2, 2, 2}));
  // Copying onto itself must not clear the members before reading them, so tip survives.
  EXPECT_TRUE(copy.copyFrom(page.get(), &copy));  // onto itself: nothing is lost
  EXPECT_EQ(text(member(copy.properties, "tip")), "t");
  // the source still answers as itself
  ASSERT_EQ(objmodel::sendCall(b->properties.getObject(), "getName", &name), 1);
  EXPECT_EQ(text(name), "b");
}

// scadaEdges here reads left, right, top, bottom, as the sizeX case shows: 5,5 on the sides, top
// 2, bottom 0. A single side beats sizeX or sizeY, which beat size, whatever the line order: sizeY
// 3 wins over a later size 1.
TEST_F(BrickTree, EdgesAndFlagsReadFromTheObject) {
  struct Case {
    const char* lines;
    scadaEdges margin;
  } cases[] = {
      {"(margin)\t5\r\n", {0, 0, 0, 0}},  // not an object: a zeroed record
      {"(margin.size)\t4\r\n(margin.left)\t10\r\n", {10, 4, 4, 4}},
      {"(margin.sizeX)\t5\r\n(margin.top)\t2\r\n", {5, 5, 2, 0}},
      {"(margin.sizeY)\t3\r\n(margin.size)\t1\r\n", {1, 1, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ScadaBrick brick;
    brick.initFromObject(nullptr, ldlObject(c.lines));
    ASSERT_NE(brick.margin, nullptr);
    EXPECT_EQ(*brick.margin, c.margin);
  }
  ScadaBrick brick;
  // canHitTest 7 is kept as 1, a text lockX reads as 0, and without a margin key the margin stays
  // null.
  brick.initFromObject(nullptr, ldlObject("(visible)\t0\r\n(canHitTest)\t7\r\n(lockX)\tx\r\n"));
  EXPECT_EQ((std::vector<int>{brick.visible, brick.canHitTest, brick.lockX, brick.margin == nullptr}),
            (std::vector<int>{0, 1, 0, 1}));
}

// Box 10,20 40x20 with margin 30: the left edge moves to 40 and the top to 50, while right 50-30
// and bottom 40-30 are clamped up to them. The padding of 5 then moves the left edge to 45.
TEST_F(BrickTree, MarginLargerThanTheBoxGivesAnEmptyRectangleAtItsTopLeft) {
  ScadaBrick brick;
  brick.initFromObject(nullptr, ldlObject("(margin.size)\t30\r\n(padding.left)\t5\r\n"));
  brick.x = 10;
  brick.y = 20;
  brick.width = 40;
  brick.height = 20;
  gui::Rect box, margin, inner, content;
  brick.marginRect(box, margin);
  EXPECT_EQ(box, (gui::Rect{10, 20, 50, 40}));
  EXPECT_EQ(margin, (gui::Rect{40, 50, 40, 50}));
  brick.contentRect(inner, content);
  EXPECT_EQ(content, (gui::Rect{45, 50, 45, 50}));
}

// A design whose groups list themselves or an ancestor among their sons, or nest deeper
// than any page does, builds what it can: the repeated son is left out with one debug line
// and the nesting stops at 256 groups.
TEST_F(BrickTree, AGroupContainingItselfOrNestingTooDeepIsCutWithOneLine) {
  // g0 .. g<n-1>, each the only son of the one before.
  auto chain = [](int n) {
    // The root's only son is g0. Each gi is a combination, and every one but the last lists g(i+1)
    // as its only son.
    std::string text = "%\t$$I.sons\r\n[]\tg0\r\n";
    for (int i = 0; i < n; ++i) {
      const std::string g = "g" + std::to_string(i);
      text += "%\t" + g + "\r\n[type]\tbrick_combination\r\n";
      if (i + 1 < n) text += "%\t" + g + ".sons\r\n[]\tg" + std::to_string(i + 1) + "\r\n";
    }
    return text;
  };
  // Expected results for one design: how many nested groups are built and how many debug lines
  // report a son not built.
  struct Case {
    const char* what;
    std::string design;
    int groups;  // groups built below the root, one inside the other
    int lines;   // debug lines, one per son left out
  } cases[] = {
      {"itself", "%\t$$I.sons\r\n[]\ta\r\n[]\t$$I\r\n[]\tb\r\n", 0, 1},
      {"an ancestor", "%\t$$I.sons\r\n[]\tg\r\n%\tg\r\n[type]\tbrick_combination\r\n"
                      "%\tg.sons\r\n[]\ta\r\n[]\t$$I\r\n[]\tg\r\n", 1, 2},
      {"255 levels", chain(255), 255, 0},
      {"20000 levels", chain(20000), 255, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each design needs its own page context, since all of them reuse the names $$I, a, g and g0
    // onward.
    root.reset();  // a fresh page context for each design
    page = std::make_unique<scada::testing::FakePageWindow>(false);
    // Captures the debug output written while the page loads, so the "not built" lines can be
    // counted.
    platform::DebugCapture debug;
    ScadaBrick_Combination& r = loadPage(std::string(kRoot) + c.design);
    int groups = 0;
    // Walks down from the root through the last combination son of each group, counting one level
    // per group found. For the "an ancestor" case the repeated g is left out, so the walk stops
    // after one level.
    for (ScadaBrick* b = &r; b != nullptr;) {
      auto* group = dynamic_cast<ScadaBrick_Combination*>(b);
      if (group == nullptr) break;
      ScadaBrick* next = nullptr;
      for (ScadaBrick* son : group->sons)
        if (dynamic_cast<ScadaBrick_Combination*>(son) != nullptr) next = son;
      if (next != nullptr) ++groups;
      b = next;
    }
    EXPECT_EQ(groups, c.groups);
    int lines = 0;
    for (std::size_t at = debug.text().find("not built"); at != std::string::npos;
         at = debug.text().find("not built", at + 1))
      ++lines;
    EXPECT_EQ(lines, c.lines) << debug.text();
  }
  // root now holds the 20000-level design. With the root counted, g254 completes 256 groups, and
  // g255 is never built.
  EXPECT_NE(root->findByName("g254"), nullptr);  // the deep tree's last level
  EXPECT_EQ(root->findByName("g255"), nullptr);
}

}  // namespace
}  // namespace bricks_test
