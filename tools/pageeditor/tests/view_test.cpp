// The page view with the real SCADA module: loading the three panes, the saves by tab, the
// visual-design save, refresh, and the saves it refuses.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "editor_fixture.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "pageeditor/brick_tree.h"
#include "pageeditor/editor_texts.h"
#include "pageeditor/frame_face.h"
#include "pageeditor/page_view.h"
#include "pageeditor/section_splice.h"
#include "yubtest/review_picture.h"

namespace pageeditor_test {
namespace {

using pageeditor::PageDocument;
using pageeditor::PageView;
namespace texts = pageeditor::texts;

class NoActions : public pageeditor::FrameActions {
public:
  void setCurTool(const std::string&) override {}
  void setStatusbarText(const std::string& text) override { status = text; }
  std::string status;
};

class ViewTest : public EditorTest {
protected:
  void TearDown() override {
    view.reset();  // its window objects go back while the runtime lives
    EditorTest::TearDown();
  }
  // A shown view of the page at `path` (empty: untitled), loaded.
  PageView& open(const std::string& path) {
    auto document = std::make_shared<PageDocument>();
    document->path = path;
    view = std::make_unique<PageView>(document, &face);
    view->widget()->resize(600, 400);
    view->widget()->show();
    view->initialUpdate();
    return *view;
  }
  QWidget* designWidget() {
    return gui::qtWidget(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle());
  }
  // Drags the brick at the point in the design window 5 px to the right.
  void nudgeBrickAt(QPoint at) {
    QWidget* design = designWidget();
    ASSERT_NE(design, nullptr);
    QTest::mousePress(design, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(design, at + QPoint(5, 0));
    QTest::mouseRelease(design, Qt::LeftButton, Qt::NoModifier, at + QPoint(5, 0));
  }
  // The keyboard goes to the design window.
  void focusDesign() {
    gui::Window(view->handle()).activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->widget()));
    gui::Window(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle()).setFocus();
    QTRY_VERIFY(designWidget()->hasFocus());
  }
  std::string editBytes() { return gui::gbkText(view->edit()->toPlainText()); }
  // The edit's text with the CR LF line ends it is written with.
  std::string editAsFile() {
    std::string out;
    for (char c : editBytes()) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  }

  NoActions actions;
  pageeditor::FrameFace face{actions};
  std::unique_ptr<PageView> view;
};

TEST_F(ViewTest, LoadFillsThePanesAndGivesMainToTheDesignWindowOnly) {
  open(writePage("red.sca", kRedPage));
  EXPECT_EQ(view->tabs()->count(), 3);
  EXPECT_EQ(view->tabs()->tabText(0), QStringLiteral("设计"));
  EXPECT_EQ(view->tabs()->tabText(1), QStringLiteral("源码"));
  EXPECT_EQ(view->tabs()->tabText(2), QStringLiteral("预览"));
  EXPECT_EQ(view->currentTab(), PageView::kDesignTab);
  EXPECT_EQ(editAsFile(), kRedPage);
  EXPECT_NE(text(view->designWindow(), "getDesignCode").find("[]\t$red"), std::string::npos);

  YUB_X mainName("$$main");
  for (YUB_X* window : {&view->previewWindow(), &view->designWindow()}) {
    YUB_X context;
    ASSERT_EQ(call(*window, "getContext", &context), 1);
    const bool hasMain = Wrapper_YUB_IContainer(context).have(&mainName);
    EXPECT_EQ(hasMain, window == &view->designWindow());
  }

  // Exactly one pane shows, the tab's; the tab bar takes the bottom 30 pixels.
  QWidget* preview =
      gui::qtWidget(Wrapper_YUB_IScadaWnd(view->previewWindow()).getWndHandle());
  struct Case {
    int tab;
    bool design, edit, preview;
  } cases[] = {{1, false, true, false}, {2, false, false, true}, {0, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    view->tabs()->setCurrentIndex(c.tab);
    EXPECT_EQ(designWidget()->isVisible(), c.design);
    EXPECT_EQ(view->edit()->isVisible(), c.edit);
    EXPECT_EQ(preview->isVisible(), c.preview);
  }
  view->tabs()->setCurrentIndex(PageView::kSourceTab);
  view->widget()->grab().save(yubtest::reviewPath("yub_editor_source.png").c_str());
  view->tabs()->setCurrentIndex(PageView::kDesignTab);
  EXPECT_EQ(designWidget()->geometry(), QRect(0, 0, 600, 370));
  EXPECT_EQ(view->tabs()->geometry(), QRect(0, 370, 600, 30));
}

TEST_F(ViewTest, DesignSaveSplicesTheMovedBrickAndSavingAgainAddsNothing) {
  open(writePage("red.sca", kRedPage));
  nudgeBrickAt({20, 20});
  const std::string code = text(view->designWindow(), "getDesignCode");
  ASSERT_NE(code.find("(x)\t15"), std::string::npos) << code;

  ASSERT_TRUE(view->saveByTab());
  // Only the line the move changed is rewritten: the author's lines stay as written.
  std::string saved = kRedPage;
  saved.replace(saved.find("(x)\t10"), 6, "(x)\t15");
  EXPECT_EQ(savedPage("red.sca"), saved);
  EXPECT_EQ(editAsFile(), saved);  // reloaded from the file

  for (int again = 0; again < 2; ++again) {
    ASSERT_TRUE(view->saveByTab());
    EXPECT_EQ(savedPage("red.sca"), saved);
  }
  EXPECT_TRUE(chooser->shown.empty());
}

// A page whose lines end in LF keeps LF on the line a save changes, by every save that
// writes the design: the design tab's, "保存可视化设计", and the source tab's after the design
// was carried into the source.
TEST_F(ViewTest, ALineChangedInAnLfPageEndsInLf) {
  const std::string page = pageeditor::withLineEnds(kRedPage, "\n");
  std::string moved = page;
  moved.replace(moved.find("(x)\t10"), 6, "(x)\t15");
  const struct {
    const char* save;
    std::function<bool(PageView&)> run;
  } saves[] = {
      {"design tab", [](PageView& v) { return v.saveByTab(); }},
      {"save visual design", [](PageView& v) { return v.saveVisualDesign(); }},
      {"source tab", [](PageView& v) {
         v.showTab(PageView::kSourceTab);
         return v.saveByTab();
       }},
  };
  for (const auto& c : saves) {
    SCOPED_TRACE(c.save);
    open(writePage("lf.sca", page));
    nudgeBrickAt({20, 20});
    ASSERT_TRUE(c.run(*view));
    EXPECT_EQ(savedPage("lf.sca"), moved);
    // Saved again unchanged: the same bytes.
    ASSERT_TRUE(view->saveByTab());
    EXPECT_EQ(savedPage("lf.sca"), moved);
    view.reset();
  }
  EXPECT_TRUE(chooser->shown.empty());
}

// "保存可视化设计" writes the moved brick into the file (after a ".bak" copy of it) and leaves
// the windows as they are; the source tab then holds the move too, with the user's unsaved
// source edit when there is one (that stays unsaved), so that a later save of the source
// keeps the move instead of writing the design back as it was.
TEST_F(ViewTest, SaveVisualDesignWritesTheDesignAndTheSourceTabKeepsIt) {
  for (bool sourceEdited : {false, true}) {
    SCOPED_TRACE(sourceEdited ? "source edited too" : "design only");
    open(writePage("red.sca", kRedPage));
    if (sourceEdited) {
      view->showTab(PageView::kSourceTab);
      view->edit()->setPlainText(view->edit()->toPlainText().replace(QStringLiteral("$b = 2;"),
                                                                      QStringLiteral("$b = 3;")));
      view->showTab(PageView::kDesignTab);
    }
    nudgeBrickAt({20, 20});
    ASSERT_TRUE(view->saveVisualDesign());
    std::string moved = kRedPage;
    moved.replace(moved.find("(x)\t10"), 6, "(x)\t15");
    EXPECT_EQ(savedPage("red.sca"), moved);
    EXPECT_EQ(readPage("red.sca.bak"), kRedPage);
    EXPECT_NE(text(view->designWindow(), "getDesignCode").find("(x)\t15"), std::string::npos);
    std::string source = moved;
    if (sourceEdited) source.replace(source.find("$b = 2;"), 7, "$b = 3;");
    EXPECT_EQ(editAsFile(), source);
    EXPECT_EQ(view->modified(), sourceEdited);

    view->showTab(PageView::kSourceTab);
    view->edit()->setPlainText(QStringLiteral("$c = 4;\n") + view->edit()->toPlainText());
    ASSERT_TRUE(view->saveByTab());
    EXPECT_EQ(savedPage("red.sca"), "$c = 4;\r\n" + source);
    EXPECT_TRUE(chooser->shown.empty()) << testing::PrintToString(chooser->shown);
    view.reset();
    std::filesystem::remove(program.path("wwwroot/red.sca.bak"));
  }
}

// A design edit made in the source tab and shown by the design window once the tab was left
// is the design "保存可视化设计" writes, in the author's own lines, with a move made after it;
// the rest of the unsaved source stays unsaved. A source edit that touched only the design
// is saved with it: the page is no longer marked modified.
TEST_F(ViewTest, SaveVisualDesignWritesTheDesignTheSourceGaveIt) {
  for (bool movedToo : {false, true})
    for (bool scriptToo : {true, false}) {
      SCOPED_TRACE(std::string(movedToo ? "moved too" : "source only") +
                   (scriptToo ? ", script edited" : ", design edited only"));
      open(writePage("red.sca", kRedPage));
      view->showTab(PageView::kSourceTab);
      QString edited = view->edit()->toPlainText().replace(QStringLiteral("[bgn.color]\tRed"),
                                                           QStringLiteral("[bgn.color]\tBlue"));
      if (scriptToo) edited.replace(QStringLiteral("$b = 2;"), QStringLiteral("$b = 3;"));
      view->edit()->setPlainText(edited);
      view->showTab(PageView::kDesignTab);
      ASSERT_NE(text(view->designWindow(), "getDesignCode").find("Blue"), std::string::npos);
      if (movedToo) nudgeBrickAt({20, 20});
      ASSERT_TRUE(view->modified());
      ASSERT_TRUE(view->saveVisualDesign());
      std::string saved = kRedPage;
      saved.replace(saved.find("Red\r\n"), 3, "Blue");
      if (movedToo) saved.replace(saved.find("(x)\t10"), 6, "(x)\t15");
      EXPECT_EQ(savedPage("red.sca"), saved);
      std::string source = saved;
      if (scriptToo) source.replace(source.find("$b = 2;"), 7, "$b = 3;");
      EXPECT_EQ(editAsFile(), source);
      EXPECT_EQ(view->modified(), scriptToo);
      EXPECT_TRUE(chooser->shown.empty()) << testing::PrintToString(chooser->shown);
      view.reset();
    }
}

// "保存可视化设计" with both panes changed puts the design into the file's text and into the
// edit's: when that drops the author's lines, the user is asked once, and Cancel writes
// nothing.
TEST_F(ViewTest, AVisualSaveWithBothPanesChangedAsksOnceAboutLinesItDrops) {
  std::string page = kRedPage;
  page.replace(page.find("[type]\tbrick\r\n"), 14,
               "[type]\tbrick_Buton\r\n(text)\tbutton\r\n[x]\t10\r\n");
  for (bool agree : {true, false}) {
    SCOPED_TRACE(agree ? "OK" : "Cancel");
    chooser->shown.clear();
    // The box naming the unknown type as the page opens, then the question.
    chooser->answers = {gui::IDOK, agree ? gui::IDOK : gui::IDCANCEL, gui::IDCANCEL};
    open(writePage("both.sca", page));
    view->showTab(PageView::kSourceTab);
    view->edit()->setPlainText(view->edit()->toPlainText().replace(QStringLiteral("$b = 2;"),
                                                                    QStringLiteral("$b = 3;")));
    view->showTab(PageView::kDesignTab);
    nudgeBrickAt({20, 20});
    EXPECT_EQ(view->saveVisualDesign(), agree);
    ASSERT_EQ(chooser->shown.size(), 2u) << testing::PrintToString(chooser->shown);
    EXPECT_EQ(chooser->shown[1], std::string(texts::kWouldDropLines) + "$red: [type] brick_Buton" +
                                     texts::kWouldDropLinesEnd);
    const std::string now = readPage("both.sca");
    EXPECT_EQ(now == page, !agree);
    if (agree) {
      EXPECT_EQ(now.find("brick_Buton"), std::string::npos) << now;
      EXPECT_EQ(editBytes().find("brick_Buton"), std::string::npos);
      EXPECT_NE(editBytes().find("$b = 3;"), std::string::npos);
    }
    view.reset();
  }
}

// The source is GBK text: a letter GBK lacks typed into it is refused as it is typed (the
// save never has to turn it into "?"), and the page stays unchanged.
TEST_F(ViewTest, TheSourceRefusesALetterGbkLacksAsItIsTyped) {
  open(writePage("red.sca", kRedPage));
  view->showTab(PageView::kSourceTab);
  const QString before = view->edit()->toPlainText();
  for (const QString& letter : {QStringLiteral("\u00df"), QStringLiteral("x")}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(view->edit(), &press);
  }
  EXPECT_EQ(view->edit()->toPlainText(), QStringLiteral("x") + before);
  EXPECT_TRUE(view->modified());
}

TEST_F(ViewTest, TemplateSavesItsTemplateFormFromTheTabAndRefusesThePageForm) {
  const std::string before =
      "#begin design scada\r\n$$Template = newObject() ;\r\n<LDL>\r\n%\t$$Template\r\n"
      "[type]\tbrick_combination\r\n%\t$$Template.sons\r\n[]\t$t\r\n%\t$t\r\n[type]\tbrick\r\n"
      "(x)\t5\r\n(y)\t5\r\n(width)\t20\r\n(height)\t20\r\n</LDL>\r\n#end design scada\r\n";
  open(writePage("page.ScaT", before));
  ASSERT_TRUE(view->saveByTab());
  const std::string templateForm = readPage("page.ScaT");
  EXPECT_EQ(templateForm.find("#begin design scada\r\n$$Template = newObject() ;"), 0u);

  // The page form in a template file would load with the template brick twice (the load
  // appends "$$Template" to the sons the section already lists): refused, nothing written.
  // (A brick moved: saved unchanged, the file would keep its bytes.)
  nudgeBrickAt({10, 10});
  const QString shownSource = view->edit()->toPlainText();
  EXPECT_FALSE(view->saveVisualDesign());
  ASSERT_EQ(chooser->shown.size(), 1u);
  EXPECT_EQ(chooser->shown[0].find(texts::kWouldLoseBricks), 0u) << chooser->shown[0];
  EXPECT_NE(chooser->shown[0].find("$$Template (brick_combination)"), std::string::npos);
  EXPECT_EQ(readPage("page.ScaT"), templateForm);
  EXPECT_FALSE(program.exists("wwwroot/page.ScaT.bak"));
  EXPECT_EQ(view->edit()->toPlainText(), shownSource);  // nothing reloaded
}

TEST_F(ViewTest, PreviewTabSaveIsRefusedAndTheFileStaysByteIdentical) {
  open(writePage("red.sca", kRedPage));
  view->showTab(PageView::kPreviewTab);
  view->edit()->setPlainText(QStringLiteral("changed"));
  EXPECT_FALSE(view->saveByTab());
  EXPECT_EQ(chooser->shown, std::vector<std::string>{texts::kNotEditing});
  EXPECT_EQ(readPage("red.sca"), kRedPage);
}

TEST_F(ViewTest, SourceSaveWritesTheEditAndRefreshDiscardsEdits) {
  const std::string path = writePage("red.sca", kRedPage);
  open(path);
  // Refresh: the edit and a moved brick both come back from the file.
  view->edit()->setPlainText(QStringLiteral("unsaved"));
  nudgeBrickAt({20, 20});
  view->command(pageeditor::kCmdRefresh);
  EXPECT_EQ(editAsFile(), kRedPage);
  EXPECT_NE(text(view->designWindow(), "getDesignCode").find("(x)\t10"), std::string::npos);

  view->showTab(PageView::kSourceTab);
  view->edit()->setPlainText(QStringLiteral("$c = 3;\n") + view->edit()->toPlainText());
  ASSERT_TRUE(view->saveByTab());
  EXPECT_EQ(savedPage("red.sca"), "$c = 3;\r\n" + kRedPage);
  EXPECT_TRUE(chooser->shown.empty());
}

// A page whose script holds one long line: the source goes into the edit bit by bit while the
// editor answers (read-only meanwhile, the page not modified), then saves each line whole.
// Esc in the edit stops it: the part stays read-only, the page is still not modified, and
// the source tab can be left.
TEST_F(ViewTest, ALongLineGoesIntoTheSourceInPartsAndSavesWhole) {
  const std::string line = "$long = '" + std::string(600 * 1024, 'a') + "';\r\n";
  const std::string path = writePage("long.sca", line + kRedPage);
  open(path);
  EXPECT_TRUE(view->edit()->isReadOnly()) << "the rest still goes in";
  EXPECT_LT(view->edit()->document()->characterCount(), static_cast<int>(line.size() / 2));
  EXPECT_FALSE(view->modified());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->edit()->isReadOnly(); }, 120000));
  EXPECT_FALSE(view->modified());
  EXPECT_GT(view->edit()->document()->blockCount(), 500) << "rows";
  view->showTab(PageView::kSourceTab);
  QTextCursor start(view->edit()->document());
  start.insertText(QStringLiteral("$c = 3;\n"));
  EXPECT_TRUE(view->modified());
  ASSERT_TRUE(view->saveByTab());
  EXPECT_EQ(savedPage("long.sca"), "$c = 3;\r\n" + line + kRedPage);
  EXPECT_TRUE(chooser->shown.empty());

  view->command(pageeditor::kCmdRefresh);
  ASSERT_TRUE(view->sourceLoading());
  QTest::keyClick(view->edit(), Qt::Key_Escape);
  EXPECT_FALSE(view->sourceLoading());
  EXPECT_TRUE(view->edit()->isReadOnly());
  EXPECT_FALSE(view->modified());
  std::string whole = "$c = 3;\r\n" + line + kRedPage;
  whole.erase(std::remove(whole.begin(), whole.end(), '\r'), whole.end());
  EXPECT_EQ(gui::gbkText(view->sourceText()), whole) << "the source is the file's, not the part";
  view->showTab(PageView::kDesignTab);
  EXPECT_EQ(view->currentTab(), PageView::kDesignTab);
  EXPECT_TRUE(chooser->shown.empty());
}

// An untitled page shows the shared default page but never writes it: every save from the
// view is refused with a message (the frame asks for a name first), and Save As writes the
// new file.
TEST_F(ViewTest, UntitledDocumentNeverWritesTheDefaultPage) {
  const std::string defaultPage = "$d = 0;\r\n" + kRedSection;
  writePage("system/scadaLib/default.SCA", defaultPage);
  open("");
  EXPECT_TRUE(view->needsName());
  EXPECT_EQ(editAsFile(), defaultPage);
  nudgeBrickAt({20, 20});
  EXPECT_FALSE(view->saveByTab());
  EXPECT_FALSE(view->saveVisualDesign());
  EXPECT_FALSE(view->saveChanges());
  view->showTab(PageView::kSourceTab);
  view->edit()->setPlainText(QStringLiteral("$d = 1;\n"));
  EXPECT_FALSE(view->saveByTab());
  EXPECT_EQ(chooser->shown, std::vector<std::string>(4, texts::kDefaultPageKept));
  EXPECT_FALSE(view->saveAs(program.sys("wwwroot/system/scadaLib/default.SCA")));
  EXPECT_EQ(readPage("system/scadaLib/default.SCA"), defaultPage);
  EXPECT_FALSE(program.exists("wwwroot/system/scadaLib/default.SCA.bak"));

  ASSERT_TRUE(view->saveAs(program.sys("mine.sca")));
  EXPECT_EQ(savedText(program.read("mine.sca")), "$d = 1;\r\n");
  EXPECT_EQ(readPage("system/scadaLib/default.SCA"), defaultPage);
}

TEST_F(ViewTest, DesignSaveRefusedAfterALoadThatLostTheBricksButNotAfterDeletingThemAll) {
  // The script fails before the section fills $$I: the design window shows no brick.
  const std::string broken = "$a = ;\r\n" + kRedSection;
  open(writePage("broken.sca", broken));
  // The page opens with the engine's report in a box: the error, the file, line and column,
  // and the text where it was found; each refusal names it too.
  ASSERT_EQ(chooser->shown.size(), 1u);
  const std::string opened = std::string(texts::kNotCompiled) + "\nERROR: ";
  ASSERT_EQ(chooser->shown[0].rfind(opened, 0), 0u) << chooser->shown[0];
  const std::string report = chooser->shown[0].substr(opened.size() - 7);
  EXPECT_NE(report.find("broken.sca at line 1, column "), std::string::npos) << report;
  // The error is at the line's end: the context quotes nothing of the lines after it, as the
  // console host shows it.
  EXPECT_NE(report.find("\nERROR Context:"), std::string::npos) << report;
  EXPECT_EQ(report.find("\nERROR Context: "), std::string::npos) << report;
  EXPECT_FALSE(view->saveByTab());
  EXPECT_FALSE(view->saveVisualDesign());
  const std::string refused = std::string(texts::kDesignNotLoaded) + "\n" + report;
  EXPECT_EQ(chooser->shown, (std::vector<std::string>{chooser->shown[0], refused, refused}));
  EXPECT_EQ(readPage("broken.sca"), broken);
  EXPECT_FALSE(program.exists("wwwroot/broken.sca.bak"));

  chooser->shown.clear();
  view.reset();
  open(writePage("red.sca", kRedPage));
  ASSERT_NO_FATAL_FAILURE(focusDesign());
  QTest::mouseClick(designWidget(), Qt::LeftButton, Qt::NoModifier, {20, 20});
  QTest::keyClick(designWidget(), Qt::Key_Delete);
  ASSERT_EQ(text(view->designWindow(), "getDesignCode").find("[]"), std::string::npos);
  ASSERT_TRUE(view->saveByTab());
  EXPECT_EQ(readPage("red.sca").find("$red"), std::string::npos);
  EXPECT_TRUE(chooser->shown.empty());
}

// A compile error typed in the source tab: the box names the page (not the scratch file the
// design was loaded from); a page whose bricks are members of its sons' path (no "[]" lines)
// and whose script does not compile is refused for that reason, not saved without them.
TEST_F(ViewTest, AScriptThatDoesNotCompileIsNamedWithThePageAndIsTheCauseGiven) {
  const std::string path = writePage("red.sca", kRedPage);
  open(path);
  view->showTab(PageView::kSourceTab);
  view->edit()->setPlainText(view->edit()->toPlainText().replace(QStringLiteral("$a = 1;"),
                                                                  QStringLiteral("$a = ;")));
  view->showTab(PageView::kDesignTab);
  ASSERT_EQ(chooser->shown.size(), 1u);
  EXPECT_EQ(chooser->shown[0].rfind(texts::kNotCompiled, 0), 0u) << chooser->shown[0];
  EXPECT_NE(chooser->shown[0].find(path + " at line 1, column "), std::string::npos)
      << chooser->shown[0];
  EXPECT_EQ(chooser->shown[0].find("/yub"), std::string::npos) << chooser->shown[0];
  view.reset();

  chooser->shown.clear();
  const std::string members =
      "$a = ;\r\n#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
      "%\t$$I.sons.m\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t10\r\n(width)\t50\r\n(height)\t30\r\n"
      "</LDL>\r\n#end design scada\r\n";
  open(writePage("members.sca", members));
  ASSERT_EQ(chooser->shown.size(), 1u);
  const std::string opened = std::string(texts::kNotCompiled) + "\n";
  ASSERT_EQ(chooser->shown[0].rfind(opened, 0), 0u) << chooser->shown[0];
  const std::string report = chooser->shown[0].substr(opened.size());
  EXPECT_NE(report.find("members.sca at line 1, column "), std::string::npos) << report;
  EXPECT_FALSE(view->saveByTab());
  ASSERT_EQ(chooser->shown.size(), 2u);
  EXPECT_EQ(chooser->shown[1], std::string(texts::kDesignNotLoaded) + "\n" + report);
  EXPECT_EQ(readPage("members.sca"), members);
}

// A page holding a brick of a type the system does not know: a box names the brick and the
// type as it opens (once: a save's reload does not say it again); a move of it saved keeps
// the author's type and text.
TEST_F(ViewTest, ABrickOfAnUnknownTypeIsNamedAndKeptAsWritten) {
  std::string page = kRedPage;
  page.replace(page.find("[type]\tbrick\r\n"), 14, "[type]\tbrick_Buton\r\n(text)\tbutton\r\n");
  open(writePage("unknown.sca", page));
  EXPECT_EQ(chooser->shown,
            std::vector<std::string>{std::string(texts::kUnknownTypes) + "$red (brick_Buton)"});
  nudgeBrickAt({20, 20});
  ASSERT_TRUE(view->saveByTab());
  std::string saved = page;
  saved.replace(saved.find("(x)\t10"), 6, "(x)\t15");
  EXPECT_EQ(readPage("unknown.sca"), saved);
  EXPECT_EQ(chooser->shown.size(), 1u);
  view.reset();

  // The same type typed in the source tab: named as the design tab shows the page again.
  chooser->shown.clear();
  open(writePage("red.sca", kRedPage));
  view->showTab(PageView::kSourceTab);
  view->edit()->setPlainText(view->edit()->toPlainText().replace(
      QStringLiteral("[type]\tbrick\n"), QStringLiteral("[type]\tbrick_Buton\n(text)\tbutton\n")));
  view->showTab(PageView::kDesignTab);
  EXPECT_EQ(chooser->shown,
            std::vector<std::string>{std::string(texts::kUnknownTypes) + "$red (brick_Buton)"});
  nudgeBrickAt({20, 20});
  ASSERT_TRUE(view->saveByTab());
  EXPECT_EQ(readPage("red.sca"), saved);
}

// When the author's lines cannot be changed in place (a member set twice), the whole section
// is written only after the user agreed to lose the lines it drops; Cancel writes nothing.
TEST_F(ViewTest, AWholeRewriteThatDropsTheAuthorsLinesAsksFirst) {
  std::string page = kRedPage;
  page.replace(page.find("[type]\tbrick\r\n"), 14,
               "[type]\tbrick_Buton\r\n(text)\tbutton\r\n[x]\t10\r\n");
  for (bool agree : {false, true}) {
    SCOPED_TRACE(agree ? "OK" : "Cancel");
    chooser->shown.clear();
    // The box naming the unknown type as the page opens, then the question.
    chooser->answers = {gui::IDOK, agree ? gui::IDOK : gui::IDCANCEL};
    open(writePage("twice.sca", page));
    nudgeBrickAt({20, 20});
    EXPECT_EQ(view->saveByTab(), agree);
    ASSERT_EQ(chooser->shown.size(), 2u);
    EXPECT_EQ(chooser->shown[1],
              // the plain brick keeps the text it does not read as the author's member
              std::string(texts::kWouldDropLines) + "$red: [type] brick_Buton" +
                  texts::kWouldDropLinesEnd);
    const std::string now = readPage("twice.sca");
    EXPECT_EQ(now == page, !agree);
    EXPECT_EQ(now.find("brick_Buton") == std::string::npos, agree) << now;
    EXPECT_NE(now.find("(text)\tbutton\r\n"), std::string::npos) << now;
    view.reset();
  }
}

TEST_F(ViewTest, SavesThatCannotKeepTheFileAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::string bytes;
    int tab;
    const char* message;
  } cases[] = {
      {"begin without end", "$a = 1;\r\n#begin design scada\r\n", PageView::kDesignTab,
       texts::kBadMarkers},
      {"end before begin", "#end design scada\r\n#begin design scada\r\n", PageView::kDesignTab,
       texts::kBadMarkers},
      {"bytes that are no GBK", "$a = '\x80\xff';\r\n", PageView::kSourceTab,
       texts::kNotRoundTrip},
      {"mixed line ends", "$a = 1;\r\n$b = 2;\n", PageView::kSourceTab, texts::kNotRoundTrip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chooser->shown.clear();
    open(writePage("odd.sca", c.bytes));
    view->showTab(c.tab);
    EXPECT_FALSE(view->saveByTab());
    EXPECT_EQ(chooser->shown, std::vector<std::string>{c.message});
    EXPECT_EQ(readPage("odd.sca"), c.bytes);
    if (c.tab == PageView::kSourceTab) {
      EXPECT_FALSE(view->saveAs(program.sys("wwwroot/copy.sca")));
      EXPECT_FALSE(program.exists("wwwroot/copy.sca"));
    }
    view.reset();
  }
}

TEST_F(ViewTest, TypedCharactersGbkCannotHoldAreRefusedNotWrittenAsQuestionMarks) {
  struct Case {
    const char* name;
    QString typed;
    bool saved;
  } cases[] = {
      {"an emoji", QStringLiteral("$a = '\U0001F600';\n"), false},
      {"Hangul", QStringLiteral("$a = '\uD55C';\n"), false},
      {"Chinese and ASCII", QStringLiteral("$a = '\u4E2D';\n"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chooser->shown.clear();
    open(writePage("typed.sca", "$a = 1;\r\n"));
    view->showTab(PageView::kSourceTab);
    view->edit()->setPlainText(c.typed);
    EXPECT_EQ(view->saveByTab(), c.saved);
    EXPECT_EQ(view->saveAs(program.sys("wwwroot/typed-copy.sca")), c.saved);
    if (c.saved) {
      EXPECT_TRUE(chooser->shown.empty());
      EXPECT_EQ(savedPage("typed.sca"), std::string("$a = '\xd6\xd0';\r\n"));
    } else {
      EXPECT_EQ(chooser->shown, (std::vector<std::string>{texts::kNotGbk, texts::kNotGbk}));
      EXPECT_EQ(readPage("typed.sca"), "$a = 1;\r\n");
      EXPECT_FALSE(program.exists("wwwroot/typed-copy.sca"));
    }
    view.reset();
    std::filesystem::remove(program.path("wwwroot/typed-copy.sca"));
  }
}

TEST_F(ViewTest, LineFeedFilesKeepTheirLineEnds) {
  open(writePage("lf.sca", "$a = 1;\n$b = '\xd6\xd0';\n"));
  view->showTab(PageView::kSourceTab);
  ASSERT_TRUE(view->saveByTab());
  EXPECT_EQ(savedPage("lf.sca"), std::string("$a = 1;\n$b = '\xd6\xd0';\n"));
}

TEST_F(ViewTest, FailedWritesAreReportedAndNothingIsReloaded) {
  open(writePage("red.sca", kRedPage));
  nudgeBrickAt({20, 20});
  // A page whose folder cannot be made (a file stands in its place), root included.
  view->document()->path = "Z:/proc/version/red.sca";
  EXPECT_FALSE(view->saveByTab());
  // A backup whose place a folder takes.
  view->document()->path = "/red.sca";
  std::filesystem::create_directories(program.path("wwwroot/red.sca.bak"));
  EXPECT_FALSE(view->saveVisualDesign());
  EXPECT_EQ(chooser->shown,
            (std::vector<std::string>{writeFailedText(platform::WriteProblem::NoFolder),
                                      texts::kBackupFailed}));
  EXPECT_EQ(readPage("red.sca"), kRedPage);
  // The moved brick is still in the design window: no reload replaced it.
  EXPECT_NE(text(view->designWindow(), "getDesignCode").find("(x)\t15"), std::string::npos);

  // A file nobody may write, root included (not the file read: overwriting it is asked first,
  // and the answer here is OK).
  chooser->shown.clear();
  view->document()->path = "Z:/proc/version";
  view->showTab(PageView::kSourceTab);
  EXPECT_FALSE(view->saveByTab());
  std::string asked = texts::kChangedOnDisk;
  asked.replace(asked.find("%s"), 2, "/proc/version");  // as a Linux user reads it
  EXPECT_EQ(chooser->shown,
            (std::vector<std::string>{asked, writeFailedText(platform::WriteProblem::ReadOnly)}));
}

// Sons written as member sections of "$$I.sons" (names that are no page variables, as the
// data tree's pages name them) load back after a save, in their order among listed sons, and
// stay reachable by their path.
TEST_F(ViewTest, SonsNamedWithoutDollarSaveAsMemberSectionsAndLoadBack) {
  const std::string page =
      "// about\r\n#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
      "%\t$$I.sons.banner\r\n[type]\tbrick\r\n(x)\t0\r\n(y)\t0\r\n(width)\t100\r\n"
      "(height)\t20\r\n[bgn.color]\tRed\r\n"
      "%\t$$I.sons\r\n[]\t$mid\r\n%\t$mid\r\n[type]\tbrick_text\r\n(x)\t0\r\n(y)\t30\r\n"
      "(width)\t100\r\n(height)\t20\r\n(text)\tmid\r\n"
      "%\t$$I.sons.box\r\n[type]\tbrick_combination\r\n(x)\t0\r\n(y)\t60\r\n(width)\t100\r\n"
      "(height)\t40\r\n%\t$$I.sons.box.sons.inner\r\n[type]\tbrick_line\r\n(x)\t0\r\n"
      "(y)\t0\r\n(width)\t10\r\n(height)\t10\r\n</LDL>\r\n#end design scada\r\n";
  open(writePage("about.sca", page));
  const std::string shown = text(view->designWindow(), "getDesignCode");
  ASSERT_TRUE(view->saveByTab()) << testing::PrintToString(chooser->shown);
  EXPECT_TRUE(chooser->shown.empty());
  const std::string saved = readPage("about.sca");
  for (const char* line : {"%\t$$I.sons.banner\r\n", "%\t$$I.sons\r\n[]\t$mid\r\n",
                           "%\t$$I.sons.box.sons.inner\r\n", "\r\n%\t$mid\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
  EXPECT_EQ(saved.find("%\tbanner"), std::string::npos) << saved;
  // Reloaded from the file: the same bricks, and "$$I.sons.box.sons.inner" is an object.
  EXPECT_EQ(text(view->designWindow(), "getDesignCode"), shown);
  YUB_X at;
  ASSERT_EQ(call(view->designWindow(), "getContext", &at), 1);
  for (const char* step : {"$$I", "sons", "box", "sons", "inner"}) {
    YUB_X key(step), next;
    ASSERT_EQ(objmodel::sendCall(at.getObject(), "get", &next, {&key}), 1) << step;
    at.assign(&next);
  }
  EXPECT_TRUE(at.isObject());
}

// A son that cannot load back (a nameless one: no page variable can name it) makes the save
// write nothing and name it.
TEST_F(ViewTest, SaveThatWouldLoseABrickWritesNothingAndNamesIt) {
  const std::string page =
      "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
      "%\t$$I.sons[0]\r\n[type]\tbrick_text\r\n(x)\t0\r\n(y)\t0\r\n(width)\t50\r\n"
      "(height)\t20\r\n%\t$$I.sons\r\n[]\t$kept\r\n%\t$kept\r\n[type]\tbrick\r\n(x)\t0\r\n"
      "(y)\t30\r\n(width)\t50\r\n(height)\t20\r\n%\t$kept\r\n[x]\t0\r\n</LDL>\r\n#end design scada\r\n";
  open(writePage("nameless.sca", page));
  ASSERT_NE(text(view->designWindow(), "getDesignCode").find("brick_text"), std::string::npos);
  // A move of the brick whose x the author set twice: only the whole section can be written.
  nudgeBrickAt({10, 40});
  EXPECT_FALSE(view->saveByTab());
  EXPECT_FALSE(view->saveVisualDesign());
  const std::string message = std::string(texts::kWouldLoseBricks) + texts::kNoName + " (brick_text)";
  EXPECT_EQ(chooser->shown, (std::vector<std::string>{message, message}));
  EXPECT_EQ(readPage("nameless.sca"), page);
  EXPECT_FALSE(program.exists("wwwroot/nameless.sca.bak"));
}

// A list box with items and commands, a combo box with items, a multi-line edit with text
// and a red brick the page hides.
const std::string kHoldingPage =
    "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n"
    "[]\t$list\r\n[]\t$combo\r\n[]\t$memo\r\n[]\t$hidden\r\n"
    "%\t$list\r\n[type]\tbrick_ListBox\r\n(x)\t10\r\n(y)\t10\r\n(width)\t120\r\n"
    "(height)\t80\r\n%\t$list.texts\r\n[]\tfirst\r\n[]\tsecond\r\n[]\t12\r\n"
    "%\t$list.cmds\r\n[]\tgo first\r\n[]\tgo second\r\n[]\tgo 12\r\n"
    "%\t$combo\r\n[type]\tbrick_ComboBox\r\n(x)\t140\r\n(y)\t10\r\n(width)\t100\r\n"
    "(height)\t80\r\n(text)\tred\r\n%\t$combo.texts\r\n[]\tred\r\n[]\tblue\r\n"
    "%\t$memo\r\n[type]\tbrick_Edit\r\n(x)\t10\r\n(y)\t100\r\n(width)\t120\r\n"
    "(height)\t60\r\n(ES_MULTILINE)\t1\r\n(text)\tline one\r\n\tline two\r\n"
    "%\t$hidden\r\n[type]\tbrick\r\n(x)\t140\r\n(y)\t100\r\n(width)\t50\r\n"
    "(height)\t50\r\n[bgn.color]\tRed\r\n(visible)\t0\r\n"
    "</LDL>\r\n#end design scada\r\n";

// The design section of a page text, markers included.
std::string sectionOf(const std::string& text) {
  const std::size_t begin = text.find("#begin design scada");
  const std::size_t end = text.find("#end design scada");
  if (begin == std::string::npos || end == std::string::npos) return {};
  return text.substr(begin, end - begin);
}

// Every page of the data tree saved from the design tab with no edit: it loads back to the
// same design text (so to the same bricks, items, texts and visibility) and the same picture,
// and a second save writes the same section again. The
// event loop does not run meanwhile, so no timer (the home page's clock) moves a live value.
TEST_F(ViewTest, EveryShippedPageSavesUnchangedAndLoadsBackTheSame) {
  const std::filesystem::path shipped = std::string(DATA_BUILD_DIR) + "/wwwroot";
  std::filesystem::copy(shipped, program.path("wwwroot"),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    const std::string page = std::filesystem::relative(entry.path(), shipped).generic_string();
    // The default page new pages start from is never saved (a copy of it is, below).
    if (entry.is_regular_file() && (extension == ".sca" || extension == ".scat") &&
        page != "system/scadaLib/default.SCA")
      pages.push_back(page);
  }
  std::sort(pages.begin(), pages.end());
  ASSERT_GE(pages.size(), 10u);
  // With a page that holds what no shipped page does: a list's items and commands, a combo
  // box's items, a multi-line edit's text, a hidden brick.
  writePage("holds.sca", kHoldingPage);
  pages.push_back("holds.sca");
  writePage("default_copy.sca", program.read("wwwroot/system/scadaLib/default.SCA"));
  pages.push_back("default_copy.sca");
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    chooser->shown.clear();
    open("/" + page);
    QWidget* preview =
        gui::qtWidget(Wrapper_YUB_IScadaWnd(view->previewWindow()).getWndHandle());
    ASSERT_NE(preview, nullptr);
    const std::string designText = text(view->designWindow(), "getDesignCode");
    const std::vector<pageeditor::BrickNode> tree = pageeditor::bricksOfSection(designText);
    view->showTab(PageView::kPreviewTab);
    const QImage picture = preview->grab().toImage();

    view->showTab(PageView::kDesignTab);
    ASSERT_TRUE(view->saveByTab()) << testing::PrintToString(chooser->shown);
    EXPECT_TRUE(chooser->shown.empty());
    const std::string first = readPage(page);
    EXPECT_EQ(pageeditor::bricksOfSection(text(view->designWindow(), "getDesignCode")), tree);
    EXPECT_EQ(text(view->designWindow(), "getDesignCode"), designText);
    view->showTab(PageView::kPreviewTab);
    const QImage after = preview->grab().toImage();
    EXPECT_TRUE(after == picture) << "the page looks different after the save";
    std::string name = page;
    std::replace(name.begin(), name.end(), '/', '_');
    if (after != picture) {
      picture.save(QString::fromStdString(yubtest::reviewPath("yub_roundtrip_before_" + name + ".png")));
      after.save(QString::fromStdString(yubtest::reviewPath("yub_roundtrip_after_" + name + ".png")));
    }

    view->showTab(PageView::kDesignTab);
    ASSERT_TRUE(view->saveByTab());
    EXPECT_EQ(sectionOf(readPage(page)), sectionOf(first));
    view.reset();
  }
}

// A double click on a brick in design mode shows its property page (the data tree's
// editBrick pages) filled from the brick; OK rebuilds the brick from what the page gives back,
// and that is what the next save writes. The edits are found by their place: the left column
// starts with X, the right one with the kind's first value.
TEST_F(ViewTest, PropertyPagesShowTheBrickAndOkWritesItBack) {
  std::filesystem::create_directories(program.path("wwwroot"));
  std::filesystem::copy(std::string(DATA_BUILD_DIR) + "/wwwroot/system",
                        program.path("wwwroot/system"),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  const std::string page =
      "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n"
      "%\t$$I.sons\r\n[]\t$line\r\n[]\t$text\r\n[]\t$button\r\n[]\t$plain\r\n"
      "%\t$line\r\n[type]\tbrick_line\r\n(x)\t10\r\n(y)\t20\r\n(x2)\t50%\r\n(y2)\t5%\r\n"
      "(pen.color)\tRed\r\n(onClick)\t$n = 1;\r\n"
      "%\t$text\r\n[type]\tbrick_text\r\n(x)\t10\r\n(y)\t60\r\n(width)\t25%+80\r\n(height)\t30\r\n"
      "(text)\tbefore\r\n"
      "%\t$button\r\n[type]\tbrick_Button\r\n(x)\t10\r\n(y)\t110\r\n(width)\t100\r\n"
      "(height)\t30\r\n(text)\tOld\r\n"
      "%\t$plain\r\n[type]\tbrick\r\n(x)\t200\r\n(y)\t60\r\n(width)\t80\r\n(height)\t80\r\n"
      "[bgn.type]\tcommon\r\n[bgn.color]\tBlue\r\n</LDL>\r\n#end design scada\r\n";
  open(writePage("props.sca", page));
  struct Case {
    const char* brick;
    QPoint at;
    int edit;           // which edit, in reading order (0: X, 1: the kind's first value)
    const char* typed;  // ASCII
    std::vector<std::string> written;  // lines the design code then holds
  } cases[] = {
      {"line", {30, 20}, 0, "30", {"\r\n%\t$line\r\n[type]\tbrick_line\r\n(x)\t30\r\n",
                                   "(pen.color)\tRed\r\n", "(onClick)\t$n = 1;\r\n"}},
      // The author's width expression, shown and given back unchanged, stays.
      {"text", {50, 75}, 1, "after", {"(text)\tafter\r\n", "(width)\t25%+80\r\n"}},
      {"button", {50, 125}, 1, "New", {"(text)\tNew\r\n"}},
      {"shared page", {240, 100}, 0, "210",
       {"\r\n%\t$plain\r\n[type]\tbrick\r\n(x)\t210\r\n", "[bgn.color]\tBlue\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brick);
    QString shownX;
    chooser->onDialog = [&](int32_t handle) {
      QWidget* dialog = gui::qtWidget(handle);
      if (dialog == nullptr) return int(gui::IDCANCEL);
      QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
      std::sort(edits.begin(), edits.end(), [dialog](QLineEdit* a, QLineEdit* b) {
        const QPoint pa = a->mapTo(dialog, QPoint()), pb = b->mapTo(dialog, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
      });
      if (edits.size() < 2) return int(gui::IDCANCEL);
      shownX = edits[0]->text();
      dialog->grab().save(QString::fromStdString(yubtest::reviewPath(
          QStringLiteral("yub_editor_property_page_%1.png")
              .arg(QString::fromLatin1(c.brick).replace(' ', '_'))
              .toStdString())));
      edits[c.edit]->setText(QString::fromLatin1(c.typed));
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("确定")) QTest::mouseClick(button, Qt::LeftButton);
      // The page's "onOK" ends the dialog.
      QPointer<QWidget> shown = dialog;
      return QTest::qWaitFor([&]() { return shown.isNull() || !shown->isVisible(); })
                 ? int(gui::IDOK)
                 : int(gui::IDCANCEL);
    };
    QTest::mouseDClick(designWidget(), Qt::LeftButton, Qt::NoModifier, c.at);
    EXPECT_FALSE(shownX.isEmpty()) << "the page showed the brick's X";
    const std::string code = text(view->designWindow(), "getDesignCode");
    for (const std::string& line : c.written)
      EXPECT_NE(code.find(line), std::string::npos) << line << "\n" << code;
    EXPECT_TRUE(view->modified());
  }
  chooser->onDialog = nullptr;
  ASSERT_TRUE(view->saveByTab());
  EXPECT_TRUE(chooser->shown.empty());
  const std::string saved = readPage("props.sca");
  for (const char* line :
       {"(x)\t30\r\n", "(text)\tafter\r\n", "(width)\t25%+80\r\n", "(text)\tNew\r\n", "(x)\t210\r\n"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
  EXPECT_FALSE(view->modified());
}

// A page reaching past the view gets scroll bars in the design and preview tabs; one that
// fits fills the view without them.
TEST_F(ViewTest, PagesLargerThanTheViewScroll) {
  const std::string tall =
      "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n"
      "[]\t$far\r\n%\t$far\r\n[type]\tbrick\r\n(x)\t700\r\n(y)\t800\r\n(width)\t50\r\n"
      "(height)\t50\r\n[bgn.color]\tRed\r\n</LDL>\r\n#end design scada\r\n";
  struct Case {
    const char* name;
    std::string page;
    QSize window;
    bool bars;
  } cases[] = {
      {"fits", kRedPage, {600, 370}, false},
      {"reaches past the view", tall, {750, 850}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(writePage("page.sca", c.page));
    for (int tab : {PageView::kDesignTab, PageView::kPreviewTab}) {
      view->showTab(tab);
      YUB_X& window = tab == PageView::kDesignTab ? view->designWindow() : view->previewWindow();
      QWidget* pane = gui::qtWidget(Wrapper_YUB_IScadaWnd(window).getWndHandle());
      ASSERT_NE(pane, nullptr);
      EXPECT_EQ(pane->size(), c.window);
      auto* area = qobject_cast<QScrollArea*>(pane->parentWidget()->parentWidget());
      ASSERT_NE(area, nullptr);
      QTRY_COMPARE(area->verticalScrollBar()->isVisible(), c.bars);
      EXPECT_EQ(area->horizontalScrollBar()->isVisible(), c.bars);
      if (c.bars) {
        // Scrolled to the far corner, the far brick shows.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        const QPoint corner = pane->mapTo(view->widget(), QPoint(720, 820));
        EXPECT_EQ(view->widget()->grab().toImage().pixel(corner), qRgb(255, 0, 0));
        view->widget()->grab().save(QString::fromStdString(
            yubtest::reviewPath(QStringLiteral("yub_editor_scrolled_%1.png").arg(tab).toStdString())));
      }
    }
    view.reset();
  }
}

// A brick dragged out past the view's edge makes the page larger: scroll bars reach it.
TEST_F(ViewTest, BrickDraggedPastTheViewBringsScrollBars) {
  open(writePage("red.sca", kRedPage));
  QWidget* design = designWidget();
  auto* area = qobject_cast<QScrollArea*>(design->parentWidget()->parentWidget());
  ASSERT_NE(area, nullptr);
  ASSERT_FALSE(area->verticalScrollBar()->isVisible());
  view->setCurTool("brick");
  QTest::mousePress(design, Qt::LeftButton, Qt::NoModifier, {500, 300});
  QTest::mouseMove(design, {700, 500});
  QTest::mouseRelease(design, Qt::LeftButton, Qt::NoModifier, {700, 500});
  EXPECT_EQ(design->size(), QSize(700, 500));
  QTRY_VERIFY(area->verticalScrollBar()->isVisible());
  EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
}

// A click with a brick tool (no drag) places a brick of the tool's usual size, shown in the
// status line and saved so; a drag still gives the size dragged.
TEST_F(ViewTest, AClickWithABrickToolPlacesABrickOfItsUsualSize) {
  const QPoint press(40, 100);
  const struct {
    const char* tool;
    QPoint release;
    int width, height;
  } cases[] = {
      {"brick", press, 100, 60},
      {"button", press, 80, 24},
      {"brick", {70, 120}, 30, 20},  // dragged: the size dragged
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + (c.release == press ? " clicked" : " dragged"));
    open(writePage("click.sca", kRedPage));
    QWidget* design = designWidget();
    view->setCurTool(c.tool);
    QTest::mousePress(design, Qt::LeftButton, Qt::NoModifier, press);
    if (c.release != press) QTest::mouseMove(design, c.release);
    QTest::mouseRelease(design, Qt::LeftButton, Qt::NoModifier, c.release);
    const std::string size =
        "width:" + std::to_string(c.width) + ", height:" + std::to_string(c.height);
    if (c.release == press) {
      EXPECT_NE(actions.status.find(size), std::string::npos) << actions.status;
    }
    ASSERT_TRUE(view->saveByTab());
    const std::string saved = readPage("click.sca");
    const std::size_t at = saved.find("%\t$brick0\r\n");
    ASSERT_NE(at, std::string::npos) << saved;
    const std::string brick = saved.substr(at, saved.find("</LDL>") - at);
    EXPECT_NE(brick.find("(width)\t" + std::to_string(c.width) + "\r\n"), std::string::npos) << brick;
    EXPECT_NE(brick.find("(height)\t" + std::to_string(c.height) + "\r\n"), std::string::npos)
        << brick;
    view.reset();
  }
}

TEST_F(ViewTest, SaveAsWritesTheEditWhateverTheTabAndReloadsFromTheNewFile) {
  open(writePage("red.sca", kRedPage));
  view->edit()->setPlainText(QStringLiteral("$z = 9;\n"));
  ASSERT_TRUE(view->saveAs(program.sys("elsewhere/new.sca")));
  EXPECT_EQ(savedText(program.read("elsewhere/new.sca")), std::string("$z = 9;\r\n"));
  EXPECT_EQ(readPage("red.sca"), kRedPage);
  EXPECT_EQ(text(view->designWindow(), "getDesignCode").find("[]"), std::string::npos);
}

// A brick moved in the design view and not yet saved goes into the file Save As writes: the
// edit's text alone would leave the move behind, and the reload from the new file would drop
// it from the view as well. Edits of the source around the section stay.
TEST_F(ViewTest, SaveAsKeepsUnsavedDesignChanges) {
  for (bool sourceEdited : {false, true}) {
    SCOPED_TRACE(sourceEdited ? "source edited too" : "design only");
    open(writePage("red.sca", kRedPage));
    nudgeBrickAt({20, 20});
    ASSERT_TRUE(view->modified());
    const std::string code = text(view->designWindow(), "getDesignCode");
    ASSERT_NE(code.find("(x)\t15"), std::string::npos) << code;
    if (sourceEdited)
      view->edit()->setPlainText(view->edit()->toPlainText().replace(QStringLiteral("$b = 2;"),
                                                                      QStringLiteral("$b = 3;")));
    ASSERT_TRUE(view->saveAs(program.sys("elsewhere/new.sca")));
    std::string section = kRedSection;
    section.replace(section.find("(x)\t10"), 6, "(x)\t15");
    EXPECT_EQ(savedText(program.read("elsewhere/new.sca")),
              "$a = 1;\r\n" + section + "$b = " + (sourceEdited ? "3" : "2") + ";\r\n");
    EXPECT_EQ(readPage("red.sca"), kRedPage);
    EXPECT_NE(text(view->designWindow(), "getDesignCode").find("(x)\t15"), std::string::npos);
    EXPECT_FALSE(view->modified());
    EXPECT_TRUE(chooser->shown.empty());
    view.reset();
  }
}

// A page with a clock text the page's timer sets and a red brick.
const std::string kClockPage =
    "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n"
    "[]\t$red\r\n[]\t$clock\r\n%\t$red\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t10\r\n"
    "(width)\t50\r\n(height)\t30\r\n[bgn.color]\tRed\r\n%\t$clock\r\n[type]\tbrick_text\r\n"
    "(x)\t100\r\n(y)\t10\r\n(width)\t80\r\n(height)\t20\r\n(text)\t--:--:--\r\n"
    "</LDL>\r\n#end design scada\r\n";

// A design save writes what the author designed: what the page's scripts set while the page
// runs in the design view (a clock's time, a brick a timer hides) is not written; the user's
// own edits are.
TEST_F(ViewTest, DesignSaveWritesTheDesignNotWhatThePageSetWhileRunning) {
  open(writePage("clock.sca", kClockPage));
  YUB_X context;
  ASSERT_EQ(call(view->designWindow(), "getContext", &context), 1);
  auto brick = [&](const char* name) {
    YUB_X key(name), out;
    objmodel::sendCall(context.getObject(), "get", &out, {&key});
    return out;
  };
  // As the page's timer does between the user's inputs.
  auto tick = [&](const char* time) {
    YUB_X clock = brick("$clock"), shown(time);
    ASSERT_EQ(objmodel::sendCall(clock.getObject(), "setText", nullptr, {&shown}), 1);
  };
  tick("09:34:35");
  nudgeBrickAt({20, 20});
  tick("09:34:36");
  YUB_X clock = brick("$clock");
  objmodel::sendCall(clock.getObject(), "setNotVisible", nullptr);
  ASSERT_NE(text(view->designWindow(), "getDesignCode").find("09:34:36"), std::string::npos);
  EXPECT_TRUE(view->modified());

  ASSERT_TRUE(view->saveByTab());
  const std::string saved = savedPage("clock.sca");
  EXPECT_NE(saved.find("(text)\t--:--:--\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("09:34"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("(visible)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("(x)\t15\r\n"), std::string::npos) << saved;
  EXPECT_TRUE(chooser->shown.empty());
}

// A page whose own timer deletes one of its bricks while it runs in the design view: the
// design save writes the author's design (the brick included) with the user's move, and the
// written page loads back to it.
TEST_F(ViewTest, APageWhoseTimerDeletesABrickSavesItsDesign) {
  const std::string page =
      "$$scadaWnd->setTimeout(0, '$k = $gone->getBrick(); $k->delete();');\r\n"
      "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n"
      "[]\t$red\r\n[]\t$gone\r\n%\t$red\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t10\r\n"
      "(width)\t50\r\n(height)\t30\r\n[bgn.color]\tRed\r\n%\t$gone\r\n[type]\tbrick\r\n"
      "(x)\t100\r\n(y)\t10\r\n(width)\t40\r\n(height)\t40\r\n</LDL>\r\n#end design scada\r\n";
  open(writePage("timer.sca", page));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return text(view->designWindow(), "getDesignCode").find("$gone") == std::string::npos; },
      60000))
      << text(view->designWindow(), "getDesignCode");
  nudgeBrickAt({20, 20});
  ASSERT_TRUE(view->modified());
  EXPECT_TRUE(view->saveByTab()) << (chooser->shown.empty() ? "" : chooser->shown[0]);
  EXPECT_TRUE(chooser->shown.empty());
  const std::string saved = savedPage("timer.sca");
  EXPECT_NE(saved.find("[]\t$gone\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("%\t$gone\r\n[type]\tbrick\r\n(x)\t100\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("%\t$red\r\n[type]\tbrick\r\n(x)\t15\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("$$scadaWnd->setTimeout"), 0u) << saved;
}

// A page whose own script deletes one of its bricks as the page loads (not later, from a
// timer): the brick is still the author's, so a design save writes it with the user's move,
// and again on a second save; the page's script stays as it was.
TEST_F(ViewTest, APageWhoseLoadScriptDeletesABrickSavesItsDesign) {
  const std::string script = "$$I.sons->pop();\r\n";
  const std::string page =
      "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n"
      "[]\t$red\r\n[]\t$gone\r\n%\t$red\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t10\r\n"
      "(width)\t50\r\n(height)\t30\r\n[bgn.color]\tRed\r\n%\t$gone\r\n[type]\tbrick\r\n"
      "(x)\t100\r\n(y)\t10\r\n(width)\t40\r\n(height)\t40\r\n</LDL>\r\n#end design scada\r\n" +
      script;
  open(writePage("onload.sca", page));
  ASSERT_EQ(text(view->designWindow(), "getDesignCode").find("$gone"), std::string::npos)
      << text(view->designWindow(), "getDesignCode");
  for (int save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    nudgeBrickAt({20 + 5 * (save - 1), 20});
    ASSERT_TRUE(view->modified());
    EXPECT_TRUE(view->saveByTab()) << (chooser->shown.empty() ? "" : chooser->shown[0]);
    EXPECT_TRUE(chooser->shown.empty());
    const std::string saved = savedPage("onload.sca");
    EXPECT_NE(saved.find("[]\t$red\r\n[]\t$gone\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("%\t$gone\r\n[type]\tbrick\r\n(x)\t100\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("%\t$red\r\n[type]\tbrick\r\n(x)\t" + std::to_string(10 + 5 * save) + "\r\n"),
              std::string::npos)
        << saved;
    EXPECT_TRUE(saved.ends_with("#end design scada\r\n" + script)) << saved;
  }
}

// Edits in both tabs reach the file, whichever tab is left first and whichever saves: the
// tab left hands its edits to the other (the design written into the source, the source
// loaded into the design), and the saved page loads back to what the editor showed.
TEST_F(ViewTest, EditsInTheDesignAndTheSourceTabBothReachTheFile) {
  for (bool designFirst : {true, false}) {
    SCOPED_TRACE(designFirst ? "design, then source" : "source, then design");
    open(writePage("both.sca", kRedPage));
    auto editSource = [&]() {
      view->showTab(PageView::kSourceTab);
      view->edit()->setPlainText(view->edit()->toPlainText().replace(
          QStringLiteral("$b = 2;"), QStringLiteral("$b = 3;")));
    };
    if (designFirst) {
      nudgeBrickAt({20, 20});
      editSource();
      EXPECT_NE(view->edit()->toPlainText().indexOf(QStringLiteral("(x)\t15\n")), -1)
          << "the move is in the source as the tab shows";
    } else {
      editSource();
      view->edit()->setPlainText(view->edit()->toPlainText().replace(
          QStringLiteral("[bgn.color]\tRed"), QStringLiteral("[bgn.color]\tBlue")));
      view->showTab(PageView::kDesignTab);
      EXPECT_NE(text(view->designWindow(), "getDesignCode").find("Blue"), std::string::npos)
          << "the source's design is in the design window";
      nudgeBrickAt({20, 20});
    }
    EXPECT_TRUE(view->modified());
    const std::string shown = text(view->designWindow(), "getDesignCode");
    ASSERT_TRUE(view->saveByTab());
    const std::string saved = savedPage("both.sca");
    EXPECT_NE(saved.find("(x)\t15\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("$b = 3;"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Blue") != std::string::npos, !designFirst) << saved;
    EXPECT_TRUE(chooser->shown.empty());
    EXPECT_FALSE(view->modified());
    EXPECT_EQ(text(view->designWindow(), "getDesignCode"), shown);
    EXPECT_EQ(editAsFile(), saved);
    view.reset();
  }
}

// What a save writes loads back to the very design text written, or nothing is written: a
// page whose script shifts a brick's design value as it loads would come back moved by every
// save, so the save is refused naming the brick and the key.
TEST_F(ViewTest, SaveWhoseTextLoadsBackToAnotherDesignWritesNothingAndNamesTheKeys) {
  const std::string page = kRedSection + "$red->set('x', $red->get('x') + 10);\r\n";
  open(writePage("drift.sca", page));
  ASSERT_NE(text(view->designWindow(), "getDesignCode").find("(x)\t20"), std::string::npos);
  // Saved unchanged, the file keeps its bytes; a move must be written.
  nudgeBrickAt({30, 20});
  EXPECT_FALSE(view->saveByTab());
  ASSERT_EQ(chooser->shown.size(), 1u);
  EXPECT_EQ(chooser->shown[0], std::string(texts::kWouldChangeKeys) + "$red: (x)");
  EXPECT_EQ(readPage("drift.sca"), page);
}

// A page file another program changed after the view read it is overwritten only when the
// user says so; Cancel leaves the other program's bytes.
TEST_F(ViewTest, AFileChangedElsewhereIsOverwrittenOnlyWhenTheUserSaysSo) {
  const std::string path = writePage("red.sca", kRedPage);
  open(path);
  const std::string prefix =
      std::string(texts::kChangedOnDisk).substr(0, std::string(texts::kChangedOnDisk).find("%s"));
  const std::string theirs = "$theirs = 1;\r\n" + kRedSection;
  writePage("red.sca", theirs);
  nudgeBrickAt({20, 20});
  chooser->answers = {gui::IDCANCEL};
  EXPECT_FALSE(view->saveByTab());
  ASSERT_EQ(chooser->shown.size(), 1u);
  EXPECT_EQ(chooser->shown[0].find(prefix + path), 0u) << chooser->shown[0];
  EXPECT_EQ(readPage("red.sca"), theirs);

  view->showTab(PageView::kSourceTab);
  view->edit()->setPlainText(QStringLiteral("$mine = 1;\n"));
  chooser->answers = {gui::IDCANCEL};
  EXPECT_FALSE(view->saveByTab());
  EXPECT_EQ(readPage("red.sca"), theirs);

  chooser->answers = {gui::IDOK};
  EXPECT_TRUE(view->saveByTab());
  EXPECT_EQ(savedPage("red.sca"), "$mine = 1;\r\n");
  EXPECT_EQ(chooser->shown.size(), 3u);
  // What the view wrote itself is no change made elsewhere.
  view->edit()->setPlainText(QStringLiteral("$mine = 2;\n"));
  EXPECT_TRUE(view->saveByTab());
  EXPECT_EQ(savedPage("red.sca"), "$mine = 2;\r\n");
  EXPECT_EQ(chooser->shown.size(), 3u);
}

}  // namespace
}  // namespace pageeditor_test
