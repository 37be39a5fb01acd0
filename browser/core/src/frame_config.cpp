// FrameModel: construction, the ini configuration, the blacklist and the user folders.
#include "browser/core/frame_model.h"

#include "gui/lock_retry.h"
#include "host/files/data_files.h"
#include "browser/core/gbk_texts.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/text.h"
#include "platform/debug.h"
#include "platform/folders.h"
#include "platform/numtext.h"
#include "browser/base/text_match.h"

namespace browser {
namespace {

// A new ini object on the browser's ini file; none without the data-store module.
YUB_X newIniObject() {
  YUB_X path(kIniFile), ini;
  objmodel::sendRuntime("DS::newIniObj", &ini, {&path});
  return ini;
}

}  // namespace

FrameModel::FrameModel(FrameHost& host, std::string programFolder)
    : host_(host), programFolder_(std::move(programFolder)), userName_(texts::kFirstUser) {
  loadConfig();
}

void FrameModel::loadConfig() {
  YUB_X ini = newIniObject();
  Wrapper_YUB_IIniObj config(ini);
  htmlSwitchMode_ = config.getIntVal("Args", "HtmlSwitchCtrlMode");
  int type = config.getIntVal("Args", "defaultBrowserType");
  defaultBrowserType_ = type == 0 || type == 1 ? type : 0;
  if (defaultBrowserType_ == 1 && !embeddedBrowserMounted()) {
    platform::debugOutput("yubBrowser: defaultBrowserType=1 needs the embedded-browser module "
                          "(yubCefClient), which is not mounted: web pages open on engine 0\n");
    defaultBrowserType_ = 0;
  }

  searchEngines_.clear();
  for (int32_t n = 1; n < INT32_MAX; ++n) {
    std::string key = "Engine" + platform::formatInt(n), value;
    if (!config.getStringVal("SearchEngines", key.c_str(), value) || value.empty()) break;
    searchEngines_.push_back(value);
  }
  if (searchEngines_.empty()) searchEngines_.push_back(kBuiltInSearchPrefix);
}

bool FrameModel::embeddedBrowserMounted() {
  // The module that owns "CEF::" answers for the names of its table.
  YUB_X name("CEF::newCefWnd"), entry, handler;
  return objmodel::sendRuntime("Runtime::getDirectCallInfo", nullptr, {&name, &entry, &handler}) ==
         1;
}

bool FrameModel::saveDefaultBrowserType() {
  YUB_X ini = newIniObject();
  YUB_X type(static_cast<int32_t>(defaultBrowserType_));
  return Wrapper_YUB_IIniObj(ini).setVal("Args", "defaultBrowserType", &type) == 1;
}

void FrameModel::loadBlacklist() {
  blacklist_.clear();
  std::string text;
  if (!hostfiles::readFileToString(kBlacklistFile, text)) return;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find("\r\n", start);
    std::string line;
    objmodel::trim(text.substr(start, end == std::string::npos ? end : end - start).c_str(),
                   " \r\n\t", line);
    if (!line.empty() && line[0] != '#') blacklist_.push_back(line);
    if (end == std::string::npos) break;
    start = end + 2;
  }
}

bool FrameModel::isBlacklisted(const std::string& command) const {
  for (const std::string& prefix : blacklist_)
    if (startsWithNoCase(command, prefix)) return true;
  return false;
}

std::string FrameModel::userRoot() const {
  std::string parent;
  if (!objmodel::getParentFolder(parent, programFolder_.c_str())) parent = programFolder_;
  return parent + "\\yubBrowserData\\user";
}

std::string FrameModel::userFolder() const { return userRoot() + "\\" + userName_; }

std::string FrameModel::desktopsFolder() const { return userFolder() + "\\Desktops"; }

std::string FrameModel::desktopFolder(const std::string& key) const {
  return key.empty() ? std::string() : desktopsFolder() + "\\" + key;
}

std::vector<std::string> FrameModel::userNames() const {
  std::vector<std::string> names;
  platform::listSubFolders(userRoot(), names);
  return names;
}

void FrameModel::switchUser() {
  std::optional<std::string> chosen = host_.chooseUser(userNames(), userName_);
  if (chosen && *chosen != userName_) resetUser(*chosen);
}

FrameModel::~FrameModel() { gui::cancelRetries(this); }

void FrameModel::resetUser(const std::string& name) {
  // A page the user keeps keeps every desktop and the current user.
  if (!host_.mayCloseAllDesktops()) return;
  host_.closeAllDesktops();
  // The user's command scripts run under the script lock: while a worker of a page just
  // closed still keeps it (its stop comes at its next check), the user's desktop comes once
  // it frees, and the browser paints on meanwhile.
  gui::runUnderLock(this, [this, name] {
    Wrapper_YUB_IContainer(cmds_).clear();
    userName_ = name;
    loadCmdScripts();
    loadWebSiteLists();
    host_.newDesktop(texts::kDefaultDesktopTitle, texts::kDefaultDesktopKey, texts::kHomePage);
    host_.setWindowTitle(texts::kUserTitlePrefix + userName_);
  });
}

}  // namespace browser
