// What the script tool's tests share: the real runtime and modules of the build's program
// folder, a temporary program folder (ini file, API documentation beside it) put in place
// of the real one, and prompts that answer at once.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ospath.h"
#include "prompts.h"
#include "script_tool.h"
#include "tool_runtime.h"
#include "yubtest/temp_folder.h"

namespace scripttool_test {

// Answers the tool's questions from the test's own values and keeps what it was asked.
class AnsweringPrompts : public scripttool::Prompts {
public:
  void showMessage(const std::string& text) override { messages.push_back(text); }
  std::optional<std::string> chooseScriptFile(const std::string& initialName,
                                              const std::string& filter,
                                              const std::string& defaultSuffix) override {
    asked = initialName + "|" + filter + "|" + defaultSuffix;
    return file;
  }
  std::optional<std::string> askApiName() override { return apiName; }
  std::optional<int> askYesNoCancel(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return std::nullopt;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  std::optional<std::string> chooseSaveFile(const std::string& folder, const std::string& filter,
                                            const std::string& defaultSuffix) override {
    askedSave = folder + "|" + filter + "|" + defaultSuffix;
    return saveFile;
  }

  std::vector<std::string> messages;
  std::string asked;
  std::optional<std::string> file;
  std::optional<std::string> apiName;
  // Questions asked, and the answers given in turn (none left: nobody to ask).
  std::vector<std::string> questions;
  std::vector<int> answers;
  std::string askedSave;
  std::optional<std::string> saveFile;
};

// The build's bin/ as the folder the runtime and modules come from; a temporary "bin" as the
// program folder, with "doc/yubScript/APIs" beside it.
class ToolTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder.write("bin/.keep", "");
    platform::setProgramFolder(folder.sys("bin"));
  }
  void TearDown() override {
    tool.reset();
    runtime.unload();
    platform::setProgramFolder("");
  }

  // Loads the real runtime and its modules; fails the test when it cannot.
  void loadRuntime() { ASSERT_TRUE(runtime.load(platform::fromOsPath(YUB_BIN_FOLDER))); }
  // The tool's logic on the temporary program folder, initialised as the dialog does.
  scripttool::ScriptTool& makeTool() {
    tool = std::make_unique<scripttool::ScriptTool>(folder.sys("bin"), prompts);
    tool->initialise();
    return *tool;
  }
  // Writes a file of the API documentation folder.
  void writeApi(const std::string& name, const std::string& bytes) {
    folder.write("doc/yubScript/APIs/" + name, bytes);
  }

  yubtest::TempFolder folder;
  AnsweringPrompts prompts;
  scripttool::ToolRuntime runtime;
  std::unique_ptr<scripttool::ScriptTool> tool;
};

}  // namespace scripttool_test
