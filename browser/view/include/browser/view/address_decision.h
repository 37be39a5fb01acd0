// The address decision: what a typed address or a command text opens (a page of a kind, a
// page file, a program, a stored command, another address, the search engines' pages), with
// no window, no application object and no runtime. What it needs to know of the world (the
// blacklist, the search engines, the web root, which files exist, the program folder) it asks
// of AddressFacts, so that a test answers from a table. The view carries the decision out.
#pragma once
#include <string>
#include <vector>

#include "browser/base/command_text.h"

namespace browser {

// What lies at a path: nothing, a regular file, a folder, or something else (a FIFO, a
// socket, a device), which no page reads: opening one could wait for ever.
enum class PathKind { None, File, Folder, Other };

// What the decision asks of the world around it.
class AddressFacts {
public:
  virtual ~AddressFacts() = default;
  // The frame's blacklist names the text (never, without a frame).
  virtual bool isBlacklisted(const std::string& text) = 0;
  // The address prefix of each configured search engine, in order (none without a frame).
  virtual std::vector<std::string> searchEngines() = 0;
  // A page path ("/index.sca", "C:/a/b.sca") as a full file path by the page path rules;
  // the web root is "/" resolved, with its trailing separator.
  virtual std::string resolvePagePath(const std::string& pagePath) = 0;
  // What lies at a full file path ("\" or "/" separators, drive form or not).
  virtual PathKind pathKind(const std::string& path) = 0;
  // The program folder, "/" separators, no trailing one.
  virtual std::string programFolder() = 0;
  // True when the full file path names a regular file this user may execute (a program).
  virtual bool isProgram(const std::string& path) = 0;
};

// The facts of this host: page paths, files and the program folder as they are; no
// blacklist and no search engines (the view adds the frame's).
class HostFacts : public AddressFacts {
public:
  bool isBlacklisted(const std::string& text) override;
  std::vector<std::string> searchEngines() override;
  std::string resolvePagePath(const std::string& pagePath) override;
  PathKind pathKind(const std::string& path) override;
  std::string programFolder() override;
  bool isProgram(const std::string& path) override;
};

struct AddressDecision {
  enum class Opens {
    Nothing,        // nothing opens
    Desktop,        // a "desktop:" object: its "cmds" in a new desktop titled by its note
    StoredCommand,  // the stored command whose key is `text`, opened in turn
    Program,        // the program line `text` started
    Console,        // the console script `text` (its file path) run by the console program
    Page,           // the command itself as a page of kind `page` in the current desktop
    PageFile,       // the page file `text` (a page path) as a new SCADA page
    HtmlText,       // the HTML text `text` as a new HTML page
    Address,        // `addresses` (one) opened in turn as a new command
    Search,         // each of `addresses`, a search engine's page, opened as a new command
  };
  Opens opens = Opens::Nothing;
  PageKind page = kPageNone;
  std::string text;
  std::vector<std::string> addresses;
  // Address: the new command takes the note of the one decided on (a host file named by a
  // page scheme); otherwise it has none.
  bool keepsNote = false;
};

class AddressDecider {
public:
  // The facts must outlive the decider.
  explicit AddressDecider(AddressFacts& facts) : facts_(facts) {}

  // A command's text (`isObject`: it came as a command object) decided by the fixed order:
  // "desktop:" objects, blacklist, "cmd:", "system:", "file:" naming a host's local-server
  // page or a console script, "file:" rewriting, "edit:" naming a folder or no file (a page
  // saying so), page schemes naming a host file, page schemes, bare words. Without
  // programsAllowed it decides on no program and no console script.
  AddressDecision decide(const std::string& text, bool isObject, bool programsAllowed);

  // A file chosen on disk (the Open dialog, the command line; a drive path or a page path) as
  // its kind: a local-server page on the server when it lies in the web root, else a page
  // saying that the server serves only the web root (naming it); a ".txt" file as a text
  // page; a program (of no page kind) or anything but a regular file or a folder as a page
  // saying why it is not opened, so no page and no web engine ever opens it; any other
  // through "file://" + path.
  AddressDecision decideLocalFile(const std::string& path);

  // The rewriting of "file:" commands: templates to their program, ".yubx" files to the
  // local server, ".sca" files to SCADA pages, ".txt" files to text
  // pages; false for any other text (shown as a web page). A path with a drive stays as it
  // is; one without is a page path in the web root, unless the web root lacks the file and
  // this host has it at that absolute path ("file:///home/me/a.sca"), which is then used in
  // drive form. A console script is no rewriting: decide runs it (Opens::Console).
  bool rewriteFileCmd(const std::string& text, std::string& out);

  // A page path resolved to a file path, every separator written as "\" (as program lines
  // name files).
  std::string resolvedWithBackslashes(const std::string& pagePath);

private:
  AddressDecision decideBareWord(const std::string& text, bool programsAllowed);
  bool namesNothing(const std::string& path);
  std::string specialFileOf(const std::string& path);
  std::string noFileOf(const std::string& path, PathKind& kind);
  bool isProgramOfNoPage(const std::string& fullPath);
  std::string hostFileOf(const std::string& path);
  std::string filePathOf(const std::string& text);
  int findLocal(const std::string& word, const char* extension, std::string& pagePath,
                std::string& resolved);
  std::string programLine(const std::string& program, const std::string& argument);

  AddressFacts& facts_;
};

// rewriteFileCmd with this host's facts.
bool rewriteFileCmd(const std::string& text, std::string& out);

}  // namespace browser
