// The download services against a small HTTP server on the loopback address that this test
// starts and stops, and file URLs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "system_services_host.h"
#include "util/network/download.h"
#include "yubtest/loopback_server.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

using yubtest::LoopbackServer;

std::string allBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + "\r\n\n\r" + bytes;
}

class Downloads : public KernelHost {
protected:
  Downloads()
      : server({{"/bin", {200, allBytes()}},
                {"/text", {200, "line1\nline2\r\nline3\n"}},
                {"/empty", {200, ""}},
                {"/moved", {302, "", "/bin"}},
                {"/to-file", {302, "", "file://" + folder.os("secret.txt")}}}) {}

  // "1" or "0" as the service answers; "refused" when it refuses the call.
  std::string download(const char* service, const std::string& url, const std::string& target) {
    return run(service, {YUB_X(url), YUB_X(folder.sys(target))});
  }
  // Nothing but the named files in the folder: no temporary file was left behind.
  std::vector<std::string> filesIn(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.os(relative)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  yubtest::ProgramTempFolder folder{"app/bin"};
  LoopbackServer server;
};

TEST_F(Downloads, BinaryAndTextTransfers) {
  EXPECT_EQ(download("Util::downloadFile", server.url("/bin"), "got/bin.dat"), "1");
  EXPECT_EQ(folder.read("got/bin.dat"), allBytes());
  EXPECT_EQ(download("Util::downloadFile", server.url("/text"), "got/raw.txt"), "1");
  EXPECT_EQ(folder.read("got/raw.txt"), "line1\nline2\r\nline3\n");
  EXPECT_EQ(download("Util::downloadURL", server.url("/text"), "got/text.txt"), "1");
  EXPECT_EQ(folder.read("got/text.txt"), "line1\r\nline2\r\nline3\r\n");
  // An empty resource is a failure for the binary form only.
  EXPECT_EQ(download("Util::downloadURL", server.url("/empty"), "got/empty.txt"), "1");
  EXPECT_EQ(folder.read("got/empty.txt"), "");
  EXPECT_EQ(filesIn("got"), (std::vector<std::string>{"bin.dat", "empty.txt", "raw.txt", "text.txt"}));
}

// A server may move a resource to another web address, never into the local file system: a
// redirect to a "file:" address is refused, and nothing of the local file is copied.
TEST_F(Downloads, RedirectsStayOnTheWeb) {
  folder.write("secret.txt", "not for the server to hand out");
  EXPECT_EQ(download("Util::downloadFile", server.url("/moved"), "moved.dat"), "1");
  EXPECT_EQ(folder.read("moved.dat"), allBytes());
  for (const char* service : {"Util::downloadFile", "Util::downloadURL"}) {
    SCOPED_TRACE(service);
    EXPECT_EQ(download(service, server.url("/to-file"), "stolen.txt"), "0");
    EXPECT_FALSE(folder.exists("stolen.txt"));
  }
}

TEST_F(Downloads, FailuresKeepTheFileTheUserHad) {
  // A port nobody listens on: bound, then closed again.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(probe);
  const std::string closedPort = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/bin";

  folder.write("keep/mine.txt", "the user's own file");
  struct Case {
    const char* service;
    std::string url;
  };
  const Case cases[] = {
      {"Util::downloadFile", server.url("/missing")},  // 404
      {"Util::downloadURL", server.url("/missing")},
      {"Util::downloadFile", server.url("/empty")},
      {"Util::downloadFile", closedPort},
      {"Util::downloadFile", "gopher://127.0.0.1/x"},  // a scheme that is not offered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.service) + " " + c.url);
    EXPECT_EQ(download(c.service, c.url, "keep/mine.txt"), "0");
    EXPECT_EQ(folder.read("keep/mine.txt"), "the user's own file");
    EXPECT_EQ(filesIn("keep"), std::vector<std::string>{"mine.txt"});
  }
  EXPECT_EQ(download("Util::downloadFile", server.url("/missing"), "keep/new.txt"), "0");
  EXPECT_FALSE(folder.exists("keep/new.txt"));
}

TEST_F(Downloads, FileUrlsInDriveForm) {
  folder.write("source.txt", "a\nb");
  std::string url = "file:///" + folder.sys("source.txt");
  EXPECT_EQ(download("Util::downloadURL", url, "copy.txt"), "1");
  EXPECT_EQ(folder.read("copy.txt"), "a\r\nb");
  EXPECT_EQ(download("Util::downloadFile", "file://" + folder.os("source.txt"), "copy2.txt"), "1");
  EXPECT_EQ(folder.read("copy2.txt"), "a\nb");
}

TEST_F(Downloads, Arguments) {
  EXPECT_EQ(run("Util::downloadFile", {YUB_X(server.url("/bin"))}), "refused");
  EXPECT_EQ(run("Util::downloadFile", {YUB_X(1), YUB_X("x")}), "refused");
  EXPECT_EQ(run("Util::downloadURL", {YUB_X(server.url("/bin")), YUB_X(2)}), "refused");
}

// A loopback port whose connections the system completes and nobody ever answers: a server
// that has stalled.
class SilentServer {
public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd_, 8) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "silent server";
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";
  }
  ~SilentServer() { close(fd_); }
  const std::string& url() const { return url_; }
  // Whether a client has connected within the time (a bound, not a measure).
  bool reached(int milliseconds) {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, milliseconds) == 1;
  }

private:
  int fd_ = -1;
  std::string url_;
};

// Every transfer ends: past its size budget, when its server stalls, and at once for a local
// file that is no regular file. Nothing is left of a failed one.
TEST_F(Downloads, TransfersAreBounded) {
  folder.write("big.dat", std::string(4096, 'x'));
  ASSERT_EQ(mkfifo(folder.os("pipe").c_str(), 0600), 0);
  folder.write("keep/mine.txt", "the user's own file");
  SilentServer silent;
  util::download::Budget small;
  small.bytes = 1000;
  small.stallSeconds = 1;
  struct Case {
    std::string url;
    util::download::Budget budget;
  } cases[] = {
      {"file://" + folder.os("big.dat"), small},
      {server.url("/bin"), {100, 1, 30}},
      {"file:///dev/zero", {}},
      {"file://" + folder.os("pipe"), {}},
      {"file://" + folder.os(""), {}},
      {silent.url(), small},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    for (auto mode : {util::download::Mode::Binary, util::download::Mode::Text})
      EXPECT_FALSE(util::download::toFile(c.url, folder.os("keep/mine.txt"), mode, c.budget));
    EXPECT_EQ(folder.read("keep/mine.txt"), "the user's own file");
    EXPECT_EQ(filesIn("keep"), std::vector<std::string>{"mine.txt"});
  }
  // Exactly the budget is enough.
  EXPECT_TRUE(util::download::toFile(server.url("/bin"), folder.os("keep/bin.dat"),
                                     util::download::Mode::Binary,
                                     {static_cast<int64_t>(allBytes().size()), 1, 30}));
  EXPECT_EQ(folder.read("keep/bin.dat"), allBytes());
}

// A process killed while it downloads leaves no file behind: the file being written has no
// name until it is complete.
TEST_F(Downloads, AKilledDownloadLeavesNothing) {
  SilentServer silent;
  std::filesystem::create_directories(folder.os("killed"));
  const std::string target = folder.os("killed/x.dat");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    util::download::toFile(silent.url(), target, util::download::Mode::Binary);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  EXPECT_TRUE(silent.reached(30'000));
  kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  EXPECT_EQ(filesIn("killed"), std::vector<std::string>{});
}

TEST(DownloadText, LineFeedsBecomeCrLfOnceAcrossPieces) {
  bool prevCR = false;
  std::string out = util::download::textLineEnds("a\r", prevCR);
  out += util::download::textLineEnds("\nb\n\n", prevCR);
  out += util::download::textLineEnds("\r", prevCR);
  out += util::download::textLineEnds("c", prevCR);
  EXPECT_EQ(out, "a\r\nb\r\n\r\n\rc");
}

}  // namespace
}  // namespace runtime_test
