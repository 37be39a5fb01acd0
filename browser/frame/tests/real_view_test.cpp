// The main frame over the real browser view: the application object's page questions and
// deferred page commands reach the view's desktops and SCADA pages, and a page's title
// change reaches the main bar.
#include <QTest>
#include <fstream>
#include <sstream>

#include "frame/browser_view_adapter.h"
#include "frame/main_frame.h"
#include "frame_fixture.h"
#include "gui/qt_interop.h"
#include "objmodel/proxies.h"
#include "pages/page_holder.h"
#include "pages/scada_page.h"
#include "view/browser_view.h"
#include "page_printing.h"
#include "pdf_pages.h"
#include <QPrinter>

namespace frame_test {
namespace {

std::string page(const std::string& title) {
  return "$title = '" + title +
         "';\r\n#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
         "</LDL>\r\n#end design scada\r\n";
}

class RealViewTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string system = std::string(DATA_SOURCE_DIR) + "/wwwroot/yubBrowserData/SCADA/system/";
    for (const char* file :
         {"TB_Menu.SCA", "TB_Main.SCA", "TB_Nav.SCA", "tabDesktops.sca", "tabPages.sca"})
      writeWeb(std::string("yubBrowserData/SCADA/system/") + file, readSource(system + file));
    writeWeb("index.sca", page("home"));
    writeWeb("other.sca", page("other"));
    frame = std::make_unique<browser::CMainFrame>(programFolder(), browser::makeBrowserView);
    ASSERT_TRUE(frame->create());
    frame->resize(1000, 700);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    RuntimeTest::TearDown();
  }
  std::string currentUrl() {
    YUB_X url;
    objmodel::sendCall(frame->face(), "getCurPageCmd", &url);
    return url.isString() ? url.getCStr() : "";
  }
  std::unique_ptr<browser::CMainFrame> frame;
};

TEST_F(RealViewTest, PageQuestionsAndDeferredCommandsReachTheViewsPages) {
  browser::CyubBrowserView* view = browser::browserView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->currentPage(), nullptr) << "the view's creation opened the home page";
  EXPECT_NE(currentUrl().find("index.sca"), std::string::npos) << currentUrl();
  YUB_X both, id;
  ASSERT_EQ(objmodel::sendCall(frame->face(), "getCurPageTitleAndCmd", &both), 1);
  std::string title;
  view->currentPage()->getTitle(title);
  EXPECT_EQ(std::string(both.getCStr()), title + "\r\n" + currentUrl() + "\r\n");
  int32_t pageId = 0;
  ASSERT_EQ(objmodel::sendCall(frame->face(), "getCurPageID", &id), 1);
  EXPECT_TRUE(id.getInt(pageId) && pageId == view->currentPage()->pageId());

  YUB_X window = view->currentPage()->scadaPage()->windowObject();
  YUB_X file("/other.sca");
  EXPECT_EQ(objmodel::sendCall(frame->face(), "asynReloadPage", nullptr, {&window, &file}), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return currentUrl().find("other.sca") != std::string::npos; }))
      << currentUrl();

  EXPECT_EQ(objmodel::sendCall(frame->face(), "onPageTitleChange", nullptr, {&window}), 1);
  view->currentPage()->getTitle(title);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return gui::gbkText(frame->windowTitle()) == title;
  })) << title;

  const int desktops = view->desktopCount();
  YUB_X work("work");
  EXPECT_EQ(objmodel::sendCall(frame->face(), "openDesktop", nullptr, {&work}), 1);
  EXPECT_EQ(objmodel::sendCall(frame->face(), "openDesktop", nullptr, {&work}), 1);
  EXPECT_EQ(view->desktopCount(), desktops + 1);
  YUB_X folder;
  EXPECT_EQ(objmodel::sendCall(frame->face(), "getCurrentDesktop_Path", &folder), 1);
  EXPECT_EQ(std::string(folder.getCStr()), frame->model().desktopFolder("work"));
}

// What each kind of page prints, to a PDF file: the SCADA page the picture its window paints
// (one page), the text page all of its text over as many pages as it needs.
TEST_F(RealViewTest, PagesPrintByTheirKind) {
  browser::CyubBrowserView* view = browser::browserView();
  ASSERT_NE(view, nullptr);
  auto printToPdf = [&](const char* name) {
    browser::CyubPage* page = view->currentPage();
    EXPECT_NE(page, nullptr);
    if (page == nullptr) return std::vector<pdf_test::PageInk>{};
    const gui::print::Pages pages = browser::pagesOf(*page);
    EXPECT_TRUE(pages);
    if (!pages) return std::vector<pdf_test::PageInk>{};
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(tree.path(name)));
    EXPECT_TRUE(pages(printer));
    return pdf_test::PdfFile(QString::fromStdString(tree.path(name))).pages();
  };
  const auto scada = printToPdf("home.pdf");
  ASSERT_EQ(scada.size(), 1u);
  EXPECT_EQ(scada[0].pictures, 1);

  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  tree.write("notes.txt", text);
  view->openCmdText("edit://" + tree.sys("notes.txt"), "");
  ASSERT_EQ(view->currentPage()->getType(), browser::kPageText);
  const auto lines = printToPdf("notes.pdf");
  ASSERT_GE(lines.size(), 3u);  // 200 lines in the text page's font do not fit on two pages
  for (const auto& page : lines) {
    EXPECT_EQ(page.pictures, 0);
    EXPECT_GT(page.texts + page.fills, 0);
  }
}

}  // namespace
}  // namespace frame_test
