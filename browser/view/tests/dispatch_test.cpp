// The dispatcher with the real runtime, SCADA module and frame model: which desktops and
// pages a command opens, which program lines it starts, which search pages it asks for.
#include "browser/desktop/tab_text.h"
#include "objmodel/paths.h"
#include "platform/command_line.h"
#include "platform/debug.h"
#include "view_fixture.h"

namespace view_test {
namespace {

class DispatchTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    writeWeb("yubBrowserData/yubBrowser.ini",
             "[SearchEngines]\r\nEngine1=http://e1/?q=\r\nEngine2=http://e2/s?q=\r\n");
    writeWeb("index.sca", pages_test::markedPage("index"));
    writeWeb("private/p.sca", pages_test::markedPage("p"));
    writeWeb("moravintel/m.sca", pages_test::markedPage("m"));
    writeWeb("tool.yubc", "printLn 1;");
    writeWeb("run me.yubc", "printLn 1;");
    writeWeb("private/q.yubx", "x");
    recordPrograms();
  }
  // A fresh view without desktops (the frame's start-up desktop closed).
  void freshView(bool withFrame = true) {
    bv.reset();
    frame.reset();
    startedPrograms().clear();
    makeView(withFrame);
    bv->closeAllDesktops();
  }
};

// What the view does with each decision: the rules that decide live in the address decider's
// table (address_decision_test.cpp); new rules go there, and this table grows only by kinds of
// outcome the view carries out (a desktop, a page, a program line, search pages, nothing).
TEST_F(DispatchTest, CommandsOpenDesktopsPagesProgramsAndSearches) {
  struct Case {
    const char* command;
    bool asObject;
    bool programs;
    const char* expect;
  } cases[] = {
      // Nothing to open.
      {"cmd://nokey", false, true, ""},
      {"system://tool.exe", false, false, ""},
      {"file:///tool.yubc", false, false, ""},
      {"file:///t.scat", true, false, ""},
      // Domains in any case, the local server's pages, and texts that are no domain.
      {"www.example.COM", false, true, "[*|default] http://www.example.COM"},
      {"sina.Cn", true, true, "[*|default] http://sina.Cn"},
      {"page.YUBX", false, true, "[*|default] http://127.0.0.1:90/page.YUBX"},
      {"notes.txt", false, true, "[*|default] http://e1/?q=notes.txt http://e2/s?q=notes.txt"},
      {"example.com ", false, true,
       "[*|default] http://e1/?q=example.com http://e2/s?q=example.com"},
      {"desktop:x", false, true, "[*|default] http://e1/?q=desktop:x http://e2/s?q=desktop:x"},
      // Stored commands: six characters are always skipped.
      {"cmd://abc", false, true, "[*|default] http://abc/"},
      {"cmd:abc", true, true, "[*|default] http://c/"},
      // Programs: the line under the program folder with "\" separators.
      {"system:notepad.exe a", false, true, "run: R\\bin\\tepad.exe a"},
      {"system://C:/tools/x.exe /y", false, true, "run: C:\\tools\\x.exe \\y"},
      // "file:" rewriting, then the page schemes.
      {"file:///x/y.SCA", false, true, "[*|default] SCADA:///x/y.SCA"},
      {"file://C:/a/b.sca", true, true, "[*|default] SCADA://C:/a/b.sca"},
      {"FILE:///p/q.YUBX", false, true, "[*|default] http://127.0.0.1:90//p/q.YUBX"},
      {"file:///a.txt", false, true, "[*|default] edit:///a.txt"},
      {"file:///a.htm", false, true, "[*|default] file:///a.htm"},
      {"file:///tool.yubc", false, true, "run: R/bin/yubConsole.exe R\\wwwroot\\tool.yubc"},
      {"file:///t/u.scat", false, true, "run: R\\bin\\yubSCADA_Tool.exe \\t\\u.scat"},
      // Web content may still open SCADA pages and LDL pages.
      {"SCADA:///index.sca", false, false, "[*|default] SCADA:///index.sca"},
      {"ldl://x.ldl", false, false, "[*|default] ldl://x.ldl"},
      {"edit://C:/n.txt", false, true, "[*|default] edit://C:/n.txt"},
      // Local pages, scripts and server pages under the three folders.
      {"index", false, true, "[*|default] SCADA:///index.sca"},
      {" p.SCA ", false, true, "[*|default] SCADA:///private/p.SCA"},
      {"m", false, true, "[*|default] SCADA:///moravintel/m.sca"},
      {"tool", false, true, "run: R/bin/yubConsole.exe R\\wwwroot\\tool.yubc"},
      {"tool", false, false, "[*|default] http://e1/?q=tool http://e2/s?q=tool"},
      {"q", false, true, "[*|default] http://127.0.0.1:90/search.yubx?key=/private/q"},
      // A path with a blank stays one argument.
      {"run me", false, true, "run: R/bin/yubConsole.exe \"R\\wwwroot\\run me.yubc\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.asObject ? " (object)" : "") +
                 (c.programs ? "" : " (no programs)"));
    freshView();
    storeCmd("abc", "http://abc/");
    storeCmd("c", "http://c/");
    YUB_X value = c.asObject ? command(c.command) : YUB_X(c.command);
    bv->openCmd(value, c.programs);
    EXPECT_EQ(outcome(), c.expect);
  }
}

TEST_F(DispatchTest, FileCommandsRewrite) {
  const std::string p = programFolder();
  struct Case {
    std::string text;
    bool rewritten;
    std::string out;
  } cases[] = {
      {"http://a/b.sca", false, ""},
      {"file:///a.htm", false, ""},
      {"file:///a.TXT", true, "edit:///a.TXT"},
      {"file://C:/n.txt", true, "edit://C:/n.txt"},
      {"file:", false, ""},
      {"file:///x/y.SCA", true, "SCADA:///x/y.SCA"},
      {"file://C:/a/b.sca", true, "SCADA://C:/a/b.sca"},
      {"file:C:/a/b.sca", true, "SCADA://C:/a/b.sca"},
      {"FILE:///p/q.YUBX", true, "http://127.0.0.1:90//p/q.YUBX"},
      // Console scripts are run, not rewritten (the dispatcher's console line).
      {"file:///s.yubc", false, ""},
      {"file:///a b/s.Yubc", false, ""},
      {"file://D:/t.scat", true, "SYSTEM://" + p + "/yubSCADA_Tool.exe D:/t.scat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    EXPECT_EQ(browser::rewriteFileCmd(c.text, out), c.rewritten);
    if (c.rewritten) {
      EXPECT_EQ(out, c.out);
    }
  }
}

// Every way of naming a console script starts the same console line: the program in the
// program folder and the script's resolved path, each quoted when it holds a blank, so a
// program folder with a blank still names the console program.
TEST_F(DispatchTest, ConsoleScriptsStartOneConsoleLine) {
  writeWeb("my dir/b c.yubc", "printLn 1;");
  tree.write("outside/t.yubc", "printLn 1;");
  const std::string abs = tree.path("outside/");
  struct Case {
    const char* folder;  // the program folder under the installation's root
    std::string command;
    std::string expect;
  } cases[] = {
      {"bin", "tool", "run: R/bin/yubConsole.exe R\\wwwroot\\tool.yubc"},
      {"bin", "file:///tool.yubc", "run: R/bin/yubConsole.exe R\\wwwroot\\tool.yubc"},
      {"bin", "file:///my dir/b c.yubc",
       "run: R/bin/yubConsole.exe \"R\\wwwroot\\my dir\\b c.yubc\""},
      {"bin", abs + "t.yubc", "run: R/bin/yubConsole.exe R\\outside\\t.yubc"},
      {"my bin", "tool", "run: \"R/my bin/yubConsole.exe\" R\\wwwroot\\tool.yubc"},
      {"my bin", "file:///my dir/b c.yubc",
       "run: \"R/my bin/yubConsole.exe\" \"R\\wwwroot\\my dir\\b c.yubc\""},
      {"my bin", "file://" + abs + "t.yubc",
       "run: \"R/my bin/yubConsole.exe\" R\\outside\\t.yubc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ": " + c.command);
    tree.write(std::string(c.folder) + "/.keep", "");
    platform::setProgramFolder(tree.sys(c.folder));
    freshView();
    YUB_X value(c.command.c_str());
    bv->openCmd(value, true);
    EXPECT_EQ(outcome(), c.expect);
  }
}

TEST_F(DispatchTest, DesktopObjectsOpenTheirCommandsInANewDesktop) {
  freshView();
  YUB_X list;
  objmodel::sendUtil_assureObject(&list);
  for (const char* address : {"http://a/", "http://b/"}) {
    YUB_X element = command(address);
    Wrapper_YUB_IContainer(list).push(&element);
  }
  YUB_X desktop = command("desktop:", "Mail");
  YUB_X key("cmds");
  Wrapper_YUB_IContainer(desktop).set(&key, &list);
  bv->openCmd(desktop, true);
  EXPECT_EQ(outcome(), "[Mail|default] http://a/ http://b/");
  EXPECT_EQ(bv->currentDesktop()->currentPage(), 0);
  EXPECT_EQ(bv->currentDesktop()->strip()->model().curSel(), 0);
}

TEST_F(DispatchTest, BlacklistedProgramsStayBlockedAfterRewriting) {
  writeWeb("yubBrowserData/blacklist.txt", "# no programs\r\nsystem:\r\n");
  freshView();
  frame->model().loadBlacklist();
  YUB_X rewritten("file:///tool.yubc"), direct("SYSTEM://x.exe"), page("index");
  bv->openCmd(rewritten, true);
  bv->openCmd(direct, true);
  EXPECT_EQ(outcome(), "");
  bv->openCmd(page, true);
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca");
}

TEST_F(DispatchTest, SelfReferringCommandsStopAtTheDepthLimit) {
  freshView();
  storeCmd("loop", "cmd://next");
  storeCmd("next", "cmd://loop");
  platform::DebugCapture debug;
  YUB_X command("cmd://loop");
  bv->openCmd(command, true);
  EXPECT_EQ(outcome(), "");
  const std::string said = debug.text();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // A chain within the limit still opens.
  storeCmd("k1", "cmd://k2");
  storeCmd("k2", "http://end/");
  YUB_X chain("cmd://k1");
  bv->openCmd(chain, true);
  EXPECT_EQ(outcome(), "[*|default] http://end/");
}

TEST_F(DispatchTest, ProgramPathsWithBlanksArriveAsOneArgument) {
  writeWeb("my dir/b c.yubc", "printLn 1;");
  freshView();
  YUB_X file("file:///my dir/b c.yubc"), word("run me");
  bv->openCmd(file, true);
  bv->openCmd(word, true);
  ASSERT_EQ(startedPrograms().size(), 2u);
  std::vector<std::string> args = sys::splitWindowsCommandLine(startedPrograms()[0]);
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(rooted(args[1]), "R\\wwwroot\\my dir\\b c.yubc");
  args = sys::splitWindowsCommandLine(startedPrograms()[1]);
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(rooted(args[1]), "R\\wwwroot\\run me.yubc");
}

TEST_F(DispatchTest, WithoutAFrameNothingIsSearched) {
  freshView(false);
  YUB_X word("nothing here"), address("http://a/");
  bv->openCmd(word, true);
  EXPECT_EQ(outcome(), "");
  bv->openCmd(address, true);
  EXPECT_EQ(outcome(), "[*|default] http://a/");
}

// Files chosen on disk (the Open dialog, the command line): a local-server page inside the
// web root is asked of the server by its place there, by its drive path or its page path.
TEST_F(DispatchTest, LocalServerPagesFromDiskOpenOnTheServer) {
  std::string root;
  objmodel::resolvePagePath("/", root);
  // The installation's folder, where the web root lies.
  const std::string outside = root.substr(0, root.size() - std::string("wwwroot/").size()) + "q.yubx";
  struct Case {
    std::string path;
    const char* expect;
  } cases[] = {
      {root + "private/q.yubx", "[*|default] http://127.0.0.1:90/private/q.yubx"},
      {"/private/q.yubx", "[*|default] http://127.0.0.1:90/private/q.yubx"},
      {root + "private/../Echo.YUBX", "[*|default] http://127.0.0.1:90/Echo.YUBX"},
      // Outside the web root the server has no such page: the page says so (below).
      // A text file opens as a text page, the others as their kind.
      {root + "private/n.txt", "[*|default] edit://R/wwwroot/private/n.txt"},
      {outside.substr(0, outside.size() - 6) + "x.sca", "[*|default] SCADA://R/x.sca"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    freshView();
    bv->openLocalFile(c.path);
    EXPECT_EQ(outcome(), c.expect);
  }
  freshView();
  bv->openLocalFile(outside);
  const std::string page = outcome();
  // 本机服务的页面只从网站根目录提供, then the web root and the file as a Linux user writes them.
  EXPECT_NE(page.find("\xb1\xbe\xbb\xfa\xb7\xfe\xce\xf1\xb5\xc4\xd2\xb3\xc3\xe6\xd6\xbb\xb4"
                      "\xd3\xcd\xf8\xd5\xbe\xb8\xf9\xc4\xbf\xc2\xbc\xcc\xe1\xb9\xa9"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<code>" + tree.path("wwwroot/") + "</code>"), std::string::npos) << page;
  EXPECT_NE(page.find("<code>" + tree.path("q.yubx") + "</code>"), std::string::npos) << page;
  EXPECT_EQ(page.find("127.0.0.1:90/R"), std::string::npos) << page;
}

// Files on this host named as a Linux user writes them, typed or sent by a page's "onCmd":
// an absolute path, "file://" or "edit://" and an absolute path open the file as its kind,
// as the Open dialog does; a missing file stays a word to search for; the web root's own page
// of the same path comes first.
// The page in place of a folder named by an "edit:" address: 不能打开：这是一个文件夹 and why.
std::string folderPage(const std::string& path) {
  const std::string title =
      "\xb2\xbb\xc4\xdc\xb4\xf2\xbf\xaa\xa3\xba\xd5\xe2\xca\xc7\xd2\xbb\xb8\xf6\xce"
      "\xc4\xbc\xfe\xbc\xd0";
  const std::string why =
      "\xd5\xe2\xb8\xf6\xc2\xb7\xbe\xb6\xca\xc7\xd2\xbb\xb8\xf6\xce\xc4\xbc\xfe\xbc"
      "\xd0\xa3\xac\xb2\xbb\xca\xc7\xce\xc4\xbc\xfe\xa3\xac\xb2\xbb\xc4\xdc\xd7\xf7"
      "\xce\xaa\xce\xc4\xb1\xbe\xd2\xb3\xc3\xe6\xb4\xf2\xbf\xaa\xa3\xba";
  return "<html><head><title>" + title + "</title></head><body><h3>" + title + "</h3><p>" + why +
         "</p><p><code>" + path + "</code></p></body></html>";
}

TEST_F(DispatchTest, AbsoluteHostPathsOpenAsTheirKind) {
  for (const char* name : {"x.sca", "a.txt", "x.htm", "x.yubx", "t.yubc"})
    tree.write(std::string("outside/") + name, "$a = 1;\r\n");
  const std::string abs = tree.path("outside/");  // "/tmp/…/outside/"
  struct Case {
    std::string command;
    bool programs;
    std::string expect;
  } cases[] = {
      {abs + "x.sca", true, "[*|default] SCADA://R/outside/x.sca"},
      {" " + abs + "x.sca ", true, "[*|default] SCADA://R/outside/x.sca"},
      {"file://" + abs + "x.sca", true, "[*|default] SCADA://R/outside/x.sca"},
      {"SCADA://" + abs + "x.sca", true, "[*|default] SCADA://R/outside/x.sca"},
      {"edit://" + abs + "a.txt", true, "[*|default] edit://R/outside/a.txt"},
      {abs + "a.txt", true, "[*|default] edit://R/outside/a.txt"},
      {"file://" + abs + "a.txt", true, "[*|default] edit://R/outside/a.txt"},
      {abs + "x.htm", true, "[*|default] file://R/outside/x.htm"},
      {"file://" + abs + "x.htm", true, "[*|default] file://" + abs + "x.htm"},
      {abs + "t.yubc", true, "run: R/bin/yubConsole.exe R\\outside\\t.yubc"},
      {abs + "t.yubc", false, ""},
      // A missing file's page says it is not there, as "file:" of the same path.
      {abs + "missing.sca", true, "[*|default] SCADA://" + abs + "missing.sca"},
      {"file://" + abs + "missing.sca", true, "[*|default] SCADA://" + abs + "missing.sca"},
      {"edit://" + abs + "missing.txt", true, "[*|default] edit://" + abs + "missing.txt"},
      // A folder is no file: its text page says so in its place, as the path typed does.
      {"edit://" + abs, true, "[*|default] " + folderPage(abs)},
      {"file:///index.sca", true, "[*|default] SCADA:///index.sca"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + (c.programs ? "" : " (no programs)"));
    freshView();
    YUB_X value(c.command.c_str());
    bv->openCmd(value, c.programs);
    EXPECT_EQ(outcome(), c.expect);
  }
  // A local-server page outside the web root says why in the page's place.
  for (const std::string& command : {abs + "x.yubx", "file://" + abs + "x.yubx"}) {
    SCOPED_TRACE(command);
    freshView();
    YUB_X value(command.c_str());
    bv->openCmd(value, true);
    const std::string page = outcome();
    EXPECT_NE(page.find("<code>" + abs + "x.yubx</code>"), std::string::npos) << page;
    EXPECT_EQ(page.find("http://127.0.0.1:90/R"), std::string::npos) << page;
  }
  // "onCmd" keeps its note on the rewritten command.
  freshView();
  bv->openCmdText("edit://" + abs + "a.txt", "my note");
  EXPECT_EQ(outcome(), "[*|default] edit://R/outside/a.txt");
  EXPECT_EQ(bv->currentDesktop()->strip()->model().item(0).text, browser::tabText("my note"));
  // The web root's page of the same path comes first.
  writeWeb(abs.substr(1) + "x.sca", pages_test::markedPage("shadow"));
  freshView();
  YUB_X shadowed(("file://" + abs + "x.sca").c_str());
  bv->openCmd(shadowed, true);
  EXPECT_EQ(outcome(), "[*|default] SCADA://" + abs + "x.sca");
}

TEST_F(DispatchTest, CommandTextsCarryTheirNote) {
  freshView();
  bv->openCmdText("SCADA:///index.sca", "home note");
  bv->openLocalFile("/private/p.sca");
  EXPECT_EQ(outcome(), "[*|default] SCADA:///index.sca SCADA:///private/p.sca");
  EXPECT_EQ(bv->currentDesktop()->strip()->model().item(0).text, "home note   ");
  // A file opened from disk carries no note: its tab shows the page's title, not blanks; a
  // path cut from the left, its file name kept (…vate/p.sca).
  EXPECT_EQ(bv->currentDesktop()->strip()->model().item(1).text, "\xa1\xadvate/p.sca");
}

}  // namespace
}  // namespace view_test
