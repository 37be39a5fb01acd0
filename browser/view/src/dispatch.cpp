// The dispatcher: every address and command the browser opens, in one fixed order.
#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>

#include "frame_model.h"
#include "gbk_texts.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "objmodel/text.h"
#include "pages/command_value.h"
#include "platform/command_line.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "program_lines.h"
#include "text_match.h"
#include "view/browser_view.h"

namespace browser {
namespace {

// The top-level domains that make a bare word an address, compared without regard to case.
constexpr std::string_view kDomains[] = {
    "com", "net", "gov", "org", "edu", "int", "mil", "biz", "info", "name", "pro", "museum",
    "coop", "aero", "tv", "tel", "CC", "SH", "cn", "us", "jp", "de", "uk", "fr", "eu", "hk",
    "mo", "tw", "gi", "at", "au", "be", "br", "by", "ca", "ch", "cl", "cu", "dk", "es", "gb",
    "hu", "il", "in", "it", "kp", "kr", "nl", "no", "nu", "nz", "pl", "pt", "ru", "se", "sg",
    "th"};

// The web root's page folders a bare word is looked for in, in order.
constexpr const char* kLocalFolders[] = {"/", "/private/", "/moravintel/"};

// The local HTTP server the frame starts, and its search page.
constexpr char kLocalServer[] = "http://127.0.0.1:90/";
constexpr char kLocalSearch[] = "http://127.0.0.1:90/search.yubx?key=";

// The page schemes a desktop opens.
constexpr const char* kPageSchemes[] = {"http:", "file:", "https:", "ldl:", "edit:", "SCADA:"};

using programs::programFolder;
using programs::resolvedWithBackslashes;
using programs::winExec;

bool fileExists(const std::string& systemPath) {
  const std::optional<std::string> os = platform::osPathFor(systemPath);
  std::error_code error;
  return os && std::filesystem::exists(*os, error);
}

bool endsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equalsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// A file (not a folder) at the system path.
bool isFile(const std::string& systemPath) {
  const std::optional<std::string> os = platform::osPathFor(systemPath);
  std::error_code error;
  return os && std::filesystem::exists(*os, error) && !std::filesystem::is_directory(*os, error);
}

bool hasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A path written as a Linux user writes it ("/home/me/a.sca", also in "file:///home/me/a.sca"
// and "edit:///home/me/a.txt") names the file on this host when the web root holds no file of
// that path and the host does: its drive form ("Z:/home/me/a.sca"); empty otherwise (a page
// path in the web root, as the system writes its own pages).
std::string hostFileOf(const std::string& path) {
  if (path.size() < 2 || (path[0] != '/' && path[0] != '\\') || path[1] == '/' || path[1] == '\\')
    return {};
  std::string inRoot;
  objmodel::resolvePagePath(path.c_str(), inRoot);
  if (!inRoot.empty() && isFile(inRoot)) return {};
  std::string drive = "Z:" + path;
  std::replace(drive.begin(), drive.end(), '\\', '/');
  return isFile(drive) ? drive : std::string();
}

// What follows "file:" and its slashes: a drive path as it is, a host path in its drive form,
// else "/" and the rest (a page path in the web root).
std::string filePathOf(const std::string& text) {
  std::string rest = text.substr(5);
  rest.erase(0, std::min(rest.find_first_not_of('/'), rest.size()));
  if (rest.size() >= 3 && rest[1] == ':') return rest;
  rest.insert(rest.begin(), '/');
  const std::string host = hostFileOf(rest);
  return host.empty() ? rest : host;
}

// A path as a Linux user reads it: the drive that stands for the file system's root left out.
std::string shownPath(std::string path) {
  if (hasDrive(path)) path.erase(0, 2);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The text with &, < and > written as HTML entities.
std::string htmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// 本机服务的页面只从网站根目录提供
constexpr char kServedFromRoot[] =
    "\xb1\xbe\xbb\xfa\xb7\xfe\xce\xf1\xb5\xc4\xd2\xb3\xc3\xe6\xd6\xbb\xb4\xd3\xcd\xf8"
    "\xd5\xbe\xb8\xf9\xc4\xbf\xc2\xbc\xcc\xe1\xb9\xa9";
// 网站根目录：
constexpr char kWebRootLabel[] = "\xcd\xf8\xd5\xbe\xb8\xf9\xc4\xbf\xc2\xbc\xa3\xba";
// 这个文件不在网站根目录里：
constexpr char kNotInRoot[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xb2\xbb\xd4\xda\xcd\xf8\xd5\xbe\xb8\xf9\xc4\xbf"
    "\xc2\xbc\xc0\xef\xa3\xba";
// 把文件放进网站根目录再打开，地址是 | http://127.0.0.1:90/ | 加上它在根目录里的路径。
constexpr char kMoveIt[] =
    "\xb0\xd1\xce\xc4\xbc\xfe\xb7\xc5\xbd\xf8\xcd\xf8\xd5\xbe\xb8\xf9\xc4\xbf\xc2\xbc"
    "\xd4\xd9\xb4\xf2\xbf\xaa\xa3\xac\xb5\xd8\xd6\xb7\xca\xc7 ";
constexpr char kMoveItEnd[] =
    " \xbc\xd3\xc9\xcf\xcb\xfc\xd4\xda\xb8\xf9\xc4\xbf\xc2\xbc\xc0\xef\xb5\xc4\xc2\xb7"
    "\xbe\xb6\xa1\xa3";

// The page shown in place of a local-server page that lies outside the web root: the server
// answers only for files under it.
std::string outsideRootPage(const std::string& path, const std::string& root) {
  return std::string("<html><head><title>") + kServedFromRoot + "</title></head><body><h3>" +
         kServedFromRoot + "</h3><p>" + kWebRootLabel + "<code>" + htmlEscaped(shownPath(root)) +
         "</code></p><p>" + kNotInRoot + "<code>" + htmlEscaped(shownPath(path)) +
         "</code></p><p>" + kMoveIt + kLocalServer + kMoveItEnd + "</p></body></html>";
}

// The first of the three local candidates for the word with the extension that exists, as
// its page path and its resolved path; -1 when none does.
int findLocal(const std::string& word, std::string_view extension, std::string& pagePath,
              std::string& resolved) {
  const std::string name = endsWithNoCase(word, extension) ? word : word + std::string(extension);
  for (int i = 0; i < 3; ++i) {
    pagePath = kLocalFolders[i] + name;
    resolved = resolvedWithBackslashes(pagePath);
    if (fileExists(resolved)) return i;
  }
  return -1;
}

// The last non-empty piece of the text split at ".".
std::string_view lastPiece(std::string_view text) {
  std::string_view last;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) dot = text.size();
    if (dot > start) last = text.substr(start, dot - start);
    start = dot + 1;
  }
  return last;
}

// The program folder's program, its argument quoted when it holds a blank or tab.
std::string programLine(const std::string& program, const std::string& argument) {
  return programFolder() + "/" + program + " " + sys::quoteCommandArgument(argument, true);
}

// A new command object {"cmd": cmd} (none without a runtime).
bool makeCommand(YUB_X& out, const std::string& cmd, const std::string* note = nullptr) {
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

}  // namespace

bool rewriteFileCmd(const std::string& text, std::string& out) {
  if (!startsWithNoCase(text, "file:")) return false;
  const std::string rest = filePathOf(text);
  std::string extension;
  objmodel::getFileExtension(extension, rest.c_str());
  if (equalsNoCase(extension, ".yubc"))
    out = "SYSTEM://" + programLine("yubConsole.exe", rest);
  else if (equalsNoCase(extension, ".yubx"))
    out = kLocalServer + rest;
  else if (equalsNoCase(extension, ".sca"))
    out = "SCADA://" + rest;
  else if (equalsNoCase(extension, ".scat"))
    out = "SYSTEM://" + programLine("yubSCADA_Tool.exe", rest);
  else if (equalsNoCase(extension, ".txt"))
    out = "edit://" + rest;
  else
    return false;
  return true;
}

void CyubBrowserView::openCmd(YUB_X& command, bool programsAllowed) {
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
  if (held == nullptr || (!held->isString() && !held->isObject())) return;
  CommandParts parts;
  readCommand(command, parts);
  const std::string& text = parts.cmd;

  // A "desktop:" object opens its commands in a desktop of its own.
  if (held->isObject() && startsWithNoCase(text, "desktop:")) {
    CyubDesktop* made = newDesktop(parts.note, texts::kDefaultDesktopKey);
    runCmds(command, programsAllowed);
    for (auto& desktop : desktops_)
      if (desktop.get() == made && made->pageCount() > 0) made->selectPage(0);
    return;
  }
  if (frame_ != nullptr && frame_->model().isBlacklisted(text)) return;

  if (startsWithNoCase(text, "cmd:")) {
    YUB_X found;
    if (frame_ != nullptr && frame_->model().lookupCmd(commandTail(text, 6), found))
      openCmd(found, programsAllowed);
    return;
  }
  if (startsWithNoCase(text, "system:")) {
    if (programsAllowed) winExec(resolvedWithBackslashes(commandTail(text, 9)));
    return;
  }
  // A local-server page named by a file on this host: asked of the server by its place in
  // the web root, or the page says why it cannot be.
  if (startsWithNoCase(text, "file:")) {
    const std::string path = filePathOf(text);
    std::string extension;
    objmodel::getFileExtension(extension, path.c_str());
    if (hasDrive(path) && equalsNoCase(extension, ".yubx")) {
      openHostFile(path, programsAllowed);
      return;
    }
  }
  if (std::string rewritten; rewriteFileCmd(text, rewritten)) {
    openAddress(rewritten, programsAllowed);  // the note stays behind
    return;
  }
  // A text or SCADA page of a file on this host, its path as a Linux user writes it
  // ("edit:///home/me/a.txt"): the page gets the drive form, the note stays.
  for (const auto& [scheme, skipped] : {std::pair{"edit:", 7}, std::pair{"SCADA:", 8}}) {
    if (!startsWithNoCase(text, scheme) || text.size() <= std::size_t(skipped)) continue;
    const std::string host = hostFileOf(text.substr(std::size_t(skipped)));
    if (host.empty()) break;
    YUB_X rewritten;
    if (makeCommand(rewritten, text.substr(0, std::size_t(skipped)) + host, &parts.note))
      openCmd(rewritten, programsAllowed);
    return;
  }
  for (const char* scheme : kPageSchemes) {
    if (!startsWithNoCase(text, scheme)) continue;
    if (CyubDesktop* shown = ensureDesktop()) shown->openCmd(command);
    return;
  }
  openBareWord(text, programsAllowed);
}

void CyubBrowserView::openBareWord(const std::string& text, bool programsAllowed) {
  // A file on this host named by its absolute path opens as its kind, as from the Open dialog.
  {
    std::string path;
    objmodel::trim(text.c_str(), " ", path);
    if (const std::string host = hostFileOf(path); !host.empty()) {
      openHostFile(host, programsAllowed);
      return;
    }
  }
  // A name under a known domain, or a page of the local server, as an address (the text as
  // typed: a trailing blank makes it no domain).
  if (text.find('.') != std::string::npos) {
    const std::string_view last = lastPiece(text);
    for (std::string_view domain : kDomains) {
      if (!equalsNoCase(last, domain)) continue;
      openAddress("http://" + text, programsAllowed);
      return;
    }
    if (equalsNoCase(last, "yubx")) {
      openAddress(std::string("http://127.0.0.1:90/") + text, programsAllowed);
      return;
    }
  }
  std::string word;
  objmodel::trim(text.c_str(), " ", word);
  std::string pagePath, resolved;
  if (findLocal(word, ".sca", pagePath, resolved) >= 0) {
    openFile(pagePath);
    return;
  }
  if (programsAllowed && findLocal(word, ".yubc", pagePath, resolved) >= 0) {
    runConsole(resolved);
    return;
  }
  if (const int found = findLocal(word, ".yubx", pagePath, resolved); found >= 0) {
    const char* prefix = found == 0 ? "" : kLocalFolders[found];
    openAddress(kLocalSearch + std::string(prefix) + word, programsAllowed);
    return;
  }
  if (frame_ == nullptr) return;
  // Every configured engine opens its own page. Each gets its own command object: a page
  // keeps the object it was opened with in its history.
  const std::vector<std::string> engines = frame_->model().searchEngines();
  for (const std::string& engine : engines)
    if (!engine.empty()) openAddress(engine + word, programsAllowed);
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
  winExec(sys::quoteCommandProgram(programFolder() + "/yubConsole.exe") + " " +
          sys::quoteCommandArgument(path, true));
}

bool CyubBrowserView::openLocalFile(const std::string& path) {
  openHostFile(path, true);
  return true;
}

void CyubBrowserView::openHostFile(const std::string& path, bool programsAllowed) {
  std::string extension, root, full;
  objmodel::getFileExtension(extension, path.c_str());
  if (equalsNoCase(extension, ".yubx")) {
    // A local-server page is asked of the server by its place in the web root (by its drive
    // path or its page path); the server has nothing outside it, which the page then says.
    objmodel::resolvePagePath("/", root);
    objmodel::resolvePagePath(path.c_str(), full);
    if (!root.empty() && root.back() == '/' && full.size() > root.size() &&
        full.compare(0, root.size(), root) == 0)
      openAddress(kLocalServer + full.substr(root.size()), programsAllowed);
    else
      openHtmlText(outsideRootPage(full.empty() ? path : full, root));
    return;
  }
  // A text file opens as a text page that can be edited and saved; the other kinds through
  // the "file:" rewriting (SCADA pages, console scripts, templates; else a web page).
  if (equalsNoCase(extension, ".txt")) {
    openAddress("edit://" + path, programsAllowed);
    return;
  }
  openAddress("file://" + path, programsAllowed);
}

}  // namespace browser
