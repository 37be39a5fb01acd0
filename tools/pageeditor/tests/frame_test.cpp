// The main frame with the real SCADA module: its `$$main` face, the tool box and its page,
// the commands' ids, menus and accelerators.
#include <QDockWidget>
#include <QUrl>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSettings>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "editor_fixture.h"
#include "gui/application.h"
#include "gui/chooser.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "host/screen/data_tree_icon.h"
#include "host/screen/style_icons.h"
#include "pageeditor/editor_frame.h"
#include "pageeditor/editor_texts.h"
#include "pageeditor/frame_face.h"
#include "platform/thread_stop.h"
#include "yubtest/review_picture.h"

namespace pageeditor_test {
namespace {

using pageeditor::EditorFrame;

// A named call with the arguments of a table row (none, one or two).
uint8_t sendWith(YUB_IEntry* target, const char* name, YUB_X* result,
                 const std::vector<YUB_X*>& args) {
  switch (args.size()) {
    case 0: return objmodel::sendCall(target, name, result);
    case 1: return objmodel::sendCall(target, name, result, {args[0]});
    default: return objmodel::sendCall(target, name, result, {args[0], args[1]});
  }
}

class FrameTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    installToolBoxPage(program);
    frame = std::make_unique<EditorFrame>();
    frame->resize(1000, 700);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    EditorTest::TearDown();
  }
  std::string currentTool() {
    YUB_X tool;
    objmodel::sendRuntime("SCADA::getCurTool", &tool);
    std::string name = "<none>";
    tool.getString(name);
    return name;
  }
  std::vector<QString> menuTitles() {
    std::vector<QString> titles;
    for (QAction* menu : frame->menuBar()->actions())
      if (menu->isVisible()) titles.push_back(menu->text());
    return titles;
  }

  std::unique_ptr<EditorFrame> frame;
};

TEST_F(FrameTest, MainFaceTakesExactlyTheTwoNamesWithOneString) {
  YUB_X none("none");
  objmodel::sendRuntime("SCADA::setCurTool", nullptr, {&none});
  YUB_X text("\xd7\xb4\xcc\xac"), other("x"), number(5), tool("button");
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
    uint8_t answer;
    QString status;
  } cases[] = {
      {"SetStatusbarText", {&other}, 0, QString()},
      {"setstatusbartext", {&other}, 0, QString()},
      {"delete", {}, 0, QString()},
      {"setStatusbarText", {&number}, 1, QString()},
      {"setStatusbarText", {}, 1, QString()},
      {"setStatusbarText", {&other, &other}, 1, QString()},
      {"setStatusbarText", {&text}, 1, QStringLiteral("状态")},
      {"setCurTool", {&tool}, 1, QStringLiteral("状态")},  // no page open: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X result;
    EXPECT_EQ(sendWith(frame->face(), c.name, &result, c.args), c.answer);
    EXPECT_TRUE(result.isNone()) << "no result is written";
    EXPECT_EQ(frame->statusText(), c.status);
  }
  EXPECT_EQ(currentTool(), "none");

  // With a page open the tool goes to its design window (the tool is the process's).
  frame->command(pageeditor::kCmdNew);
  EXPECT_EQ(objmodel::sendCall(frame->face(), "setCurTool", nullptr, {&tool}), 1);
  EXPECT_EQ(currentTool(), "button");
  objmodel::sendRuntime("SCADA::setCurTool", nullptr, {&none});
}

TEST_F(FrameTest, ToolBoxDocksRightLoadsItsPageAndPicksATool) {
  auto* dock = frame->findChild<QDockWidget*>();
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(frame->dockWidgetArea(dock), Qt::RightDockWidgetArea);

  hostgui::ToolbarSCADA& bar = frame->toolBox().bar();
  QWidget* page = gui::qtWidget(Wrapper_YUB_IScadaWnd(bar.scadaWindow()).getWndHandle());
  ASSERT_NE(page, nullptr);
  QWidget* barWidget = gui::qtWidget(bar.windowHandle());
  QTRY_VERIFY(barWidget->height() > 100);
  EXPECT_EQ(page->geometry(),
            QRect(0, 10, barWidget->width(), barWidget->height() - 10));

  // The page got its bar first, then the frame as `$$main`.
  YUB_X context, parentName("$$scadaWndParent"), mainName("$$main"), parent, main;
  ASSERT_EQ(call(bar.scadaWindow(), "getContext", &context), 1);
  Wrapper_YUB_IContainer variables(context);
  ASSERT_EQ(variables.get(&parentName, &parent), 1);
  EXPECT_EQ(parent.getObject(), static_cast<YUB_IEntry*>(&bar));
  ASSERT_EQ(variables.get(&mainName, &main), 1);
  EXPECT_EQ(main.getObject(), frame->face());

  // The "按钮" button, second column of the fourth row.
  YUB_X none("none");
  objmodel::sendRuntime("SCADA::setCurTool", nullptr, {&none});
  QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(131, 107));
  EXPECT_EQ(currentTool(), "button");
  objmodel::sendRuntime("SCADA::setCurTool", nullptr, {&none});

  QImage shot = frame->grab().toImage();
  shot.save(yubtest::reviewPath("yub_editor_toolbox.png").c_str());
}

TEST_F(FrameTest, ToolBoxCommandTwiceHidesAndShowsWithTheCheckMark) {
  auto* dock = frame->findChild<QDockWidget*>();
  QAction* item = frame->action(pageeditor::kCmdToolBox);
  ASSERT_TRUE(dock && item);
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(frame->command(pageeditor::kCmdToolBox));
  EXPECT_FALSE(dock->isVisible());
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(frame->toolBoxShown());
  EXPECT_TRUE(frame->command(pageeditor::kCmdToolBox));
  EXPECT_TRUE(dock->isVisible());
  EXPECT_TRUE(item->isChecked());
}

TEST_F(FrameTest, CommandsCarryTheirIdsKeysAndMenus) {
  EXPECT_EQ(menuTitles(), (std::vector<QString>{QStringLiteral("文件(&F)"), QStringLiteral("视图(&V)"),
                                                QStringLiteral("帮助(&H)")}));
  frame->openDocument(writePage("red.sca", kRedPage));
  EXPECT_EQ(menuTitles(),
            (std::vector<QString>{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                                  QStringLiteral("视图(&V)"), QStringLiteral("窗口(&W)"),
                                  QStringLiteral("帮助(&H)")}));
  using K = QKeySequence;
  struct Case {
    int id;
    QList<QKeySequence> keys;
    bool enabled;
  } cases[] = {
      {pageeditor::kCmdCopy, {K(Qt::CTRL | Qt::Key_Insert)}, false},
      {pageeditor::kCmdCut, {K(Qt::CTRL | Qt::Key_X), K(Qt::SHIFT | Qt::Key_Delete)}, false},
      {pageeditor::kCmdPaste, {K(Qt::CTRL | Qt::Key_V), K(Qt::SHIFT | Qt::Key_Insert)}, false},
      {pageeditor::kCmdUndo, {K(Qt::CTRL | Qt::Key_Z), K(Qt::ALT | Qt::Key_Backspace)}, false},
      {pageeditor::kCmdPrint, {K(Qt::CTRL | Qt::Key_P)}, true},
      {pageeditor::kCmdPrintPreview, {}, true},
      {pageeditor::kCmdPrintSetup, {}, true},
      {pageeditor::kCmdCopyBrick, {K(Qt::CTRL | Qt::Key_C)}, true},
      {pageeditor::kCmdNew, {K(Qt::CTRL | Qt::Key_N)}, true},
      {pageeditor::kCmdOpen, {K(Qt::CTRL | Qt::Key_O)}, true},
      {pageeditor::kCmdSave, {K(Qt::CTRL | Qt::Key_S)}, true},
      {pageeditor::kCmdRefresh, {}, true},
      {pageeditor::kCmdSaveVisualDesign, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    QAction* action = frame->action(c.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->data().toInt(), c.id);
    EXPECT_EQ(action->shortcuts(), c.keys);
    EXPECT_EQ(action->isEnabled(), c.enabled);
  }
  EXPECT_FALSE(frame->command(pageeditor::kCmdCopy)) << "a disabled command does nothing";

  // The status bar: message pane 0 and three indicators.
  EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>().size(), 4);
  // The page's child opens maximised; a second window of the same page shares its document.
  ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(frame->mdiArea()->subWindowList().front()->isMaximized());
  frame->command(pageeditor::kCmdNewWindow);
  ASSERT_EQ(frame->views().size(), 2u);
  EXPECT_EQ(frame->views()[0]->document(), frame->views()[1]->document());
  frame->command(pageeditor::kCmdClose);
  QTRY_COMPARE(menuTitles().size(), 3u);
  // With no page there is nothing to print: the toolbar's Print is not a dead button.
  EXPECT_FALSE(frame->action(pageeditor::kCmdPrint)->isEnabled());
  EXPECT_FALSE(frame->action(pageeditor::kCmdPrintPreview)->isEnabled());
  EXPECT_TRUE(frame->action(pageeditor::kCmdPrintSetup)->isEnabled());
}

// Arrange icons puts minimised children dragged apart back in one row along the bottom.
// The editor's window and its documents' windows carry the system's own icons from the data
// tree (the toolkit's logo otherwise).
TEST_F(FrameTest, TheWindowAndItsDocumentsCarryTheEditorsIcons) {
  for (const char* file : {"yubSCADA_Tool.png", "yubSCADA_Page.png"}) {
    std::filesystem::create_directories(program.path("icon"));
    std::filesystem::copy_file(std::string(DATA_BUILD_DIR) + "/icon/" + file,
                               program.path(std::string("icon/") + file));
  }
  frame.reset();
  frame = std::make_unique<EditorFrame>();
  frame->show();
  frame->openDocument(writePage("one.sca", kRedPage));
  const QList<QMdiSubWindow*> children = frame->mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 1);
  const QIcon window = frame->windowIcon(), document = children[0]->windowIcon();
  ASSERT_FALSE(window.isNull());
  ASSERT_FALSE(document.isNull());
  EXPECT_EQ(window.availableSizes(), QList<QSize>{QSize(64, 64)});
  EXPECT_NE(window.pixmap(64).toImage(), document.pixmap(64).toImage());
  EXPECT_EQ(hostgui::iconOfDataTree(program.sys("bin"), "none.png").isNull(), true);
}

// The layer that reads the Fusion style's pictures as PNGs gives every standard icon the
// style itself gives, in both layout directions, at every size and in every mode; the other
// icons pass through.
TEST(StyleIcons, ReadAsPngTheyMatchTheStylesOwn) {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
  ASSERT_NE(fusion, nullptr);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
  hostgui::readStyleIconsAsPng();
  QStyle* layered = QApplication::style();
  const QStyle::StandardPixmap icons[] = {
      QStyle::SP_FileIcon,         QStyle::SP_DialogOpenButton,
      QStyle::SP_DialogSaveButton, QStyle::SP_BrowserReload,
      QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarMenuButton,
      QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxInformation,
      QStyle::SP_DirIcon};
  for (const QStyle::StandardPixmap which : icons) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      SCOPED_TRACE(testing::Message() << "icon " << which << " direction " << direction);
      QStyleOption option;
      option.direction = direction;
      const QIcon expected = fusion->standardIcon(which, &option);
      const QIcon icon = layered->standardIcon(which, &option);
      EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
      for (int size : {8, 16, 22, 24, 32, 48, 128})
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
          EXPECT_EQ(icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32),
                    expected.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32))
              << "size " << size << " mode " << mode;
    }
  }
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
}

TEST_F(FrameTest, ArrangeIconsLinesMinimisedChildrenUpAlongTheBottom) {
  frame->openDocument(writePage("one.sca", kRedPage));
  frame->openDocument(writePage("two.sca", kRedPage));
  const QList<QMdiSubWindow*> children = frame->mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 2);
  for (QMdiSubWindow* child : children) child->showNormal();  // children open maximised
  for (QMdiSubWindow* child : children) child->showMinimized();
  children[0]->move(300, 40);
  children[1]->move(120, 200);
  ASSERT_TRUE(frame->command(pageeditor::kCmdArrange));
  const int bottom = frame->mdiArea()->viewport()->height();
  EXPECT_EQ(children[0]->geometry().topLeft(), QPoint(0, bottom - children[0]->height()));
  EXPECT_EQ(children[1]->geometry().topLeft(),
            QPoint(children[0]->width(), bottom - children[1]->height()));
}

TEST_F(FrameTest, CtrlCInTheDesignWindowCopiesTheSelectedBrick) {
  pageeditor::PageView* view = frame->openDocument(writePage("red.sca", kRedPage));
  gui::Window design(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle());
  QWidget* widget = gui::qtWidget(design.handle());
  ASSERT_NE(widget, nullptr);
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  QTRY_VERIFY(widget->hasFocus());
  QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
  EXPECT_NE(text(view->designWindow(), "getDesignCode").find("[]\t$brick0"), std::string::npos);
}

TEST_F(FrameTest, SaveAsRenamesTheDocumentAndRecentFilesKeepTheNewestFirst) {
  const std::string a = writePage("a.sca", kRedPage), b = writePage("b.sca", "$b = 1;\r\n");
  frame->openDocument(a);
  pageeditor::PageView* view = frame->openDocument(b);
  EXPECT_EQ(frame->openDocument(b), view) << "an open page is shown, not opened twice";
  EXPECT_EQ(frame->views().size(), 2u);

  const std::string copy = program.sys("saved/c.sca");
  frame->askSavePath = [&](const std::string& current) -> std::optional<std::string> {
    EXPECT_EQ(current, b);
    return copy;
  };
  EXPECT_TRUE(frame->command(pageeditor::kCmdSaveAs));
  EXPECT_EQ(view->document()->path, copy);
  EXPECT_EQ(view->document()->title, "c.sca");
  EXPECT_EQ(savedText(program.read("saved/c.sca")), std::string("$b = 1;\r\n"));
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("yubSCADA_Tool - [c.sca]"));
  EXPECT_EQ(frame->recentFiles(), (std::vector<std::string>{copy, b, a}));
}

// Save As to a name typed without an extension, where that name with ".sca" exists: the
// completed name is asked about (No leaves the file and the document as they were; Yes
// replaces it). A new page's first save goes the same way.
TEST_F(FrameTest, SaveAsToANameCompletedWithItsExtensionAsksBeforeReplacingAFile) {
  namespace texts = pageeditor::texts;
  const std::string theirs = "$theirs = 1;\r\n";
  const std::string about = program.sys("pages/about"), aboutFile = about + ".sca";
  program.write("pages/about.sca", theirs);
  // The file named as a Linux user reads it; the text after "%s".
  const std::string question = program.path("pages/about.sca") + (texts::kReplaceExisting + 2);
  frame->askSavePath = [&](const std::string&) -> std::optional<std::string> { return about; };
  for (bool untitled : {false, true}) {
    SCOPED_TRACE(untitled ? "a new page's first save" : "Save As");
    chooser->shown.clear();
    pageeditor::PageView* view =
        untitled ? frame->newDocument() : frame->openDocument(writePage("red.sca", kRedPage));
    ASSERT_NE(view, nullptr);
    const std::string before = view->document()->path;
    chooser->answers = {gui::IDNO};
    frame->command(untitled ? int(pageeditor::kCmdSave) : int(pageeditor::kCmdSaveAs));
    EXPECT_EQ(chooser->shown, std::vector<std::string>{question});
    EXPECT_EQ(program.read("pages/about.sca"), theirs);
    EXPECT_EQ(view->document()->path, before);

    chooser->answers = {gui::IDYES};
    frame->command(untitled ? int(pageeditor::kCmdSave) : int(pageeditor::kCmdSaveAs));
    EXPECT_EQ(chooser->shown, (std::vector<std::string>{question, question}));
    EXPECT_NE(program.read("pages/about.sca"), theirs);
    EXPECT_EQ(view->document()->path, aboutFile);
    EXPECT_FALSE(std::filesystem::exists(program.path("pages/about")));
    frame->command(pageeditor::kCmdClose);
    program.write("pages/about.sca", theirs);
  }
}

// A new page's first Ctrl+S, its Save asked on closing and 保存可视化设计 each ask for a name
// (as Save As does) and never write the default page it was made from; a name without an
// extension gets ".sca". Cancelling the name writes nothing.
TEST_F(FrameTest, ANewPageIsNamedOnItsFirstSaveAndTheDefaultPageStaysAsItWas) {
  const std::string defaultPage = "$d = 0;\r\n" + kRedSection;
  writePage("system/scadaLib/default.SCA", defaultPage);
  std::vector<std::string> asked;
  std::optional<std::string> answer;
  frame->askSavePath = [&](const std::string& current) {
    asked.push_back(current);
    return answer;
  };
  for (int command : {int(pageeditor::kCmdSave), int(pageeditor::kCmdSaveVisualDesign)}) {
    SCOPED_TRACE(command);
    asked.clear();
    pageeditor::PageView* view = frame->newDocument();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(frame->command(command));  // cancelled: nothing written
    EXPECT_EQ(asked, std::vector<std::string>{""});
    EXPECT_EQ(view->document()->path, "");

    const std::string name = command == pageeditor::kCmdSave ? "mine" : "visual.page";
    answer = program.sys(name);
    EXPECT_TRUE(frame->command(command));
    const std::string saved = command == pageeditor::kCmdSave ? name + ".sca" : name;
    EXPECT_EQ(view->document()->path, program.sys(saved));
    EXPECT_EQ(savedText(program.read(saved)), defaultPage);
    answer.reset();
    EXPECT_EQ(readPage("system/scadaLib/default.SCA"), defaultPage);
  }
  EXPECT_TRUE(chooser->shown.empty());
}

// A brick moved in the design window marks the page; closing it, leaving the program or
// loading the file again over it asks Save / Discard / Cancel; a failed save keeps the mark.
TEST_F(FrameTest, UnsavedChangesAreMarkedAndAskedAbout) {
  namespace texts = pageeditor::texts;
  const std::string path = writePage("red.sca", kRedPage);
  const std::string question = std::string("red.sca") + (texts::kAskSave + 2);
  auto openMoved = [&]() {
    pageeditor::PageView* view = frame->openDocument(path);
    QWidget* design = gui::qtWidget(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle());
    EXPECT_FALSE(view->modified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("yubSCADA_Tool - [red.sca]"));
    QTest::mousePress(design, Qt::LeftButton, Qt::NoModifier, {20, 20});
    QTest::mouseMove(design, {30, 20});
    QTest::mouseRelease(design, Qt::LeftButton, Qt::NoModifier, {30, 20});
    EXPECT_TRUE(view->modified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("yubSCADA_Tool - [red.sca *]"));
    return view;
  };
  auto moved = [&](pageeditor::PageView* view) {
    return text(view->designWindow(), "getDesignCode").find("(x)\t20\r\n") != std::string::npos;
  };

  // Selecting without moving changes nothing.
  pageeditor::PageView* view = frame->openDocument(path);
  QWidget* design = gui::qtWidget(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle());
  QTest::mouseClick(design, Qt::LeftButton, Qt::NoModifier, {20, 20});
  EXPECT_FALSE(view->modified());
  frame->command(pageeditor::kCmdClose);
  EXPECT_TRUE(chooser->shown.empty());
  EXPECT_TRUE(frame->views().empty());

  // Cancel keeps everything: the document, the program, the moved brick.
  view = openMoved();
  chooser->answers = {gui::IDCANCEL, gui::IDCANCEL, gui::IDCANCEL};
  frame->command(pageeditor::kCmdClose);
  frame->command(pageeditor::kCmdRefresh);
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(chooser->shown, (std::vector<std::string>{question, question, question}));
  EXPECT_EQ(frame->views().size(), 1u);
  EXPECT_TRUE(moved(view));
  EXPECT_EQ(readPage("red.sca"), kRedPage);

  // A failed save keeps the mark.
  chooser->shown.clear();
  view->document()->path = "Z:/proc/version/red.sca";
  EXPECT_TRUE(frame->command(pageeditor::kCmdSave));
  EXPECT_EQ(chooser->shown,
            std::vector<std::string>{writeFailedText(platform::WriteProblem::NoFolder)});
  EXPECT_TRUE(view->modified());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("yubSCADA_Tool - [red.sca *]"));
  view->document()->path = path;

  // Discard closes without writing.
  chooser->shown.clear();
  chooser->answers = {gui::IDNO};
  frame->command(pageeditor::kCmdClose);
  EXPECT_EQ(chooser->shown, std::vector<std::string>{question});
  EXPECT_TRUE(frame->views().empty());
  EXPECT_EQ(readPage("red.sca"), kRedPage);

  // A source edit marks the page too, and typing it back unmarks it.
  view = frame->openDocument(path);
  const QString loaded = view->edit()->toPlainText();
  view->edit()->setPlainText(loaded + QStringLiteral("$c = 3;\n"));
  EXPECT_TRUE(view->modified());
  view->edit()->setPlainText(loaded);
  EXPECT_FALSE(view->modified());
  frame->command(pageeditor::kCmdClose);

  // Save writes, then the program ends.
  chooser->shown.clear();
  view = openMoved();
  chooser->answers = {gui::IDYES};
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(chooser->shown, std::vector<std::string>{question});
  EXPECT_NE(readPage("red.sca").find("(x)\t20\r\n"), std::string::npos) << readPage("red.sca");
}

// A page that does not exist is said so and opens nothing, from the Open dialog as from any
// other way; a recent file that is gone is offered for removal. The boxes name the files as
// a Linux user reads them, not in the system's drive form.
TEST_F(FrameTest, MissingPagesOpenNothingAndGoneRecentFilesMayBeRemoved) {
  namespace texts = pageeditor::texts;
  const std::string missing = program.sys("wwwroot/nope.sca");
  auto said = [](const char* pattern, const std::string& path) {
    std::string text = pattern;
    text.replace(text.find("%s"), 2, path);
    return text;
  };
  EXPECT_EQ(frame->openDocument(missing), nullptr);
  frame->askOpenPath = [&]() -> std::optional<std::string> { return missing; };
  EXPECT_TRUE(frame->command(pageeditor::kCmdOpen));
  const std::string missingShown = program.path("wwwroot/nope.sca");
  EXPECT_EQ(chooser->shown, (std::vector<std::string>{said(texts::kMissingPage, missingShown),
                                                     said(texts::kMissingPage, missingShown)}));
  EXPECT_TRUE(frame->views().empty());
  EXPECT_TRUE(frame->recentFiles().empty());

  const std::string gone = writePage("gone.sca", kRedPage);
  frame->openDocument(gone);
  frame->command(pageeditor::kCmdClose);
  std::filesystem::remove(program.path("wwwroot/gone.sca"));
  ASSERT_EQ(frame->recentFiles(), std::vector<std::string>{gone});
  chooser->shown.clear();
  chooser->answers = {gui::IDNO, gui::IDYES};
  frame->command(pageeditor::kCmdRecentFirst);
  EXPECT_EQ(frame->recentFiles(), std::vector<std::string>{gone});
  frame->command(pageeditor::kCmdRecentFirst);
  EXPECT_TRUE(frame->recentFiles().empty());
  EXPECT_EQ(chooser->shown, (std::vector<std::string>{said(texts::kRemoveRecent, gone),
                                                     said(texts::kRemoveRecent, gone)}));
  EXPECT_TRUE(frame->views().empty());
}

// Files dropped on the editor open, but one whose path GBK cannot hold would be opened (and
// saved) under another name, "?" in place of the letter: it is refused, in Chinese.
TEST_F(FrameTest, ADroppedFileWhosePathGbkCannotHoldIsRefused) {
  writePage("red.sca", kRedPage);
  program.write("wwwroot/na\xc3\xafve.sca", kRedPage);  // naïve.sca, its name in UTF-8
  frame->openDropped(
      {QUrl::fromLocalFile(QString::fromStdString(program.path("wwwroot/na\xc3\xafve.sca"))),
       QUrl::fromLocalFile(QString::fromStdString(program.path("wwwroot/red.sca")))});
  EXPECT_EQ(chooser->shown, std::vector<std::string>{pageeditor::texts::kPathNotGbk});
  ASSERT_EQ(frame->views().size(), 1u);
  EXPECT_EQ(frame->views()[0]->pagePath(), program.sys("wwwroot/red.sca"));
}

// While a new brick is dragged up or left, the status bar shows the rectangle it covers.
TEST_F(FrameTest, StatusTextShowsANewBrickNormalised) {
  pageeditor::PageView* view = frame->openDocument(writePage("red.sca", kRedPage));
  QWidget* design = gui::qtWidget(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle());
  view->setCurTool("brick");
  QTest::mousePress(design, Qt::LeftButton, Qt::NoModifier, {200, 150});
  QTest::mouseMove(design, {150, 110});
  EXPECT_EQ(frame->statusText(),
            QStringLiteral("$brick0{ x:150, y:110, width:50, height:40,  right:200, bottom:150 }"));
  QTest::mouseRelease(design, Qt::LeftButton, Qt::NoModifier, {150, 110});
  // The page closed (its new brick discarded), its brick is no longer described.
  chooser->answers = {gui::IDNO};
  frame->command(pageeditor::kCmdClose);
  ASSERT_TRUE(frame->views().empty());
  EXPECT_EQ(frame->statusText(), QString());
}

// Records each action with whether it ran on the GUI thread.
class ThreadRecorder : public pageeditor::FrameActions {
public:
  void setCurTool(const std::string& name) override { record("tool " + name); }
  void setStatusbarText(const std::string& text) override { record("status " + text); }
  std::vector<std::string> lines;
  bool allOnGuiThread = true;

private:
  void record(const std::string& line) {
    lines.push_back(line);
    allOnGuiThread = allOnGuiThread && gui::isGuiThread();
  }
};

// A page worker (the tool box's, a design page's) calls `$$main` on its own thread: the
// frame's widgets are touched on the GUI thread only, and a worker being stopped while it
// waits gives up.
TEST(FrameFaceThreads, CallsFromAWorkerRunOnTheGuiThreadAndAStoppedOneRunsNothing) {
  ThreadRecorder actions;
  pageeditor::FrameFace face(actions);
  std::atomic<int> answers{-1};
  std::thread worker([&] {
    YUB_X text("from a worker"), tool("button");
    answers = objmodel::sendCall(&face, "setStatusbarText", nullptr, {&text}) +
              objmodel::sendCall(&face, "setCurTool", nullptr, {&tool});
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return answers.load() == 2; }, 5000));
  worker.join();
  EXPECT_EQ(actions.lines, (std::vector<std::string>{"status from a worker", "tool button"}));
  EXPECT_TRUE(actions.allOnGuiThread);

  actions.lines.clear();
  std::atomic<int> stopped{-1};
  std::thread stopping([&] {
    platform::ThreadStopScope scope(std::make_shared<platform::ThreadStop>());
    platform::currentThreadStop()->request();
    YUB_X text("never shown");
    stopped = objmodel::sendCall(&face, "setStatusbarText", nullptr, {&text});
  });
  stopping.join();  // the GUI thread never serves it: the wait gives up by itself
  QCoreApplication::processEvents();
  EXPECT_EQ(stopped.load(), 1) << "the name matched";
  EXPECT_TRUE(actions.lines.empty());
}

// The editor's own open and save questions go through the GUI layer's (answered here by a
// chooser): the page filter, the current file proposed, the answer in the system's form.
class EditorFileAnswers : public gui::Chooser {
public:
  std::vector<gui::FileQuestion> asked;
  std::string answer;
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }
  std::optional<std::string> chooseFileName(const gui::FileQuestion& question) override {
    asked.push_back(question);
    return answer;
  }
};

TEST_F(FrameTest, TheOpenAndSaveQuestionsAskTheGuiLayer) {
  auto answers = std::make_shared<EditorFileAnswers>();
  std::shared_ptr<gui::Chooser> before = gui::setChooser(answers);
  answers->answer = program.os("saved.sca");
  EXPECT_EQ(frame->askSavePath("Z:/tmp/a.sca"), program.sys("saved.sca"));
  EXPECT_EQ(frame->askOpenPath(), program.sys("saved.sca"));
  gui::setChooser(before);
  ASSERT_EQ(answers->asked.size(), 2u);
  EXPECT_EQ(answers->asked[0].kind, gui::FileQuestion::Kind::Save);
  EXPECT_EQ(answers->asked[0].start, "Z:/tmp/a.sca");
  EXPECT_TRUE(answers->asked[0].confirmOverwrite);
  EXPECT_EQ(answers->asked[0].defaultSuffix, "sca");  // completed before the overwrite question
  EXPECT_EQ(answers->asked[1].kind, gui::FileQuestion::Kind::Open);
  for (const gui::FileQuestion& question : answers->asked)
    EXPECT_EQ(question.filter, "yubSCADA_Tool Files (*.SCA *.sca *.scat *.SCAT);;* (*)");
}

}  // namespace
}  // namespace pageeditor_test
