// The download services against a small HTTP server on the loopback address that this test
// starts and stops, and file URLs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "system_services_host.h"
#include "util/network/download.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

// Serves fixed resources on 127.0.0.1 at an ephemeral port, one connection at a time,
// until it is destroyed.
class LoopbackServer {
public:
  struct Resource {
    int status;
    std::string body;
    std::string location = "";  // sent as a Location header when set
  };

  explicit LoopbackServer(std::map<std::string, Resource> resources) : resources_(std::move(resources)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "loopback server";
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this]() { serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

private:
  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      char buffer[1024];
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      std::string path = request.substr(4, request.find(' ', 4) - 4);  // "GET /path HTTP/1.1"
      auto found = resources_.find(path);
      Resource resource = found != resources_.end() ? found->second : Resource{404, "not here"};
      const char* reason = resource.status == 200   ? " OK"
                           : resource.status == 302 ? " Found"
                                                    : " Not Found";
      std::string response = "HTTP/1.1 " + std::to_string(resource.status) + reason +
                             (resource.location.empty() ? "" : "\r\nLocation: " + resource.location) +
                             "\r\nContent-Length: " + std::to_string(resource.body.size()) +
                             "\r\nConnection: close\r\n\r\n" + resource.body;
      for (std::size_t sent = 0; sent < response.size();) {
        ssize_t n = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      close(client);
    }
  }

  std::map<std::string, Resource> resources_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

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
