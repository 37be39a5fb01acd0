// The script tool's commands.
#include "script_tool.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <string_view>

#include "gui/message_box.h"
#include "host/runtime/engine_report.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace scripttool {

ScriptTool::ScriptTool(const std::string& programFolder, Prompts& prompts)
    : programFolder_(programFolder), prompts_(prompts), catalog_(apiDocFolder(programFolder)) {}

ScriptTool::~ScriptTool() {
  capture_.detach();
  context_.clear();
  catalog_.release();
}

void ScriptTool::initialise() {
  hostkit::installPrintHandlers();
  capture_.attach();
}

std::optional<std::string> ScriptTool::readScript(const std::string& path) {
  std::string resolved, text;
  objmodel::resolvePagePath(path.c_str(), resolved);
  if (!platform::readFileToString(resolved, text)) return std::nullopt;
  return text;
}

bool ScriptTool::saveScript(const std::string& path, const std::string& text) {
  std::string resolved;
  objmodel::resolvePagePath(path.c_str(), resolved);
  return platform::writeStringToFile(resolved, text);
}

bool ScriptTool::addApi() {
  std::optional<std::string> name = prompts_.askApiName();
  return name && catalog_.addApi(*name);
}

std::optional<std::string> ScriptTool::loadScriptFile() {
  std::string initial = programFolder_ + "/*.yub;*.yubx;*.yubc;*.SCA;*.txt";
  for (char& c : initial)
    if (c == '/') c = '\\';
  std::optional<std::string> file =
      prompts_.chooseScriptFile(initial, "yub;yubx;yubc;SCA;txt", "yub");
  if (!file) return std::nullopt;
  return readScript(*file);
}

ScriptTool::TypedScript ScriptTool::mayDropTypedScript(const std::string& text,
                                                       const char* action) {
  const std::string question = std::string("The script in the editor was typed here and is kept in no file. "
                                            "Save it to a file before ") + action + "?";
  const std::optional<int> answer = prompts_.askYesNoCancel(question);
  if (!answer || *answer == gui::IDNO) return TypedScript::mayGo;
  if (*answer != gui::IDYES) return TypedScript::stays;
  std::optional<std::string> file = prompts_.chooseSaveFile(programFolder_, "yub (*.yub);;yubx (*.yubx);;* (*)", "yub");
  if (!file) return TypedScript::stays;
  if (!saveScript(*file, text)) {
    prompts_.showMessage("The script could not be written to " + platform::shownPath(*file) +
                         ".");
    return TypedScript::stays;
  }
  return TypedScript::saved;
}

bool ScriptTool::debugEnabled() const {
  YUB_X path(programFolder_ + "/yubScriptTool.ini"), ini;
  if (objmodel::sendRuntime("DS::newIniObj", &ini, {&path}) != 1 || !ini.isObject()) return false;
  YUB_X section("option"), key("debug"), value;
  int32_t flag = 0;
  bool enabled = objmodel::sendCall(ini.getObject(), "getIntVal", &value, {&section, &key}) == 1 &&
                 value.getInt(flag) && flag != 0;
  // Ends the object at once; the release the value then announces finds it no longer
  // listed and changes nothing.
  objmodel::sendRuntime("DS::delIniObj", nullptr, {&ini});
  return enabled;
}

void ScriptTool::execute(const std::string& text) {
  if (objmodel::runtimeEntry() == nullptr) return;
  objmodel::sendRuntime("Util::assureObject", nullptr, {&context_});
  YUB_X script(text);
  uint8_t ran = 0;
  std::vector<std::string> reported;
  {
    // The engine tells why a script failed on the debug output, one write per report:
    // what is written there during the run is held back, and then written there as before.
    std::mutex guard;
    platform::DebugSink previous = platform::setDebugSink([&](std::string_view bytes) {
      std::lock_guard<std::mutex> hold(guard);
      reported.emplace_back(bytes);
    });
    ran = objmodel::sendRuntime("SE::compileYubx", nullptr, {&script, &context_});
    platform::setDebugSink(std::move(previous));
  }
  for (const std::string& write : reported) platform::debugOutput(write);
  for (const std::string& line : failureLines(reported, ran == 1)) capture_.appendLine(line);
}

void ScriptTool::test(const std::string& text) {
  clearOutput();
  clearContext();
  execute(text);
}

std::vector<std::string> failureLines(const std::vector<std::string>& debugWrites, bool ran) {
  std::vector<std::string> lines;
  for (const std::string& write : debugWrites) {
    const bool report = std::any_of(std::begin(kEngineReports), std::end(kEngineReports),
                                    [&](const char* mark) { return write.rfind(mark, 0) == 0; });
    if (!report) continue;
    // A report is one line; the text quoted after it may run on: its first line is shown.
    lines.push_back(hostkit::engineReportLine(write));
  }
  if (!ran && lines.empty()) lines.push_back(kNotCompiled);
  return lines;
}

std::string textToRun(const std::string& whole, const std::string& selected, int start, int end) {
  return start >= 0 && end >= 0 && start < end ? selected : whole;
}

std::string toEditorText(const std::string& fileText) {
  std::string text;
  text.reserve(fileText.size());
  for (std::size_t i = 0; i < fileText.size(); ++i)
    if (!(fileText[i] == '\r' && i + 1 < fileText.size() && fileText[i + 1] == '\n'))
      text += fileText[i];
  return text;
}

std::string toFileText(const std::string& editorText) {
  std::string text;
  text.reserve(editorText.size() + editorText.size() / 16);
  for (char c : editorText) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace scripttool
