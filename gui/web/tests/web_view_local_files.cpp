// The real web engine offscreen, and local files that are no documents: a page naming a FIFO
// or a device in a picture, a frame, a request of its own or as its address finishes loading,
// and the engine never opens what it names; regular files and folders still load. The
// sandbox is off only in this test's environment (CI runs as root, where the engine needs it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QUrl>
#include <cstring>

#include "gui/host_setup.h"
#include "gui/web/local_file_requests.h"
#include "gui/web/qt_web_view.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "yubtest/temp_folder.h"

namespace {

constexpr int kLoadWait = 60000;

// True when someone holds the FIFO open for reading (or waits in open() for a writer): only
// then can a writer open it without blocking. The writer closes at once, so such a reader
// gets the end of the file and is let go; nobody is ever left waiting on the test.
bool fifoHasReader(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string fileUrl(const std::string& path) { return "file://" + path; }

TEST(LocalFileRequests, OnlyRegularFilesAndFoldersReachTheEngine) {
  yubtest::TempFolder folder;
  folder.write("page.html", "<p>x</p>");
  folder.write("sub/inner.txt", "x");
  ASSERT_EQ(::mkfifo(folder.path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(folder.path("\xd6\xd0.pipe").c_str(), 0600), 0);  // 中 in GBK
  ASSERT_EQ(::symlink(folder.path("pipe").c_str(), folder.path("to-pipe").c_str()), 0);
  ASSERT_EQ(::symlink(folder.path("page.html").c_str(), folder.path("to-page").c_str()), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = folder.path("sock");
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sockPath.c_str(), sockPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

  struct Case {
    std::string url;
    bool allowed;
  } cases[] = {
      {fileUrl(folder.path("pipe")), false},
      {fileUrl(folder.path("to-pipe")), false},
      {fileUrl(folder.path("%D6%D0.pipe")), false},
      {fileUrl(folder.path("pipe")) + "?q=1#top", false},
      {fileUrl(folder.path("sock")), false},
      {"file:///dev/zero", false},
      {"file:///dev/urandom", false},
      {"file:///dev/null", false},
      {fileUrl(folder.path("page.html")), true},
      {fileUrl(folder.path("to-page")), true},
      {fileUrl(folder.path("sub")), true},
      {fileUrl(folder.path("sub/")), true},
      {fileUrl(folder.path("missing.html")), true},
      {"http://127.0.0.1/dev/zero", true},
      {"data:text/html,x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(gui::engineMayRequest(QUrl(QString::fromStdString(c.url))), c.allowed);
  }
  ::close(sock);
}

// A web view loading pages from a temporary folder; what the page finds out it writes into
// its title, which reaches the owner.
class LocalFilesOnTheEngine : public ::testing::Test {
protected:
  struct Owner : gui::WebViewEvents {
    void onLoadFinished(bool ok) override { finished = ok ? 1 : -1; }
    void onTitleChanged(std::string_view title) override { lastTitle = title; }
    int finished = 0;
    std::string lastTitle;
  };

  void SetUp() override {
    gui::useQtWebView();
    ASSERT_EQ(::mkfifo(folder.path("pipe").c_str(), 0600), 0);
    parent = gui::Window::create(0, 0, {0, 0, 320, 240}, gui::win::WS_VISIBLE, nullptr);
    view = gui::createWebView(parent.handle(), 1000, gui::win::WS_VISIBLE, &owner);
    ASSERT_NE(view, nullptr);
    view->setSilent(true);
  }
  void TearDown() override {
    // Whatever happened, nothing may stay waiting on the FIFO.
    fifoHasReader(folder.path("pipe"));
    view.reset();
    parent.destroy();
  }

  // Opens the address and waits until it finished loading and the title holds `until`, or
  // until the engine opened the FIFO (the fault this test is about; it is let go at once, and
  // fifoOpened tells). False when the wait ran out.
  bool load(const std::string& address, const std::string& until = "") {
    owner.finished = 0;
    owner.lastTitle.clear();
    fifoOpened = false;
    if (!view->navigate(address)) return false;
    return QTest::qWaitFor(
        [&] {
          if (fifoHasReader(folder.path("pipe"))) fifoOpened = true;
          return fifoOpened || (owner.finished != 0 &&
                                owner.lastTitle.find(until) != std::string::npos);
        },
        kLoadWait);
  }

  yubtest::TempFolder folder;
  gui::Window parent;
  Owner owner;
  std::unique_ptr<gui::WebView> view;
  bool fifoOpened = false;
};

// A page asking for `target` as a picture, in a frame and by a request of its own; its title
// ends with "xhr-load:<bytes>" or "xhr-error" when the request is over.
std::string pageNaming(const std::string& target) {
  return "<html><head><title>start</title></head><body>"
         "<img src='" + target + "'><iframe src='" + target + "'></iframe><script>"
         "var x = new XMLHttpRequest();"
         "x.onload = function() { document.title += ' xhr-load:' + x.responseText.length; };"
         "x.onerror = function() { document.title += ' xhr-error'; };"
         "x.open('GET', '" + target + "'); x.send();"
         "</script></body></html>";
}

TEST_F(LocalFilesOnTheEngine, AFifoOrADeviceNamedByAPageIsNeverOpened) {
  struct Case {
    const char* name;
    std::string target;
  } cases[] = {
      {"zero", "file:///dev/zero"},
      {"urandom", "file:///dev/urandom"},
      {"fifo", fileUrl(folder.path("pipe"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write(std::string(c.name) + ".html", pageNaming(c.target));
    EXPECT_TRUE(load(fileUrl(folder.path(std::string(c.name) + ".html")), " xhr-"));
    EXPECT_FALSE(fifoOpened);
    EXPECT_EQ(owner.finished, 1);
    EXPECT_EQ(owner.lastTitle, "start xhr-error");
    EXPECT_FALSE(fifoHasReader(folder.path("pipe")));
  }
}

// Typed as the address itself: the load fails at once.
TEST_F(LocalFilesOnTheEngine, AFifoOrADeviceAsTheAddressFailsAtOnce) {
  for (const std::string& target : {fileUrl(folder.path("pipe")), std::string("file:///dev/zero")}) {
    SCOPED_TRACE(target);
    EXPECT_TRUE(load(target));
    EXPECT_FALSE(fifoOpened);
    EXPECT_EQ(owner.finished, -1);
  }
}

// Regular files, through a link too, and folders load as they always did.
TEST_F(LocalFilesOnTheEngine, RegularFilesAndFoldersStillLoad) {
  folder.write("data.txt", "12345");
  ASSERT_EQ(::symlink(folder.path("data.txt").c_str(), folder.path("link.txt").c_str()), 0);
  struct Case {
    std::string target;
    std::string title;
  } cases[] = {
      {fileUrl(folder.path("data.txt")), "start xhr-load:5"},
      {fileUrl(folder.path("link.txt")), "start xhr-load:5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    folder.write("page.html", pageNaming(c.target));
    EXPECT_TRUE(load(fileUrl(folder.path("page.html")), " xhr-"));
    EXPECT_EQ(owner.finished, 1);
    EXPECT_EQ(owner.lastTitle, c.title);
  }
  // A folder as the address shows its listing.
  EXPECT_TRUE(load(fileUrl(folder.path("")) + "/"));
  EXPECT_EQ(owner.finished, 1);
  EXPECT_NE(view->title().find("yub-test-"), std::string::npos);
}

}  // namespace

// Set up as every program is.
int main(int argc, char** argv) {
  gui::prepareQtHost();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
