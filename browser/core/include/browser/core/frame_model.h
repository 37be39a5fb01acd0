// The main frame's data without its windows: the ini configuration, the blacklist, the user
// folders, the command scripts and site lists behind the script-visible lists `$$cmds` and
// `$$navigateTree`, the look-ups other parts make in them, and switching users. Every file
// is named in the shared path forms ("/yubBrowserData/..." under the web root; the user
// folders beside the program folder) and read through the runtime's named calls, so without
// a runtime every read fails and the defaults hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "browser/core/frame_host.h"
#include "objmodel/value.h"

namespace browser {

// The search prefix used when the ini file names no search engine; the query text is
// appended to it.
inline constexpr char kBuiltInSearchPrefix[] =
    "https://www.google.com/search?hl=zh-CN&source=hp&q=";

// The command scripts that fill the lists, run in this order from "/yubBrowserData/".
inline constexpr const char* kCommandScripts[] = {
    "desktopMail.yub", "desktopBlog.yub", "desktopSearch.yub", "url_index.yub",
    "ldl_index.yub",   "system_index.yub", "txt_index.yub",    "SCADA_index.yub"};

inline constexpr char kIniFile[] = "/yubBrowserData/yubBrowser.ini";
inline constexpr char kBlacklistFile[] = "/yubBrowserData/blacklist.txt";

class FrameModel {
public:
  // User "oruv", then loadConfig. `programFolder` is the folder of the program (drive form,
  // "/" separators); the user folders lie in its parent.
  FrameModel(FrameHost& host, std::string programFolder);
  // A user's reset still waiting for the script lock (resetUser) goes with it.
  ~FrameModel();
  FrameModel(const FrameModel&) = delete;
  FrameModel& operator=(const FrameModel&) = delete;

  // ---- configuration ------------------------------------------------------------------
  // Reads the ini file through "DS::newIniObj": [Args] HtmlSwitchCtrlMode and
  // defaultBrowserType (anything but 0 and 1 reads as 0; 1 reads as 0, with one line to the
  // debug output, while the embedded-browser module is not mounted, so that web pages still
  // show), [SearchEngines] Engine1, Engine2 … up to the first empty or failing read; no
  // engine read leaves the built-in prefix.
  void loadConfig();
  // True when the embedded-browser module (engine 1, "CEF::") is mounted.
  static bool embeddedBrowserMounted();
  // Writes [Args] defaultBrowserType through a new ini object's "setVal"; its answer.
  bool saveDefaultBrowserType();

  int htmlSwitchMode() const { return htmlSwitchMode_; }
  int defaultBrowserType() const { return defaultBrowserType_; }
  void setDefaultBrowserType(int type) { defaultBrowserType_ = type == 1 ? 1 : 0; }
  const std::vector<std::string>& searchEngines() const { return searchEngines_; }

  // ---- blacklist ----------------------------------------------------------------------
  // Reads the blacklist file: lines split at CR LF, trimmed of blanks, CR, LF and tabs;
  // empty lines and lines beginning with "#" skipped. A missing file blacklists nothing.
  void loadBlacklist();
  // True when the command begins with a blacklisted prefix, in any letter case.
  bool isBlacklisted(const std::string& command) const;
  const std::vector<std::string>& blacklist() const { return blacklist_; }

  // ---- users and folders --------------------------------------------------------------
  const std::string& userName() const { return userName_; }
  // R + "\yubBrowserData\user", R the parent of the program folder.
  std::string userRoot() const;
  std::string userFolder() const;       // userRoot() + "\" + the user's name
  std::string desktopsFolder() const;   // userFolder() + "\Desktops"
  // desktopsFolder() + "\" + key; "" for an empty key.
  std::string desktopFolder(const std::string& key) const;
  // The names of the user root's sub-folders; empty when it is missing.
  std::vector<std::string> userNames() const;

  // ---- command lists ------------------------------------------------------------------
  YUB_X& cmds() { return cmds_; }
  YUB_X& navigateTree() { return navigateTree_; }
  // Makes both lists containers and empties them, then runs the eight command scripts in
  // order ("SE::compileFile"), each with fresh variables whose `$$cmds` and
  // `$$navigateTree` are the two lists; a missing or broken script adds nothing and the
  // rest still run.
  void loadCmdScripts();
  // Appends the rows of every "webSites*.lst" of the user folder ("Util::loadLISTFile";
  // columns 0, 1, 2 named "note", "cmd", "key") to `$$cmds`. The folder is listed by its
  // path; a missing one adds nothing.
  void loadWebSiteLists();
  // `$$cmds`."get"(key) by member name.
  bool lookupCmd(const std::string& key, YUB_X& out);
  // The first entry of `$$cmds` (by index) whose "key", split at "#", has a piece equal to
  // the text in any letter case (a key of at most one piece is first compared whole).
  bool matchCmdKey(const std::string& text, YUB_X& out);
  // The address box's text: the matching entry opened, else the text as a command.
  void openSmartkeyText(const std::string& text);
  // `result` made a container of the entries whose key (or a piece of it) begins with the
  // text in any letter case, each given "matchKey" (that key or piece); each entry once.
  void matchCmds(const std::string& text, YUB_X& result);
  // `$$cmds`."get"(index).
  bool cmdAt(int32_t index, YUB_X& out);

  // ---- users ----------------------------------------------------------------------------
  // Asks the host for a user among userNames(); another name than the current one resets.
  void switchUser();
  // Closes every desktop and empties `$$cmds`, takes the user name, reloads the command
  // scripts and site lists, opens a default desktop on the home page and shows the user in
  // the frame's caption.
  void resetUser(const std::string& name);

  // ---- command-set view ---------------------------------------------------------------
  // The HTML that lists `$$cmds`: one table per member holding an object.
  std::string commandSetHtml();
  void showCommandSet() { host_.openHtmlText(commandSetHtml()); }

private:
  FrameHost& host_;
  std::string programFolder_;
  int htmlSwitchMode_ = 0;
  std::vector<std::string> searchEngines_;
  std::vector<std::string> blacklist_;
  std::string userName_;
  YUB_X cmds_;
  YUB_X navigateTree_;
  int defaultBrowserType_ = 0;
};

}  // namespace browser
