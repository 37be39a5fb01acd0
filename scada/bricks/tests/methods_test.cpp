// The script methods every brick answers through its property object: the shared table, the
// argument rules, the design-code getters, the container, the popup menu and "delete".
#include <gtest/gtest.h>

#include "brick_host.h"
#include "gui/chooser.h"
#include "gui/dc_handle.h"
#include "gui/image_dc.h"
#include "scada/bricks/brick_face.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"
#include "objmodel/container.h"
#include "objmodel/stubs.h"

namespace bricks_test {
namespace {

using BrickMethods = BrickHost;

// The smallest page: a root group named $$I, with CRLF line ends.
const char* const kRoot = "%\t$$I\r\n[type]\tbrick_combination\r\n";

// The base method names in table order; each one's position in this array must equal its index in
// the table.
const char* const kBaseNames[] = {
    "delete", "isType", "move", "moveTo", "onSize", "draw", "initByX", "getBrick", "getDC_prop",
    "getDC_BgnType", "getDC_CloneFromFile", "getDC_BgnShadowX", "getDC_BgnShadowY",
    "getDC_BgnShadowColor", "getDC_BgnShadowColorAlpha", "getDC_BgnColor", "getDC_BgnColorAlpha",
    "getDC_BgnColor2", "getDC_BgnColor2Alpha", "getDC_BgnFillStyle", "getDC_BgnImageFile",
    "getDC_BgnImageFillStyle", "getDC_BgnAlt", "getDC_BorderType", "getDC_BorderColor",
    "getDC_BorderColorAlpha", "getDC_BorderColor2", "getDC_BorderColor2Alpha",
    "getDC_BorderColor3", "getDC_BorderColor3Alpha", "getDC_BorderEdge", "getDC_BorderEdgeFlags",
    "getDC_BorderRoundSizeX", "getDC_BorderRoundSizeY", "getDC_MarginTop", "getDC_MarginRight",
    "getDC_MarginBottom", "getDC_MarginLeft", "getDC_PaddingTop", "getDC_PaddingRight",
    "getDC_PaddingBottom", "getDC_PaddingLeft", "getDC_LockX", "getDC_LockY", "getDC_LockWidth",
    "getDC_LockHeight", "getDC_X", "getDC_X_SwitchMode", "getDC_Y", "getDC_Y_SwitchMode",
    "getDC_Width", "getDC_Width_SwitchMode", "getDC_Height", "getDC_Height_SwitchMode",
    "getDC_Visible", "getName", "getTypeName", "getScreenX", "getScreenY", "getHeight",
    "getWidth", "popupMenu", "show", "updateBorder", "updateBgn", "getContainer", "isVisible",
    "setVisible", "setNotVisible", "getX", "getLeft", "getY", "getTop", "getRightPos",
    "getBottom", "getRect"};

// The table has exactly 76 entries. Each name is at its array position and has a handler.
TEST(BrickMethodTable, HoldsTheSeventySixNamesInTheirOrder) {
  const YUB_Container& table = ScadaBrick::buildMethodTable();
  ASSERT_EQ(std::size(kBaseNames), 76u);
  EXPECT_EQ(table.unitCount(), 76);
  for (size_t i = 0; i < std::size(kBaseNames); ++i) {
    SCOPED_TRACE(kBaseNames[i]);
    EXPECT_EQ(table.indexOfName(kBaseNames[i]), static_cast<int32_t>(i));
    EXPECT_NE(table.findMethod(kBaseNames[i]), nullptr);
  }
  // The same table object comes back on every call.
  EXPECT_EQ(&table, &ScadaBrick::buildMethodTable());  // built once
}

// The answer and the result (as text, "" when none) of a call on the brick's object.
struct Call {
  uint8_t answer = 0;
  std::string result;
};

// Sent to the brick's own entry (its face, as "getBrick" gives it): the property object
// answers its own container names ("getLeft", "delete") before the brick.
Call call(ScadaBrick& brick, const char* name, std::vector<YUB_X> args = {}) {
  std::vector<YUB_X*> ptrs;
  for (YUB_X& a : args) ptrs.push_back(&a);
  YUB_CallRecord record{};
  YUB_X result;
  record.name = name;
  record.argc = static_cast<uint16_t>(ptrs.size());
  for (size_t i = 0; i < ptrs.size(); ++i) record.argv[i] = ptrs[i];
  record.result = &result;
  Call out;
  out.answer = brick.entry(&record);
  if (result.isString()) {
    result.getString(out.result);
  } else if (int32_t n = 0; result.isInt() && result.getInt(n)) {
    out.result = std::to_string(n);
  }
  return out;
}

// b sits at x 10, y 20 with size 50 by 30, has X locked and the tip "hello". The first rows give
// wrong argument counts or kinds and must be refused. The later rows derive results, for example
// getRightPos 10 + 50 = 60 and getBottom 20 + 30 = 50.
TEST_F(BrickMethods, ArgumentCountsAndResults) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tb\r\n"
                                       "%\tb\r\n(x)\t10\r\n(y)\t20\r\n(width)\t50\r\n"
                                       "(height)\t30\r\n(lockX)\t1\r\n(tip)\thello\r\n");
  ScadaBrick& b = *r.findByName("b");
  const YUB_X one(int32_t{1}), two(int32_t{2}), word("x"), tip("TIP");
  struct Row {
    const char* name;
    std::vector<YUB_X> args;
    uint8_t answer;
    const char* result;
  } rows[] = {
      // wrong counts and kinds first
      {"getX", {one}, 0, ""},
      {"getRightPos", {one}, 0, ""},
      {"getDC_prop", {}, 0, ""},
      {"getDC_prop", {one}, 0, ""},
      {"getDC_X", {one}, 0, ""},
      {"getDC_X_SwitchMode", {one}, 0, ""},
      {"getDC_X_SwitchMode", {word, word}, 0, ""},
      {"isType", {}, 0, ""},
      {"isType", {one}, 0, ""},
      {"move", {one}, 0, ""},
      {"move", {YUB_X(), one}, 0, ""},
      {"onSize", {one, one, one}, 0, ""},
      {"show", {}, 0, ""},
      {"getName", {one}, 0, ""},
      {"popupMenu", {}, 0, ""},
      {"popupMenu", {one}, 0, ""},
      {"initByX", {one}, 0, ""},
      {"noSuchMethod", {}, 0, ""},
      {"delete", {one}, 0, ""},
      // answers
      {"draw", {YUB_X(int32_t{987654})}, 1, ""},  // no DC behind the handle: nothing drawn
      {"getX", {}, 1, "10"},
      {"getLeft", {}, 1, "10"},
      {"getY", {}, 1, "20"},
      {"getTop", {}, 1, "20"},
      {"getRightPos", {}, 1, "60"},
      {"getBottom", {}, 1, "50"},
      {"getWidth", {}, 1, "50"},
      {"getHeight", {}, 1, "30"},
      {"getScreenX", {}, 1, "10"},
      {"isVisible", {}, 1, "1"},
      {"getName", {}, 1, "b"},
      {"getTypeName", {}, 1, "brick"},
      {"isType", {YUB_X("sCaDaBrIcK")}, 1, "1"},
      {"isType", {YUB_X("ScadaBrick_Text")}, 1, "0"},
      {"getDC_prop", {tip}, 1, "hello"},
      {"getDC_prop", {YUB_X("lockx")}, 1, "1"},
      {"getDC_prop", {YUB_X("nothing")}, 1, ""},
      {"getDC_LockX", {}, 1, "1"},
      {"getDC_LockY", {}, 1, "0"},
      {"getDC_Visible", {}, 1, "1"},
      {"getDC_X", {}, 1, "10"},  // locked: the stored text
      {"getDC_Width", {}, 1, "50"},
      {"getDC_Width_SwitchMode", {}, 1, "12.5000%"},
      {"getDC_Width_SwitchMode", {YUB_X("12.5%")}, 1, "50"},
      // without the record: answer 1 and the empty text
      {"getDC_BgnType", {}, 1, ""},
      {"getDC_BgnColor", {}, 1, ""},
      {"getDC_BorderType", {}, 1, ""},
      {"getDC_BorderColorAlpha", {}, 1, ""},
      {"getDC_MarginTop", {}, 1, ""},
      {"getDC_PaddingLeft", {}, 1, ""},
      {"getDC_CloneFromFile", {}, 1, ""},
  };
  // Rows for isType show the type name compared without regard to case. Rows for getDC_prop show
  // keys such as "lockx" and "tip" found the same way. 50 wide converts to "12.5000%" and back, so
  // the extent there is 400.
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    Call got = call(b, row.name, row.args);
    EXPECT_EQ(got.answer, row.answer);
    EXPECT_EQ(got.result, row.result);  // a refusal writes no result
  }
}

// move adds (5, -3) to (10, 20), giving (15, 17), even though X is locked. changedX stays 0.
// moveTo and onSize then set x, y, width and height directly.
TEST_F(BrickMethods, MovesIgnoreLocksAndSetNoFlags) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tb\r\n"
                                       "%\tb\r\n(x)\t10\r\n(y)\t20\r\n(lockX)\t1\r\n");
  ScadaBrick& b = *r.findByName("b");
  EXPECT_EQ(call(b, "move", {YUB_X(int32_t{5}), YUB_X(int32_t{-3})}).answer, 1);
  EXPECT_EQ((std::vector<int32_t>{b.x, b.y, b.changedX}), (std::vector<int32_t>{15, 17, 0}));
  EXPECT_EQ(call(b, "moveTo", {YUB_X(int32_t{1}), YUB_X(int32_t{2})}).answer, 1);
  EXPECT_EQ(call(b, "onSize", {YUB_X(int32_t{3}), YUB_X(int32_t{4}), YUB_X(int32_t{5}),
                               YUB_X(int32_t{6})}).answer, 1);
  EXPECT_EQ((std::vector<int32_t>{b.x, b.y, b.width, b.height}), (std::vector<int32_t>{3, 4, 5, 6}));
  // The moves change only the brick's fields; the property object's "x" stays empty.
  EXPECT_EQ(text(member(b.properties, "x")), "");  // nothing written back
  EXPECT_EQ(call(b, "setNotVisible").answer, 1);
  EXPECT_EQ(b.visible, 0);
  // show with any int argument makes the brick visible again.
  EXPECT_EQ(call(b, "show", {YUB_X(int32_t{7})}).answer, 1);
  EXPECT_EQ(b.visible, 1);
}

// b's x is 25%. Once the root moves to 100, the switch between 25.0000% and 100 shows a content
// extent of 400. An unset margin gives "0" once a margin record exists, while a record that is
// missing gives "". The bracketed edge text SUNKEN is answered as written, but b's number 0 gives
// "". A colour is answered by a name.
TEST_F(BrickMethods, DesignGettersOverTheGeometryAndTheRecords) {
  ScadaBrick_Combination& r = loadPage(
      std::string(kRoot) +
      "%\t$$I.sons\r\n[]\tb\r\n[]\tc\r\n"
      "%\tb\r\n(x)\t25%\r\n(width)\t10\r\n[border.type]\tcommon\r\n(border.color)\t255\r\n"
      "(border.edge)\t0\r\n(margin.top)\t3\r\n(bgn.color)\t#00FF00\r\n"
      "%\tc\r\n(x)\t5\r\n[border.edge]\tSUNKEN\r\n");
  r.x = 100;  // the percentage counts from the content, not from the group's own x
  r.afterMove();
  ScadaBrick& b = *r.findByName("b");
  ScadaBrick& c = *r.findByName("c");
  struct Row {
    ScadaBrick* brick;
    const char* name;
    std::vector<YUB_X> args;
    const char* result;
  } rows[] = {
      {&b, "getDC_X", {}, "25.0000%"},
      {&b, "getDC_X_SwitchMode", {YUB_X("25.0000%")}, "100"},
      {&b, "getDC_X_SwitchMode", {YUB_X("100")}, "25.0000%"},
      {&b, "getDC_BorderType", {}, "common"},
      {&b, "getDC_BorderColor", {}, "Red"},
      {&b, "getDC_BorderColorAlpha", {}, "255"},
      {&b, "getDC_BorderColor2", {}, ""},
      {&b, "getDC_BorderEdge", {}, ""},
      {&c, "getDC_BorderEdge", {}, "SUNKEN"},
      {&b, "getDC_MarginTop", {}, "3"},
      {&b, "getDC_MarginLeft", {}, "0"},
      {&b, "getDC_BgnColor", {}, "Lime"},
      {&b, "getDC_prop", {YUB_X("MARGINTOP")}, "3"},
      {&b, "getDC_prop", {YUB_X("x")}, "25.0000%"},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    Call got = call(*row.brick, row.name, row.args);
    EXPECT_EQ(got.answer, 1);
    EXPECT_EQ(got.result, row.result);
  }
}

// A son's getContainer gives its group's property object. The root's gives an object value holding
// null.
TEST_F(BrickMethods, ContainerBrickAndRect) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) + "%\t$$I.sons\r\n[]\tb\r\n%\tb\r\n");
  ScadaBrick& b = *r.findByName("b");
  YUB_X result;
  ASSERT_EQ(objmodel::sendCall(b.properties.getObject(), "getContainer", &result), 1);
  EXPECT_EQ(result.getObject(), r.properties.getObject());
  ASSERT_EQ(objmodel::sendCall(r.properties.getObject(), "getContainer", &result), 1);
  EXPECT_TRUE(result.isObject());
  EXPECT_EQ(result.getObject(), nullptr);
  // "getBrick": the brick's face, not the brick; the same object each time, answering for
  // the brick.
  ASSERT_EQ(objmodel::sendCall(b.properties.getObject(), "getBrick", &result), 1);
  ASSERT_NE(result.getObject(), nullptr);
  EXPECT_NE(result.getObject(), static_cast<YUB_IEntry*>(&b));
  YUB_X again, name;
  // Asking the brick itself returns the same face object that its property object returned.
  ASSERT_EQ(objmodel::sendCall(&b, "getBrick", &again), 1);
  EXPECT_EQ(again.getObject(), result.getObject());
  // The face answers for the brick, so getName gives b's name.
  ASSERT_EQ(objmodel::sendCall(result.getObject(), "getName", &name), 1);
  EXPECT_EQ(name.getCStr(), std::string("b"));
  // "GDI::newRect" comes with the SCADA module; not mounted here, so no rectangle.
  EXPECT_EQ(objmodel::sendCall(b.properties.getObject(), "getRect", &result), 0);
}

// The brick behind a property object, as the page window finds it for a click, and the
// brick's own reading of its "archor" there.
TEST_F(BrickMethods, APropertyObjectLeadsToItsBrickAndItsArchor) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) + "%\t$$I.sons\r\n[]\tb\r\n%\tb\r\n");
  ScadaBrick& b = *r.findByName("b");
  YUB_IEntry* props = b.properties.getObject();
  EXPECT_EQ(scada::brickOfProperties(props), &b);
  EXPECT_EQ(scada::brickOfProperties(r.properties.getObject()), &r);
  // Objects that answer "getBrick" or not, but are no brick's property object.
  YUB_X face;
  ASSERT_EQ(objmodel::sendCall(props, "getBrick", &face), 1);
  EXPECT_EQ(scada::brickOfProperties(face.getObject()), nullptr);
  EXPECT_EQ(scada::brickOfProperties(static_cast<YUB_IEntry*>(&b)), nullptr);
  YUB_X plain;
  ASSERT_EQ(objmodel::sendRuntime("Util::newObject", &plain), 1);
  EXPECT_EQ(scada::brickOfProperties(plain.getObject()), nullptr);
  EXPECT_EQ(scada::brickOfProperties(nullptr), nullptr);

  struct Case {
    const char* label;
    YUB_X value;  // none: the member taken out
    bool answer;
    const char* text;
  } cases[] = {
      {"a text", YUB_X("go there"), true, "go there"},
      {"an empty text", YUB_X(""), true, ""},
      {"an int", YUB_X(7), false, ""},
      {"absent", YUB_X(), false, ""},
  };
  // getArchor answers true and copies the member only when "archor" holds a text, empty texts
  // included. For an int or a missing member it answers false and sets out to "", which is why out
  // starts as "left over".
  for (Case& c : cases) {
    SCOPED_TRACE(c.label);
    YUB_X key("archor");
    if (c.value.isNone())
      objmodel::sendCall(props, "erase", nullptr, {&key});
    else
      objmodel::sendCall(props, "set", nullptr, {&key, &c.value});
    std::string out = "left over";
    EXPECT_EQ(b.getArchor(out), c.answer);
    EXPECT_EQ(out, c.text);
  }
}

// Answers every popup menu with a fixed id and keeps the lines it was shown.
struct FixedChooser : gui::Chooser {
  int id = 0;
  std::vector<gui::MenuLine> shown;
  gui::WindowPoint at;
  int choosePopupMenu(const std::vector<gui::MenuLine>& lines, gui::WindowPoint p) override {
    shown = lines;
    at = p;
    return id;
  }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }
};

// The list starts from a parsed object that is cleared and then filled with three rows. Each row's
// first text is the label and its second the command; a row with an empty text becomes a
// separator.
TEST_F(BrickMethods, PopupMenuRowsAndChoices) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tb\r\n"
                                       "%\tb\r\n(x)\t10\r\n(y)\t20\r\n(height)\t30\r\n");
  ScadaBrick& b = *r.findByName("b");
  YUB_X list = ldlObject("[]\t\r\n");
  YUB_X rows = ldlObject("%\topen\r\n[]\tOpen\r\n[]\tcmd:open\r\n"
                         "%\tblank\r\n[]\t\r\n"
                         "%\tquit\r\n[]\tQuit\r\n[]\tcmd:quit\r\n");
  objmodel::sendCall(list.getObject(), "clear", nullptr);
  for (const char* key : {"open", "blank", "quit"}) {
    YUB_X row = member(rows, key);
    objmodel::sendCall(list.getObject(), "push", nullptr, {&row});
  }
  auto chooser = std::make_shared<FixedChooser>();
  auto before = gui::setChooser(chooser);
  struct Case {
    int id;
    const char* result;
  } cases[] = {{3, "cmd:quit"}, {1, "cmd:open"}, {2, ""}, {0, ""}, {9, ""}};
  // The id is the row's position from 1: open is 1, blank is 2 and quit is 3. Choosing the
  // separator, choosing nothing (0) or an id past the rows all give "".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    chooser->id = c.id;
    Call got = call(b, "popupMenu", {list});
    EXPECT_EQ(got.answer, 1);
    EXPECT_EQ(got.result, c.result);
  }
  // The shown menu begins with a separator ahead of the three rows, so it has four lines.
  ASSERT_EQ(chooser->shown.size(), 4u);
  EXPECT_TRUE(chooser->shown[0].separator);
  EXPECT_EQ(chooser->shown[1].label, "Open");
  EXPECT_EQ(chooser->shown[1].id, 1);
  EXPECT_TRUE(chooser->shown[2].separator);
  EXPECT_EQ(chooser->shown[3].label, "Quit");
  EXPECT_EQ(chooser->shown[3].id, 3);
  // The menu opens at the brick's lower left corner, (10, 20 + 30) in client coordinates,
  // converted to the screen.
  const scada::ScreenPoint below = page->clientToScreen({10, 50});
  EXPECT_EQ(chooser->at.x, below.x);
  EXPECT_EQ(chooser->at.y, below.y);
  // A LIST file: its rows, read by the data store.
  folder.write("menu.lst", "Open\tcmd:open\r\nQuit\tcmd:quit\r\n");
  chooser->id = 2;
  Call fromFile = call(b, "popupMenu", {YUB_X(folder.sys("menu.lst"))});
  EXPECT_EQ(fromFile.answer, 1);
  EXPECT_EQ(fromFile.result, "cmd:quit");
  ASSERT_EQ(chooser->shown.size(), 3u);
  EXPECT_EQ(chooser->shown[2].label, "Quit");
  // A file that cannot be read answers 0.
  EXPECT_EQ(call(b, "popupMenu", {YUB_X(folder.sys("missing.lst"))}).answer, 0);
  // Puts back the chooser the test found, so later tests are not answered by this one.
  gui::setChooser(before);
}

// Deleting b through its own entry takes it out of the root's sons. The hit test and the paint
// then run over the remaining son only.
TEST_F(BrickMethods, DeleteTakesASonOutOfItsGroup) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\ta\r\n[]\tb\r\n"
                                       "%\ta\r\n(width)\t10\r\n(height)\t10\r\n"
                                       "%\tb\r\n(width)\t10\r\n(height)\t10\r\n");
  ScadaBrick* b = r.findByName("b");
  YUB_X object(b->properties);
  EXPECT_EQ(objmodel::sendCall(b, "delete", nullptr), 1);
  EXPECT_EQ(r.findByName("b"), nullptr);
  EXPECT_EQ(r.sons.size(), 1u);
  EXPECT_EQ(r.hitTestDeep(15, 5), &r);  // nothing dangling to hit or paint
  gui::ImageDc dc(40, 20);
  r.paint(dc);
  // The property object taken before the delete no longer answers.
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "getName", nullptr), 0);
}

// The extra son is held by a script value in the life-cycle list. Deleting its group ends it once
// but keeps its memory until that value goes.
TEST_F(BrickMethods, DeleteOfAGroupEndsItsSonsAndAGroupEndsAListedSonOnce) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tg\r\n"
                                       "%\tg\r\n[type]\tbrick_combination\r\n"
                                       "%\tg.sons\r\n[]\tc\r\n%\tc\r\n");
  ScadaBrick* g = r.findByName("g");
  auto* listed = new ScadaBrick;
  listed->initFromObject(nullptr, ldlObject("(x)\t1\r\n"));
  static_cast<ScadaBrick_Combination*>(g)->addBrick(listed);
  YUB_X held(static_cast<YUB_IEntry*>(listed));
  ASSERT_EQ(objmodel::sendRuntime_putObjIntoLC(&held), 1);
  EXPECT_EQ(objmodel::sendCall(g, "delete", nullptr), 1);
  EXPECT_TRUE(r.sons.empty());
  EXPECT_EQ(r.findByName("c"), nullptr);
  // The script's value still holds the ended son: it answers nothing and is freed with it.
  EXPECT_TRUE(listed->ended());
  EXPECT_EQ(objmodel::sendCall(held.getObject(), "getName", nullptr), 0);
}

// A fresh page and root for each case, with the same tree: group g holding c and d. The hook
// collects a group's bricks, and that list starts with the group itself, so "g: g d c" means the
// group was reported before any brick below it ended.
TEST_F(BrickMethods, ABrickLeavingTheTreeTellsThePageWhileItsSonsStillLive) {
  // The page window lets go of what it keeps of them before any of them ends: a group is
  // reported with its sons still in it, whether "delete" destroys it or only ends it.
  struct Case {
    bool groupListed;
    const char* deleted;
    std::vector<std::string> told;
  } cases[] = {
      {false, "c", {"c"}},
      {false, "g", {"g: g d c"}},
      {true, "g", {"g: g d c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.deleted) + (c.groupListed ? " listed" : ""));
    // Cleared first so the old tree goes before the new page replaces the old one.
    root.reset();  // a fresh page each time: a load adds to the context's lists
    page = std::make_unique<scada::testing::FakePageWindow>(false);
    ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                         "%\t$$I.sons\r\n[]\tg\r\n"
                                         "%\tg\r\n[type]\tbrick_combination\r\n"
                                         "%\tg.sons\r\n[]\tc\r\n[]\td\r\n%\tc\r\n%\td\r\n");
    std::vector<std::string> told;
    page->onBrickLeaving = [&](ScadaBrick* brick) {
      // The name, then for a group the bricks still below it.
      std::vector<ScadaBrick*> below;
      if (brick->getType() == kBrickCombination)
        static_cast<ScadaBrick_Combination*>(brick)->collectBricks(below);
      told.push_back(below.empty() ? brick->name : brick->name + ": " + names(below));
    };
    YUB_X held;
    if (c.groupListed) {
      held.setObject(static_cast<YUB_IEntry*>(r.findByName("g")));
      ASSERT_EQ(objmodel::sendRuntime_putObjIntoLC(&held), 1);
    }
    ASSERT_NE(r.findByName(c.deleted), nullptr);
    EXPECT_EQ(objmodel::sendCall(r.findByName(c.deleted), "delete", nullptr), 1);
    EXPECT_EQ(r.findByName(c.deleted), nullptr);
    EXPECT_EQ(told, c.told);
    // Cleared so the hook's captured references do not outlive this pass.
    page->onBrickLeaving = nullptr;
  }
}

// A brick with no group, held by a script value. Its own delete ends it once, and after that every
// call, a second delete included, answers 0.
TEST_F(BrickMethods, DeleteEndsAListedBrickOnce) {
  auto* brick = new ScadaBrick;
  YUB_X object = ldlObject("(x)\t1\r\n");
  brick->initFromObject(nullptr, object);
  {
    YUB_X held(static_cast<YUB_IEntry*>(brick));
    ASSERT_EQ(objmodel::sendRuntime_putObjIntoLC(&held), 1);
    // The script's own "delete": the brick ends but its memory stays for `held`.
    EXPECT_EQ(objmodel::sendCall(brick, "delete", nullptr), 1);
    EXPECT_TRUE(brick->ended());
    EXPECT_EQ(objmodel::sendCall(brick, "getName", nullptr), 0);
    EXPECT_EQ(objmodel::sendCall(brick, "delete", nullptr), 0);  // not a second time
  }  // the last value goes: the runtime's final "delete" frees it (the sanitizer checks once)
  // Once the held value goes, the brick is freed, and its property object answers nothing.
  EXPECT_EQ(objmodel::sendCall(object.getObject(), "getName", nullptr), 0);
}

// A kind whose entry takes its route from the test.
struct RoutedBrick : ScadaBrick {
  ScadaCallRoute route;
  uint8_t entry(YUB_CallRecord* record) noexcept override { return dispatchCall(record, route); }
};

// Gives each table a handler that tells it apart: 1 answers "window", any other value "own".
template <int N>
uint8_t answerText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->result) r->result->setString(N == 1 ? "window" : "own");
  return 1;
}

// Without the third route field, lookup runs the window table, then the own table, then the base.
// With it set, the base goes first, the own names answer only what the base refuses, and the inner
// container comes last. A delete the base refuses, here one given an argument, goes no further.
TEST_F(BrickMethods, TheDispatchRulesOfTheKinds) {
  const objmodel::NamedHandler windowRows[] = {{"getName", &answerText<1>}, {"winOnly", &answerText<1>}};
  const objmodel::NamedHandler ownRows[] = {
      {"getName", &answerText<2>}, {"winOnly", &answerText<2>}, {"isType", &answerText<2>}};
  objmodel::NameTable windowTable({windowRows}), ownTable({ownRows});
  const YUB_Container* windowNames = windowTable.get();
  const YUB_Container* ownNames = ownTable.get();
  YUB_Container inner;  // a container answers "getSize" (0 here) and "isEmpty"
  RoutedBrick b;
  b.initFromObject(nullptr, ldlObject("(x)\t1\r\n"));
  b.name = "b";
  b.x = 4;
  const YUB_X one(int32_t{1});
  struct Row {
    const char* what;
    ScadaCallRoute route;
    const char* name;
    std::vector<YUB_X> args;
    uint8_t answer;
    const char* result;
  } rows[] = {
      {"no tables: the base", {}, "getName", {}, 1, "b"},
      {"window names first", {windowNames, ownNames}, "getName", {}, 1, "window"},
      {"own names shadow the base", {nullptr, ownNames}, "getName", {}, 1, "own"},
      {"the base after the kind's tables", {windowNames, ownNames}, "getX", {}, 1, "4"},
      {"unknown everywhere", {windowNames, ownNames}, "nothing", {}, 0, ""},
      {"base first", {nullptr, ownNames, true, &inner}, "getName", {}, 1, "b"},
      {"base answers 0: own names", {nullptr, ownNames, true, &inner}, "isType", {}, 1, "own"},
      {"then the inner window", {nullptr, ownNames, true, &inner}, "getSize", {}, 1, "0"},
      {"no inner window", {nullptr, ownNames, true, nullptr}, "getSize", {}, 0, ""},
      {"a refused delete is not passed on", {nullptr, nullptr, true, &inner}, "delete", {one}, 0, ""},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    b.route = row.route;
    Call got = call(b, row.name, row.args);
    EXPECT_EQ(got.answer, row.answer);
    EXPECT_EQ(got.result, row.result);
  }
  // A record with no name answers 0, and so does a null record.
  YUB_CallRecord unnamed{};
  EXPECT_EQ(b.entry(&unnamed), 0);
  EXPECT_EQ(b.entry(nullptr), 0);
}

// b covers 2 to 8 on both axes of a 10 by 10 image. Pixel (4, 4) inside it turns opaque red, while
// (9, 9) outside does not.
TEST_F(BrickMethods, DrawReInitAndUpdates) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tb\r\n"
                                       "%\tb\r\n(x)\t2\r\n(y)\t2\r\n(width)\t6\r\n"
                                       "(height)\t6\r\n(bgnColor)\t#FF0000\r\n");
  ScadaBrick& b = *r.findByName("b");
  gui::ImageDc dc(10, 10);
  {
    // The handle id is valid only inside this scope; draw receives it as an int.
    gui::ScopedDcHandle handle(dc);
    EXPECT_EQ(call(b, "draw", {YUB_X(handle.id())}).answer, 1);
  }
  EXPECT_EQ(dc.image().pixel(4, 4), 0xFFFF0000u);
  EXPECT_NE(dc.image().pixel(9, 9), 0xFFFF0000u);  // outside the brick

  // Setting the member alone builds no record. The record appears only on updateBorder, and bgn
  // follows the same rule.
  setMember(b.properties, "border", ldlObject("[type]\tellipse\r\n"));
  EXPECT_EQ(b.border, nullptr);
  EXPECT_EQ(call(b, "updateBorder").answer, 1);
  ASSERT_NE(b.border, nullptr);
  EXPECT_EQ(b.border->type, scadaBorder::Ellipse);
  setMember(b.properties, "bgn", ldlObject("(color)\t#00FF00\r\n"));
  EXPECT_EQ(call(b, "updateBgn").answer, 1);
  ASSERT_NE(b.bgn, nullptr);
  EXPECT_EQ(b.bgn->color.color, 0x00FF00u);

  YUB_X other = ldlObject("(lockX)\t1\r\n(tip)\tnew\r\n");
  // initByX adopts the other object as the property object. It rereads the flags and drops the
  // border record that object lacks.
  EXPECT_EQ(call(b, "initByX", {other}).answer, 1);
  EXPECT_EQ(b.lockX, 1);
  EXPECT_EQ(b.properties.getObject(), other.getObject());
  EXPECT_EQ(b.border, nullptr);
  Call tip = call(b, "getDC_prop", {YUB_X("TIP")});
  EXPECT_EQ(tip.result, "new");
}

// The page root refuses a script delete and stays in place.
TEST_F(BrickMethods, ThePageRootIsNotDeletedByScript) {
  ScadaBrick_Combination& r = loadPage(kRoot);
  EXPECT_EQ(objmodel::sendCall(&r, "delete", nullptr), 0);
  EXPECT_EQ(call(r, "getName").result, "$$I");
}

// The brick's rectangle is built by "GDI::newRect", which becomes available only once the SCADA
// library is mounted.
TEST_F(BrickMethods, WithTheScadaModuleMounted) {
  ScadaBrick_Combination& r = loadPage(std::string(kRoot) +
                                       "%\t$$I.sons\r\n[]\tb\r\n"
                                       "%\tb\r\n(x)\t3\r\n(y)\t4\r\n(width)\t50\r\n"
                                       "(height)\t60\r\n");
  ScadaBrick& b = *r.findByName("b");
  YUB_X rect;
  EXPECT_EQ(objmodel::sendCall(&b, "getRect", &rect), 0);  // no "GDI::newRect" yet
  ASSERT_TRUE(mount(YUB_SCADA_LIBRARY));

  // "getRect": a rectangle of reals.
  ASSERT_EQ(objmodel::sendCall(&b, "getRect", &rect), 1);
  ASSERT_TRUE(rect.isObject());
  struct Row {
    const char* name;
    double value;
  } rows[] = {{"getX", 3}, {"getY", 4}, {"getWidth", 50}, {"getHeight", 60}};
  // The rectangle's members are reals equal to the brick's x, y, width and height.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    YUB_X v;
    double d = -1;
    ASSERT_EQ(objmodel::sendCall(rect.getObject(), row.name, &v), 1);
    EXPECT_TRUE(v.getReal(d));
    EXPECT_EQ(d, row.value);
  }

  // A bare brick of "SCADA::newScadaBrick" is in the life-cycle list: its "delete" ends it,
  // and the runtime frees it once when the last value lets go (the sanitizer checks).
  {
    YUB_X made;
    ASSERT_EQ(objmodel::sendRuntime("SCADA::newScadaBrick", &made), 1);
    ASSERT_TRUE(made.isObject());
    YUB_X name;
    EXPECT_EQ(objmodel::sendCall(made.getObject(), "getTypeName", &name), 1);
    EXPECT_EQ(text(name), "brick");
    // delete refuses an argument. A plain delete then ends the brick, after which every call, a
    // second delete included, answers 0.
    EXPECT_EQ(objmodel::sendCall(made.getObject(), "delete", nullptr, {&name}), 0);
    EXPECT_EQ(objmodel::sendCall(made.getObject(), "delete", nullptr), 1);
    EXPECT_EQ(objmodel::sendCall(made.getObject(), "getTypeName", &name), 0);
    EXPECT_EQ(objmodel::sendCall(made.getObject(), "delete", nullptr), 0);
  }
  {
    // A brick the script never deletes is freed when its last value goes out of scope.
    YUB_X made;  // never deleted by script: freed when its value goes
    ASSERT_EQ(objmodel::sendRuntime("SCADA::newScadaBrick", &made), 1);
  }
}

}  // namespace
}  // namespace bricks_test
