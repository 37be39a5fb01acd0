// Start-up as the program does it: the runtime from the program folder, the command line's
// page in a maximised child, a brick moved and saved; the missing runtime; command-line paths.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <filesystem>

#include "editor_fixture.h"
#include "gui/qt_window.h"
#include "pageeditor/editor_app.h"
#include "pageeditor/editor_texts.h"
#include "pageeditor/page_file.h"
#include "yubtest/review_picture.h"

namespace pageeditor_test {
namespace {

class StartupTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = gui::setChooser(chooser);
    installToolBoxPage(program);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(program.path("settings")));
  }
  void TearDown() override { gui::setChooser(previous); }

  yubtest::ProgramTempFolder program;
  std::shared_ptr<MessageChooser> chooser = std::make_shared<MessageChooser>();
  std::shared_ptr<gui::Chooser> previous;
};

TEST_F(StartupTest, TheCommandLinePageOpensMaximisedAndAMovedBrickIsSaved) {
  const std::string file = program.write("pages/page.sca", kRedPage);
  const std::string before = std::filesystem::current_path();
  std::filesystem::current_path(program.path("pages"));
  pageeditor::EditorApp editor(platform::fromOsPath(YUB_BIN_FOLDER));
  ASSERT_TRUE(editor.initInstance({"page.sca"}));  // relative to the current folder
  std::filesystem::current_path(before);

  pageeditor::EditorFrame& frame = *editor.frame();
  EXPECT_TRUE(frame.isMaximized());
  ASSERT_EQ(frame.mdiArea()->subWindowList().size(), 1);
  EXPECT_TRUE(frame.mdiArea()->subWindowList().front()->isMaximized());
  pageeditor::PageView* view = frame.activeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->document()->path, program.sys("pages/page.sca"));

  QWidget* design = gui::qtWidget(Wrapper_YUB_IScadaWnd(view->designWindow()).getWndHandle());
  ASSERT_NE(design, nullptr);
  QTRY_VERIFY(design->width() > 100);
  QTest::mousePress(design, Qt::LeftButton, Qt::NoModifier, {20, 20});
  QTest::mouseMove(design, {45, 40});
  QTest::mouseRelease(design, Qt::LeftButton, Qt::NoModifier, {45, 40});
  EXPECT_TRUE(frame.command(pageeditor::kCmdSave));
  const std::string saved = program.read("pages/page.sca");
  EXPECT_NE(saved.find("(x)\t35\r\n(y)\t30\r\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("$a = 1;\r\n#begin design scada"), 0u);
  EXPECT_TRUE(chooser->shown.empty());

  // How it looks: the page in the design tab, the tool box on the right, the tabs below.
  frame.showNormal();
  frame.resize(1000, 640);
  QTRY_VERIFY(design->width() > 500);
  frame.grab().save(yubtest::reviewPath("yub_editor_design.png").c_str());
  (void)file;
}

// The browser's tab menu starts the editor with the page's path: a page that is not there is
// said so, and nothing opens (no empty document either).
TEST_F(StartupTest, AMissingCommandLinePageIsSaidSoAndNothingOpens) {
  pageeditor::EditorApp editor(platform::fromOsPath(YUB_BIN_FOLDER));
  ASSERT_TRUE(editor.initInstance({"\\private\\nope.sca"}));
  ASSERT_EQ(chooser->shown.size(), 1u);
  EXPECT_NE(chooser->shown[0].find("nope.sca"), std::string::npos);
  EXPECT_TRUE(editor.frame()->views().empty());
}

// A command-line path with a letter GBK lacks would reach the system with "?" in it and open
// the page of that name (here one is there): it is refused in Chinese, and nothing opens.
TEST_F(StartupTest, ACommandLinePathGbkCannotHoldIsRefusedAndNothingOpens) {
  program.write("wwwroot/na?ve.sca", kRedPage);
  const struct {
    const char* what;
    std::string argument;
  } cases[] = {
      {"an operating-system path", program.path("wwwroot/na\xc3\xafve.sca")},
      {"a page of the web root", "\\na\xc3\xafve.sca"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    chooser->shown.clear();
    pageeditor::EditorApp editor(platform::fromOsPath(YUB_BIN_FOLDER));
    ASSERT_TRUE(editor.initInstance({c.argument}));
    EXPECT_EQ(chooser->shown, std::vector<std::string>{pageeditor::texts::kPathNotGbk});
    EXPECT_TRUE(editor.frame()->views().empty());
  }
}

TEST_F(StartupTest, WithoutArgumentsAnUntitledDocumentShowsTheDefaultPage) {
  program.write("wwwroot/system/scadaLib/default.SCA", kRedPage);
  pageeditor::EditorApp editor(platform::fromOsPath(YUB_BIN_FOLDER));
  ASSERT_TRUE(editor.initInstance({}));
  pageeditor::PageView* view = editor.frame()->activeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->document()->path, "");
  EXPECT_EQ(view->document()->title, "yubSCADA_Tool1");
  EXPECT_EQ(view->pagePath(), "/system/scadaLib/default.SCA");
  YUB_X code;
  ASSERT_EQ(objmodel::sendCall(Wrapper_YUB(view->designWindow()).getTarget(), "getDesignCode",
                               &code),
            1);
  EXPECT_NE(std::string(code.getCStr()).find("$red"), std::string::npos);
}

TEST_F(StartupTest, WithoutARuntimeTheProgramSaysSoAndEndsWithStatusOne) {
  // The program alone in a folder, with the two libraries it is linked against.
  const std::filesystem::path bin = program.path("bin");
  std::filesystem::copy_file(EDITOR_PROGRAM, bin / "yubSCADA_Tool");
  for (const char* library : {"yubGui.so", "yubPlatform.so"})
    std::filesystem::create_symlink(std::string(YUB_BIN_FOLDER) + "/" + library, bin / library);
  QProcess process;
  process.start(QString::fromStdString((bin / "yubSCADA_Tool").string()), {});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardOutput().toStdString(), "ERROR: load YUB runtime faile!\n");
}

// With a window system that cannot start (xcb, named or Qt's default, with no display) the
// program says so in one line and ends with status 1 instead of an abort.
TEST_F(StartupTest, WithoutAWindowSystemTheProgramSaysSoAndEndsWithStatusOne) {
  struct Row {
    const char* platform;  // null: unset
    const char* line;
  } rows[] = {
      {"xcb", "yubSCADA_Tool: the window system cannot start (QT_QPA_PLATFORM=xcb, DISPLAY not "
              "set); without a display set QT_QPA_PLATFORM=offscreen\n"},
      {nullptr, "yubSCADA_Tool: the window system cannot start (no QT_QPA_PLATFORM, DISPLAY not "
                "set); without a display set QT_QPA_PLATFORM=offscreen\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.platform != nullptr ? row.platform : "unset");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (row.platform != nullptr)
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromUtf8(row.platform));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(EDITOR_PROGRAM), {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_TRUE(err.ends_with(row.line)) << err;
  }
}

TEST_F(StartupTest, ABackslashPathIsAPageOfTheWebRoot) {
  program.write("wwwroot/pages/red.sca", kRedPage);
  pageeditor::EditorApp editor(platform::fromOsPath(YUB_BIN_FOLDER));
  ASSERT_TRUE(editor.initInstance({"\\pages\\red.sca"}));
  pageeditor::PageView* view = editor.frame()->activeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->document()->path, program.sys("wwwroot/pages/red.sca"));
  EXPECT_EQ(view->document()->title, "red.sca");
}

TEST(PageTitle, TheFileNameAfterEitherSeparator) {
  EXPECT_EQ(pageeditor::titleOfPath("\\system\\a.sca"), "a.sca");
  EXPECT_EQ(pageeditor::titleOfPath("Z:/tmp/b.SCA"), "b.SCA");
  EXPECT_EQ(pageeditor::titleOfPath("c.sca"), "c.sca");
}

}  // namespace
}  // namespace pageeditor_test
