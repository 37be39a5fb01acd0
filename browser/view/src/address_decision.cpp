// The address decision: every address and command the browser opens, in one fixed order.
#include "browser/view/address_decision.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "objmodel/paths.h"
#include "objmodel/text.h"
#include "platform/command_line.h"
#include "platform/gbk.h"
#include "platform/ospath.h"
#include "browser/base/command_text.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

using Opens = AddressDecision::Opens;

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

AddressDecision nothing() { return {}; }

AddressDecision opening(Opens opens, std::string text) {
  AddressDecision decision;
  decision.opens = opens;
  decision.text = std::move(text);
  return decision;
}

AddressDecision address(std::string to, bool keepsNote = false) {
  AddressDecision decision;
  decision.opens = Opens::Address;
  decision.addresses.push_back(std::move(to));
  decision.keepsNote = keepsNote;
  return decision;
}

bool endsWithNoCase(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equalsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

bool hasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string extensionOf(const std::string& path) {
  std::string extension;
  objmodel::getFileExtension(extension, path.c_str());
  return extension;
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
         kServedFromRoot + "</h3><p>" + kWebRootLabel + "<code>" + htmlEscaped(platform::shownPath(root)) +
         "</code></p><p>" + kNotInRoot + "<code>" + htmlEscaped(platform::shownPath(path)) +
         "</code></p><p>" + kMoveIt + kLocalServer + kMoveItEnd + "</p></body></html>";
}

// 不能打开：这不是普通文件
constexpr char kNotAFileTitle[] =
    "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xb2\xbb\xca\xc7\xc6\xd5\xcd"
    "\xa8\xce\xc4\xbc\xfe";
// 这个路径不是普通文件，也不是文件夹（它可能是管道、套接字或设备），浏览器不打开它：
constexpr char kNotAFileText[] =
    "\xd5\xe2\xb8\xf6\xc2\xb7\xbe\xb6\xb2\xbb\xca\xc7\xc6\xd5\xcd\xa8\xce\xc4\xbc"
    "\xfe\xa3\xac\xd2\xb2\xb2\xbb\xca\xc7\xce\xc4\xbc\xfe\xbc\xd0\xa3\xa8\xcb\xfc"
    "\xbf\xc9\xc4\xdc\xca\xc7\xb9\xdc\xb5\xc0\xa1\xa2\xcc\xd7\xbd\xd3\xd7\xd6\xbb"
    "\xf2\xc9\xe8\xb1\xb8\xa3\xa9\xa3\xac\xe4\xaf\xc0\xc0\xc6\xf7\xb2\xbb\xb4\xf2"
    "\xbf\xaa\xcb\xfc\xa3\xba";
// 不能打开：这是一个程序
constexpr char kProgramTitle[] =
    "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xca\xc7\xd2\xbb\xb8\xf6\xb3"
    "\xcc\xd0\xf2";
// 这个文件是一个程序。浏览器不运行程序；要运行它，请在终端里启动它：
constexpr char kProgramText[] =
    "\xd5\xe2\xb8\xf6\xce\xc4\xbc\xfe\xca\xc7\xd2\xbb\xb8\xf6\xb3\xcc\xd0\xf2\xa1"
    "\xa3\xe4\xaf\xc0\xc0\xc6\xf7\xb2\xbb\xd4\xcb\xd0\xd0\xb3\xcc\xd0\xf2\xa3\xbb"
    "\xd2\xaa\xd4\xcb\xd0\xd0\xcb\xfc\xa3\xac\xc7\xeb\xd4\xda\xd6\xd5\xb6\xcb\xc0"
    "\xef\xc6\xf4\xb6\xaf\xcb\xfc\xa3\xba";

// 不能打开：这是一个文件夹
constexpr char kFolderTitle[] =
    "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xca\xc7\xd2\xbb\xb8\xf6\xce"
    "\xc4\xbc\xfe\xbc\xd0";
// 这个路径是一个文件夹，不是文件，不能作为文本页面打开：
constexpr char kFolderText[] =
    "\xd5\xe2\xb8\xf6\xc2\xb7\xbe\xb6\xca\xc7\xd2\xbb\xb8\xf6\xce\xc4\xbc\xfe\xbc"
    "\xd0\xa3\xac\xb2\xbb\xca\xc7\xce\xc4\xbc\xfe\xa3\xac\xb2\xbb\xc4\xdc\xd7\xf7"
    "\xce\xaa\xce\xc4\xb1\xbe\xd2\xb3\xc3\xe6\xb4\xf2\xbf\xaa\xa3\xba";

// A page in place of a file that is not opened: its title, why, and the path as a person
// reads it.
std::string notOpenedPage(const char* title, const char* why, const std::string& path) {
  return std::string("<html><head><title>") + title + "</title></head><body><h3>" + title +
         "</h3><p>" + why + "</p><p><code>" + htmlEscaped(platform::shownPath(path)) +
         "</code></p></body></html>";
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

std::string trimmed(const std::string& text) {
  std::string out;
  objmodel::trim(text.c_str(), " ", out);
  return out;
}

}  // namespace

std::string AddressDecider::resolvedWithBackslashes(const std::string& pagePath) {
  std::string resolved = facts_.resolvePagePath(pagePath);
  for (char& c : resolved)
    if (c == '/') c = '\\';  // never the second byte of a GBK character (those are >= 0x40)
  return resolved;
}

// A path written as a Linux user writes it ("/home/me/a.sca", also in "file:///home/me/a.sca"
// and "edit:///home/me/a.txt") names the file on this host when the web root holds no file of
// that path and the host does: its drive form ("Z:/home/me/a.sca"); empty otherwise (a page
// path in the web root, as the system writes its own pages).
std::string AddressDecider::hostFileOf(const std::string& path) {
  if (path.size() < 2 || (path[0] != '/' && path[0] != '\\') || path[1] == '/' || path[1] == '\\')
    return {};
  const std::string inRoot = facts_.resolvePagePath(path);
  if (!inRoot.empty() && facts_.pathKind(inRoot) == PathKind::File) return {};
  const std::string drive = platform::gbk::withSlashes("Z:" + path);
  return facts_.pathKind(drive) == PathKind::File ? drive : std::string();
}

// True for a path written as a Linux user writes it ("/home/me/a.txt") that names neither a
// file or folder of the web root nor one of this host.
bool AddressDecider::namesNothing(const std::string& path) {
  if (path.size() < 2 || path[0] != '/' || path[1] == '/') return false;
  const std::string inRoot = facts_.resolvePagePath(path);
  if (!inRoot.empty() && facts_.pathKind(inRoot) != PathKind::None) return false;
  return facts_.pathKind("Z:" + path) == PathKind::None;
}

// The full path of what a path names when that is neither a regular file nor a folder (a
// FIFO, a socket, a device): the web root's first, then, for a path as a Linux user writes
// it, this host's; empty otherwise.
std::string AddressDecider::specialFileOf(const std::string& path) {
  if (path.empty()) return {};
  const std::string inRoot = facts_.resolvePagePath(path);
  if (!inRoot.empty()) {
    const PathKind kind = facts_.pathKind(inRoot);
    if (kind == PathKind::Other) return inRoot;
    if (kind != PathKind::None) return {};
  }
  if (path.size() < 2 || path[0] != '/' || path[1] == '/') return {};
  const std::string drive = platform::gbk::withSlashes("Z:" + path);
  return facts_.pathKind(drive) == PathKind::Other ? drive : std::string();
}

// The full path of what a page's path names when that is a folder or neither a regular file
// nor a folder (*kind says which): the web root's first, then, for a path as a Linux user
// writes it, this host's; empty, kind None, when it names a file or nothing.
std::string AddressDecider::noFileOf(const std::string& path, PathKind& kind) {
  kind = PathKind::None;
  if (path.empty()) return {};
  std::string full = facts_.resolvePagePath(path);
  PathKind found = full.empty() ? PathKind::None : facts_.pathKind(full);
  if (found == PathKind::None && path.size() >= 2 && path[0] == '/' && path[1] != '/') {
    full = platform::gbk::withSlashes("Z:" + path);
    found = facts_.pathKind(full);
  }
  if (found != PathKind::Folder && found != PathKind::Other) return {};
  kind = found;
  return full;
}

// What follows "file:" and its slashes: a drive path as it is, a host path in its drive form,
// else "/" and the rest (a page path in the web root).
std::string AddressDecider::filePathOf(const std::string& text) {
  std::string rest = text.substr(5);
  rest.erase(0, std::min(rest.find_first_not_of('/'), rest.size()));
  if (rest.size() >= 3 && rest[1] == ':') return rest;
  rest.insert(rest.begin(), '/');
  const std::string host = hostFileOf(rest);
  return host.empty() ? rest : host;
}

// The first of the three local candidates for the word with the extension that exists, as
// its page path and its resolved path; -1 when none does.
int AddressDecider::findLocal(const std::string& word, const char* extension,
                              std::string& pagePath, std::string& resolved) {
  const std::string name = endsWithNoCase(word, extension) ? word : word + extension;
  for (int i = 0; i < 3; ++i) {
    pagePath = kLocalFolders[i] + name;
    resolved = resolvedWithBackslashes(pagePath);
    if (facts_.pathKind(resolved) != PathKind::None) return i;
  }
  return -1;
}

// The program folder's program, its argument quoted when it holds a blank or tab.
std::string AddressDecider::programLine(const std::string& program, const std::string& argument) {
  return facts_.programFolder() + "/" + program + " " + sys::quoteCommandArgument(argument, true);
}

bool AddressDecider::rewriteFileCmd(const std::string& text, std::string& out) {
  if (!startsWithNoCase(text, "file:")) return false;
  const std::string rest = filePathOf(text);
  const std::string extension = extensionOf(rest);
  if (equalsNoCase(extension, ".yubx"))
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

AddressDecision AddressDecider::decide(const std::string& text, bool isObject,
                                       bool programsAllowed) {
  // A "desktop:" object opens its commands in a desktop of its own.
  if (isObject && startsWithNoCase(text, "desktop:")) return opening(Opens::Desktop, {});
  if (facts_.isBlacklisted(text)) return nothing();

  // Stored commands: the six characters of "cmd://" are skipped whatever follows "cmd:".
  if (startsWithNoCase(text, "cmd:")) return opening(Opens::StoredCommand, commandTail(text, 6));
  if (startsWithNoCase(text, "system:")) {
    if (!programsAllowed) return nothing();
    return opening(Opens::Program, resolvedWithBackslashes(commandTail(text, 9)));
  }
  // A local-server page named by a file on this host: asked of the server by its place in
  // the web root, or the page says why it cannot be.
  if (startsWithNoCase(text, "file:")) {
    const std::string path = filePathOf(text);
    if (hasDrive(path) && equalsNoCase(extensionOf(path), ".yubx")) return decideLocalFile(path);
    // Neither a file nor a folder (a FIFO would hold the web engine for ever): the page says
    // so; a program is not run.
    if (const std::string special = specialFileOf(path); !special.empty())
      return opening(Opens::HtmlText, notOpenedPage(kNotAFileTitle, kNotAFileText, special));
    // A console script runs in the console program on its resolved path, as one named by
    // its bare word. The blacklist sees it as the program command it stands for, so an
    // entry such as "system:" keeps blocking it.
    if (equalsNoCase(extensionOf(path), ".yubc")) {
      const std::string asProgram = "SYSTEM://" + programLine("yubConsole.exe", path);
      if (!programsAllowed || facts_.isBlacklisted(asProgram)) return nothing();
      return opening(Opens::Console, resolvedWithBackslashes(path));
    }
  }
  if (std::string rewritten; rewriteFileCmd(text, rewritten))
    return address(rewritten);  // the note stays behind
  if (startsWithNoCase(text, "file:")) {
    const std::string path = filePathOf(text);
    if (const std::string full = facts_.resolvePagePath(path); isProgramOfNoPage(full))
      return opening(Opens::HtmlText, notOpenedPage(kProgramTitle, kProgramText, full));
  }
  // A text page of something that is no file (a device such as /dev/zero, a FIFO, a
  // folder), in the web root or on this host: the page says why in its place, as for the
  // same path typed, and nothing reads it.
  if (startsWithNoCase(text, "edit:") && text.size() > 7) {
    PathKind kind = PathKind::None;
    const std::string found = noFileOf(text.substr(7), kind);
    if (kind == PathKind::Other)
      return opening(Opens::HtmlText, notOpenedPage(kNotAFileTitle, kNotAFileText, found));
    if (kind == PathKind::Folder)
      return opening(Opens::HtmlText, notOpenedPage(kFolderTitle, kFolderText, found));
  }
  // A text or SCADA page of a file on this host, its path as a Linux user writes it
  // ("edit:///home/me/a.txt"): the page gets the drive form, the note stays.
  for (const auto& [scheme, skipped] : {std::pair{"edit:", 7}, std::pair{"SCADA:", 8}}) {
    if (!startsWithNoCase(text, scheme) || text.size() <= std::size_t(skipped)) continue;
    const std::string host = hostFileOf(text.substr(std::size_t(skipped)));
    if (host.empty()) break;
    return address(text.substr(0, std::size_t(skipped)) + host, true);
  }
  if (const PageKind kind = kindOfCommand(text); kind != kPageNone) {
    AddressDecision page = opening(Opens::Page, text);
    page.page = kind;
    return page;
  }
  return decideBareWord(text, programsAllowed);
}

AddressDecision AddressDecider::decideBareWord(const std::string& text, bool programsAllowed) {
  // A file on this host named by its absolute path opens as its kind, as from the Open dialog.
  if (const std::string host = hostFileOf(trimmed(text)); !host.empty())
    return decideLocalFile(host);
  // One that names neither a file nor a folder says so in the page's place.
  if (const std::string special = specialFileOf(trimmed(text)); !special.empty())
    return opening(Opens::HtmlText, notOpenedPage(kNotAFileTitle, kNotAFileText, special));
  // An absolute path that names nothing, on this host or in the web root: the page of its
  // kind shows it and says the file is not there (not a search for it as a word).
  if (const std::string path = trimmed(text); namesNothing(path))
    return address((equalsNoCase(extensionOf(path), ".sca") ? "SCADA://" : "edit://") + path);
  // A name under a known domain, or a page of the local server, as an address (the text as
  // typed: a trailing blank makes it no domain).
  if (text.find('.') != std::string::npos) {
    const std::string_view last = lastPiece(text);
    for (std::string_view domain : kDomains)
      if (equalsNoCase(last, domain)) return address("http://" + text);
    if (equalsNoCase(last, "yubx")) return address(kLocalServer + text);
  }
  const std::string word = trimmed(text);
  std::string pagePath, resolved;
  if (findLocal(word, ".sca", pagePath, resolved) >= 0) return opening(Opens::PageFile, pagePath);
  if (programsAllowed && findLocal(word, ".yubc", pagePath, resolved) >= 0)
    return opening(Opens::Console, resolved);
  if (const int found = findLocal(word, ".yubx", pagePath, resolved); found >= 0) {
    const char* prefix = found == 0 ? "" : kLocalFolders[found];
    return address(kLocalSearch + std::string(prefix) + word);
  }
  // Every configured engine opens its own page.
  AddressDecision search;
  search.opens = Opens::Search;
  for (const std::string& engine : facts_.searchEngines())
    if (!engine.empty()) search.addresses.push_back(engine + word);
  return search.addresses.empty() ? nothing() : search;
}

AddressDecision AddressDecider::decideLocalFile(const std::string& path) {
  const std::string extension = extensionOf(path);
  if (const std::string special = specialFileOf(path); !special.empty())
    return opening(Opens::HtmlText, notOpenedPage(kNotAFileTitle, kNotAFileText, special));
  if (equalsNoCase(extension, ".yubx")) {
    // A local-server page is asked of the server by its place in the web root (by its drive
    // path or its page path); the server has nothing outside it, which the page then says.
    const std::string root = facts_.resolvePagePath("/");
    const std::string full = facts_.resolvePagePath(path);
    if (!root.empty() && root.back() == '/' && full.size() > root.size() &&
        full.compare(0, root.size(), root) == 0)
      return address(kLocalServer + full.substr(root.size()));
    return opening(Opens::HtmlText, outsideRootPage(full.empty() ? path : full, root));
  }
  // A text file opens as a text page that can be edited and saved; the other kinds through
  // a "file:" command (SCADA pages, console scripts, templates; else a web page).
  if (equalsNoCase(extension, ".txt")) return address("edit://" + path);
  if (const std::string full = facts_.resolvePagePath(path); isProgramOfNoPage(full))
    return opening(Opens::HtmlText, notOpenedPage(kProgramTitle, kProgramText, full));
  return address("file://" + path);
}

// A program file whose extension names no page kind the web engine shows (a web page or a
// picture stays a page even when its execute bit is set, as on some mounted disks).
bool AddressDecider::isProgramOfNoPage(const std::string& fullPath) {
  const std::string extension = extensionOf(fullPath);
  for (std::string_view shown : {".htm", ".html", ".xhtml", ".svg", ".png", ".jpg", ".jpeg",
                                 ".gif", ".bmp", ".pdf", ".xml", ".txt", ".sca", ".scat",
                                 ".yubc", ".yubx"})
    if (equalsNoCase(extension, shown)) return false;
  return !fullPath.empty() && facts_.isProgram(fullPath);
}

bool rewriteFileCmd(const std::string& text, std::string& out) {
  HostFacts facts;
  return AddressDecider(facts).rewriteFileCmd(text, out);
}

}  // namespace browser
