// The page window's input, timeout and menu methods, its timeouts on an injected clock,
// and the routing of control ids and new-window requests.
#include <QTest>
#include <QWidget>

#include "events_fixture.h"
#include "gui/chooser.h"
#include "gui/cursor.h"
#include "gui/qt_window.h"
#include "scada/window/routing.h"

namespace {

using namespace pw_test;

// Each case pairs an id with what foldCtrlId must return. Ids in the bands 1000–4999 and 6000–6999
// drop to their thousand: 1999 becomes 1000, 2005 becomes 2000, 6999 becomes 6000. Ids below 1000,
// and 5003, 7000 and 13001, come back unchanged.
TEST(Routing, ControlIdsFoldToTheirKindsBase) {
  struct Case {
    int id, routed;
  } cases[] = {{-1, -1}, {0, 0},       {999, 999},   {1000, 1000}, {1999, 1000},
               {2005, 2000}, {3002, 3000}, {4001, 4000}, {4999, 4000}, {5003, 5003},
               {6999, 6000}, {7000, 7000}, {13001, 13001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(scada::foldCtrlId(c.id), c.routed);
  }
}

// Only the two flag values newWindowFlags gives (6 and 4) cancel a page address and forward it.
// With flags 5 an http address is left to the web view. Scheme matching ignores case, and any
// other address is cancelled and never forwarded.
TEST(Routing, NewWindowRequestsAreCancelledAndOnlyPageAddressesForwarded) {
  struct Case {
    const char* address;
    int flags;
    bool cancel, forward;
  } cases[] = {
      {"", 5, true, false},
      {"file:///etc/passwd", 5, true, false},
      {"system:calc", 5, true, false},
      {"cmd:x", 6, true, false},
      {"desktop:1", 4, true, false},
      {"bare words", 6, true, false},
      {"HTTP://Example.com/", 5, false, false},  // the web view opens it itself
      {"httpx", 5, false, false},
      {"HTTP://Example.com/", 6, true, true},
      {"https://a.b/", 4, true, true},
      {"ldl:page", 6, true, true},
      {"EDIT:x.sca", 4, true, true},
      {"scada:p.sca", 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address) + " " + std::to_string(c.flags));
    scada::NewWindowDecision d = scada::decideNewWindow(c.address, c.flags);
    EXPECT_EQ(d.cancel, c.cancel);
    EXPECT_EQ(d.forward, c.forward);
  }
  // These are the flag values the forwarding cases above use.
  EXPECT_EQ(scada::newWindowFlags(true), 6);
  EXPECT_EQ(scada::newWindowFlags(false), 4);
}

class PageMethods : public EventsTest {
protected:
  // The clock is installed after the load. The timeout test installs it again after its own later
  // load.
  void SetUp() override {
    createWindow();
    load("", {}, "");
    window.timeouts().setTickSource([this] { return now; });
  }
  // Calls a named method of the window; 1 means the call was accepted, 0 that it was refused.
  uint8_t method(const char* name, YUB_X* result, std::vector<YUB_X*> args = {}) {
    return call(&window, name, result, std::move(args));
  }
  // Queues a script that logs the token, and fails the test if setTimeout refuses it.
  void queue(int32_t delay, const std::string& token) {
    YUB_X d(delay), script(logs(token));
    ASSERT_EQ(method("setTimeout", nullptr, {&d, &script}), 1);
  }
  // The injected tick, starting at 1000, so timeouts come due only when the test moves it.
  uint32_t now = 1000;
};

// Trace at 1000: zero is due at once and fifty at 1050. After +49 (1049) nothing new is due.
// "late" is queued at 1049 with delay 0, so at 1050 both it and fifty are due.
TEST_F(PageMethods, TimeoutsRunOnceWhenDueNewestFirst) {
  queue(0, "zero");
  queue(-1, "never");
  queue(50, "fifty");
  window.runDueTimeouts();
  EXPECT_EQ(log(), "zero ");
  now += 49;
  window.runDueTimeouts();
  EXPECT_EQ(log(), "zero ");
  queue(0, "late");
  now += 1;
  window.runDueTimeouts();  // two due at once: the one queued later first
  EXPECT_EQ(log(), "zero late fifty ");
  // A jump of 0x7FFFFFFF still never runs the delay of -1.
  now += 0x7FFFFFFF;
  window.runDueTimeouts();
  EXPECT_EQ(log(), "zero late fifty ");  // -1 never comes due

  // A timeout queued by a running one waits for a later tick.
  clearLog();
  // The outer script queues "inner" while it runs, so the first scan logs only "outer".
  YUB_X d(0), script("$$scadaWnd->setTimeout(0, '" + logs("inner") + "');" + logs("outer"));
  ASSERT_EQ(method("setTimeout", nullptr, {&d, &script}), 1);
  window.runDueTimeouts();
  EXPECT_EQ(log(), "outer ");
  window.runDueTimeouts();
  EXPECT_EQ(log(), "outer inner ");

  // The tick wraps: queued at 0xFFFFFFF0, 0x20 later is 0x10.
  clearLog();
  // 0xFFFFFFF0 + 0x20 wraps to 0x10, which is due at 0x10. The second entry's 0x21 gives 0x11, one
  // tick later.
  now = 0xFFFFFFF0u;
  queue(0x20, "wrapped");
  queue(0x21, "not yet");
  now = 0x10;
  window.runDueTimeouts();
  EXPECT_EQ(log(), "wrapped ");

  // A delay that is no int counts as 0; a page load drops what is queued.
  clearLog();
  // A text delay is taken as 0, so this runs at the very next scan.
  YUB_X text("abc"), s(logs("text delay"));
  ASSERT_EQ(method("setTimeout", nullptr, {&text, &s}), 1);
  window.runDueTimeouts();
  EXPECT_EQ(log(), "text delay ");
  // The load empties the queue; even a jump of 0x7FFFFFFF afterwards runs nothing.
  load("", {}, "");
  window.timeouts().setTickSource([this] { return now; });
  now += 0x7FFFFFFF;
  window.runDueTimeouts();
  EXPECT_EQ(log(), "");
}

TEST_F(PageMethods, PopupMenuShowsTheItemsAndAnswersElementOne) {
  // Records the lines the window hands over and answers with a scripted choice, so no real menu
  // opens.
  struct ScriptedChooser : gui::Chooser {
    int choosePopupMenu(const std::vector<gui::MenuLine>& shown, gui::WindowPoint) override {
      lines = shown;
      return answer;
    }
    int chooseDialog(int32_t) override { return 0; }
    int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }
    std::vector<gui::MenuLine> lines;
    int answer = 0;
  };
  auto chooser = std::make_shared<ScriptedChooser>();
  auto before = gui::setChooser(chooser);
  YUB_X items = newObject();
  auto item = [&](std::vector<const char*> texts) {
    YUB_X element = newObject();
    for (const char* t : texts) {
      YUB_X text(t);
      call(element.getObject(), "add", nullptr, {&text});
    }
    call(items.getObject(), "add", nullptr, {&element});
  };
  // Four items give five lines: a separator, "Open", a separator for the empty item, a separator
  // for the empty label, and "Quit" with id 4.
  item({"Open", "cmd1"});
  item({});
  item({"", "x"});
  item({"Quit", "q"});
  struct Case {
    int choice;
    const char* result;
  } cases[] = {{4, "q"}, {0, ""}, {2, ""}, {1, "cmd1"}, {9, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    chooser->answer = c.choice;
    // The result starts as the number 5, so the check proves it is overwritten with a text even in
    // the empty cases.
    YUB_X result(5);
    ASSERT_EQ(method("popupMenu", &result, {&items}), 1);
    EXPECT_EQ(textOf(result), c.result);
  }
  ASSERT_EQ(chooser->lines.size(), 5u);
  const bool separators[] = {true, false, true, true, false};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(chooser->lines[i].separator, separators[i]) << i;
  EXPECT_EQ(chooser->lines[1].label, "Open");
  EXPECT_EQ(chooser->lines[4].label, "Quit");
  EXPECT_EQ(chooser->lines[4].id, 4);
  YUB_X five(5);
  // An argument that is no object is refused.
  EXPECT_EQ(method("popupMenu", nullptr, {&five}), 0);
  gui::setChooser(before);
}

TEST_F(PageMethods, WindowStateMethods) {
  YUB_X rect, extra(1);
  // Any argument is refused; getClientRect takes none.
  EXPECT_EQ(method("getClientRect", &rect, {&extra}), 0);
  ASSERT_EQ(method("getClientRect", &rect), 1);
  YUB_X v;
  const char* getters[] = {"getX", "getY", "getWidth", "getHeight"};
  // The rectangle of the 200 x 100 window SetUp created, at the origin.
  const double expected[] = {0, 0, 200, 100};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(call(rect.getObject(), getters[i], &v), 1) << getters[i];
    double got = -1;
    v.getNumber(got);
    EXPECT_EQ(got, expected[i]) << getters[i];
  }

  // A page inside another window is never the active window itself.
  YUB_X answer(5);
  ASSERT_EQ(method("isActiveWindow", &answer), 1);
  EXPECT_EQ(intOf(answer), 0);
  // Activation reaches the top-level parent, which is why the wait is on the parent's widget.
  EXPECT_EQ(method("setActiveWindow", nullptr), 1);
  EXPECT_TRUE(QTest::qWaitForWindowActive(gui::qtWidget(parent.handle())));
  EXPECT_EQ(method("setFocus", nullptr), 1);
  // Focus arrives asynchronously, so the test polls until isFocus answers 1.
  EXPECT_TRUE(QTest::qWaitFor([&] { return method("isFocus", &answer) == 1 && intOf(answer) == 1; }));
  ASSERT_EQ(method("isActiveWindow", &answer), 1);
  EXPECT_EQ(intOf(answer), 0);
  EXPECT_EQ(method("isFocus", &answer, {&extra}), 0);

  // The cursor position goes into the values the arguments refer to, as reals.
  YUB_X x(0), y(0), refX, refY, ok;
  refX.setRef(&x);
  refY.setRef(&y);
  // Puts the cursor at client point (12, 34), mapped to global screen coordinates.
  QCursor::setPos(gui::qtWidget(window.windowHandle())->mapToGlobal(QPoint(12, 34)));
  ASSERT_EQ(method("getCursorPos", &ok, {&refX, &refY}), 1);
  EXPECT_EQ(intOf(ok), 1);
  double got = 0;
  EXPECT_TRUE(x.isReal());
  x.getReal(got);
  EXPECT_EQ(got, 12);
  y.getReal(got);
  EXPECT_EQ(got, 34);
  // A plain value where a reference is expected is refused.
  EXPECT_EQ(method("getCursorPos", &ok, {&x}), 0);

  // The cursor: a registry cursor shows over the page; an unknown handle changes nothing.
  QWidget* widget = gui::qtWidget(window.windowHandle());
  YUB_X hand(gui::systemCursor(gui::SystemCursor::Hand)), unknown(987654), real(1.5);
  ASSERT_EQ(method("setCursor", nullptr, {&hand}), 1);
  EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
  // An unknown handle is accepted but leaves both the shown shape and the stored cursor at the
  // hand.
  EXPECT_EQ(method("setCursor", nullptr, {&unknown}), 1);
  EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(window.input().cursor(), gui::systemCursor(gui::SystemCursor::Hand));
  // A real number is not accepted as a cursor handle.
  EXPECT_EQ(method("setCursor", nullptr, {&real}), 0);
}

TEST_F(PageMethods, DoEventRunsABrickEventOnAnyObject) {
  YUB_X target = newObject(), key("onPing"), script(logs("ping")), name("onPing"), other("x");
  call(target.getObject(), "set", nullptr, {&key, &script});
  YUB_X answer;
  // The answer is 1 when the target holds a script under that name and 0 when it holds none. A
  // non-object target or a missing name argument is refused, and the log shows the script ran only
  // once.
  ASSERT_EQ(method("doEvent", &answer, {&target, &name}), 1);
  EXPECT_EQ(intOf(answer), 1);
  ASSERT_EQ(method("doEvent", &answer, {&target, &other}), 1);
  EXPECT_EQ(intOf(answer), 0);
  EXPECT_EQ(method("doEvent", &answer, {&name, &name}), 0);
  EXPECT_EQ(method("doEvent", &answer, {&target}), 0);
  EXPECT_EQ(log(), "ping ");
}

TEST_F(PageMethods, NewWindowRequestsReachTheHostAsData) {
  // Only the two page addresses reach the host, text for text, quotes and backslash included.
  // system: and file: addresses never do.
  window.requestNewWindow("http://a.b/?q='x'&r=\\", true);
  window.requestNewWindow("http://a.b/", false);
  window.requestNewWindow("system:calc", true);
  window.requestNewWindow("file:///x", true);
  ASSERT_EQ(host.commands.size(), 2u);
  EXPECT_EQ(host.commands[0], "http://a.b/?q='x'&r=\\");
  EXPECT_EQ(host.commands[1], "http://a.b/");
  // Without "$$main" in the context nothing goes anywhere.
  window.loadPage(nullptr, nullptr);
  window.requestNewWindow("https://c.d/", true);
  EXPECT_EQ(host.commands.size(), 2u);
}

}  // namespace
