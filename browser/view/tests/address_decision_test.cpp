// The address decision from tables: what each typed address or command text opens, the
// world's facts (files, web root, program folder, blacklist, search engines) given by the
// test. No display, no application object, no runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "browser/base/shown_address.h"
#include "browser/view/address_decision.h"

namespace {

using browser::AddressDecider;
using browser::AddressDecision;
using browser::PathKind;
using Opens = AddressDecision::Opens;

// An installation at Z:/inst (program folder Z:/inst/bin, web root Z:/inst/wwwroot/) with a
// few files, and a host folder Z:/home/me/ beside it. Page paths resolve as the real rules
// do for the forms used here: "/x" under the web root, a drive path as it is, anything else
// under the program folder; repeated separators made one.
class TableFacts final : public browser::AddressFacts {
public:
  explicit TableFacts(bool frame) : frame_(frame) {
    for (const char* file :
         {"Z:/inst/wwwroot/index.sca", "Z:/inst/wwwroot/private/p.sca",
          "Z:/inst/wwwroot/moravintel/m.sca", "Z:/inst/wwwroot/tool.yubc",
          "Z:/inst/wwwroot/run me.yubc", "Z:/inst/wwwroot/private/q.yubx",
          "Z:/inst/wwwroot/top.yubx", "Z:/inst/wwwroot/shadow.sca", "Z:/shadow.sca",
          "Z:/home/me/x.sca", "Z:/home/me/a.txt", "Z:/home/me/x.htm", "Z:/home/me/x.yubx",
          "Z:/home/me/t.yubc", "Z:/home/me/a&b.yubx", "Z:/home/me/tool", "Z:/home/me/run.HTM"})
      paths_[keyOf(file)] = PathKind::File;
    // A FIFO, a socket and a device: neither files nor folders.
    for (const char* other : {"Z:/home/me/fifo", "Z:/home/me/fifo.txt", "Z:/inst/wwwroot/pipe",
                              "Z:/dev/null", "Z:/dev/zero"})
      paths_[keyOf(other)] = PathKind::Other;
    for (const char* program : {"Z:/home/me/tool", "Z:/home/me/run.HTM"})
      programs_.insert(keyOf(program));
    for (const char* folder : {"Z:/home/me", "Z:/home/me/", "Z:/inst/wwwroot/dir.sca"})
      paths_[keyOf(folder)] = PathKind::Folder;
  }

  // "bad." and the console scripts of "/private/" as the program commands they stand for.
  bool isBlacklisted(const std::string& text) override {
    for (std::string_view prefix : {"bad.", "SYSTEM://Z:/inst/bin/yubConsole.exe /private/"})
      if (frame_ && text.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
  std::vector<std::string> searchEngines() override {
    if (!frame_) return {};
    return {"http://e1/?q=", "", "http://e2/s?q="};  // an empty engine opens nothing
  }
  std::string resolvePagePath(const std::string& pagePath) override {
    std::string path = pagePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path[0] == '/') path = "Z:/inst/wwwroot" + path;
    else if (path.size() <= 2 || path[1] != ':') path = "Z:/inst/bin/" + path;
    // Repeated separators made one.
    path.erase(std::unique(path.begin(), path.end(),
                           [](char a, char b) { return a == '/' && b == '/'; }),
               path.end());
    return path;
  }
  PathKind pathKind(const std::string& path) override {
    const auto found = paths_.find(keyOf(path));
    return found == paths_.end() ? PathKind::None : found->second;
  }
  std::string programFolder() override { return "Z:/inst/bin"; }
  bool isProgram(const std::string& path) override { return programs_.count(keyOf(path)) > 0; }

private:
  // Page files are found whatever the case of their ASCII letters, as on this host.
  static std::string keyOf(std::string path) {
    for (char& c : path) {
      if (c == '\\') c = '/';
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return path;
  }

  bool frame_;
  std::map<std::string, PathKind> paths_;
  std::set<std::string> programs_;
};

// 不能打开：这不是普通文件
constexpr char kNotAFile[] =
    "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xb2\xbb\xca\xc7\xc6\xd5\xcd"
    "\xa8\xce\xc4\xbc\xfe";
// 不能打开：这是一个程序
constexpr char kAProgram[] =
    "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xca\xc7\xd2\xbb\xb8\xf6\xb3"
    "\xcc\xd0\xf2";

// 不能打开：这是一个文件夹
constexpr char kAFolder[] =
    "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xca\xc7\xd2\xbb\xb8\xf6\xce"
    "\xc4\xbc\xfe\xbc\xd0";

// The decision as one line: "" for nothing, else what opens and its target.
std::string described(const AddressDecision& d) {
  auto joined = [&](const char* head) {
    std::string out = head;
    for (const std::string& address : d.addresses) out += " " + address;
    return out + (d.keepsNote ? " (note)" : "");
  };
  switch (d.opens) {
  case Opens::Nothing: return "";
  case Opens::Desktop: return "desktop";
  case Opens::StoredCommand: return "stored " + d.text;
  case Opens::Program: return "run " + d.text;
  case Opens::Console: return "console " + d.text;
  case Opens::Page:
    return std::string("page ") +
           (d.page == browser::kPageHtml   ? "html "
            : d.page == browser::kPageText ? "text "
            : d.page == browser::kPageScada ? "scada "
                                            : "? ") +
           d.text;
  case Opens::PageFile: return "file " + d.text;
  case Opens::HtmlText: {
    // The page's title says why it is shown.
    const std::size_t open = d.text.find("<title>"), close = d.text.find("</title>");
    if (open == std::string::npos || close == std::string::npos) return "html";
    const std::string title = d.text.substr(open + 7, close - open - 7);
    if (title == kNotAFile) return "html: not a file";
    if (title == kAProgram) return "html: a program";
    if (title == kAFolder) return "html: a folder";
    return "html";
  }
  case Opens::Address: return joined("open");
  case Opens::Search: return joined("search");
  }
  return "?";
}

TEST(AddressDecision, CommandsDecideOnPagesProgramsAddressesAndSearches) {
  struct Case {
    const char* text;
    bool asObject;
    bool programs;
    bool frame;
    const char* expect;
  } cases[] = {
      // Nothing opens: programs refused, the blacklist, no search engine without a frame.
      {"system://tool.exe", false, false, true, ""},
      {"system:x", true, false, true, ""},
      {"bad.example.com", false, true, true, ""},
      {"nothing here", false, true, false, ""},
      // Without a frame nothing is blacklisted, and the blacklist sees the text as given.
      {"bad.example.com", false, true, false, "open http://bad.example.com"},
      {" bad.example.com", false, true, true, "open http:// bad.example.com"},
      // A rewritten program is decided on again (and refused then when programs are not); a
      // console script is refused at once.
      {"file:///t/u.scat", false, false, true,
       "open SYSTEM://Z:/inst/bin/yubSCADA_Tool.exe /t/u.scat"},
      {"file:///tool.yubc", false, false, true, ""},
      // "desktop:" only as an object, decided before the blacklist; as a text it is a word.
      {"desktop:", true, true, true, "desktop"},
      {"DESKTOP:mail", true, false, false, "desktop"},
      {"desktop:x", false, true, true, "search http://e1/?q=desktop:x http://e2/s?q=desktop:x"},
      // Stored commands: six characters are always skipped.
      {"cmd://abc", false, true, true, "stored abc"},
      {"cmd:abc", true, true, true, "stored c"},
      {"CMD://nokey", false, true, false, "stored nokey"},
      // Programs: the line resolved as a page path, with "\" separators.
      {"system:notepad.exe a", false, true, true, "run Z:\\inst\\bin\\tepad.exe a"},
      {"system://C:/tools/x.exe /y", false, true, true, "run C:\\tools\\x.exe \\y"},
      // Domains in any case, the local server's pages, texts that are no domain.
      {"www.example.COM", false, true, true, "open http://www.example.COM"},
      {"sina.Cn", true, true, true, "open http://sina.Cn"},
      {"a.com.", false, true, true, "open http://a.com."},
      {"page.YUBX", false, true, true, "open http://127.0.0.1:90/page.YUBX"},
      {"notes.txt", false, true, true, "search http://e1/?q=notes.txt http://e2/s?q=notes.txt"},
      {"example.com ", false, true, true,
       "search http://e1/?q=example.com http://e2/s?q=example.com"},
      // "file:" rewriting; what it leaves is a web page.
      {"file:///x/y.SCA", false, true, true, "open SCADA:///x/y.SCA"},
      {"file://C:/a/b.sca", true, true, true, "open SCADA://C:/a/b.sca"},
      {"FILE:///p/q.YUBX", false, true, true, "open http://127.0.0.1:90//p/q.YUBX"},
      {"file:///a.txt", false, true, true, "open edit:///a.txt"},
      {"file:///t/u.scat", false, true, true,
       "open SYSTEM://Z:/inst/bin/yubSCADA_Tool.exe /t/u.scat"},
      // A console script named by "file:" runs on its resolved path, as by its bare word.
      {"file:///a b/s.Yubc", false, true, true, "console Z:\\inst\\wwwroot\\a b\\s.Yubc"},
      {"file:///tool.yubc", false, true, true, "console Z:\\inst\\wwwroot\\tool.yubc"},
      {"FILE://C:/s/t.YUBC", false, true, true, "console C:\\s\\t.YUBC"},
      {"file:///private/s.yubc", false, true, true, ""},
      {"file:///private/s.yubc", false, true, false,
       "console Z:\\inst\\wwwroot\\private\\s.yubc"},
      {"file:///home/me/t.yubc", false, true, true, "console Z:\\home\\me\\t.yubc"},
      {"file:///a.htm", false, true, true, "page html file:///a.htm"},
      // Page schemes in any case; web content may still open SCADA and LDL pages.
      {"SCADA:///index.sca", false, false, true, "page scada SCADA:///index.sca"},
      {"ldl://x.ldl", false, false, true, "page html ldl://x.ldl"},
      {"HTTPS://a/", false, true, true, "page html HTTPS://a/"},
      {"edit://C:/n.txt", false, true, true, "page text edit://C:/n.txt"},
      {"edit://", false, true, true, "page text edit://"},
      // Local pages, scripts and server pages under the three folders; a folder counts.
      {"index", false, true, true, "file /index.sca"},
      {" p.SCA ", false, true, true, "file /private/p.SCA"},
      {"m", false, true, true, "file /moravintel/m.sca"},
      {"dir", false, true, true, "file /dir.sca"},
      {"tool", false, true, true, "console Z:\\inst\\wwwroot\\tool.yubc"},
      {"tool", false, false, true, "search http://e1/?q=tool http://e2/s?q=tool"},
      {"run me", false, true, true, "console Z:\\inst\\wwwroot\\run me.yubc"},
      {"q", false, true, true, "open http://127.0.0.1:90/search.yubx?key=/private/q"},
      {"top", false, true, true, "open http://127.0.0.1:90/search.yubx?key=top"},
      // Files on this host named as a Linux user writes them.
      {"/home/me/x.sca", false, true, true, "open file://Z:/home/me/x.sca"},
      {" /home/me/a.txt ", false, true, true, "open edit://Z:/home/me/a.txt"},
      {"/home/me/t.yubc", false, false, true, "open file://Z:/home/me/t.yubc"},
      {"file://Z:/home/me/x.sca", false, true, true, "open SCADA://Z:/home/me/x.sca"},
      {"file:///home/me/x.sca", false, true, true, "open SCADA://Z:/home/me/x.sca"},
      {"file:///home/me/x.htm", false, true, true, "page html file:///home/me/x.htm"},
      {"edit:///home/me/a.txt", true, true, true, "open edit://Z:/home/me/a.txt (note)"},
      {"SCADA:///home/me/x.sca", false, true, true, "open SCADA://Z:/home/me/x.sca (note)"},
      {"/home/me/x.yubx", false, true, true, "html"},
      {"file:///home/me/x.yubx", false, true, true, "html"},
      {"file://Z:/home/me/x.yubx", false, true, true, "html"},
      // A missing file is shown by the page of its kind, which says it is not there, as
      // "file:" of the same path; a folder is no file.
      {"/home/me/missing.sca", false, true, true, "open SCADA:///home/me/missing.sca"},
      {" /home/me/missing.txt", false, true, true, "open edit:///home/me/missing.txt"},
      {"/home/me/missing", false, true, true, "open edit:///home/me/missing"},
      {"file:///home/me/missing.txt", false, true, true, "open edit:///home/me/missing.txt"},
      {"/home/me", false, true, true, "search http://e1/?q=/home/me http://e2/s?q=/home/me"},
      {"edit:///home/me/missing.txt", false, true, true, "page text edit:///home/me/missing.txt"},
      // A text page of a folder or a device says why in its place, as the path typed does.
      {"edit:///home/me/", false, true, true, "html: a folder"},
      {"edit:///home/me", true, true, true, "html: a folder"},
      {"edit://Z:/home/me/", false, true, true, "html: a folder"},
      {"edit:///dir.sca", false, true, true, "html: a folder"},
      {"edit:///dev/zero", false, true, true, "html: not a file"},
      {"EDIT://Z:/dev/null", false, true, true, "html: not a file"},
      {"edit:///home/me/fifo.txt", false, true, true, "html: not a file"},
      // Neither a file nor a folder (a FIFO, a socket, a device) is never handed to a page
      // or the web engine, whatever its name or scheme: the page says why in its place.
      {"/home/me/fifo", false, true, true, "html: not a file"},
      {" /home/me/fifo.txt ", false, true, true, "html: not a file"},
      {"file:///home/me/fifo", false, true, true, "html: not a file"},
      {"file://Z:/home/me/fifo.txt", false, true, true, "html: not a file"},
      {"/dev/null", false, true, true, "html: not a file"},
      {"file:///pipe", false, true, true, "html: not a file"},
      // A program is not run and not shown as a web page; one with a web page's name is.
      {"/home/me/tool", false, true, true, "html: a program"},
      {"file:///home/me/tool", false, true, true, "html: a program"},
      {"/home/me/run.HTM", false, true, true, "open file://Z:/home/me/run.HTM"},
      // The web root's page of the same path comes first.
      {"file:///shadow.sca", false, true, true, "open SCADA:///shadow.sca"},
      {"/shadow.sca", false, true, true, "file //shadow.sca"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.asObject ? " (object)" : "") +
                 (c.programs ? "" : " (no programs)") + (c.frame ? "" : " (no frame)"));
    TableFacts facts(c.frame);
    EXPECT_EQ(described(AddressDecider(facts).decide(c.text, c.asObject, c.programs)), c.expect);
  }
}

// The address box shows a page's address with its file as a Linux user writes it; typed
// again, that address opens the command the page holds, so the same page is found.
TEST(AddressDecision, ShownAddressesOpenTheSameFileWhenTypedAgain) {
  struct Case {
    const char* held;   // the page's command (getUrl)
    const char* shown;  // the address box
  } cases[] = {
      {"edit://Z:/home/me/a.txt", "edit:///home/me/a.txt"},
      {"SCADA://Z:/home/me/x.sca", "SCADA:///home/me/x.sca"},
  };
  TableFacts facts(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    EXPECT_EQ(browser::shownAddress(c.held), c.shown);
    const AddressDecision d = AddressDecider(facts).decide(c.shown, false, true);
    EXPECT_EQ(d.opens, Opens::Address);
    EXPECT_EQ(d.addresses, std::vector<std::string>{c.held});
  }
  // Addresses without a drive path are shown as they are.
  for (const char* kept : {"http://example.com/a", "SCADA:///index.sca", "edit://rel.txt",
                           "ldl://query?ID=1", "Z://x", "", "edit:Z:/a.txt"})
    EXPECT_EQ(browser::shownAddress(kept), kept);
  EXPECT_EQ(browser::shownAddress("edit://C:\\a\\b.txt"), "edit:///a/b.txt");
}

TEST(AddressDecision, FilesFromDiskOpenAsTheirKind) {
  struct Case {
    const char* path;
    const char* expect;
  } cases[] = {
      {"Z:/inst/wwwroot/private/q.yubx", "open http://127.0.0.1:90/private/q.yubx"},
      {"/private/q.yubx", "open http://127.0.0.1:90/private/q.yubx"},
      {"Z:/inst/q.yubx", "html"},
      {"Z:/inst/wwwroot/private/n.TXT", "open edit://Z:/inst/wwwroot/private/n.TXT"},
      {"Z:/inst/x.sca", "open file://Z:/inst/x.sca"},
      {"/private/p.sca", "open file:///private/p.sca"},
      {"Z:/home/me/fifo", "html: not a file"},
      {"/pipe", "html: not a file"},
      {"Z:/home/me/tool", "html: a program"},
  };
  TableFacts facts(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(described(AddressDecider(facts).decideLocalFile(c.path)), c.expect);
  }
}

// A local-server page outside the web root is shown a page saying why: the web root and the
// file as a Linux user writes them, HTML-escaped, and the server's address.
TEST(AddressDecision, PagesOutsideTheWebRootSayWhy) {
  TableFacts facts(true);
  const AddressDecision d = AddressDecider(facts).decide("/home/me/a&b.yubx", false, true);
  ASSERT_EQ(d.opens, Opens::HtmlText);
  // 本机服务的页面只从网站根目录提供
  EXPECT_NE(d.text.find("<title>\xb1\xbe\xbb\xfa\xb7\xfe\xce\xf1\xb5\xc4\xd2\xb3\xc3\xe6\xd6\xbb"
                        "\xb4\xd3\xcd\xf8\xd5\xbe\xb8\xf9\xc4\xbf\xc2\xbc\xcc\xe1\xb9\xa9</title>"),
            std::string::npos)
      << d.text;
  EXPECT_NE(d.text.find("<code>/inst/wwwroot/</code>"), std::string::npos) << d.text;
  EXPECT_NE(d.text.find("<code>/home/me/a&amp;b.yubx</code>"), std::string::npos) << d.text;
  EXPECT_NE(d.text.find("http://127.0.0.1:90/"), std::string::npos) << d.text;
}

}  // namespace
