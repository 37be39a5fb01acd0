// What the frame's tests share: recorders standing for the view and the main window (each
// request one line, with the thread it arrived on), and the real runtime loaded from a
// temporary installation (BrowserTest) so that the application object's containers are the
// runtime's own.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "browser/core/testing/browser_fixture.h"
#include "browser/frame/app_object.h"
#include "browser/frame/app_window.h"
#include "browser/frame/frame_view.h"
#include "host/runtime/runtime_binding.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "yubtest/call.h"

namespace frame_test {

// A loopback port nothing listened on a moment ago (the frames' local-server port in tests,
// so that what runs on the machine's port 90 does not matter).
inline int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

// A file of the source tree, whole.
inline std::string readSource(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class Journal {
public:
  void note(const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    onGuiThread_.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool allOnGuiThread() {
    std::lock_guard lock(mutex_);
    for (bool on : onGuiThread_)
      if (!on) return false;
    return true;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    onGuiThread_.clear();
  }

private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<bool> onGuiThread_;
};

// A view whose desktops and pages are lines in the journal. Pages are looked up by their
// SCADA window objects in `pages` (false: the page has gone).
class RecordingView final : public browser::FrameView {
public:
  explicit RecordingView(Journal& journal) : journal_(journal) {}
  void create() override {
    if (onCreate) onCreate();
  }
  bool currentPageTitleAndUrl(std::string& title, std::string& url) override {
    if (!hasPage) return false;
    title = pageTitle;
    url = pageUrl;
    return true;
  }
  int32_t currentPageId() override { return hasPage ? 7 : 0; }
  std::optional<std::string> currentDesktopKey() override { return desktopKey; }
  void goBack() override { journal_.note("goBack"); }
  void goForward() override { journal_.note("goForward"); }
  void refresh() override { journal_.note("refresh"); }
  void openHome() override { journal_.note("openHome"); }
  void newDesktop(const std::string& title, const std::string& key,
                  const std::string& firstPage) override {
    journal_.note("newDesktop '" + title + "' " + key + " " + firstPage);
  }
  void openDesktop(const std::string& key) override { journal_.note("openDesktop " + key); }
  void closeAllDesktops() override { journal_.note("closeAllDesktops"); }
  void openCmd(YUB_X& command, bool programsAllowed) override {
    std::string text;
    Wrapper_YUB_IContainer(command).getString("cmd", text);
    journal_.note("openCmd " + text + (programsAllowed ? " programs" : " no-programs"));
  }
  void openCmdText(const std::string& command, const std::string& note) override {
    journal_.note("openCmdText " + command + "|" + note);
  }
  void openHtmlText(const std::string&) override { journal_.note("openHtmlText"); }
  void openLocalFile(const std::string& path) override { journal_.note("openLocalFile " + path); }
  bool refreshPageOf(YUB_IEntry* window) override {
    auto page = pages.find(window);
    if (page == pages.end()) return false;
    journal_.note("refreshPage " + page->second);
    if (onRefresh) onRefresh(window);
    return true;
  }
  bool reloadPageOf(YUB_IEntry* window, const std::string& file) override {
    auto page = pages.find(window);
    if (page == pages.end()) return false;
    journal_.note("reloadPage " + page->second + " " + file);
    return true;
  }
  void postRefreshTitles() override { journal_.note("postRefreshTitles"); }
  void postActivateCurrentPage() override { journal_.note("postActivateCurrentPage"); }
  void closeCurrentPage() override { journal_.note("closeCurrentPage"); }
  void nextPage() override { journal_.note("nextPage"); }
  void previousPage() override { journal_.note("previousPage"); }
  void saveCurrentPage() override { journal_.note("saveCurrentPage"); }
  void editWithScadaTool() override { journal_.note("editWithScadaTool"); }

  bool hasPage = false;
  std::string pageTitle, pageUrl;
  std::optional<std::string> desktopKey;
  std::map<YUB_IEntry*, std::string> pages;
  std::function<void(YUB_IEntry*)> onRefresh;
  // What the view's creation does (the frame's user reset).
  std::function<void()> onCreate;

private:
  Journal& journal_;
};

// The main window's services as lines; the drag and the menu answer as told.
class RecordingWindow final : public browser::AppWindow {
public:
  explicit RecordingWindow(Journal& journal) : journal_(journal), view_(journal) {}
  browser::FrameView* view() override { return &view_; }
  bool beginDrag() override { return answer("beginDrag", !maximized); }
  bool dragStep() override { return answer("dragStep", true); }
  bool dropDrag() override { return answer("dropDrag", true); }
  bool popMainMenu(YUB_X&, int index) override {
    return answer("popMainMenu " + std::to_string(index), index >= 0 && index < 6);
  }
  void minimize() override { journal_.note("minimize"); }
  void restoreSize() override { journal_.note("restoreSize"); }
  void postExit() override { journal_.note("postExit"); }
  void showAbout() override { journal_.note("showAbout"); }
  void toggleNavBar() override {
    navVisible = !navVisible;
    journal_.note("toggleNavBar");
  }
  bool navBarVisible() override { return navVisible; }
  void messageBox(const std::string& text, const std::string& caption) override {
    journal_.note("messageBox " + text + "|" + caption);
  }
  void setStatusText(const std::string& text) override { journal_.note("status " + text); }
  void copyToClipboard(const std::string& text) override { journal_.note("clipboard " + text); }

  RecordingView& recordingView() { return view_; }
  bool maximized = false;
  bool navVisible = true;

private:
  bool answer(const std::string& line, bool yes) {
    journal_.note(line);
    return yes;
  }
  Journal& journal_;
  RecordingView view_;
};

// The runtime and modules of the build, loaded from a temporary installation.
class RuntimeTest : public browser_test::BrowserTest {
protected:
  void SetUp() override {
    BrowserTest::SetUp();
    linkLibraries();
    ASSERT_TRUE(runtime.loadRuntimeAndModules(programFolder()));
  }
  void TearDown() override {
    runtime.unloadRuntimeAndModules();
    BrowserTest::TearDown();
  }
  // A fresh empty container.
  static YUB_X newObject() {
    YUB_X object;
    objmodel::sendUtil_newObject(&object);
    return object;
  }
  hostkit::RuntimeBinding runtime;
};

}  // namespace frame_test
