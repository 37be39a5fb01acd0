// The page window's input protocol on its core, with plain ints: the click order, hover
// tracking, the archor fallback, info variables, focus, control notifications and a page
// ending its own window from an event.
#include <QAbstractButton>
#include <QTest>
#include <functional>

#include "events_fixture.h"
#include "gui/control.h"
#include "gui/qt_window.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "yubtest/lock_holder.h"

namespace {

using namespace pw_test;
using gui::win::commandWParam;

const std::vector<std::pair<std::string, std::string>> kAEvents = {
    {"onLButtonDown", "a.down"}, {"onLButtonUp", "a.up"}, {"onClick", "a.click"},
    {"onMouseOn", "a.on"},       {"onMouseOut", "a.out"}, {"onDbClick", "a.dbl"},
    {"onRButtonDown", "a.rdown"}, {"onRButtonUp", "a.rup"}};
const std::vector<std::pair<std::string, std::string>> kBEvents = {
    {"onLButtonDown", "b.down"}, {"onLButtonUp", "b.up"}, {"onClick", "b.click"},
    {"onMouseOn", "b.on"},       {"onMouseOut", "b.out"}};

// Window procedures that log the window's own mouse events.
const std::string kWindowProcs =
    "$$scadaWnd->setEventProc(\"onLButtonDown\", '" + logs("win.down") + "');"
    "$$scadaWnd->setEventProc(\"onLButtonUp\", '" + logs("win.up") + "');";

class PageEvents : public EventsTest {
protected:
  void SetUp() override {
    createWindow();
    loadAB();
  }
  void loadAB() {
    load(kWindowProcs, {"$a", "$b"},
         brickLdl("$a", 10, 10, 50, 30, kAEvents) + brickLdl("$b", 100, 10, 50, 30, kBEvents));
    ASSERT_EQ(window.rootGroup()->sons.size(), 2u);
  }
  YUB_IEntry* propsOf(int son) {
    return window.rootGroup()->sons.at(son)->properties.getObject();
  }
};

TEST_F(PageEvents, AClickRunsBrickEventsThenTheWindowsAndNeedsTheSameBrick) {
  press(20, 20);
  EXPECT_TRUE(window.hasCapture());
  release(20, 20);
  EXPECT_EQ(log(), "a.down win.down a.up a.click win.up ");
  EXPECT_FALSE(window.hasCapture());
  EXPECT_EQ(window.input().pressed(), nullptr);

  // Pressed on a, released over b: a hears its release, nobody a click.
  clearLog();
  press(20, 20);
  release(110, 20);
  EXPECT_EQ(log(), "a.down win.down a.up win.up ");

  // The second press of a double click, the right button, and a right double click.
  clearLog();
  window.onMouse(gui::MouseAction::DoubleClick, gui::win::MK_LBUTTON, gui::win::MK_LBUTTON,
                 {20, 20});
  release(20, 20);
  window.onMouse(gui::MouseAction::Press, gui::win::MK_RBUTTON, gui::win::MK_RBUTTON, {20, 20});
  window.onMouse(gui::MouseAction::Release, gui::win::MK_RBUTTON, 0, {20, 20});
  window.onMouse(gui::MouseAction::DoubleClick, gui::win::MK_RBUTTON, 0, {20, 20});
  EXPECT_EQ(log(), "a.dbl win.up a.rdown a.rup ");

  // Design mode: no run-mode input at all.
  clearLog();
  window.setDesignMode(true);
  press(20, 20);
  release(20, 20);
  move(110, 20);
  EXPECT_EQ(log(), "");
  EXPECT_EQ(window.input().hovered(), nullptr);
}

TEST_F(PageEvents, HoverStopsOverWindowBricks) {
  addControlBrick(8, 4000, 1234, {10, 50, 50, 30}, {{"onMouseOn", "e.on"}});
  move(20, 20);
  move(30, 25);  // still over a: no second "onMouseOn"
  EXPECT_EQ(log(), "a.on ");
  move(20, 60);  // onto the edit brick: a is not left yet
  EXPECT_EQ(log(), "a.on ");
  EXPECT_FALSE(window.hasCapture());
  move(110, 20);  // a drawn brick: now a is left
  EXPECT_EQ(log(), "a.on a.out b.on ");
  EXPECT_TRUE(window.hasCapture());
  move(250, 20);  // outside the client area (the adapter's move on leaving)
  EXPECT_EQ(log(), "a.on a.out b.on b.out ");
  EXPECT_FALSE(window.hasCapture());

  // With the left button down, moves go to the pressed brick only.
  clearLog();
  YUB_X key("onMouseMove"), script(logs("a.move"));
  call(propsOf(0), "set", nullptr, {&key, &script});
  press(20, 20);
  move(110, 20, gui::win::MK_LBUTTON);
  EXPECT_EQ(log(), "a.down win.down a.move ");
}

TEST_F(PageEvents, ABrickItsOwnScriptDeletesLeavesTheInputAtOnce) {
  // $a ends in one of its own handlers; neither that event nor the next may reach it.
  struct Case {
    const char* event;  // the handler of $a that deletes it, logging the token first
    const char* token;
    std::function<void()> first, next;
    const char* logged;
  } cases[] = {
      {"onMouseOn", "a.on", [&] { move(20, 20); }, [&] { move(110, 20); }, "a.on b.on "},
      {"onMouseMove", "a.move", [&] { move(20, 20); }, [&] { move(110, 20); },
       "a.move b.on "},
      {"onLButtonDown", "a.down", [&] { press(20, 20); }, [&] { release(20, 20); },
       "a.down win.down win.up "},
      {"onLButtonDown", "a.down", [&] { press(20, 20); },
       [&] { move(110, 20, gui::win::MK_LBUTTON); }, "a.down win.down b.on "},
      {"onLButtonUp", "a.up", [&] { press(20, 20); }, [&] { release(20, 20); },
       "a.down win.down a.up win.up "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    loadAB();
    YUB_X key(c.event), script(logs(c.token) + "$k = $a->getBrick(); $k->delete();");
    call(propsOf(0), "set", nullptr, {&key, &script});
    c.first();
    c.next();
    EXPECT_EQ(window.rootGroup()->sons.size(), 1u);
    ScadaBrick* hovered = window.input().hovered();
    EXPECT_TRUE(hovered == nullptr || hovered == window.rootGroup()->sons.front());
    EXPECT_EQ(window.input().pressed(), nullptr);
    EXPECT_EQ(log(), c.logged);
  }
}

TEST_F(PageEvents, ABrickAnotherBricksEventDeletesIsNotEnteredAfterwards) {
  // The pointer leaves $a for $b; $a's "onMouseOut" (or a window "onMouseMove" before it)
  // deletes $b, which the move had found under the pointer.
  struct Case {
    const char* event;
    bool brickEvent;  // $a's own event, else the window's
    const char* logged;
  } cases[] = {
      {"onMouseOut", true, "a.on a.out "},
      {"onMouseMove", false, "a.on a.out "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    loadAB();
    const std::string deletion = "$k = $b->getBrick(); $k->delete();";
    if (c.brickEvent) {
      YUB_X key(c.event), script(logs("a.out") + deletion);
      call(propsOf(0), "set", nullptr, {&key, &script});
    }
    move(20, 20);
    if (!c.brickEvent) {
      ASSERT_TRUE(window.runScriptText(
          ("$$scadaWnd->setEventProc(\"onMouseMove\", '" + deletion + "');").c_str()));
    }
    move(110, 20);
    ASSERT_EQ(window.rootGroup()->sons.size(), 1u);
    // Nothing but the page itself is under the pointer now.
    EXPECT_EQ(window.input().hovered(), window.rootGroup());
    EXPECT_EQ(log(), c.logged);
  }
}

TEST_F(PageEvents, TheArchorReachesTheHostAsData) {
  struct Case {
    const char* event;
    const char* archor;
    bool script;
    bool fired;
    const char* command;
  } cases[] = {
      {"onClick", "", false, false, nullptr},  // no script, no archor
      {"onDbClick", "x", false, false, nullptr},  // only a click looks at the archor
      {"onClick", "it's C:\\a\\b \"q\"", false, true, "it's C:\\a\\b \"q\""},
      {"ONCLICK", "x');$$log.s='hacked';('", false, true, "x');$$log.s='hacked';('"},
      {"onClick", "ignored", true, true, nullptr},  // the brick's own script wins
  };
  YUB_IEntry* props = propsOf(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archor);
    host.commands.clear();
    YUB_X archorKey("archor"), archor(c.archor), clickKey("onClick"), none("");
    YUB_X script(logs("b.click"));
    call(props, "set", nullptr, {&archorKey, &archor});
    call(props, "set", nullptr, {&clickKey, c.script ? &script : &none});
    EXPECT_EQ(window.fireBrickEvent(c.event, props), c.fired);
    if (c.command != nullptr) {
      ASSERT_EQ(host.commands.size(), 1u);
      EXPECT_EQ(host.commands[0], c.command);
    } else {
      EXPECT_TRUE(host.commands.empty());
    }
  }
  EXPECT_EQ(log().find("hacked"), std::string::npos);
  // The text was a variable of that run only.
  YUB_X probe = newObject(), key("v");
  window.setRunnerExternVar("$$probe", &probe);
  window.runScriptText("$$probe.v = $$archorText;");
  YUB_X value;
  call(probe.getObject(), "get", &value, {&key});
  EXPECT_FALSE(value.isString());
}

// A click on a brick without its own handler sends what the brick's "archor" holds at that
// moment: a text a script set after the load, or changed since; an emptied one sends nothing.
// A script's "doEvent" on the brick's object does the same as the click.
TEST_F(PageEvents, AClickSendsTheArchorAScriptSetAtRunTime) {
  load("", {"$c"}, brickLdl("$c", 10, 10, 50, 30, {}));
  struct Case {
    const char* script;  // run before the click, "" for none
    bool byScript;       // "doEvent" instead of the mouse
    const char* command;
  } cases[] = {
      {"", false, nullptr},  // no archor yet
      {"$c.archor = 'go:late';", false, "go:late"},
      {"$c.archor = 'go:later';", false, "go:later"},
      {"", true, "go:later"},
      {"$c.archor = '';", false, nullptr},
      {"", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + (c.byScript ? " doEvent" : " click"));
    host.commands.clear();
    if (*c.script != '\0') {
      ASSERT_TRUE(window.runScriptText(c.script));
    }
    if (c.byScript) {
      ASSERT_TRUE(window.runScriptText("$$scadaWnd->doEvent($c, \"onClick\");"));
    } else {
      press(20, 20);
      release(20, 20);
    }
    if (c.command != nullptr) {
      ASSERT_EQ(host.commands.size(), 1u);
      EXPECT_EQ(host.commands[0], c.command);
    } else {
      EXPECT_TRUE(host.commands.empty());
    }
  }
}

TEST_F(PageEvents, InfoVariablesLiveForTheirRunOnly) {
  const std::string record =
      "$$scadaWnd->setEventProc(\"onKeyDown\", \"$$log.k = $$keyboardInfo.char * 100000 +"
      " $$keyboardInfo.flags * 10 + $$keyboardInfo.repCnt;\");"
      "$$scadaWnd->setEventProc(\"onMouseWheel\", \"$$log.w = $$mouseWheelInfo.delta;"
      " $$log.f = $$mouseWheelInfo.flags;\");"
      "$$scadaWnd->setEventProc(\"onSetFocus\", '" + logs("focus") + "');"
      "$$scadaWnd->setEventProc(\"onKillFocus\", '" + logs("kill") + "');"
      "$$scadaWnd->setEventProc(\"onMCINotify\", '" + logs("mci") + "');";
  load(record, {}, "");
  window.onKey(gui::KeyAction::Down, 37, 1, 0x14B);
  EXPECT_EQ(memberInt(log_, "k"), 37 * 100000 + 0x14B * 10 + 1);
  window.onKey(gui::KeyAction::Up, 65, 1, 0xC01E);  // releases run nothing
  EXPECT_EQ(memberInt(log_, "k"), 37 * 100000 + 0x14B * 10 + 1);
  struct Wheel {
    int delta;
    int expected;
  } wheels[] = {{-120, -120}, {120, 120}, {0xFF88, -120}, {0x10078, 120}};
  for (const Wheel& w : wheels) {
    SCOPED_TRACE(w.delta);
    window.onWheel(w.delta, gui::win::MK_CONTROL | gui::win::MK_XBUTTON1, {5, 5});
    EXPECT_EQ(memberInt(log_, "w"), w.expected);
    EXPECT_EQ(memberInt(log_, "f"), 0x28);
  }
  YUB_X probe = newObject();
  window.setRunnerExternVar("$$probe", &probe);
  window.runScriptText("$$probe.k = $$keyboardInfo.char; $$probe.w = $$mouseWheelInfo.delta;");
  EXPECT_EQ(memberInt(probe, "k"), -999);
  EXPECT_EQ(memberInt(probe, "w"), -999);

  press(5, 5);
  ASSERT_TRUE(window.hasCapture());
  window.onFocus(true);
  window.onFocus(false);
  EXPECT_FALSE(window.hasCapture());
  window.onMessage(0x3B9, 1, 0);
  EXPECT_EQ(log(), "focus kill mci ");
}

TEST_F(PageEvents, ControlNotificationsFindTheirBrickByTheRealId) {
  addControlBrick(6, 3002, 0, {}, {{"onClick", "button3"}, {"onSetFocus", "bfocus"}});
  addControlBrick(8, 4001, 0, {}, {{"onSetFocus", "edit.focus"}, {"onKillFocus", "edit.kill"}});
  addControlBrick(9, 6003, 0, {}, {{"onSelectChange", "list.sel"}, {"onDbClick", "list.dbl"}});
  addControlBrick(5, 1001, 0, {}, {{"onClick", "html"}});
  struct Case {
    int id;
    int code;
    const char* logged;
  } cases[] = {
      {5000, 0, ""},  // an id without a brick
      {3002, 5, ""},  // BN_DOUBLECLICKED means nothing
      {1001, 0, ""},  // a web view has no command notifications
      {3002, gui::win::BN_CLICKED, "button3 "},
      {3002, 6, "bfocus "},
      {4001, gui::win::EN_SETFOCUS, "edit.focus "},
      {4001, gui::win::EN_KILLFOCUS, "edit.kill "},
      {6003, gui::win::LBN_SELCHANGE, "list.sel "},
      {6003, gui::win::LBN_DBLCLK, "list.dbl "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id * 100 + c.code);
    clearLog();
    window.onMessage(gui::win::WM_COMMAND, commandWParam(c.id, c.code), 0);
    EXPECT_EQ(log(), c.logged);
    EXPECT_EQ(window.input().lastCtrlId(), c.id);
  }
  // The ids a page hands out: the first free one from the kind's base; none for drawn ones.
  ControlBrick drawn(1, 0, 0), button(6, 0, 0);
  EXPECT_EQ(window.newCtrlId(&drawn), 0);
  EXPECT_EQ(window.newCtrlId(&button), 3000);
}

// A native button's click and a press on a drawn brick read in one batch of X events: the
// button's notification comes from its signal, the press straight after it, before the event
// loop turns. The page hears them in that order, the notification outside the button's signal.
TEST_F(PageEvents, ANativeButtonsClickKeepsItsPlaceBeforeTheInputAfterIt) {
  addControlBrick(6, 3002, 0, {}, {{"onClick", "button"}});
  gui::Control button = gui::Control::create(gui::ControlKind::Button, gui::win::WS_VISIBLE, 0,
                                             3002, window.windowHandle(), {120, 50, 60, 20});
  auto* widget = qobject_cast<QAbstractButton*>(gui::qtWidget(button.handle()));
  ASSERT_NE(widget, nullptr);
  widget->click();  // the signal runs now; the page runs no script inside it
  EXPECT_EQ(log(), "");
  press(20, 20);
  release(20, 20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.keptInput().empty(); }, 60000));
  EXPECT_EQ(log(), "button a.down win.down a.up a.click win.up ");
  button.destroy();
}

// Another thread keeps the script lock (a worker's long native call): the user's click on a
// button, a key, a Return in an edit and a click on a drawn brick each come while it holds it.
// None is lost and none waits for the lock on the GUI thread: they are kept, and once the lock
// frees the window's tick runs them in the order the user made them. An event that comes
// after the lock freed but before the tick waits behind the kept ones.
TEST_F(PageEvents, InputWhileAnotherThreadKeepsTheLockRunsAfterItInOrder) {
  constexpr int32_t kEdit = 777;  // the edit's child window, as the edit brick reports it
  addControlBrick(6, 3002, 0, {}, {{"onClick", "button"}});
  addControlBrick(8, 4001, kEdit, {}, {{"onReturn", "return"}});
  YUB_X key("onKeyDown"), keyScript(logs("key"));
  ASSERT_EQ(call(&window, "setEventProc", nullptr, {&key, &keyScript}), 1);

  yubtest::LockHolder worker;
  window.onMessage(gui::win::WM_COMMAND, commandWParam(3002, gui::win::BN_CLICKED), 0);
  window.onKey(gui::KeyAction::Down, 65, 1, 0);
  EXPECT_TRUE(window.onEnterKey(kEdit));  // the page takes it: it reaches "onReturn" later
  press(20, 20);
  move(22, 22, gui::win::MK_LBUTTON);
  move(21, 21, gui::win::MK_LBUTTON);  // merged with the move before
  release(21, 21);
  window.onTimer(1);  // a tick while the lock is kept delivers nothing
  EXPECT_EQ(window.keptInput().size(), 6u);
  EXPECT_FALSE(worker.guiThreadWaited());
  worker.letGo();
  window.onKey(gui::KeyAction::Down, 66, 1, 0);  // behind what is kept
  EXPECT_EQ(window.keptInput().size(), 7u);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        window.onTimer(1);
        return window.keptInput().empty();
      },
      60000));
  EXPECT_EQ(log(), "button key return a.down win.down a.up a.click win.up key ");
  EXPECT_EQ(window.keptInput().refused(), 0u);
}

}  // namespace

namespace {

// A window the test owns on the heap: the page's "delete" destroys it.
TEST(PageEventsDelete, APageDeletingItsWindowFromAnEventIsClean) {
  yubtest::TempFolder folder;
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  auto* window = new CwndSCADA;
  ASSERT_TRUE(window->createWnd(top.handle(), 100, gui::win::WS_VISIBLE));
  gui::Window(window->windowHandle()).move({0, 0, 200, 100});
  folder.write("p.sca",
               pageText("$$scadaWnd->setEventProc(\"onLButtonUp\", '$$log.after = 1;');",
                        "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$a\n" +
                            brickLdl("$a", 0, 0, 200, 100, {}) +
                            "[onLButtonDown]\t$$scadaWnd->delete(); $$log.s = \"went on\";"));
  YUB_X log = newObject(), given = newObject(), key("$$log");
  call(given.getObject(), "set", nullptr, {&key, &log});
  window->loadPage(folder.sys("p.sca").c_str(), given.getObject());
  (void)QTest::qWaitFor([&] { return window->rootGroup()->width == 200; });
  EXPECT_EQ(window->rootGroup()->width, 200);
  const int32_t handle = window->windowHandle();
  window->onMouse(gui::MouseAction::Press, gui::win::MK_LBUTTON, gui::win::MK_LBUTTON, {5, 5});
  // The script ran to its end, the handler stopped there, the window is gone (ASan).
  EXPECT_EQ(memberText(log, "s"), "went on");
  EXPECT_FALSE(gui::Window(handle).alive());
  top.destroy();
}

}  // namespace
