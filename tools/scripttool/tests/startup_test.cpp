// Start-up and shut-down of the runtime, and the dialog's layout numbers.
#include <memory>

#include "gui/chooser.h"
#include "gui/message_box.h"
#include "layout.h"
#include "tool_fixture.h"
#include "widget_prompts.h"

namespace scripttool_test {
namespace {

// Answers message boxes through the window layer's seam and keeps their texts.
class MessageChooser : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return gui::IDCANCEL; }
  int chooseMessageBox(const std::string& text, const std::string& caption, uint32_t) override {
    shown.push_back(caption + ": " + text);
    return gui::IDOK;
  }
  std::vector<std::string> shown;
};

using StartupTest = ToolTest;

TEST_F(StartupTest, AMissingRuntimeIsReportedThroughTheMessageBoxSeam) {
  auto chooser = std::make_shared<MessageChooser>();
  std::shared_ptr<gui::Chooser> previous = gui::setChooser(chooser);
  scripttool::WidgetPrompts widgetPrompts;
  EXPECT_FALSE(scripttool::loadToolRuntime(runtime, folder.sys("bin"), widgetPrompts));
  gui::setChooser(previous);
  EXPECT_FALSE(runtime.loaded());
  EXPECT_EQ(chooser->shown,
            std::vector<std::string>{"yubScriptTool: LoadDll(yubRuntime.dll) faile!"});
}

TEST_F(StartupTest, ModulesMountInOrderAndUnmountBeforeTheRuntimeIsFreed) {
  ASSERT_TRUE(scripttool::loadToolRuntime(runtime, platform::fromOsPath(YUB_BIN_FOLDER), prompts));
  EXPECT_TRUE(prompts.messages.empty());
  // The slots take the ids in mount order; modules absent from the build stay empty.
  std::vector<std::string> expected;
  int32_t last = 1;  // the runtime's own utility module is module 1
  for (const YUB_X& slot : runtime.moduleSlots()) {
    int32_t id = 0;
    if (slot.isInt() && slot.getInt(id)) {
      EXPECT_GT(id, last);
      last = id;
      expected.push_back("unAmountModule " + std::to_string(id) + " -> 1");
    } else {
      expected.push_back("unAmountModule none -> 0");
    }
  }
  EXPECT_TRUE(runtime.moduleSlots()[0].isInt()) << "the script engine is part of every build";
  EXPECT_TRUE(runtime.moduleSlots()[1].isInt()) << "the data store is part of every build";
  expected.push_back("freeRuntime");

  std::vector<std::string> steps;
  runtime.onShutdownStep = [&](const std::string& step) { steps.push_back(step); };
  runtime.unload();
  EXPECT_EQ(steps, expected);
  EXPECT_FALSE(runtime.loaded());
}

TEST(LayoutTable, ControlsFollowTheClientArea) {
  struct Case {
    scripttool::Rect client;
    scripttool::ToolLayout layout;
  } cases[] = {
      {{0, 0, 1200, 800}, {{0, 30, 200, 799}, {200, 30, 1199, 543}, {200, 545, 1199, 799}}},
      {{0, 0, 640, 480}, {{0, 30, 200, 479}, {200, 30, 639, 330}, {200, 332, 639, 479}}},
      {{0, 0, 600, 300}, {{0, 30, 200, 299}, {200, 30, 599, 210}, {200, 212, 599, 299}}},
      {{0, 10, 1000, 310}, {{0, 40, 200, 309}, {200, 40, 999, 220}, {200, 222, 999, 309}}},
      // Narrower than three lists: the panes keep two thirds of the width.
      {{0, 0, 450, 300}, {{0, 30, 150, 299}, {150, 30, 449, 210}, {150, 212, 449, 299}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client.right);
    scripttool::ToolLayout got = scripttool::layoutFor(c.client);
    EXPECT_EQ(got.list, c.layout.list);
    EXPECT_EQ(got.editor, c.layout.editor);
    EXPECT_EQ(got.output, c.layout.output);
  }
}

}  // namespace
}  // namespace scripttool_test

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace scripttool_test {
namespace {

// Works the modal widget that is up once the dialog's own loop runs.
template <typename Dialog, typename Work>
void whenUp(Work work) {
  QTimer::singleShot(0, [work] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    work(*dialog);
  });
}

TEST(WidgetPrompts, AskTheApiNameAndAScriptFile) {
  scripttool::WidgetPrompts prompts;
  whenUp<scripttool::ApiNameDialog>([](scripttool::ApiNameDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Dialog");
    d.nameEdit()->setText(QString::fromUtf8("foo\xE4\xB8\xAD"));  // foo中
    d.accept();
  });
  EXPECT_EQ(prompts.askApiName(), "foo\xD6\xD0");
  whenUp<scripttool::ApiNameDialog>([](scripttool::ApiNameDialog& d) { d.reject(); });
  EXPECT_EQ(prompts.askApiName(), std::nullopt);

  yubtest::TempFolder folder;
  folder.write("bin/a.yub", "");
  std::string initial = folder.sys("bin") + "\\*.yub;*.yubx";
  whenUp<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.directory().absolutePath().toStdString(), folder.path("bin"));
    EXPECT_EQ(d.nameFilters(), QStringList{"yub;yubx (*.yub *.yubx)"});
    d.selectFile(QString::fromStdString(folder.path("bin/a.yub")));
    QMetaObject::invokeMethod(&d, "accept");  // as the Open button does
  });
  EXPECT_EQ(prompts.chooseScriptFile(initial, "yub;yubx", "yub"), folder.sys("bin/a.yub"));
}

// Saving a typed script: the dialog opens in the folder given, offers the filters given and
// completes a name typed without an extension with the default suffix.
TEST(WidgetPrompts, TheSaveDialogCompletesTheNameWithTheDefaultSuffix) {
  scripttool::WidgetPrompts prompts;
  yubtest::TempFolder folder;
  folder.write("bin/old.yub", "");
  whenUp<QFileDialog>([&](QFileDialog& d) {
    EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(d.directory().absolutePath().toStdString(), folder.path("bin"));
    EXPECT_EQ(d.nameFilters(), (QStringList{"yub (*.yub)", "* (*)"}));
    EXPECT_FALSE(d.testOption(QFileDialog::DontConfirmOverwrite));
    d.selectFile(QStringLiteral("typed"));
    QMetaObject::invokeMethod(&d, "accept");  // as the Save button does
  });
  EXPECT_EQ(prompts.chooseSaveFile(folder.sys("bin"), "yub (*.yub);;* (*)", "yub"),
            folder.sys("bin/typed.yub"));
}

}  // namespace
}  // namespace scripttool_test
