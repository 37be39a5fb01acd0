// The script methods of the window bricks, called through the property objects as scripts
// call them.
#include <gtest/gtest.h>

#include "gui/window_styles.h"
#include "platform/debug.h"
#include "platform/limits.h"
#include "wnd_host.h"
#include "yubtest/values.h"

namespace bricks_test {
namespace {

using WndMethods = WndHost;
using Command = scada::testing::FakePageWindow::Command;

using yubtest::intOf;

TEST_F(WndMethods, WindowTextAndFocusMethods) {
  loadSons("[]\te\r\n", "%\te\r\n[type]\tbrick_Edit\r\n(text)\tstart\r\n");
  ScadaBrick* e = root->findByName("e");
  YUB_X five(5), a("a"), b("b"), got;
  const struct {
    const char* name;
    std::vector<YUB_X*> args;
    uint8_t answer;
    const char* textAfter;
  } cases[] = {
      {"setText", {}, 0, "start"},
      {"setWindowText", {&a, &b}, 0, "start"},
      {"setText", {&five}, 1, ""},  // not a text: the empty text
      {"setWindowText", {&a}, 1, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_CallRecord r{c.name, nullptr, static_cast<uint16_t>(c.args.size()), {}};
    for (size_t i = 0; i < c.args.size(); ++i) r.argv[i] = c.args[i];
    EXPECT_EQ(e->properties.getObject()->entry(&r), c.answer);
    EXPECT_EQ(ctl(e).text(), c.textAfter);
  }
  // A text longer than a control takes is refused before it reaches the control.
  YUB_X tooLong(std::string(platform::limits::kControlTextBytes + 1, 'x'));
  EXPECT_EQ(call(e, "setText", nullptr, {&tooLong}), 0);
  EXPECT_EQ(ctl(e).text(), "a");
  for (size_t length : {500u, 5000u}) {  // read whole, at any length
    YUB_X longText(std::string(length, 'x'));
    call(e, "setText", nullptr, {&longText});
    EXPECT_EQ(call(e, "getWindowText", &got), 1);
    EXPECT_EQ(text(got).size(), length);
  }
  EXPECT_EQ(call(e, "setFocus", nullptr), 1);
  platform::DebugCapture debug;
  EXPECT_EQ(call(e, "selectAll", nullptr), 1);
  EXPECT_EQ(debug.text(), "select all");
  EXPECT_EQ(call(e, "selectNone", nullptr), 1);
  // names of no table fall to the brick base's
  EXPECT_EQ(call(e, "getName", &got), 1);
  EXPECT_EQ(text(got), "e");
  EXPECT_EQ(call(e, "noSuchMethod", &got), 0);
}

TEST_F(WndMethods, StyleExportsShareBitsPropertyTextsMatchFieldsWhole) {
  loadSons("[]\tc\r\n[]\tt\r\n",
           "%\tc\r\n[type]\tbrick_Button\r\n(style)\tcheckBox\r\n(font.name)\tArial\r\n"
           "(font.size)\t14\r\n"
           "%\tt\r\n[type]\tbrick_TabControl\r\n");
  ScadaBrick* c = root->findByName("c");
  YUB_X rows(0);
  EXPECT_EQ(call(c, "enumWndStyles", &rows), 1);
  std::vector<std::string> set;
  for (int32_t i = 0; i < 8; ++i) {
    YUB_X index(i), row, name, flag, zero(0), one(1);
    objmodel::sendCall(rows.getObject(), "get", &row, {&index});
    objmodel::sendCall(row.getObject(), "get", &name, {&zero});
    objmodel::sendCall(row.getObject(), "get", &flag, {&one});
    if (intOf(flag) == 1) set.push_back(text(name));
  }
  // The style rows mark every type sharing a bit with the check box (3)...
  EXPECT_EQ(set, (std::vector<std::string>{"BS_AUTOCHECKBOX", "BS_AUTORADIOBUTTON",
                                           "BS_AUTO3STATE", "BS_DEFPUSHBUTTON", "BS_3STATE",
                                           "WS_VISIBLE"}));
  YUB_X untouched(42);
  EXPECT_EQ(call(c, "enumWndExtStyles", &untouched), 1);  // buttons have no such table
  EXPECT_EQ(intOf(untouched), 42);

  // ...while the property texts name the type field whole.
  auto* button = static_cast<ScadaBrick_Button*>(c);
  const struct {
    const char* prop;
    bool answered;
    const char* value;
  } props[] = {
      {"bs_autocheckbox", true, "1"}, {"BS_DEFPUSHBUTTON", true, "0"},
      {"BS_3STATE", true, "0"},       {"text", true, ""},
      {"fontName", true, "Arial"},    {"fontSize", true, "14"},
      {"italic", true, "0"},          {"initVisible", true, "1"},
      {"nothing", false, ""},
  };
  for (const auto& p : props) {
    SCOPED_TRACE(p.prop);
    std::string out = "stale";
    EXPECT_EQ(button->getPropText(p.prop, out), p.answered);
    EXPECT_EQ(out, p.value);
  }
  YUB_X type, state(1);
  EXPECT_EQ(call(c, "getButtonType", &type), 1);
  EXPECT_EQ(text(type), "checkBox");
  EXPECT_EQ(call(c, "setCheck", nullptr), 0);
  EXPECT_EQ(call(c, "setCheck", nullptr, {&state}), 1);
  EXPECT_EQ(call(c, "getCheck", &state), 1);
  EXPECT_EQ(intOf(state), 1);
  // the simple kinds answer the brick base's table only
  EXPECT_EQ(call(root->findByName("t"), "getText", &type), 0);
}

TEST_F(WndMethods, EditVisibilityKeysTheLaterWins) {
  loadSons("[]\thidden\r\n[]\tshown\r\n",
           "%\thidden\r\n[type]\tbrick_Edit\r\n(WS_VISIBLE)\t0\r\n"
           "%\tshown\r\n[type]\tbrick_Edit\r\n(initVisible)\t0\r\n(WS_VISIBLE)\t1\r\n");
  EXPECT_FALSE(ctl(root->findByName("hidden")).isVisible());
  EXPECT_TRUE(ctl(root->findByName("shown")).isVisible());
  std::string out;
  static_cast<ScadaBrick_Edit*>(root->findByName("hidden"))->getPropText("initVisible", out);
  EXPECT_EQ(out, "0");
}

class ListMethods : public WndHost {
protected:
  ScadaBrick* list(const std::string& extra = "") {
    loadSons("[]\tl\r\n", "%\tl\r\n[type]\tbrick_ListBox\r\n" + extra +
                              "%\tl.texts\r\n[]\tzero\r\n[]\tone\r\n[]\ttwo\r\n"
                              "%\tl.cmds\r\n[]\tcmd0\r\n[]\t5\r\n");
    return root->findByName("l");
  }
  int32_t current(ScadaBrick* l) { return ctl(l).currentIndex(); }
  // The selection changes delivered once the current call has returned.
  std::vector<Command> delivered() {
    drainEvents();
    return page->commands;
  }
};

TEST_F(ListMethods, SelectionMovesAndPostsOneChangeAfterTheCallReturns) {
  ScadaBrick* l = list();
  const Command change{6000, gui::win::LBN_SELCHANGE, ctl(l).handle()};
  YUB_X two(2), got;
  EXPECT_EQ(call(l, "setCurSel", nullptr, {&two}), 1);
  EXPECT_EQ(current(l), 2);
  EXPECT_TRUE(delivered().empty());  // setCurSel never notifies

  EXPECT_EQ(call(l, "selectNext", nullptr), 1);  // 2 is the last item: back to 0
  EXPECT_EQ(current(l), 0);
  EXPECT_TRUE(page->commands.empty());  // not yet: the caller is still running
  EXPECT_EQ(delivered(), std::vector<Command>{change});

  page->commands.clear();
  EXPECT_EQ(call(l, "selectPrv", nullptr), 1);  // at 0: nothing at all
  EXPECT_EQ(current(l), 0);
  EXPECT_TRUE(delivered().empty());

  EXPECT_EQ(call(l, "selectLast", nullptr), 1);
  EXPECT_EQ(call(l, "selectPrv", nullptr), 1);
  EXPECT_EQ(current(l), 1);
  EXPECT_EQ(delivered(), (std::vector<Command>{change, change}));

  YUB_X bad;  // none converts to no int
  EXPECT_EQ(call(l, "setCurSel", nullptr, {&bad}), 1);  // does not convert: unchanged
  EXPECT_EQ(current(l), 1);
  EXPECT_EQ(call(l, "setCurSel", nullptr), 0);
  EXPECT_EQ(call(l, "selectRand", nullptr), 1);
  EXPECT_GE(current(l), 0);
}

// A page script moves the selection: it sees the new index at once, and the selection
// change reaches the page window exactly once, after the script has ended.
TEST_F(ListMethods, AScriptSeesTheSelectionAndTheChangeArrivesAfterIt) {
  ScadaBrick* l = list();
  ctl(l).setCurrentIndex(2);
  YUB_X runner, loaded, result, vars;
  ASSERT_EQ(objmodel::sendRuntime("SE::newScriptRunner", &runner), 1);
  YUB_X source("$l->selectNext(); $inside = $l->getCurSel();");
  ASSERT_EQ(objmodel::sendCall(runner.getObject(), "loadScript", &loaded, {&source}), 1);
  ASSERT_EQ(objmodel::sendRuntime("Util::newObject", &vars), 1);
  setMember(vars, "$l", l->properties);
  ASSERT_EQ(objmodel::sendCall(runner.getObject(), "run", &result, {&vars}), 1);
  EXPECT_EQ(intOf(member(vars, "$inside")), 0);
  EXPECT_TRUE(page->commands.empty());
  EXPECT_EQ(delivered(), (std::vector<Command>{{6000, gui::win::LBN_SELCHANGE, ctl(l).handle()}}));
  runner.clear();
}

TEST_F(ListMethods, ItemsCommandsAndArgumentRules) {
  ScadaBrick* l = list();
  YUB_X zero(0), one(1), five(5), word("new"), got, none;
  const struct {
    const char* name;
    std::vector<YUB_X*> args;
    uint8_t answer;
    const char* result;  // text form of the result; null: left as it was
  } cases[] = {
      {"getItemText", {}, 0, nullptr},
      {"getItemText", {&none}, 0, nullptr},
      {"getItemText", {&one}, 1, "one"},
      {"getItemText", {&five}, 1, ""},
      {"getCount", {}, 1, "3"},
      {"getSize", {}, 1, "3"},
      {"getCurSel", {}, 1, "-1"},
      {"getCurSel", {&one}, 0, nullptr},
      {"getCurText", {}, 1, ""},
      {"getCurCmd", {}, 0, nullptr},  // nothing selected
      {"getCmd", {&zero}, 1, "cmd0"},
      {"getCmd", {&one}, 0, nullptr},  // a number is no command
      {"getCmd", {&five}, 0, nullptr},
      {"getCmd", {}, 0, nullptr},
      {"getCheck", {&zero}, 1, nullptr},  // a plain list leaves the result alone
      {"getCheck", {}, 0, nullptr},
      {"getCheck", {&none}, 0, nullptr},
      {"setCheck", {&zero}, 0, nullptr},
      {"addString", {&one}, 0, nullptr},
      {"addString", {&word}, 1, "3"},
      {"getDataFile", {}, 1, ""},
      {"loadData", {&one}, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X result(77);
    YUB_CallRecord r{c.name, &result, static_cast<uint16_t>(c.args.size()), {}};
    for (size_t i = 0; i < c.args.size(); ++i) r.argv[i] = c.args[i];
    EXPECT_EQ(l->properties.getObject()->entry(&r), c.answer);
    std::string shown;
    if (result.isInt()) shown = std::to_string(intOf(result));
    else result.getString(shown);
    EXPECT_EQ(shown, c.result ? c.result : "77");
  }
  EXPECT_EQ(call(l, "resetContext", nullptr), 1);
  EXPECT_EQ(ctl(l).itemCount(), 0);
  // an empty list: selectLast clears the selection and still notifies
  ctl(l).addItem("only");
  ctl(l).setCurrentIndex(0);
  call(l, "resetContext", nullptr);
  drainEvents();
  page->commands.clear();
  EXPECT_EQ(call(l, "selectLast", nullptr), 1);
  EXPECT_EQ(ctl(l).currentIndex(), -1);
  EXPECT_EQ(delivered().size(), 1u);
}

TEST_F(ListMethods, CheckListsAndBoundFiles) {
  ScadaBrick* l = list("(checkListBox)\t1\r\n");
  YUB_X zero(0), one(1), got;
  EXPECT_EQ(call(l, "getCheck", &got, {&zero}), 1);
  EXPECT_EQ(intOf(got), 0);
  EXPECT_EQ(call(l, "setCheck", nullptr, {&zero, &one}), 1);
  EXPECT_EQ(call(l, "getCheck", &got, {&zero}), 1);
  EXPECT_EQ(intOf(got), 1);

  // a bound file wins over "texts"; element 1 of a record is its command
  folder.write("menu.lst", "alpha\tgoAlpha\r\nbeta\t5\r\n");
  const std::string path = folder.sys("menu.lst");
  ScadaBrick* bound = list("(dataBinding)\t" + path + "\r\n");
  EXPECT_EQ(ctl(bound).itemCount(), 2);
  EXPECT_EQ(ctl(bound).itemText(0), "alpha");
  EXPECT_EQ(call(bound, "getCmd", &got, {&zero}), 1);
  EXPECT_EQ(text(got), "goAlpha");
  EXPECT_EQ(call(bound, "getCmd", &got, {&one}), 0);
  EXPECT_EQ(call(bound, "getDataFile", &got), 1);
  EXPECT_EQ(text(got), path);
  EXPECT_NE(own(bound).find("(dataBinding)\t" + path + "\r\n"), std::string::npos);
  YUB_X missing(folder.sys("missing.lst"));
  EXPECT_EQ(call(bound, "loadData", nullptr, {&missing}), 1);  // an empty list, still bound
  EXPECT_EQ(ctl(bound).itemCount(), 0);
}

}  // namespace
}  // namespace bricks_test
