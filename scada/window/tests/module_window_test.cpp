// Page windows made by the SCADA module through the runtime, as hosts make them: the end-to-end
// paint of a page on a registered window, and a host's release of a window whose page keeps
// "$$scadaWnd".
#include <QImage>
#include <QTest>
#include <QWidget>

#include "gui/qt_window.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "scada/window/testing/window_test_support.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace pw_test;

// A page whose design section holds one red 50 x 30 brick at 10, 10.
const std::string kPage = pageText(
    "$greeting = \"hello\";",
    "%\t$$I\n[type]\tbrick_combination\n%\t$$I.sons\n[]\t$red\n"
    "%\t$red\n[type]\tbrick\n(x)\t10\n(y)\t10\n(width)\t50\n(height)\t30\n[bgn.color]\tRed");

YUB_X newWindow() {
  YUB_X window;
  EXPECT_EQ(call(kernel(), "SCADA::newScadaObj", &window), 1);
  return window;
}

TEST(ModuleWindow, EndToEndPaintOfAPageOnARegisteredWindow) {
  yubtest::TempFolder folder;
  // The page also draws a blue square in "onPaint" through its graphics object.
  folder.write("red.sca",
               "$$scadaWnd->setEventProc(\"onPaint\", \"$$scadaWndGraph->fillRect("
               "GDI::newSolidBrush(GDI::newColor(0, 0, 255)), 150, 60, 20, 20);\");\n" + kPage);
  gui::Window top = gui::Window::create(0, 0, {0, 0, 320, 200}, gui::win::WS_VISIBLE, nullptr);
  ASSERT_TRUE(top.alive());

  YUB_X window = newWindow();
  YUB_X parent(top.handle()), id(100), made, handle;
  ASSERT_EQ(call(window.getObject(), "createWnd", &made, {&parent, &id}), 1);
  EXPECT_EQ(intOf(made), 1);
  ASSERT_EQ(call(window.getObject(), "getWndHandle", &handle), 1);
  gui::Window page(intOf(handle));
  EXPECT_EQ(page.id(), 100);
  EXPECT_EQ(page.parent(), top.handle());
  page.move({0, 0, 200, 100});
  YUB_X file(folder.sys("red.sca")), loaded;
  ASSERT_EQ(call(window.getObject(), "loadScadaFile", &loaded, {&file}), 1);
  EXPECT_EQ(intOf(loaded), 1);
  YUB_X greeting("$greeting"), value;
  ASSERT_EQ(call(window.getObject(), "get", &value, {&greeting}), 1);  // the page context
  EXPECT_EQ(textOf(value), "hello");

  QWidget* widget = gui::qtWidget(page.handle());
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
  QImage shot = widget->grab().toImage();
  shot.save(yubtest::reviewPath("pagewindow_end_to_end.png").c_str());
  ASSERT_EQ(shot.size(), QSize(200, 100));
  EXPECT_EQ(shot.pixel(100, 80), 0xFFFFFFFFu);
  EXPECT_EQ(shot.pixel(20, 20), 0xFFFF0000u);
  EXPECT_EQ(shot.pixel(59, 39), 0xFFFF0000u);
  EXPECT_EQ(shot.pixel(60, 40), 0xFFFFFFFFu);
  EXPECT_EQ(shot.pixel(160, 70), 0xFF0000FFu);

  // Design mode: the focus rectangle round the client area, the inside unchanged, and no
  // paint event.
  YUB_X on(1);
  ASSERT_EQ(call(window.getObject(), "setDesignMode", nullptr, {&on}), 1);
  QImage framed = widget->grab().toImage();
  framed.save(yubtest::reviewPath("pagewindow_design_mode.png").c_str());
  EXPECT_NE(framed, shot);
  EXPECT_EQ(framed.pixel(100, 80), 0xFFFFFFFFu);
  EXPECT_EQ(framed.pixel(160, 70), 0xFFFFFFFFu);
  bool edgeChanged = false;
  for (int x = 0; x < 200; ++x) edgeChanged |= framed.pixel(x, 0) != shot.pixel(x, 0);
  EXPECT_TRUE(edgeChanged);

  window.clear();  // the host's last reference: the window and its widget go
  EXPECT_FALSE(page.alive());
  top.destroy();
}

TEST(ModuleWindow, AHostReleaseFreesTheWindowAndAKeptFaceAnswersZero) {
  yubtest::TempFolder folder;
  folder.write("p.sca", kPage);
  YUB_X window = newWindow();
  YUB_X file(folder.sys("p.sca"));
  ASSERT_EQ(call(window.getObject(), "loadScadaFile", nullptr, {&file}), 1);
  YUB_X key("$$scadaWnd"), kept;
  ASSERT_EQ(call(window.getObject(), "get", &kept, {&key}), 1);
  ASSERT_NE(kept.getObject(), nullptr);
  EXPECT_NE(kept.getObject(), window.getObject());
  YUB_X answer;
  ASSERT_EQ(call(kept.getObject(), "isDesignMode", &answer), 1);  // passed to the window
  EXPECT_EQ(intOf(answer), 0);

  window.clear();  // freed although its page still holds "$$scadaWnd" (ASan checks)
  YUB_X after(77);
  EXPECT_EQ(call(kept.getObject(), "isDesignMode", &after), 0);
  EXPECT_EQ(call(kept.getObject(), "get", &after, {&key}), 0);
  EXPECT_EQ(intOf(after), 77);
  kept.clear();  // the face's last reference: it goes too (LeakSanitizer checks)
}

TEST(ModuleWindow, FaceNamesRefuseWrongArgumentsAndPassTheRestToTheContext) {
  YUB_X window = newWindow();
  YUB_IEntry* face = window.getObject();
  YUB_X real(1.0), five(5), flag(33), name("$v"), value(9), size;
  EXPECT_EQ(call(face, "setDesignMode", nullptr, {&real}), 0);
  ASSERT_EQ(call(face, "isDesignMode", &flag), 1);
  EXPECT_EQ(intOf(flag), 0);
  EXPECT_EQ(call(face, "setDesignMode", nullptr, {&five}), 1);
  ASSERT_EQ(call(face, "isDesignMode", &flag), 1);
  EXPECT_EQ(intOf(flag), 1);
  YUB_X zero(0), id(100), made(7);
  ASSERT_EQ(call(face, "createWnd", &made, {&zero, &id}), 1);  // no parent window
  EXPECT_EQ(intOf(made), 0);
  EXPECT_EQ(call(face, "createWnd", &made, {&real, &id}), 0);
  EXPECT_EQ(call(face, "loadScadaFile", &made, {&five}), 0);
  ASSERT_EQ(call(face, "setContextVar", &made, {&name, &value}), 1);
  EXPECT_EQ(intOf(made), 1);
  ASSERT_EQ(call(face, "getSize", &size), 1);  // not a window method: the context's size
  EXPECT_EQ(intOf(size), 1);
  YUB_X untouched(55), empty("");
  EXPECT_EQ(call(face, "setTimeout", &untouched, {&five, &empty}), 0);  // no script
  EXPECT_EQ(call(face, "setTimeout", &untouched, {&five, &five}), 0);
  EXPECT_EQ(intOf(untouched), 55);
  EXPECT_EQ(call(face, "setTimeout", &untouched, {&five}), 0);
  EXPECT_EQ(call(face, "newThreadObj", &untouched, {&five}), 0);  // takes no argument
  EXPECT_EQ(call(face, "killThreadObj", &untouched), 0);
  EXPECT_EQ(intOf(untouched), 55);
  YUB_X area = newObject(), x("x"), y("y"), w("width");
  for (YUB_X* k : {&x, &y, &w}) call(area.getObject(), "set", nullptr, {k, &five});
  EXPECT_EQ(call(face, "redrawWnd", nullptr, {&area}), 0);  // no "height"
  EXPECT_EQ(call(face, "redrawWnd", nullptr), 1);
}

}  // namespace

namespace {

TEST(ModuleWindow, DeleteWhileTheHostHoldsItEndsTheWindowAndFreesItLater) {
  yubtest::TempFolder folder;
  folder.write("p.sca", kPage);
  gui::Window top = gui::Window::create(0, 0, {0, 0, 100, 100}, gui::win::WS_VISIBLE, nullptr);
  YUB_X window = newWindow();
  YUB_X parent(top.handle()), id(100), handle, file(folder.sys("p.sca"));
  call(window.getObject(), "createWnd", nullptr, {&parent, &id});
  call(window.getObject(), "getWndHandle", &handle);
  call(window.getObject(), "loadScadaFile", nullptr, {&file});
  YUB_X key("$$scadaWnd"), face;
  ASSERT_EQ(call(window.getObject(), "get", &face, {&key}), 1);

  EXPECT_EQ(call(window.getObject(), "delete", nullptr), 1);
  EXPECT_FALSE(gui::Window(intOf(handle)).alive());  // its widget went with the page
  YUB_X answer(5);
  EXPECT_EQ(call(window.getObject(), "isDesignMode", &answer), 0);  // ended: nothing more
  EXPECT_EQ(call(window.getObject(), "delete", nullptr), 0);        // not twice
  EXPECT_EQ(call(face.getObject(), "isDesignMode", &answer), 0);
  EXPECT_EQ(intOf(answer), 5);
  // A script deleting the dead window's face ends the face; the values still hold memory.
  EXPECT_EQ(call(face.getObject(), "delete", nullptr), 1);
  EXPECT_EQ(call(face.getObject(), "delete", nullptr), 0);
  face.clear();
  window.clear();  // the last references: both freed now (ASan, LSan)
  top.destroy();
}

}  // namespace

namespace {

TEST(ModuleWindow, APageDeletingItsWindowDuringAPaintIsClean) {
  yubtest::TempFolder folder;
  folder.write("p.sca", "$$scadaWnd->setEventProc(\"onPaintBgn\", \"$$scadaWnd->delete();\");\n" + kPage);
  gui::Window top = gui::Window::create(0, 0, {0, 0, 100, 100}, gui::win::WS_VISIBLE, nullptr);
  YUB_X window = newWindow();
  YUB_X parent(top.handle()), id(100), handle, file(folder.sys("p.sca"));
  call(window.getObject(), "createWnd", nullptr, {&parent, &id});
  call(window.getObject(), "getWndHandle", &handle);
  gui::Window(intOf(handle)).move({0, 0, 80, 60});
  call(window.getObject(), "loadScadaFile", nullptr, {&file});
  QWidget* widget = gui::qtWidget(intOf(handle));
  ASSERT_NE(widget, nullptr);
  widget->grab();  // a paint into a picture ends the window (ASan checks the rest of it)
  EXPECT_TRUE(QTest::qWaitFor([&] { return !gui::Window(intOf(handle)).alive(); }));
  YUB_X second = newWindow();  // and a paint on screen, through the event loop
  call(second.getObject(), "createWnd", nullptr, {&parent, &id});
  call(second.getObject(), "getWndHandle", &handle);
  gui::Window(intOf(handle)).move({0, 0, 80, 60});
  call(second.getObject(), "loadScadaFile", nullptr, {&file});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !gui::Window(intOf(handle)).alive(); }));
  second.clear();
  YUB_X answer(5);
  EXPECT_EQ(call(window.getObject(), "isDesignMode", &answer), 0);
  window.clear();
  top.destroy();
}

}  // namespace
