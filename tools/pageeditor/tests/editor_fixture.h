// What the editor's tests share: the build's real runtime and modules loaded as the editor
// loads them, a temporary program folder (so "/x" page paths land in the test's own web root),
// message boxes answered through the window layer's chooser seam, and page texts.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/chooser.h"
#include "gui/message_box.h"
#include "host/runtime/runtime_binding.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "pageeditor/editor_texts.h"
#include "platform/file_replace.h"
#include "platform/ospath.h"
#include "yubtest/temp_folder.h"

namespace pageeditor_test {

// The refusal of a write the system refused, naming why (as the text pages of the browser
// name it).
inline std::string writeFailedText(platform::WriteProblem problem) {
  return std::string(pageeditor::texts::kWriteFailed) + "\n" +
         platform::writeProblemText(platform::WriteOutcome{problem, 0});
}

// Answers every message box with OK and keeps its text.
class MessageChooser : public gui::Chooser {
public:
  int choosePopupMenu(const std::vector<gui::MenuLine>&, gui::WindowPoint) override { return 0; }
  // A modal dialog (shown) is answered by `onDialog` when set, else cancelled.
  int chooseDialog(int32_t handle) override {
    return onDialog ? onDialog(handle) : gui::IDCANCEL;
  }
  // The next of `answers` when there is one, else OK.
  int chooseMessageBox(const std::string& text, const std::string&, uint32_t) override {
    shown.push_back(text);
    if (answers.empty()) return gui::IDOK;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::vector<std::string> shown;
  std::vector<int> answers;
  std::function<int(int32_t)> onDialog;
};

// A page whose script sets $a before its design section and $b after it, with one red brick
// "$red" at (10, 10), 50 x 30.
inline const std::string kRedSection =
    "#begin design scada\r\n<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n"
    "[]\t$red\r\n%\t$red\r\n[type]\tbrick\r\n(x)\t10\r\n(y)\t10\r\n(width)\t50\r\n"
    "(height)\t30\r\n[bgn.color]\tRed\r\n</LDL>\r\n#end design scada\r\n";
inline const std::string kRedPage = "$a = 1;\r\n" + kRedSection + "$b = 2;\r\n";

// Copies the installed tool box page into a temporary program folder's web root.
inline void installToolBoxPage(const yubtest::TempFolder& program) {
  const std::string page = "system/scadaLib/scadaToolBox.sca";
  std::filesystem::create_directories(program.path("wwwroot/system/scadaLib"));
  std::filesystem::copy_file(std::string(DATA_BUILD_DIR) + "/wwwroot/" + page,
                             program.path("wwwroot/" + page));
}

class EditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.loadRuntimeAndModules(platform::fromOsPath(YUB_BIN_FOLDER)));
    ASSERT_TRUE(runtime.moduleSlots()[3].isInt()) << "the SCADA module mounts";
    previous = gui::setChooser(chooser);
    // Settings (the recent files) in the test's own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(program.path("settings")));
  }
  void TearDown() override {
    gui::setChooser(previous);
    runtime.unloadRuntimeAndModules();
  }

  // Writes a page under the web root; its page path ("/name").
  std::string writePage(const std::string& name, const std::string& bytes) {
    program.write("wwwroot/" + name, bytes);
    return "/" + name;
  }
  std::string readPage(const std::string& name) const { return program.read("wwwroot/" + name); }
  // A file the editor wrote, without the one zero byte the host's whole-file writer may put
  // after the text (its readers stop at it): the text the editor meant to write.
  static std::string savedText(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes;
  }
  std::string savedPage(const std::string& name) const { return savedText(readPage(name)); }

  // A named call to a window object.
  static uint8_t call(YUB_X& target, const char* name, YUB_X* result,
                      std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(Wrapper_YUB(target).getTarget(), name, result, args);
  }
  static std::string text(YUB_X& target, const char* name) {
    YUB_X result;
    std::string out = "<none>";
    if (call(target, name, &result) == 1 && result.isString()) result.getString(out);
    return out;
  }

  yubtest::ProgramTempFolder program;
  hostkit::RuntimeBinding runtime;
  std::shared_ptr<MessageChooser> chooser = std::make_shared<MessageChooser>();
  std::shared_ptr<gui::Chooser> previous;
};

}  // namespace pageeditor_test
