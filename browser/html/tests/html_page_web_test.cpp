// The HTML page on the real web engine, offscreen, with the real runtime and modules: a local
// file, a form POSTed to a loopback server that echoes it, a page without a title, a served
// page with Chinese text, and an LDL page written into the document. The sandbox is off only
// in this test's environment (CI runs as root, where the engine needs that).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "gui/web/qt_web_view.h"
#include "gui/qt_window.h"
#include "browser/html/html_page.h"
#include "browser/html/html_pages.h"
#include "browser/pages/testing/pages_fixture.h"
#include "platform/dylib.h"
#include "platform/ospath.h"
#include "yubtest/loopback_server.h"
#include "yubtest/review_picture.h"

namespace {

using browser::CyubPage_HTML;

constexpr int kLoadWait = 60000;

class HtmlPageWebTest : public pages_test::PagesTest {
protected:
  void SetUp() override {
    PagesTest::SetUp();
    gui::useQtWebView();
    browser::installHtmlPages(browser::HtmlPageSettings{
        [] { return 0; }, [] { return 0; }, [] { return std::string("ann"); }});
  }
  void TearDown() override {
    browser::uninstallHtmlPages();
    PagesTest::TearDown();
  }

  static QWebEngineView* engineOf(CyubPage_HTML& page) {
    QWidget* host = gui::qtWidget(page.webView()->handle());
    return host != nullptr ? host->findChild<QWebEngineView*>() : nullptr;
  }
  // Opens the command and waits until the engine finished loading it.
  static bool openAndLoad(CyubPage_HTML& page, YUB_X& command) {
    QWebEngineView* engine = engineOf(page);
    if (engine == nullptr) return false;
    bool finished = false;
    const QMetaObject::Connection c = QObject::connect(
        engine->page(), &QWebEnginePage::loadFinished, [&](bool) { finished = true; });
    const bool opened = page.openCmd(command);
    const bool loaded = opened && QTest::qWaitFor([&] { return finished; }, kLoadWait);
    QObject::disconnect(c);
    return loaded;
  }
  // The engine paints in its own time: waits for dark pixels (text), then keeps the picture.
  static bool grabWithText(CyubPage_HTML& page, const QString& file) {
    QWidget* host = gui::qtWidget(page.webView()->handle());
    auto hasText = [&] {
      const QImage image = host->grab().toImage();
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
          if (qGray(image.pixel(x, y)) < 64) return true;
      return false;
    };
    const bool drawn = QTest::qWaitFor(hasText, 30000);
    host->grab().save(file);
    return drawn;
  }
  static std::string bodyText(CyubPage_HTML& page) {
    QString text;
    bool done = false;
    engineOf(page)->page()->runJavaScript("document.body ? document.body.innerText : ''",
                                          [&](const QVariant& v) {
                                            text = v.toString();
                                            done = true;
                                          });
    if (!QTest::qWaitFor([&] { return done; }, kLoadWait)) return "(no answer)";
    return text.toStdString();
  }
};

TEST_F(HtmlPageWebTest, FilesFormsServedPagesAndLdlPagesInTheRealEngine) {
  CyubPage_HTML& page = *dynamic_cast<CyubPage_HTML*>(newPage(browser::kPageHtml).htmlPage());
  ASSERT_NE(page.webView(), nullptr);
  page.resize();
  writeWeb("local.html", "<html><head><title>local file</title></head><body>x</body></html>");
  const std::string html =
      "<html><head><meta charset=\"gbk\"><title>\xD6\xD0\xCE\xC4</title></head>"  // 中文
      "<body><h1>Served page \xB7\xFE\xCE\xF1\xC6\xF7</h1><p>GBK text from the server</p>"
      "</body></html>";  // 服务器
  yubtest::LoopbackServer server({{"/echo", yubtest::LoopbackServer::Resource::echo()},
                                  {"/plain", std::string("<p>no title here</p>")},
                                  {"/served", html}});

  YUB_X file("file://" + tree.path("wwwroot/local.html"));
  ASSERT_TRUE(openAndLoad(page, file));
  std::string text;
  EXPECT_TRUE(page.getTitle(text));
  EXPECT_EQ(text, "local file");
  EXPECT_NE(std::find(site.webEvents.begin(), site.webEvents.end(), "before 1000"),
            site.webEvents.end());
  EXPECT_NE(std::find(site.webEvents.begin(), site.webEvents.end(), "complete 1000"),
            site.webEvents.end());

  // The form's bytes go as they are, with both headers.
  YUB_X form = command(server.url("/echo"));
  YUB_X postName("post"), postData("a=1&b=%D6%D0&c=\xD6\xD0");
  Wrapper_YUB_IContainer(form).set(&postName, &postData);
  ASSERT_TRUE(openAndLoad(page, form));
  EXPECT_TRUE(page.getTitle(text));
  EXPECT_EQ(text, "POST|application/x-www-form-urlencoded|no-cache|a=1&b=%D6%D0&c=\xD6\xD0");

  // A page without a title of its own: no tab title, the address as the title.
  YUB_X plain(server.url("/plain"));
  ASSERT_TRUE(openAndLoad(page, plain));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !engineOf(page)->page()->title().isEmpty(); }, kLoadWait));
  EXPECT_TRUE(page.getTabTitle(text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(page.getTitle(text));
  EXPECT_EQ(text, server.url("/plain"));

  YUB_X served(server.url("/served"));
  ASSERT_TRUE(openAndLoad(page, served));
  EXPECT_TRUE(page.getTitle(text));
  EXPECT_EQ(text, "\xD6\xD0\xCE\xC4");
  EXPECT_TRUE(grabWithText(page, yubtest::reviewPath("yub_html_page_served.png").c_str()));

  // The LDL page is written into the document.
  writeUser("ann", "ldl/demo.yub",
            "$$me.props = newObject(); $$me.props.name = 'demo'; $$me.props->push('Section');\n");
  YUB_X ldl("ldl://query?ID=demo");
  ASSERT_TRUE(page.openCmd(ldl));
  EXPECT_EQ(page.lastAddress(), "");
  EXPECT_TRUE(QTest::qWaitFor([&] { return bodyText(page).find("demo") != std::string::npos; },
                              kLoadWait))
      << bodyText(page);
  // Its tab keeps a label: the command it was opened with.
  EXPECT_TRUE(page.getTabTitle(text));
  EXPECT_EQ(text, "ldl://query?ID=demo");
  EXPECT_TRUE(grabWithText(page, yubtest::reviewPath("yub_html_page_ldl.png").c_str()));
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  // Kept loaded so that the data store's method table stays reachable after unmounting.
  platform::openLibrary(platform::fromOsPath(YUB_BIN_FOLDER "/yubDataStore.so"));
  return RUN_ALL_TESTS();
}
