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
#include "tool_texts.h"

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
  const std::string question =
      std::string(texts::kTypedScriptKeptNowhere) + "\n" + action + texts::kSaveItFirst;
  const std::optional<int> answer = prompts_.askYesNoCancel(question);
  if (!answer || *answer == gui::IDNO) return TypedScript::mayGo;
  if (*answer != gui::IDYES) return TypedScript::stays;
  std::optional<std::string> file = prompts_.chooseSaveFile(programFolder_, "yub (*.yub);;yubx (*.yubx);;* (*)", "yub");
  if (!file) return TypedScript::stays;
  if (!saveScript(*file, text)) {
    prompts_.showMessage(texts::kNotWritten + platform::shownPath(*file) + texts::kSentenceEnd);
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
  // What is written to the debug output during the run: each write as given, and whether it
  // was a piece of a line its writer ends (a trace) or a whole message.
  struct Write {
    std::string bytes;
    bool piece;
  };
  std::vector<Write> held;
  bool reported = false;
  {
    // The engine tells why a script failed on the debug output, one write per report: its
    // line goes to the pane at once, in order with what the script prints. The writes are
    // held back (a sink cannot write to the debug output itself) and then written there as
    // the other hosts write them.
    std::mutex guard;
    platform::DebugSink previous = platform::setDebugSink([&](std::string_view bytes) {
      std::lock_guard<std::mutex> hold(guard);
      held.push_back({std::string(bytes), platform::debugPieceBeingWritten()});
      if (std::optional<std::string> line = paneLine(bytes)) {
        capture_.appendLine(*line);
        reported = true;
      }
    });
    ran = objmodel::sendRuntime("SE::compileYubx", nullptr, {&script, &context_});
    platform::setDebugSink(std::move(previous));
  }
  for (const Write& write : held) {
    if (write.piece)
      platform::debugOutputPiece(write.bytes);
    else
      platform::debugOutputAsCounted(write.bytes);  // counted when the engine wrote it
  }
  if (ran != 1 && !reported) capture_.appendLine(kNotCompiled);
}

void ScriptTool::test(const std::string& text) {
  clearOutput();
  clearContext();
  execute(text);
}

std::optional<std::string> paneLine(std::string_view debugWrite) {
  const bool report = std::any_of(std::begin(kEngineReports), std::end(kEngineReports),
                                  [&](const char* mark) { return debugWrite.starts_with(mark); });
  if (!report) return std::nullopt;
  // A report is one line; the text quoted after it may run on: its first line is shown, and
  // an error's context the rest of the error's line.
  return hostkit::engineReportLine(debugWrite);
}

std::vector<std::string> failureLines(const std::vector<std::string>& debugWrites, bool ran) {
  std::vector<std::string> lines;
  for (const std::string& write : debugWrites)
    if (std::optional<std::string> line = paneLine(write)) lines.push_back(std::move(*line));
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
