// The real web engine offscreen: a local file loads in a web view made through the window
// layer's factory, with its title and address reported to the owner. The sandbox is off
// only here (this test's environment); CI runs as root, where the engine needs that.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTest>
#include <QWidget>

#include "gui/host_setup.h"
#include "gui/web/qt_web_view.h"
#include "gui/web_print.h"
#include "gui/print/testing/pdf_pages.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "platform/debug.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

struct Owner : gui::WebViewEvents {
  void onLoadFinished(bool ok) override { finished = ok ? 1 : -1; }
  void onTitleChanged(std::string_view title) override { lastTitle = title; }
  void onNewWindowRequested(std::string_view url, bool) override { newWindow = url; }
  int finished = 0;
  std::string lastTitle;
  std::string newWindow;
};

// As root, with the sandbox not switched off, the engine would end the process: no view.
TEST(QtWebView, RootWithoutTheSandboxSwitchGetsNoView) {
  if (::geteuid() != 0) GTEST_SKIP() << "only as root";
  const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  gui::Window parent = gui::Window::create(0, 0, {0, 0, 100, 100}, 0, nullptr);
  platform::DebugCapture debug;
  EXPECT_EQ(gui::createQtWebView(parent.handle(), 1000, 0, nullptr), nullptr);
  EXPECT_NE(debug.text().find("QTWEBENGINE_DISABLE_SANDBOX"), std::string::npos);
  EXPECT_FALSE(parent.hasChildWithId(1000));
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept);
  parent.destroy();
}

TEST(QtWebView, ALocalFileLoads) {
  gui::useQtWebView();
  yubtest::TempFolder folder;
  folder.write("page.html",
               "<html><head><meta charset=utf-8><title>smoke</title></head>"
               "<body><h1>web view \xe7\xbd\x91\xe9\xa1\xb5</h1></body></html>");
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
  EXPECT_TRUE(QTest::qWaitFor([&] { return owner.finished != 0; }, 60000));
  EXPECT_EQ(owner.finished, 1);
  EXPECT_EQ(view->title(), "smoke");
  EXPECT_EQ(owner.lastTitle, "smoke");
  EXPECT_NE(view->url().find("page.html"), std::string::npos);
  // The engine paints after the load, in its own time: wait for dark text on the page, and
  // keep the picture to look at.
  QWidget* widget = gui::qtWidget(view->handle());
  ASSERT_NE(widget, nullptr);
  auto hasText = [&] {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2)
        if (qGray(image.pixel(x, y)) < 64) return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return hasText(); }, 30000));
  widget->grab().save(QString::fromStdString(yubtest::reviewPath("web_view.png")));
  view.reset();
  EXPECT_FALSE(parent.hasChildWithId(1000));
  parent.destroy();
}

// Addresses reach the owner in GBK without losing a character: readable where GBK has every
// character (Chinese), percent-encoded where it lacks one (Korean), so that opening the
// address given again opens the same page.
TEST(QtWebView, AddressesKeepCharactersGbkLacks) {
  gui::useQtWebView();
  yubtest::TempFolder folder;
  const std::string korean = "%ED%95%9C";  // 한
  folder.write("\xed\x95\x9c.html", "<html><head><title>ko</title></head><body>k</body></html>");
  folder.write("\xe4\xb8\xad.html",  // 中
               "<html><head><title>zh</title></head><body>"
               "<script>window.open('" + korean + ".html')</script></body></html>");
  gui::Window parent = gui::Window::create(0, 0, {0, 0, 320, 240}, gui::win::WS_VISIBLE, nullptr);
  Owner owner;
  std::unique_ptr<gui::WebView> view =
      gui::createWebView(parent.handle(), 1000, gui::win::WS_VISIBLE, &owner);
  ASSERT_NE(view, nullptr);
  view->setSilent(true);
  const std::string base = "file://" + folder.path() + "/";
  struct Case {
    std::string address;  // GBK
    std::string title;
  } cases[] = {
      {base + korean + ".html", "ko"},
      {base + "\xd6\xd0.html", "zh"},  // 中 in GBK
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    owner.finished = 0;
    ASSERT_TRUE(view->navigate(c.address));
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.finished != 0; }, 60000));
    EXPECT_EQ(owner.finished, 1);
    EXPECT_EQ(view->title(), c.title);
    EXPECT_EQ(view->url(), c.address);
  }
  // The Chinese page asked for the Korean one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.newWindow.empty(); }, 60000));
  EXPECT_EQ(owner.newWindow, cases[0].address);
  view.reset();
  parent.destroy();
}

// A web page prints through the engine's own printing: its pages in the PDF carry its text.
// A window without a web view, or a view with no document, prints nothing.
TEST(QtWebView, PrintsThroughTheEngine) {
  gui::useQtWebView();
  yubtest::TempFolder folder;
  std::string body;
  for (int i = 1; i <= 100; ++i) body += "<p>Paragraph " + std::to_string(i) + " of the page</p>";
  folder.write("long.html", "<html><head><title>long</title></head><body>" + body + "</body></html>");
  gui::Window parent = gui::Window::create(0, 0, {0, 0, 320, 240}, gui::win::WS_VISIBLE, nullptr);
  Owner owner;
  std::unique_ptr<gui::WebView> view =
      gui::createWebView(parent.handle(), 1000, gui::win::WS_VISIBLE, &owner);
  ASSERT_NE(view, nullptr);
  view->setSilent(true);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(folder.path("empty.pdf")));
  EXPECT_FALSE(gui::printWebView(view->handle(), printer));  // no document yet
  EXPECT_FALSE(gui::printWebView(parent.handle(), printer));  // no web view there

  ASSERT_TRUE(view->navigate("file://" + folder.path() + "/long.html"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return owner.finished != 0; }, 60000));
  printer.setOutputFileName(QString::fromStdString(folder.path("long.pdf")));
  ASSERT_TRUE(gui::printWebView(view->handle(), printer));
  EXPECT_EQ(printer.resolution(), 1200);  // the printer's own setting is given back
  const QString review = QString::fromStdString(yubtest::reviewPath("print_web.pdf"));
  QFile::remove(review);  // kept for review
  QFile::copy(QString::fromStdString(folder.path("long.pdf")), review);
  const auto pages = pdf_test::PdfFile(QString::fromStdString(folder.path("long.pdf"))).pages();
  ASSERT_GE(pages.size(), 2u);  // 100 paragraphs do not fit on one page
  for (const auto& page : pages) EXPECT_GT(page.texts + page.fills + page.pictures, 0);
  folder.write("rendered/.keep", "");
  if (auto inked = pdf_test::renderedInk(QString::fromStdString(folder.path("long.pdf")),
                                         QString::fromStdString(folder.path("rendered")))) {
    ASSERT_EQ(inked->size(), pages.size());
    for (int n : *inked) EXPECT_GT(n, 0) << "a blank page";
  }
  view.reset();
  parent.destroy();
}

}  // namespace

// Set up as every program is: without a GPU no shared GL context is asked for, and the
// first view, made long after the application, must still load and paint.
int main(int argc, char** argv) {
  gui::prepareQtHost();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
