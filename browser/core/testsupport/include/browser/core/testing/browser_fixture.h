// What the browser's tests share: a temporary tree standing for an installation (program
// folder "bin" holding links to the build's real runtime and modules, the web root
// "wwwroot" and the user folders "yubBrowserData/user" beside it) put in place of the real
// program folder, and a host that records what the frame's lists ask of the windows.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/core/frame_host.h"
#include "platform/ospath.h"
#include "yubtest/temp_folder.h"

namespace browser_test {

// The build's program folder, where the real runtime and modules are.
inline std::string buildBin() { return YUB_BIN_FOLDER; }

// Every library a browser installation holds, in the build's program folder.
inline std::vector<std::string> installedLibraries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(buildBin()))
    if (entry.path().extension() == ".so") names.push_back(entry.path().filename().string());
  return names;
}

// Records each request as one line.
class RecordingHost : public browser::FrameHost {
public:
  void closeAllDesktops() override { calls.push_back("closeAllDesktops"); }
  bool mayCloseAllDesktops() override {
    calls.push_back("mayCloseAllDesktops");
    return mayClose;
  }
  void newDesktop(const std::string& title, const std::string& key,
                  const std::string& firstPage) override {
    calls.push_back("newDesktop '" + title + "' " + key + " " + firstPage);
  }
  void openCmd(YUB_X& command) override {
    calls.push_back("openCmd");
    opened = command;
  }
  void openCmdText(const std::string& text) override { calls.push_back("openCmdText " + text); }
  void openHtmlText(const std::string& html) override { calls.push_back("openHtmlText " + html); }
  void setWindowTitle(const std::string& title) override {
    calls.push_back("setWindowTitle " + title);
  }
  std::optional<std::string> chooseUser(const std::vector<std::string>& users,
                                        const std::string& current) override {
    offered = users;
    calls.push_back("chooseUser " + current);
    return choice;
  }

  std::vector<std::string> calls;
  std::vector<std::string> offered;
  std::optional<std::string> choice;
  bool mayClose = true;  // what the pages answer when asked before they close
  YUB_X opened;
};

class BrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    tree.write("bin/.keep", "");
    platform::setProgramFolder(programFolder());
  }
  void TearDown() override { platform::setProgramFolder(""); }

  // The program folder in the system's drive form.
  std::string programFolder() const { return tree.sys("bin"); }
  // Links the build's libraries into the program folder, all but the ones named.
  void linkLibraries(const std::vector<std::string>& except = {}) {
    for (const std::string& name : installedLibraries()) {
      bool skipped = false;
      for (const std::string& left : except) skipped = skipped || left == name;
      if (!skipped)
        std::filesystem::create_symlink(buildBin() + "/" + name, tree.path("bin/" + name));
    }
  }
  // Writes a data file under the web root ("yubBrowserData/x" for "/yubBrowserData/x").
  void writeWeb(const std::string& relative, const std::string& bytes) {
    tree.write("wwwroot/" + relative, bytes);
  }
  // Writes a file into a user's folder.
  void writeUser(const std::string& user, const std::string& relative, const std::string& bytes) {
    tree.write("yubBrowserData/user/" + user + "/" + relative, bytes);
  }

  yubtest::TempFolder tree;
};

}  // namespace browser_test

namespace browser_test {

// Stands in for a page-window object where the test is about what the caller sends: keeps
// each call as "name(kinds and values)" and answers through `reply`.
class RecordingWindowObject final : public YUB_IEntry {
public:
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    std::string line = std::string(r->name) + "(";
    for (uint16_t i = 0; i < r->argc; ++i) {
      const YUB_X* a = r->argv[i];
      if (i) line += ", ";
      if (a->isInt()) {
        int32_t v = 0;
        a->getInt(v);
        line += "int " + std::to_string(v);
      } else if (a->isString()) {
        line += std::string("string '") + a->getCStr() + "'";
      } else if (a->isObject()) {
        line += a->getObject() == self ? "object self" : "object";
        objects.push_back(a->getObject());
      } else {
        line += "none";
      }
    }
    calls.push_back(line + ")");
    return reply ? reply(r) : 0;
  }

  YUB_IEntry* self = this;
  std::vector<std::string> calls;
  std::vector<YUB_IEntry*> objects;  // the objects passed, in order
  std::function<uint8_t(YUB_CallRecord*)> reply;
};

}  // namespace browser_test
