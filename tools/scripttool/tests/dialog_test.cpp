// The dialog on real widgets (offscreen) over the real runtime and modules.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <atomic>
#include <thread>

#include "gui/lock_retry.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "gui/text_rows.h"
#include "objmodel/named_call.h"
#include "layout.h"
#include "tool_dialog.h"
#include "tool_face.h"
#include "tool_fixture.h"
#include "widget_prompts.h"
#include "yubtest/lock_holder.h"
#include "yubtest/review_picture.h"

namespace scripttool_test {
namespace {

class DialogTest : public ToolTest {
protected:
  void SetUp() override {
    ToolTest::SetUp();
    writeApi("trim.yub", "<% printLn trim(' a '); %>\r\n");
    writeApi("abs.yub", "<% printLn abs(-2); %>\r\n");
    writeApi("math.lst", "abs\tabs.yub\r\n");
    writeApi("string.lst", "trim\ttrim.yub\r\n");
  }
  void TearDown() override {
    dialog.reset();
    ToolTest::TearDown();
  }
  scripttool::ToolDialog& open() {
    makeTool();
    dialog = std::make_unique<scripttool::ToolDialog>(*tool);
    return *dialog;
  }
  static QStringList items(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

  std::unique_ptr<scripttool::ToolDialog> dialog;
};

TEST_F(DialogTest, StartsOnTheFolderListingWithoutASubset) {
  loadRuntime();
  scripttool::ToolDialog& d = open();
  EXPECT_EQ(d.windowTitle(), "yubScriptTool");
  EXPECT_TRUE(d.windowState() & Qt::WindowMaximized);
  // Restoring gives the template's size back. A window with no size of its own would take
  // its layout's, 0 wide, and Qt would never map it on a real display.
  EXPECT_EQ(d.normalGeometry().size(), QSize(640, 480));
  ASSERT_EQ(d.subsets()->count(), 14);
  EXPECT_EQ(d.subsets()->itemText(7), "Color  Apis");
  EXPECT_EQ(d.subsets()->currentIndex(), 0) << "the box names the subset listed";
  EXPECT_EQ(d.subsets()->currentText(), "All Apis");
  EXPECT_EQ(items(d.apiList()), (QStringList{"abs.yub", "trim.yub"}));
  EXPECT_FALSE(d.addButton()->isEnabled());
  EXPECT_FALSE(d.saveButton()->isEnabled());
  EXPECT_EQ(d.command(scripttool::ToolDialog::ClearContext)->text(), "CleatContext");

  d.subsets()->setCurrentIndex(1);
  EXPECT_EQ(items(d.apiList()), QStringList{"abs"});
  d.subsets()->setCurrentIndex(2);
  d.apiList()->setCurrentRow(0);
  EXPECT_EQ(d.editor()->toPlainText(), "<% printLn trim(' a '); %>\n");
}

TEST_F(DialogTest, DebugSwitchOnEnablesAddAndSave) {
  loadRuntime();
  folder.write("bin/yubScriptTool.ini", "[option]\r\ndebug=1\r\n");
  scripttool::ToolDialog& d = open();
  ASSERT_TRUE(d.addButton()->isEnabled());
  ASSERT_TRUE(d.saveButton()->isEnabled());

  prompts.apiName = "foo";
  d.addButton()->click();
  EXPECT_EQ(items(d.apiList()), (QStringList{"abs.yub", "foo.yub", "trim.yub"}));
  d.apiList()->setCurrentRow(1);
  d.editor()->setPlainText("<% print 'saved'; %>\n");
  d.saveButton()->click();
  EXPECT_EQ(folder.read("doc/yubScript/APIs/foo.yub"), "<% print 'saved'; %>\r\n");
}

TEST_F(DialogTest, ExecuteRunsTheSelectionAndThePaneFollowsTheBuffer) {
  loadRuntime();
  scripttool::ToolDialog& d = open();
  d.editor()->setPlainText("<% print 'all'; %>\n<% printLn 'part', 1; %>");
  QTextCursor cursor = d.editor()->textCursor();
  cursor.setPosition(19);
  cursor.setPosition(d.editor()->toPlainText().size(), QTextCursor::KeepAnchor);
  d.editor()->setTextCursor(cursor);
  d.command(scripttool::ToolDialog::Execute)->trigger();
  d.flushOutput();
  EXPECT_EQ(d.output()->toPlainText().toStdString(), "part 1\n");

  // Nothing changed: the pane is not touched.
  d.output()->setPlainText("mine");
  d.flushOutput();
  EXPECT_EQ(d.output()->toPlainText(), "mine");

  // "Test YUB Script" runs the same selection on a fresh output.
  d.testButton()->click();
  d.flushOutput();
  EXPECT_EQ(d.output()->toPlainText().toStdString(), "part 1\n");

  d.editor()->moveCursor(QTextCursor::End);  // no selection: the whole text
  d.command(scripttool::ToolDialog::ClearOutput)->trigger();
  d.command(scripttool::ToolDialog::Execute)->trigger();
  // The timer brings the output without a call; the line end between the two blocks is
  // template text, printed with its separator.
  const QString expected = "all \n part 1\n";
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.output()->toPlainText() == expected; }, 5000));
  EXPECT_EQ(d.output()->toPlainText().toStdString(), expected.toStdString());

  QSignalSpy finished(&d, &QDialog::finished);
  d.show();
  d.command(scripttool::ToolDialog::Exit)->trigger();
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(d.isVisible());
}

TEST_F(DialogTest, MissingRuntimeLeavesAWorkingDialog) {
  scripttool::ToolDialog& d = open();
  EXPECT_FALSE(d.addButton()->isEnabled());
  EXPECT_FALSE(d.saveButton()->isEnabled());
  d.subsets()->setCurrentIndex(1);
  EXPECT_EQ(d.apiList()->count(), 0);
  d.editor()->setPlainText("<% print 1; %>");
  d.command(scripttool::ToolDialog::Execute)->trigger();
  d.flushOutput();
  EXPECT_EQ(d.output()->toPlainText(), "");
}

// A worker prints while the dialog and its logic close. A probe for the sanitizers: it
// asserts nothing itself and fails when the sanitized build finds a use of the freed dialog
// (or a race on it) in the worker's print.
TEST_F(DialogTest, PrintsFromAWorkerWhileTheDialogCloses) {
  loadRuntime();
  open();
  std::atomic<bool> printed{false}, stop{false};
  std::thread worker([&] {
    YUB_X text("w");
    while (!stop.load()) {
      objmodel::sendRuntime("Util::print", nullptr, {&text});
      printed.store(true);
    }
  });
  while (!printed.load()) std::this_thread::yield();
  dialog.reset();
  tool.reset();
  stop.store(true);
  worker.join();
}

// Another thread keeps the script lock (a worker of a window an earlier run made, in long
// native work that never hands it over): the dialog's commands neither wait for it nor are
// lost. Each is kept with the text it was asked for and runs, in order, once the lock frees.
TEST_F(DialogTest, CommandsAskedWhileAnotherThreadKeepsTheLockRunInOrderWhenItFrees) {
  loadRuntime();
  scripttool::ToolDialog& d = open();
  yubtest::LockHolder worker;

  d.editor()->setPlainText("<% printLn 'one'; %>");
  d.command(scripttool::ToolDialog::Execute)->trigger();
  d.command(scripttool::ToolDialog::ClearOutput)->trigger();
  d.editor()->setPlainText("<% printLn 'two'; %>");
  d.command(scripttool::ToolDialog::Execute)->trigger();
  d.editor()->setPlainText("<% printLn 'three'; %>");
  d.command(scripttool::ToolDialog::Execute)->trigger();
  d.editor()->setPlainText("<% printLn 'typed later'; %>");
  d.flushOutput();
  EXPECT_EQ(d.output()->toPlainText(), "") << "nothing ran while the lock was kept";
  EXPECT_EQ(gui::pendingRetries(), 4u);
  EXPECT_FALSE(worker.guiThreadWaited());

  worker.letGo();
  EXPECT_TRUE(QTest::qWaitFor([&] { return gui::pendingRetries() == 0; }, 60000));
  d.flushOutput();
  EXPECT_EQ(d.output()->toPlainText().toStdString(), "two\nthree\n");
}

// Text typed into the editor is kept in no file: Esc (reject, as "Exit" and closing the
// window), another API's script or a loaded file replacing it ask first. Cancel keeps the
// dialog and the text; Yes saves it to the file chosen; No lets it go. A script as loaded
// from its file is dropped unasked.
TEST_F(DialogTest, TypedScriptIsAskedAboutBeforeItIsDropped) {
  scripttool::ToolDialog& d = open();
  d.show();
  d.subsets()->setCurrentIndex(2);
  d.apiList()->setCurrentRow(0);  // trim, as loaded
  ASSERT_FALSE(d.holdsTypedScript());
  d.reject();
  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_FALSE(d.isVisible());

  d.show();
  d.editor()->setPlainText("<% printLn 'mine'; %>");
  ASSERT_TRUE(d.holdsTypedScript());
  prompts.answers = {gui::IDCANCEL};
  d.reject();
  ASSERT_EQ(prompts.questions.size(), 1u);
  // 编辑器里的脚本是在这里输入的，没有保存在任何文件里。/ 关闭工具之前，先把它保存到文件吗？
  EXPECT_EQ(gui::qtText(prompts.questions[0]),
            QString::fromUtf8("\u7f16\u8f91\u5668\u91cc\u7684\u811a\u672c\u662f\u5728\u8fd9\u91cc"
                              "\u8f93\u5165\u7684\uff0c\u6ca1\u6709\u4fdd\u5b58\u5728\u4efb\u4f55"
                              "\u6587\u4ef6\u91cc\u3002\n\u5173\u95ed\u5de5\u5177\u4e4b\u524d\uff0c"
                              "\u5148\u628a\u5b83\u4fdd\u5b58\u5230\u6587\u4ef6\u5417\uff1f"));
  EXPECT_TRUE(d.isVisible()) << "Cancel keeps the tool";

  // Another API's script: No lets the typed text go; Cancel keeps it and the row it belongs
  // with.
  d.subsets()->setCurrentIndex(0);
  prompts.answers = {gui::IDNO};
  d.apiList()->setCurrentRow(0);  // abs.yub
  EXPECT_EQ(d.editor()->toPlainText(), "<% printLn abs(-2); %>\n");
  EXPECT_EQ(prompts.questions.size(), 2u);
  prompts.questions.erase(prompts.questions.begin());
  d.editor()->setPlainText("<% printLn 'mine'; %>");
  prompts.answers = {gui::IDCANCEL};
  d.apiList()->setCurrentRow(1);  // trim.yub
  EXPECT_EQ(d.editor()->toPlainText(), "<% printLn 'mine'; %>");
  EXPECT_EQ(d.apiList()->currentRow(), 0);
  EXPECT_EQ(prompts.questions.size(), 2u);

  // Yes with no file chosen keeps everything; with a file, the text is written there.
  prompts.answers = {gui::IDYES};
  d.reject();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(prompts.askedSave, folder.sys("bin") + "|yub (*.yub);;yubx (*.yubx);;* (*)|yub");
  prompts.saveFile = folder.sys("kept/mine.yub");
  prompts.answers = {gui::IDYES};
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(folder.read("kept/mine.yub"), "<% printLn 'mine'; %>");
  EXPECT_EQ(prompts.questions.size(), 4u);

  // What was saved is kept in a file: it goes unasked. No lets typed text go.
  d.show();
  d.reject();
  EXPECT_EQ(prompts.questions.size(), 4u);
  d.show();
  d.editor()->appendPlainText("more");
  prompts.answers = {gui::IDNO};
  d.reject();
  EXPECT_EQ(prompts.questions.size(), 5u);
  EXPECT_FALSE(d.isVisible());
}

// A script of one long line goes into the editor bit by bit while the tool answers, read-only
// meanwhile and never counted as typed; once in, it is the file's text, each line whole. Esc
// in the editor stops it: the part stays read-only, and closing the tool asks nothing.
TEST_F(DialogTest, AOneLineScriptGoesInWhileTheToolAnswersAndEscStopsIt) {
  const std::string line = "<% printLn '" + std::string(600 * 1024, 'a') + "'; %>";
  writeApi("long.yub", line);
  scripttool::ToolDialog& d = open();
  d.show();
  d.apiList()->setCurrentRow(1);  // long.yub, between abs.yub and trim.yub
  EXPECT_TRUE(d.editor()->isReadOnly()) << "the rest still goes in";
  EXPECT_LT(d.editor()->document()->characterCount(), static_cast<int>(line.size() / 2));
  EXPECT_TRUE(QString::fromStdString(line).startsWith(d.editorText()));
  EXPECT_FALSE(d.holdsTypedScript());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !d.editor()->isReadOnly(); }, 120000));
  EXPECT_EQ(d.editorText(), QString::fromStdString(line));
  EXPECT_GT(d.editor()->document()->blockCount(), 100) << "rows";
  EXPECT_FALSE(d.holdsTypedScript());

  d.apiList()->setCurrentRow(0);
  d.apiList()->setCurrentRow(1);
  ASSERT_TRUE(d.loading());
  QTest::keyClick(d.editor(), Qt::Key_Escape);
  EXPECT_FALSE(d.loading());
  EXPECT_TRUE(d.isVisible()) << "Esc stopped the loading, not the tool";
  EXPECT_TRUE(d.editor()->isReadOnly());
  EXPECT_LT(d.editorText().size(), static_cast<qsizetype>(line.size()));
  EXPECT_TRUE(QString::fromStdString(line).startsWith(d.editorText()));
  d.reject();
  EXPECT_TRUE(prompts.questions.empty());
  EXPECT_FALSE(d.isVisible());
}

// A long line printed goes into the output pane the same way: its start at once, in rows,
// all of it once the tool has answered a while.
TEST_F(DialogTest, ALongPrintedLineGoesIntoThePaneInParts) {
  scripttool::ToolDialog& d = open();
  const std::string line(600 * 1024, 'p');
  tool->capture().appendLine(line);
  d.flushOutput();
  EXPECT_LT(d.output()->document()->characterCount(), static_cast<int>(line.size() / 2));
  EXPECT_TRUE(QString::fromStdString(line).startsWith(gui::unfoldedText(*d.output()->document())));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return gui::unfoldedText(*d.output()->document()).startsWith(QString::fromStdString(line)); },
      120000));
  EXPECT_GT(d.output()->document()->blockCount(), 500) << "rows";
}

// The typed script and the new API's name are GBK text on their way to the files and the
// runner: a letter GBK lacks is refused as it is typed (it would come back as "?"), and the
// letter after it goes in.
TEST_F(DialogTest, TypedBoxesRefuseALetterGbkLacks) {
  scripttool::ToolDialog& d = open();
  scripttool::ApiNameDialog nameDialog;
  const struct {
    const char* box;
    QWidget* widget;
    std::function<QString()> text;
  } cases[] = {
      {"the typed script", d.editor(), [&] { return d.editor()->toPlainText(); }},
      {"the API name", nameDialog.nameEdit(), [&] { return nameDialog.nameEdit()->text(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    for (const QString& letter : {QStringLiteral("\u00df"), QStringLiteral("x")}) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
      QApplication::sendEvent(c.widget, &press);
    }
    EXPECT_EQ(c.text(), QStringLiteral("x"));
  }
}

// The icon shipped in the data tree beside the build's program folder, and the About box
// opened from its menu item.
TEST_F(DialogTest, IconAndAboutBox) {
  EXPECT_EQ(scripttool::toolIconFile("C:/app/bin"), "C:/app/icon/yubScriptTool.png");
  const QIcon shipped = scripttool::loadToolIcon(platform::fromOsPath(YUB_BIN_FOLDER));
  ASSERT_FALSE(shipped.isNull());
  EXPECT_EQ(shipped.availableSizes(), QList<QSize>{QSize(64, 64)});
  EXPECT_TRUE(scripttool::loadToolIcon(folder.sys("bin")).isNull());  // no icon there

  scripttool::ToolDialog& d = open();
  QAction* about = d.command(scripttool::ToolDialog::About);
  EXPECT_EQ(about->text(), QString::fromUtf8("\u5173\u4e8e yubScriptTool(&A)..."));  // 关于
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<scripttool::AboutBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("\u5173\u4e8e yubScriptTool"));
    shown = true;
    box->accept();
  });
  about->trigger();
  EXPECT_TRUE(shown);
  // The menu holding it is named in the interface's language.
  auto* bar = d.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actions().back()->text(), QString::fromUtf8("\u5e2e\u52a9"));  // 帮助
}

// At the size it opens with (no window manager maximises it), the editor and the output pane
// take most of the width beside a list of its own width; a wider window widens the panes only.
TEST_F(DialogTest, ThePanesTakeTheRoomAtTheOpeningSize) {
  loadRuntime();
  scripttool::ToolDialog& d = open();
  d.setWindowState(Qt::WindowNoState);
  d.subsets()->setCurrentIndex(2);
  d.apiList()->setCurrentRow(0);
  d.testButton()->click();
  d.flushOutput();
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  ASSERT_EQ(d.size(), QSize(640, 480));
  EXPECT_EQ(d.apiList()->width(), scripttool::kListWidth);
  EXPECT_GE(d.editor()->width(), 2 * d.apiList()->width());
  EXPECT_EQ(d.output()->width(), d.editor()->width());
  for (QPushButton* button : {d.addButton(), d.testButton(), d.saveButton()})
    EXPECT_LE(button->geometry().bottom(), d.editor()->geometry().top()) << "no button on the editor";
  d.grab().save(yubtest::reviewPath("yubScriptTool_opening_size.png").c_str());

  d.resize(1000, 640);
  // (QTRY_* report through QTest, not to this test: the wait is asked for plainly.)
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return d.editor()->width() == d.client()->width() - 1 - scripttool::kListWidth; }, 60000));
  EXPECT_GT(d.editor()->width(), 700);
  EXPECT_EQ(d.apiList()->width(), scripttool::kListWidth);
}

// A grab of the dialog at a fixed size, for a person to look at.
TEST_F(DialogTest, GrabAtAFixedSize) {
  loadRuntime();
  scripttool::ToolDialog& d = open();
  d.setWindowState(Qt::WindowNoState);
  d.resize(1000, 640);
  d.subsets()->setCurrentIndex(2);
  d.apiList()->setCurrentRow(0);
  d.editor()->appendPlainText(gui::qtText("<% printLn '\xD6\xD0\xCE\xC4', 1.5; %>"));
  d.testButton()->click();
  d.flushOutput();
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.editor()->geometry().right() + 1, d.client()->width() - 1);
  d.grab().save(yubtest::reviewPath("yubScriptTool.png").c_str());
}

}  // namespace
}  // namespace scripttool_test
