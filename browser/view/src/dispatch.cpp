// The dispatcher: every address and command the browser opens, decided by the address
// decision (address_decision.h) and carried out here.
#include "browser/core/frame_model.h"
#include "browser/core/gbk_texts.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "browser/pages/command_value.h"
#include "platform/command_line.h"
#include "platform/debug.h"
#include "program_lines.h"
#include "browser/view/browser_view.h"

namespace browser {
namespace {

using Opens = AddressDecision::Opens;

// This host's facts with the frame's blacklist and search engines.
class ViewFacts final : public HostFacts {
public:
  // frame may be null; the facts then report nothing blacklisted and no search engines.
  explicit ViewFacts(ViewFrame* frame) : frame_(frame) {}
  bool isBlacklisted(const std::string& text) override {
    return frame_ != nullptr && frame_->model().isBlacklisted(text);
  }
  std::vector<std::string> searchEngines() override {
    return frame_ != nullptr ? frame_->model().searchEngines() : std::vector<std::string>();
  }

private:
  ViewFrame* frame_;
};

// A new command object {"cmd": cmd} (none without a runtime).
bool makeCommand(YUB_X& out, const std::string& cmd, const std::string* note = nullptr) {
  // The runtime makes out an object; a result other than 1, or a value that is not an object,
  // returns false with nothing set. "note" is added only when a note is given.
  if (objmodel::sendUtil_assureObject(&out) != 1 || !out.isObject()) return false;
  Wrapper_YUB_IContainer object(out);
  YUB_X key("cmd"), value(cmd.c_str());
  object.set(&key, &value);
  if (note != nullptr) {
    YUB_X noteKey("note"), noteValue(note->c_str());
    object.set(&noteKey, &noteValue);
  }
  return true;
}

// The program token of a command line: up to the first blank, or the quoted part when it
// begins with a quote (quotes only group there).
std::string programOfLine(const std::string& line) {
  // Example: a line starting with a quoted program path containing a blank, followed by arguments,
  // gives that path without its quotes. An unclosed quote takes the rest of the line, and a line
  // with no blank or tab is all program.
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    return line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return line.substr(0, line.find_first_of(" \t"));
}

}  // namespace

void CyubBrowserView::openCmd(YUB_X& command, bool programsAllowed) {
  // The depth limit bounds commands that open further commands, such as stored commands or nested
  // cmds lists; openDepth_ is stepped back after each dispatch returns.
  if (openDepth_ >= kMaxOpenDepth) {
    platform::debugOutput("yubBrowser: commands nested deeper than " +
                          std::to_string(kMaxOpenDepth) + " levels; nothing opened\n");
    return;
  }
  ++openDepth_;
  dispatch(command, programsAllowed);
  --openDepth_;
}

void CyubBrowserView::dispatch(YUB_X& command, bool programsAllowed) {
  YUB_IX* held = command.deref();
  // Only string or object commands are decided; an empty value or any other kind is dropped.
  if (held == nullptr || (!held->isString() && !held->isObject())) return;
  CommandParts parts;
  readCommand(command, parts);
  ViewFacts facts(frame_);
  const AddressDecision decision =
      AddressDecider(facts).decide(parts.cmd, held->isObject(), programsAllowed);
  carryOut(decision, &command, parts.note, programsAllowed);
}

void CyubBrowserView::carryOut(const AddressDecision& decision, YUB_X* command,
                               const std::string& note, bool programsAllowed) {
  switch (decision.opens) {
  case Opens::Nothing:
    return;
  case Opens::Desktop: {
    // The desktop is titled by the note, the command's cmds list then runs in it, and its first
    // page is selected if any opened. The loop checks that made is still among desktops_, since
    // the nested commands can close desktops.
    CyubDesktop* made = newDesktop(note, texts::kDefaultDesktopKey);
    if (command != nullptr) runCmds(*command, programsAllowed);
    for (auto& desktop : desktops_)
      if (desktop.get() == made && made->pageCount() > 0) made->selectPage(0);
    return;
  }
  case Opens::StoredCommand: {
    YUB_X found;
    // A stored command goes through openCmd again, so it counts against the depth limit.
    if (frame_ != nullptr && frame_->model().lookupCmd(decision.text, found))
      openCmd(found, programsAllowed);
    return;
  }
  case Opens::Program:
    // A program that cannot be started is named in the status bar.
    if (!programs::winExec(decision.text)) programNotStarted(programOfLine(decision.text));
    return;
  case Opens::Console:
    runConsole(decision.text);
    return;
  case Opens::Page:
    // The original command object is handed to the desktop, which needs command to be non-null;
    // openLocalFile passes none.
    if (CyubDesktop* shown = ensureDesktop(); shown != nullptr && command != nullptr)
      shown->openCmd(*command);
    return;
  case Opens::PageFile:
    openFile(decision.text);
    return;
  case Opens::HtmlText:
    openHtmlText(decision.text);
    return;
  case Opens::Address:
  case Opens::Search:
    // Each address gets its own command object: a page keeps the object it was opened with
    // in its history.
    for (const std::string& address : decision.addresses) {
      YUB_X next;
      // The note goes with each address only when the decision keeps it.
      if (makeCommand(next, address, decision.keepsNote ? &note : nullptr))
        openCmd(next, programsAllowed);
    }
    return;
  }
}

void CyubBrowserView::openAddress(const std::string& cmd, bool programsAllowed) {
  YUB_X command;
  if (makeCommand(command, cmd)) openCmd(command, programsAllowed);
}

void CyubBrowserView::openCmdText(const std::string& cmd, const std::string& note) {
  YUB_X command;
  if (makeCommand(command, cmd, &note)) openCmd(command, true);
}

void CyubBrowserView::runCmds(YUB_X& command, bool programsAllowed) {
  YUB_IX* held = command.deref();
  // Nothing runs without a current desktop. The elements of the "cmds" container run in index
  // order, from 0 to getSize()-1, each through openCmd; an element whose get does not answer 1 is
  // skipped.
  if (currentDesktop() == nullptr || held == nullptr || !held->isObject()) return;
  YUB_X key("cmds"), cmds;
  Wrapper_YUB_IContainer(command).get(&key, &cmds);
  YUB_IX* list = cmds.deref();
  if (list == nullptr || !list->isObject()) return;
  Wrapper_YUB_IContainer container(cmds);
  const int32_t size = container.getSize();
  for (int32_t i = 0; i < size; ++i) {
    YUB_X index(i), element;
    if (container.get(&index, &element) == 1) openCmd(element, programsAllowed);
  }
}

void CyubBrowserView::runConsole(const std::string& path) {
  const std::string folder = programs::programFolder();
  // On failure, the status names the console program's path, not the whole line.
  if (!programs::winExec(programs::consoleLine(folder, path)))
    programNotStarted(folder + "/yubConsole.exe");
}

// Always true: the path's decision is carried out with no command object and with programs
// allowed, whatever it opens.
bool CyubBrowserView::openLocalFile(const std::string& path) {
  ViewFacts facts(frame_);
  carryOut(AddressDecider(facts).decideLocalFile(path), nullptr, std::string(), true);
  return true;
}

}  // namespace browser
