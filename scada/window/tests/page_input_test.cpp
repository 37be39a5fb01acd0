// The page window under Qt's offscreen platform, input arriving as Qt events: native
// controls' notifications, Enter in a control, the page's own keys and wheel, tool tips,
// leaving the window, and a page ending its own window from a real click.
#include <QHelpEvent>
#include <QListWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "events_fixture.h"
#include "gui/control.h"
#include "gui/qt_window.h"
#include "yubtest/review_picture.h"

namespace {

using namespace pw_test;

class PageInput : public EventsTest {
protected:
  QWidget* page() { return gui::qtWidget(window.windowHandle()); }
  // A native control as the child of the page, with the id the page hands out for its
  // kind, and a brick owning it.
  gui::Control control(gui::ControlKind kind, int type, gui::WindowRect box,
                       const std::vector<std::pair<std::string, std::string>>& events) {
    ControlBrick probe(type, 0, 0);
    const int id = window.newCtrlId(&probe);
    gui::Control made = gui::Control::create(kind, gui::win::WS_VISIBLE, 0, id,
                                              window.windowHandle(), box, "B");
    addControlBrick(type, id, made.handle(), box, events);
    return made;
  }
  void focusPage() {
    gui::Window(parent.handle()).activate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(gui::qtWidget(parent.handle())));
    gui::Window(window.windowHandle()).setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return page()->hasFocus(); }));
  }
};

TEST_F(PageInput, NativeControlsReachTheirBricks) {
  createWindow();
  load("", {}, "");
  gui::Control buttons[3] = {
      control(gui::ControlKind::Button, 6, {0, 0, 40, 20}, {{"onClick", "b1"}}),
      control(gui::ControlKind::Button, 6, {50, 0, 40, 20}, {{"onClick", "b2"}}),
      control(gui::ControlKind::Button, 6, {100, 0, 40, 20},
              {{"onClick", "b3"}, {"onSetFocus", "b3.focus"}})};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i].id(), 3000 + i);
  QTest::mouseClick(gui::qtWidget(buttons[2].handle()), Qt::LeftButton);
  (void)QTest::qWaitFor([&] { return log() == std::string("b3 "); });
  EXPECT_EQ(log(), std::string("b3 "));  // no focus events from buttons
  EXPECT_EQ(window.input().lastCtrlId(), 3002);

  // An edit: its focus reaches its brick whatever its id; Enter goes to "onReturn" first.
  control(gui::ControlKind::Edit, 8, {0, 30, 80, 20}, {});
  gui::Control edit = control(gui::ControlKind::Edit, 8, {0, 60, 80, 20},
                              {{"onSetFocus", "e.focus"}, {"onKillFocus", "e.kill"}});
  EXPECT_EQ(edit.id(), 4001);
  YUB_X key("onReturn"), script(logs("e.return"));
  call(window.rootGroup()->sons.back()->properties.getObject(), "set", nullptr, {&key, &script});
  clearLog();
  focusPage();
  edit.setFocus();
  (void)QTest::qWaitFor([&] { return log() == std::string("e.focus "); });
  EXPECT_EQ(log(), std::string("e.focus "));
  QTest::keyClick(gui::qtWidget(edit.handle()), Qt::Key_Return);
  EXPECT_EQ(log(), "e.focus e.return ");
  QTest::keyClick(gui::qtWidget(edit.handle()), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(log(), "e.focus e.return e.return ");
  window.runScriptText(
      ("$$scadaWnd->setEventProc(\"onKeyDown\", '" + logs("page.key") + "');").c_str());
  QTest::keyClick(gui::qtWidget(edit.handle()), Qt::Key_F5);  // the edit's key, not the page's
  gui::Window(window.windowHandle()).setFocus();
  (void)QTest::qWaitFor([&] { return log() == std::string("e.focus e.return e.return e.kill "); });
  EXPECT_EQ(log(), std::string("e.focus e.return e.return e.kill "));
}

TEST_F(PageInput, ThePagesOwnKeysWheelTipsAndLeaving) {
  createWindow();
  load("$$scadaWnd->setEventProc(\"onKeyDown\", \"$$log.k = $$keyboardInfo.char;"
       " $$log.f = $$keyboardInfo.flags; $$log.r = $$keyboardInfo.repCnt;\");"
       "$$scadaWnd->setEventProc(\"onMouseWheel\", \"$$log.w = $$mouseWheelInfo.delta;\");",
       {"$a"},
       brickLdl("$a", 10, 10, 50, 30, {{"onMouseOn", "a.on"}, {"onMouseOut", "a.out"}}) +
           "[tip]\tred one\n");
  (void)QTest::qWaitFor([&] { return window.rootGroup()->width == 200; });
  EXPECT_EQ(window.rootGroup()->width, 200);
  focusPage();
  struct Key {
    Qt::Key key;
    int vk, flags;
  } keys[] = {{Qt::Key_Left, 37, 0x14B}, {Qt::Key_A, 65, 0x1E}, {Qt::Key_Delete, 46, 0x153}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.vk);
    QTest::keyClick(page(), k.key);
    EXPECT_EQ(memberInt(log_, "k"), k.vk);
    EXPECT_EQ(memberInt(log_, "f"), k.flags);
    EXPECT_EQ(memberInt(log_, "r"), 1);
  }
  QTest::keyClick(page(), Qt::Key_B, Qt::AltModifier);  // a system key: not the page's
  QTest::keyClick(page(), Qt::Key_F10);
  EXPECT_EQ(memberInt(log_, "k"), 46);

  for (int notch : {-120, 120}) {
    QWheelEvent wheel(QPointF(20, 20), page()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(page(), &wheel);
    EXPECT_EQ(memberInt(log_, "w"), notch);
  }

  // A move over the brick shows its tip and hovers it; leaving the window leaves it.
  QTest::mouseMove(page(), QPoint(20, 20));
  (void)QTest::qWaitFor([&] { return log() == std::string("a.on "); });
  EXPECT_EQ(log(), std::string("a.on "));
  QHelpEvent help(QEvent::ToolTip, QPoint(20, 20), page()->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(page(), &help);
  EXPECT_EQ(QToolTip::text(), "red one");
  QCursor::setPos(page()->mapToGlobal(QPoint(260, 150)));
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(page(), &leave);
  EXPECT_EQ(log(), "a.on a.out ");
  EXPECT_FALSE(window.hasCapture());
}

TEST_F(PageInput, HoverRepaintsThePage) {
  createWindow();
  load("$$scadaWnd->setEventProc(\"onPaint\", \"if ($hot == 1) {"
       " $$scadaWndGraph->fillRect(GDI::newSolidBrush(GDI::newColor(0, 160, 0)), 10, 50, 50, 30);"
       " }\");",
       {"$a"},
       "%\t$a\n[type]\tbrick\n(x)\t10\n(y)\t10\n(width)\t50\n(height)\t30\n[bgn.color]\tRed\n"
       "[onMouseOn]\t$hot = 1; $$scadaWnd->redrawWnd();\n"
       "[onMouseOut]\t$hot = 0; $$scadaWnd->redrawWnd();\n");
  (void)QTest::qWaitFor([&] { return window.rootGroup()->width == 200; });
  EXPECT_EQ(window.rootGroup()->width, 200);
  QImage cold = page()->grab().toImage();
  EXPECT_EQ(cold.pixel(30, 60), 0xFFFFFFFFu);
  QTest::mouseMove(page(), QPoint(20, 20));
  QImage hot = page()->grab().toImage();
  hot.save(yubtest::reviewPath("page_hover.png").c_str());
  EXPECT_EQ(hot.pixel(30, 60), 0xFF00A000u);
  EXPECT_EQ(hot.pixel(30, 20), 0xFFFF0000u);
  QTest::mouseMove(page(), QPoint(150, 80));
  EXPECT_EQ(page()->grab().toImage().pixel(30, 60), 0xFFFFFFFFu);
}

// The window-control bricks themselves: their controls' notifications reach their events.
TEST_F(PageInput, WindowBricksReportThroughThePage) {
  createWindow();
  auto control = [](const std::string& name, const char* type, int x, int y,
                    const std::vector<std::pair<std::string, std::string>>& events) {
    std::string out = "%\t" + name + "\n[type]\t" + type + "\n(text)\t" + name.substr(1) +
                      "\n(x)\t" + std::to_string(x) + "\n(y)\t" + std::to_string(y) +
                      "\n(width)\t40\n(height)\t20\n";
    for (const auto& [event, token] : events) out += "[" + event + "]\t" + logs(token) + "\n";
    return out;
  };
  load("", {"$b1", "$b2", "$b3", "$e1", "$e2", "$l"},
       control("$b1", "brick_Button", 0, 0, {{"onClick", "b1"}}) +
           control("$b2", "brick_Button", 50, 0, {{"onClick", "b2"}}) +
           control("$b3", "brick_Button", 100, 0, {{"onClick", "b3"}}) +
           control("$e1", "brick_Edit", 0, 30, {}) +
           control("$e2", "brick_Edit", 50, 30,
                   {{"onSetFocus", "e2.focus"}, {"onReturn", "e2.return"}}) +
           control("$l", "brick_ListBox", 100, 30, {{"onSelectChange", "l.sel"}}) +
           "(height)\t60\n%\t$l.texts\n[]\tone\n[]\ttwo\n");
  auto brick = [&](const char* name) { return window.rootGroup()->findByName(name); };
  ASSERT_NE(brick("$b3"), nullptr);
  EXPECT_EQ(brick("$b3")->getCtrlId(), 3002);
  EXPECT_EQ(brick("$e2")->getCtrlId(), 4001);
  QTest::mouseClick(gui::qtWidget(brick("$b3")->getChildHwnd()), Qt::LeftButton);
  (void)QTest::qWaitFor([&] { return log() == std::string("b3 "); });
  EXPECT_EQ(log(), std::string("b3 "));

  focusPage();
  gui::Window(brick("$e2")->getChildHwnd()).setFocus();
  (void)QTest::qWaitFor([&] { return log() == std::string("b3 e2.focus "); });
  EXPECT_EQ(log(), std::string("b3 e2.focus "));
  QTest::keyClick(gui::qtWidget(brick("$e2")->getChildHwnd()), Qt::Key_Return);
  EXPECT_EQ(log(), "b3 e2.focus e2.return ");

  // The user's selection counts; one a script makes through the control does not.
  auto* list = qobject_cast<QListWidget*>(gui::qtWidget(brick("$l")->getChildHwnd()));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(1)).center());
  (void)QTest::qWaitFor([&] { return log() == std::string("b3 e2.focus e2.return l.sel "); });
  EXPECT_EQ(log(), std::string("b3 e2.focus e2.return l.sel "));
  window.runScriptText("$l->setCurSel(0);");
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(log(), "b3 e2.focus e2.return l.sel ");
  EXPECT_EQ(list->currentRow(), 0);
}

}  // namespace

namespace {

YUB_X newListedWindow(gui::Window& top, const std::string& file) {
  YUB_X window;
  EXPECT_EQ(call(kernel(), "SCADA::newScadaObj", &window), 1);
  YUB_X parent(top.handle()), id(100), path(file), handle;
  call(window.getObject(), "createWnd", nullptr, {&parent, &id});
  call(window.getObject(), "getWndHandle", &handle);
  gui::Window(intOf(handle)).move({0, 0, 200, 100});
  call(window.getObject(), "loadScadaFile", nullptr, {&path});
  return window;
}

// A click as the window system delivers it: to the top-level window, which finds the page
// widget under the point (the widget may be gone by the release).
void systemClick(gui::Window& top, QPoint at) {
  QWindow* window = gui::qtWidget(top.handle())->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, {}, at);
  QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

int32_t handleOf(const YUB_X& window) {
  YUB_X handle;
  call(window.getObject(), "getWndHandle", &handle);
  return intOf(handle);
}

// Windows made through the module, as hosts make them, ended from inside a real click.
TEST(PageInputEnd, DeleteFromThePagesOwnEventAndAHostLettingGoInsideOne) {
  yubtest::TempFolder folder;
  const std::string bricks =
      "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$a\n" +
      brickLdl("$a", 0, 0, 200, 100, {}) + "[onLButtonDown]\t$$scadaWnd->delete(); $gone = 1;\n";
  folder.write("p.sca",
               pageText("$$scadaWnd->setEventProc(\"onLButtonDown\", '$x = 1;');", bricks));
  gui::Window top = gui::Window::create(0, 0, {0, 0, 300, 200}, gui::win::WS_VISIBLE, nullptr);
  YUB_X window = newListedWindow(top, folder.sys("p.sca"));
  const int32_t handle = handleOf(window);
  EXPECT_TRUE(QTest::qWaitFor([&] { return gui::qtWidget(handle) != nullptr && gui::qtWidget(handle)->width() == 200; }));
  systemClick(top, QPoint(5, 5));
  EXPECT_FALSE(gui::Window(handle).alive());  // its page went when the run returned
  YUB_X answer(5);
  EXPECT_EQ(call(window.getObject(), "isDesignMode", &answer), 0);  // ended, memory held
  window.clear();  // the last reference frees it (ASan, LSan)

  // A host dropping its only reference from inside the page's event (its "onCmd").
  folder.write("q.sca", pageText("", "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$a\n" +
                                         brickLdl("$a", 0, 0, 200, 100, {}) + "[archor]\tbye\n"));
  YUB_X second = newListedWindow(top, folder.sys("q.sca"));
  RecordingHost host;
  host.onCommand = [&] { second.clear(); };
  YUB_X mainKey("$$main"), main;
  main.setObject(&host);
  // The page's runner has its context: "$$main" is set as an extern variable of it.
  YUB_X varName("$$main");
  call(second.getObject(), "setExternVar", nullptr, {&varName, &main});
  const int32_t secondHandle = handleOf(second);
  EXPECT_TRUE(QTest::qWaitFor([&] { return gui::qtWidget(secondHandle)->width() == 200; }));
  systemClick(top, QPoint(5, 5));
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0], "bye");
  EXPECT_FALSE(gui::Window(secondHandle).alive());

  // A timeout ending its window: the window's own timer is running it.
  folder.write("t.sca", pageText("$$scadaWnd->setTimeout(0, '$$scadaWnd->delete();');", ""));
  YUB_X third = newListedWindow(top, folder.sys("t.sca"));
  const int32_t thirdHandle = handleOf(third);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !gui::Window(thirdHandle).alive(); }));
  EXPECT_EQ(call(third.getObject(), "isDesignMode", &answer), 0);
  third.clear();
  top.destroy();
}

}  // namespace
