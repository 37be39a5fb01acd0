// The script tool's logic behind its dialog: the API subsets and lists, loading and saving
// scripts, the debug switch, running the editor's text and capturing what it prints. The
// widget (tool_dialog.h) only moves texts and selections between its controls and this.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api_catalog.h"
#include "host/runtime/output_capture.h"
#include "objmodel/value.h"
#include "prompts.h"

namespace scripttool {

class ScriptTool {
public:
  // programFolder: where the ini file lies and whose parent holds the API documentation.
  ScriptTool(const std::string& programFolder, Prompts& prompts);
  // Stops capturing, then lets the context and the API list go (one reference each).
  ~ScriptTool();
  ScriptTool(const ScriptTool&) = delete;
  ScriptTool& operator=(const ScriptTool&) = delete;

  // The dialog's initialisation: installs the print handlers and starts capturing.
  void initialise();

  const std::string& programFolder() const { return programFolder_; }

  // ---- API lists and files (texts GBK, paths system paths) ----
  const std::string& apiFolder() const { return catalog_.folder(); }
  std::vector<std::string> fillApiList(int subset) { return catalog_.fill(subset); }
  std::optional<std::string> currentApiFile(int subset, int row, const std::string& rowText) const {
    return catalog_.currentFile(subset, row, rowText);
  }
  // The whole text of a file (page path rules); nullopt when it cannot be read.
  static std::optional<std::string> readScript(const std::string& path);
  // Replaces the file's content, making its folders; false when it cannot be written.
  static bool saveScript(const std::string& path, const std::string& text);
  // "Add API...": asks the name; true when a new file was made (the list is then refilled).
  bool addApi();
  // "LoadScriptFile...": asks for a file; its text, nullopt when cancelled or unreadable.
  std::optional<std::string> loadScriptFile();
  // Before typed text (GBK, "\r\n" line ends), held nowhere else, is dropped (`action` says
  // what drops it, one of the texts of tool_texts.h): the user is asked whether to save it to a file first. `saved`: it was
  // written to the file chosen; `mayGo`: the user said No (or nobody can be asked);
  // `stays`: Cancel, a cancelled file choice or a failed write (said).
  enum class TypedScript { stays, saved, mayGo };
  TypedScript mayDropTypedScript(const std::string& text, const char* action);
  // The debug switch: "getIntVal"("option", "debug") of "<program folder>/yubScriptTool.ini"
  // through the data store's ini object is not 0. False without the data store.
  bool debugEnabled() const;

  // ---- running and output ----
  // "Execute": the text runs as a page template in the context, made an object first. When
  // it does not compile, or the engine reports an error while it runs, the engine's report
  // (the error, where it was found and the text there) shows in the pane where it came,
  // among what the script printed (paneLine), besides going to the debug output as the other
  // hosts write it: the same bytes, in order, a trace's pieces joined into their line.
  void execute(const std::string& text);
  // "Test YUB Script": output emptied, context released, then execute.
  void test(const std::string& text);
  void clearOutput() { capture_.clear(); }
  void clearContext() { context_.clear(); }
  void clearAll() {
    clearOutput();
    clearContext();
  }
  // The output buffer when it changed since the last call (timer 1).
  std::optional<std::string> flushOutput() { return capture_.takeChanged(); }
  hostkit::OutputCapture& capture() { return capture_; }

private:
  std::string programFolder_;
  Prompts& prompts_;
  hostkit::OutputCapture capture_;
  ApiCatalog catalog_;
  YUB_X context_;
};

// How the engine's reports on the debug output begin: a compile error and the text where it
// was found, an error while a script runs, and a call of a name nothing answers.
inline constexpr const char* kEngineReports[] = {"ERROR", "YUB Script Err--", "YUB Call Err--"};
// The line shown when a script did not compile and the engine said nothing more, marked as
// the engine marks its reports: ERROR: 脚本没有通过编译
inline constexpr char kNotCompiled[] = "ERROR: \xbd\xc5\xb1\xbe\xc3\xbb\xd3\xd0\xcd\xa8\xb9\xfd\xb1\xe0\xd2\xeb";

// The pane's line for one write to the debug output during a run, as the console host shows
// it: the first line of a write that begins with one of the engine's report marks; for the
// text an error's context quotes, only what follows the error on its own line, after one
// blank ("ERROR Context:" alone when nothing does, as at a line's end). nullopt for any
// other write (a script's trace).
std::optional<std::string> paneLine(std::string_view debugWrite);

// The pane's lines for the writes of a whole run (paneLine of each, in order); when the
// script did not compile (ran false) and no write is a report, kNotCompiled.
std::vector<std::string> failureLines(const std::vector<std::string>& debugWrites, bool ran);

// The selection to run: the selected text when start < end, else the whole text. start and
// end are character positions; both must be at least 0 for a selection to count.
std::string textToRun(const std::string& whole, const std::string& selected, int start, int end);

// Editor text and file text: the editor holds "\n" line ends, files and the output buffer
// the "\r\n" the tool always wrote.
std::string toEditorText(const std::string& fileText);
std::string toFileText(const std::string& editorText);

}  // namespace scripttool
