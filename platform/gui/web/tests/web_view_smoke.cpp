// The real web engine offscreen: a local file loads in a web view made through the window
// layer's factory, with its title and address reported to the owner. The sandbox is off
// only here (this test's environment); CI runs as root, where the engine needs that.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "gui/qt_web_view.h"
#include "gui/window_styles.h"
#include "yubtest/temp_folder.h"

namespace {

struct Owner : gui::WebViewEvents {
  void onLoadFinished(bool ok) override { finished = ok ? 1 : -1; }
  void onTitleChanged(std::string_view title) override { lastTitle = title; }
  int finished = 0;
  std::string lastTitle;
};

TEST(QtWebView, ALocalFileLoads) {
  gui::useQtWebView();
  yubtest::TempFolder folder;
  folder.write("page.html",
               "<html><head><title>smoke</title></head><body>web view</body></html>");
  gui::Window parent = gui::Window::create(0, 0, {0, 0, 320, 240}, gui::win::WS_VISIBLE, nullptr);
  Owner owner;
  // An empty address is refused before the engine sees it.
  std::unique_ptr<gui::WebView> view =
      gui::createWebView(parent.handle(), 1000, gui::win::WS_VISIBLE, &owner);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->window().id(), 1000);
  EXPECT_TRUE(parent.hasChildWithId(1000));
  EXPECT_FALSE(view->navigate(""));
  view->setSilent(true);
  view->move({0, 0, 320, 240});
  ASSERT_TRUE(view->navigate("file://" + folder.path() + "/page.html"));
  QTRY_VERIFY_WITH_TIMEOUT(owner.finished != 0, 60000);
  EXPECT_EQ(owner.finished, 1);
  EXPECT_EQ(view->title(), "smoke");
  EXPECT_EQ(owner.lastTitle, "smoke");
  EXPECT_NE(view->url().find("page.html"), std::string::npos);
  view.reset();
  EXPECT_FALSE(parent.hasChildWithId(1000));
  parent.destroy();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
