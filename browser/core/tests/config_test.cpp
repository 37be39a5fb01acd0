// The frame's configuration, blacklist, command lists and users, read through the real
// runtime, script engine and data store from a fixture installation.
#include <QTest>
#include <filesystem>

#include "browser/core/testing/browser_fixture.h"
#include "browser/core/frame_model.h"
#include "browser/core/gbk_texts.h"
#include "gui/lock_retry.h"
#include "host/runtime/runtime_binding.h"
#include "objmodel/proxies.h"
#include "platform/debug.h"
#include "yubtest/lock_holder.h"
#include "platform/script_lock.h"

namespace browser_test {
namespace {

// The key has two pieces when split at "#": a Latin word, then the GBK bytes, so matchCmdKey finds
// it by either piece but not by the whole key.
const std::string kMailKey = "Mail#\xd3\xca\xbc\xfe";  // Mail#邮件
const std::string kMailChinese = "\xd3\xca\xbc\xfe";   // 邮件

class ConfigTest : public BrowserTest {
protected:
  // The runtime and modules load before each test because FrameModel reads its ini through the
  // data-store module when it is constructed.
  void SetUp() override {
    BrowserTest::SetUp();
    linkLibraries();
    ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
  }
  void TearDown() override {
    // The frame goes before the runtime is unloaded, in the same order as
    // BrowserApp::exitInstance.
    frame.reset();
    runtime.unloadRuntimeAndModules();
    BrowserTest::TearDown();
  }
  browser::FrameModel& makeFrame() {
    frame = std::make_unique<browser::FrameModel>(host, programFolder());
    return *frame;
  }
  // A member that is missing or not a string reads as "".
  std::string member(YUB_X& object, const char* name) {
    std::string text;
    Wrapper_YUB_IContainer(object).getString(name, text);
    return text;
  }

  hostkit::RuntimeBinding runtime;
  RecordingHost host;
  std::unique_ptr<browser::FrameModel> frame;
};

// Type values other than 0 and 1 read as 0; engines are read as Engine1, Engine2 and so on, up to
// the first missing or empty one, and an empty list gets the built-in prefix.
TEST_F(ConfigTest, IniKeysAndSearchEngines) {
  const std::vector<std::string> builtIn = {browser::kBuiltInSearchPrefix};
  struct {
    const char* what;
    const char* ini;  // nullptr: no file
    int type, mode;
    std::vector<std::string> engines;
  } cases[] = {
      {"no ini file", nullptr, 0, 0, builtIn},
      {"type 2 reads as 0", "[Args]\r\ndefaultBrowserType=2\r\nHtmlSwitchCtrlMode=3\r\n", 0, 3, builtIn},
      {"type -1 reads as 0", "[Args]\r\ndefaultBrowserType=-1\r\n", 0, 0, builtIn},
      // Without the embedded-browser module engine 1 would show nothing.
      {"Engine1 and Engine3 give one; type 1 without its module reads as 0",
       "[Args]\r\ndefaultBrowserType=1\r\n[SearchEngines]\r\n"
       "Engine1=http://a/s?q=\r\nEngine3=http://c/s?q=\r\n", 0, 0, {"http://a/s?q="}},
      {"two in order", "[SearchEngines]\r\nEngine2=http://b/\r\nEngine1=http://a/\r\n", 0, 0,
       {"http://a/", "http://b/"}},
      {"an empty Engine1 ends the list", "[SearchEngines]\r\nEngine1=\r\nEngine2=http://b/\r\n",
       0, 0, builtIn},
  };
  browser::FrameModel& model = makeFrame();
  // Every case reloads the configuration on the same frame, so each depends only on the ini file
  // it writes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed first, so the case without an ini file and each later case start without
    // what the previous case wrote.
    std::filesystem::remove(tree.path("wwwroot/yubBrowserData/yubBrowser.ini"));
    if (c.ini) writeWeb("yubBrowserData/yubBrowser.ini", c.ini);
    platform::DebugCapture debug;
    model.loadConfig();
    EXPECT_EQ(model.defaultBrowserType(), c.type);
    // The fall-back message is expected only when the ini asks for defaultBrowserType=1, because
    // this fixture mounts no embedded-browser module.
    const bool fellBack = std::string(c.ini != nullptr ? c.ini : "").find("Type=1") !=
                          std::string::npos;
    EXPECT_EQ(debug.text(), fellBack ? "yubBrowser: defaultBrowserType=1 needs the "
                                       "embedded-browser module (yubCefClient), which is not "
                                       "mounted: web pages open on engine 0\n"
                                     : "");
    EXPECT_EQ(model.htmlSwitchMode(), c.mode);
    // With Engine1 and Engine3, the missing Engine2 ends the list after one entry; Engine2 listed
    // before Engine1 still comes second.
    EXPECT_EQ(model.searchEngines(), c.engines);
  }
  // embeddedBrowserMounted is static and asks the runtime whether the "CEF::newCefWnd" name is
  // known.
  EXPECT_FALSE(browser::FrameModel::embeddedBrowserMounted());
}

// The same installation with an embedded-browser module standing in for the one that is
// not delivered.
class ConfigWithEmbeddedBrowserTest : public ConfigTest {
protected:
  // The bin folder is created through a placeholder file, and the module link is put there before
  // the base SetUp loads the runtime, so the module is mounted.
  void SetUp() override {
    tree.write("bin/.keep", "");
    std::filesystem::create_symlink(FAKE_CEF_FOLDER "/yubCefClient.so",
                                    tree.path("bin/yubCefClient.so"));
    ConfigTest::SetUp();
  }
};

// 1 is written to the ini, the value is set back to 0 in memory, and the reload reads 1 again; no
// fall-back message appears because the module is mounted.
TEST_F(ConfigWithEmbeddedBrowserTest, TheDefaultBrowserTypeIsWrittenBackAndReadAgain) {
  browser::FrameModel& model = makeFrame();
  EXPECT_TRUE(browser::FrameModel::embeddedBrowserMounted());
  writeWeb("yubBrowserData/yubBrowser.ini", "[Args]\r\ndefaultBrowserType=0\r\n");
  model.setDefaultBrowserType(1);
  EXPECT_TRUE(model.saveDefaultBrowserType());
  model.setDefaultBrowserType(0);
  platform::DebugCapture debug;
  model.loadConfig();
  EXPECT_EQ(model.defaultBrowserType(), 1);
  EXPECT_EQ(debug.text(), "");
}

TEST_F(ConfigTest, BlacklistLinesArePrefixesInAnyCase) {
  browser::FrameModel& model = makeFrame();
  model.loadBlacklist();
  EXPECT_TRUE(model.blacklist().empty()) << "no file";
  // "  # x" trims to "# x", a comment; the empty line is dropped; "\tSYSTEM: " trims to "SYSTEM:".
  writeWeb("yubBrowserData/blacklist.txt", "  # x\r\n\r\n\tSYSTEM: \r\n");
  model.loadBlacklist();
  EXPECT_EQ(model.blacklist(), std::vector<std::string>{"SYSTEM:"});
  struct {
    const char* command;
    bool blocked;
  } cases[] = {
      {"", false}, {"sys", false}, {"system://a", true}, {"SyStEm:b", true}, {"http://a", false},
  };
  // Each entry blocks the commands that start with it in any case; "sys" is shorter than the
  // prefix and the empty command starts with nothing, so neither is blocked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(model.isBlacklisted(c.command), c.blocked);
  }
  // A double-byte character whose trail byte is a letter does not fold ("\x81" "a" is not
  // "\x81" "A").
  writeWeb("yubBrowserData/blacklist.txt", "\x81" "a\r\nfile:");
  model.loadBlacklist();
  // The last line, with no CRLF after it, is still read, because the loop takes the rest of the
  // text when no separator follows.
  EXPECT_EQ(model.blacklist(), (std::vector<std::string>{"\x81" "a", "file:"}));
  EXPECT_TRUE(model.isBlacklisted("\x81" "ab"));
  EXPECT_FALSE(model.isBlacklisted("\x81" "Ab"));
}

TEST_F(ConfigTest, CommandScriptsAndSiteListsFillTheLists) {
  // Scripts 1, 2 and 8 add commands; script 4 does not compile and the rest still run.
  writeWeb("yubBrowserData/desktopMail.yub",
           "$c = newObject(); $c.key = '" + kMailKey + "'; $c.cmd = 'http://mail/';\r\n"
           "$c.note = 'mail'; $$cmds->add($c); $$navigateTree->add('Mail#Inbox');\r\n");
  // This command is stored under the name "blog" rather than appended, so lookupCmd finds it by
  // that name.
  writeWeb("yubBrowserData/desktopBlog.yub",
           "$b = newObject(); $b.cmd = 'http://blog/'; $b.key = 'blog'; $$cmds.blog = $b;\r\n");
  // A script that does not compile: the scripts after it still compile.
  writeWeb("yubBrowserData/url_index.yub", "$x = ;;; (\r\n");
  // The empty string added to $$navigateTree still counts, so the tree has two entries.
  writeWeb("yubBrowserData/SCADA_index.yub",
           "$s = newObject(); $s.cmd = 'SCADA://a.sca'; $s.key = 'Map#Atlas'; $$cmds->add($s);\r\n"
           "$$navigateTree->add('');\r\n");
  // The second row has no third column, so it has no key; "other.lst" is not a site list and is
  // ignored.
  writeUser("oruv", "webSites1.lst", "Site\thttp://site/\tsite#web\r\nTwo\thttp://two/\r\n");
  writeUser("oruv", "other.lst", "Not\thttp://not/\tnot\r\n");
  browser::FrameModel& model = makeFrame();
  // resetUser compiles the scripts before it loads the site lists, so the three script commands
  // come before the list rows.
  model.resetUser("oruv");

  Wrapper_YUB_IContainer cmds(model.cmds());
  ASSERT_EQ(cmds.getSize(), 5);  // mail, blog, map, two site rows
  EXPECT_EQ(Wrapper_YUB_IContainer(model.navigateTree()).getSize(), 2);
  YUB_X row;
  // Rows are appended in file order after the three script commands, so index 3 is the first row
  // of webSites1.lst, with its columns named note, cmd and key.
  ASSERT_TRUE(model.cmdAt(3, row));
  EXPECT_EQ(member(row, "note"), "Site");
  EXPECT_EQ(member(row, "cmd"), "http://site/");
  EXPECT_EQ(member(row, "key"), "site#web");
  YUB_X blog;
  ASSERT_TRUE(model.lookupCmd("blog", blog));
  EXPECT_EQ(member(blog, "cmd"), "http://blog/");
  EXPECT_FALSE(model.lookupCmd("nothing", blog));

  // Matching is by equality in any case: "ma" matches no piece, "WEB" matches the second piece of
  // "site#web", and the whole two-piece mail key matches nothing, because keys with several pieces
  // match only by a single piece.
  struct {
    const char* text;
    const char* cmd;  // "" when nothing matches
  } keys[] = {
      {"", ""},       {"MAIL", "http://mail/"}, {"mail", "http://mail/"}, {"ma", ""},
      {"BLOG", "http://blog/"}, {"atlas", "SCADA://a.sca"}, {"WEB", "http://site/"},
      {"Mail#\xd3\xca\xbc\xfe", ""},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.text);
    YUB_X found;
    // A match is expected exactly when the case names a command; when nothing matches, `found`
    // stays unset and its cmd reads as "".
    EXPECT_EQ(model.matchCmdKey(k.text, found), *k.cmd != '\0');
    EXPECT_EQ(member(found, "cmd"), k.cmd);
  }
  YUB_X chinese;
  ASSERT_TRUE(model.matchCmdKey(kMailChinese, chinese));
  EXPECT_EQ(member(chinese, "cmd"), "http://mail/");

  // Search: "ma" finds the mail command by its Latin word and "Map" of the atlas.
  YUB_X result;
  // Prefix search tags each found entry with the piece that matched, as its "matchKey" member.
  model.matchCmds("ma", result);
  Wrapper_YUB_IContainer found(result);
  ASSERT_EQ(found.getSize(), 2);
  YUB_X first, second;
  YUB_X i0(0), i1(1);
  found.get(&i0, &first);
  found.get(&i1, &second);
  EXPECT_EQ(member(first, "matchKey"), "Mail");
  EXPECT_EQ(member(second, "matchKey"), "Map");
  // The empty prefix starts every key, so every entry with a key is found; the second site row,
  // which has no third column, is left out.
  model.matchCmds("", result);
  EXPECT_EQ(found.getSize(), 4) << "every entry with a key";
  model.matchCmds("zz", result);
  EXPECT_EQ(found.getSize(), 0);

  // The address box: a key opens its command object, any other text opens as a command.
  host.calls.clear();
  model.openSmartkeyText("blog");
  model.openSmartkeyText("http://x/");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"openCmd", "openCmdText http://x/"}));
  EXPECT_EQ(member(host.opened, "cmd"), "http://blog/");
  host.opened.clear();

  // The command-set view: one table for each member holding an object.
  const std::string html = model.commandSetHtml();
  // The first table is the mail command, appended with ->add and so without a name, which leaves
  // its header cell empty.
  EXPECT_EQ(html.find("<table width=500 border=1><tr><td colspan=2></td><tr>"), 0u);
  EXPECT_NE(html.find("<tr><td colspan=2>blog</td><tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td width=100>cmd</td><td>http://blog/</td><tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><td width=100>key</td><td>" + kMailKey + "</td><tr>"),
            std::string::npos);
  std::size_t tables = 0;
  for (std::size_t at = html.find("<table"); at != std::string::npos; at = html.find("<table", at + 1))
    ++tables;
  // Five tables, one for each member holding an object: the three script commands and the two site
  // rows.
  EXPECT_EQ(tables, 5u);
}

TEST_F(ConfigTest, UsersAreFoldersBesideTheProgramFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  browser::FrameModel& model = makeFrame();
  // The user at construction is texts::kFirstUser.
  EXPECT_EQ(model.userName(), "oruv");
  EXPECT_EQ(model.userRoot(), tree.sys() + "\\yubBrowserData\\user");
  EXPECT_EQ(model.desktopFolder("work"), tree.sys() + "\\yubBrowserData\\user\\oruv\\Desktops\\work");
  EXPECT_EQ(model.desktopFolder(""), "");

  // No user folder at all: no rows, no users, and the current folder untouched.
  model.resetUser("oruv");
  EXPECT_EQ(Wrapper_YUB_IContainer(model.cmds()).getSize(), 0);
  EXPECT_TRUE(model.userNames().empty());
  // Listing and loading leave the process's current folder unchanged.
  EXPECT_EQ(std::filesystem::current_path(), before);

  writeUser("oruv", "webSites.lst", "A\thttp://a/\ta\r\n");
  writeUser("guest", "webSites.lst", "G\thttp://g/\tg\r\nH\thttp://h/\th\r\n");
  host.calls.clear();
  // Choosing the current user calls only chooseUser; nothing is reset.
  host.choice = "oruv";  // the same user: nothing happens
  model.switchUser();
  EXPECT_EQ(host.offered, (std::vector<std::string>{"guest", "oruv"}));
  EXPECT_EQ(host.calls, std::vector<std::string>{"chooseUser oruv"});
  // A cancelled choice returns nullopt, adding one more chooseUser call and nothing else.
  host.choice = std::nullopt;  // cancelled
  model.switchUser();
  EXPECT_EQ(host.calls.size(), 2u);

  // A page the user keeps (a text page with unsaved edits, 取消) keeps everything.
  host.calls.clear();
  host.choice = "guest";
  // When the host refuses to close its desktops, resetUser stops before closing anything, and the
  // user stays.
  host.mayClose = false;
  model.switchUser();
  EXPECT_EQ(model.userName(), "oruv");
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"chooseUser oruv", "mayCloseAllDesktops"}));

  host.calls.clear();
  host.mayClose = true;
  model.switchUser();
  EXPECT_EQ(model.userName(), "guest");
  // The new user's list has two rows and no scripts, so the command list holds two entries.
  EXPECT_EQ(Wrapper_YUB_IContainer(model.cmds()).getSize(), 2);
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "chooseUser oruv", "mayCloseAllDesktops", "closeAllDesktops",
                            std::string("newDesktop '") + browser::texts::kDefaultDesktopTitle +
                                "' default /index.sca",
                            std::string("setWindowTitle ") + browser::texts::kUserTitlePrefix +
                                "guest"}));
  // The default desktop title is checked byte for byte.
  EXPECT_EQ(std::string(browser::texts::kDefaultDesktopTitle), "\xc4\xac\xc8\xcf\x20");
  EXPECT_EQ(std::filesystem::current_path(), before);

  // While a closed page's worker still keeps the script lock (a long native call), the
  // desktops go at once and the new user's scripts and desktop come once the lock frees:
  // the GUI thread never waits for the worker.
  yubtest::LockHolder worker;
  host.calls.clear();
  host.choice = "oruv";
  model.switchUser();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"chooseUser guest", "mayCloseAllDesktops",
                                                  "closeAllDesktops"}));
  // The GUI thread returned without waiting for the lock.
  EXPECT_FALSE(worker.guiThreadWaited());
  worker.letGo();
  // After the lock is let go, this waits up to 60 seconds for the deferred load to run.
  EXPECT_TRUE(QTest::qWaitFor([] { return gui::pendingRetries() == 0; }, 60000));
  EXPECT_EQ(model.userName(), "oruv");
  // The deferred load adds newDesktop and setWindowTitle to the three calls made at once, giving
  // five.
  EXPECT_EQ(host.calls.size(), 5u);
}

}  // namespace
}  // namespace browser_test
