// The local HTTP server: found by asking its port for the web root's home page, started
// from the program folder as one argument vector when nothing answers there. Every port is
// the test's own (loopback, chosen by the system), so that nothing else running on the
// machine, another yubHttpServer included, changes the outcome.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "browser/core/http_server.h"
#include "platform/spawn.h"
#include "yubtest/temp_folder.h"

namespace browser_test {
namespace {

using namespace std::chrono_literals;
using browser::LocalServer;

// A stand-in server that writes its own path and arguments beside itself and ends.
void writeRecordingServer(yubtest::TempFolder& tree, const std::string& folder) {
  const std::string file = tree.write(folder + "/yubHttpServer",
                                      "#!/bin/sh\nprintf '%s %s' \"$0\" \"$*\" > \"$0.started\"\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// A loopback listener on a port of the system's choosing; each connection it accepts is
// handed to `answer` (on a thread of its own) and then closed.
class Listener {
public:
  explicit Listener(std::function<void(int fd)> answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        if (answer_) answer_(client);
        ::close(client);
      }
    });
  }
  ~Listener() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
  std::function<void(int)> answer_;
  std::thread thread_;
};

// Reads a request's head, then sends the bytes.
std::function<void(int)> answering(const std::string& bytes) {
  return [bytes](int fd) {
    std::string head;
    char c;
    while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
    ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  };
}

std::string httpAnswer(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A port nothing listens on: one the system gave a moment ago, closed again.
int freePort() {
  Listener closed(nullptr);
  return closed.port();
}

constexpr char kHome[] = "$title = 'home';\r\n";

TEST(HttpServer, ThePortAnswersAsThisWebRootsServerOrSomethingElse) {
  yubtest::TempFolder tree;
  const std::string home = tree.write("wwwroot/index.sca", kHome);
  ASSERT_EQ(browser::homePageFile(tree.sys("bin")), home);
  struct Case {
    const char* what;
    std::string answer;
    LocalServer expect;
  } cases[] = {
      {"the home page's bytes", httpAnswer("200 OK", kHome), LocalServer::kOurs},
      {"another root's home page", httpAnswer("200 OK", "$title = 'other';\r\n"), LocalServer::kOther},
      {"an error", httpAnswer("404 Not Found", "404 Not Found"), LocalServer::kOther},
      {"no HTTP at all", "SSH-2.0-OpenSSH_9.2\r\n", LocalServer::kOther},
      {"a head without its end", "HTTP/1.1 200 OK\r\n", LocalServer::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listener server(answering(c.answer));
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(browser::probeLocalServer(server.port(), home), c.expect);
  }
  // A listener that never answers holds the port too (asked with a short wait).
  {
    Listener silent([](int) { std::this_thread::sleep_for(1500ms); });
    EXPECT_EQ(browser::probeLocalServer(silent.port(), home, 200ms), LocalServer::kOther);
  }
  EXPECT_EQ(browser::probeLocalServer(freePort(), home), LocalServer::kNone);
  // A web root without a home page: its server answers 404.
  Listener notFound(answering(httpAnswer("404 Not Found", "404 Not Found")));
  EXPECT_EQ(browser::probeLocalServer(notFound.port(), tree.path("wwwroot/none.sca")),
            LocalServer::kOurs);
}

TEST(HttpServer, StartedOnlyWhenNoneRunsByPathAsOneArgument) {
  yubtest::TempFolder tree;
  tree.write("wwwroot/index.sca", kHome);
  // Port 90, the server's own default, needs no argument.
  EXPECT_EQ(browser::httpServerCommand("Z:/p q", 90), std::vector<std::string>{"Z:/p q/yubHttpServer"});

  // Another process named yubHttpServer (a renamed sleep) runs meanwhile: it makes no
  // difference, only the port's answer does.
  const std::string sleeper = tree.path("elsewhere/yubHttpServer");
  std::filesystem::create_directories(tree.path("elsewhere"));
  std::filesystem::copy_file("/bin/sleep", sleeper);
  const pid_t unrelated = sys::startDetached({sleeper, "60"});
  ASSERT_GT(unrelated, 0);

  // Nothing answers: one start of P/yubHttpServer, also with a blank in P.
  for (const std::string folder : {"bin", "my bin"}) {
    SCOPED_TRACE(folder);
    writeRecordingServer(tree, folder);
    const int port = freePort();
    const browser::ServerStart start = browser::ensureHttpServer(tree.sys(folder), port);
    EXPECT_EQ(start.found, LocalServer::kNone);
    ASSERT_GT(start.child, 0);
    ASSERT_TRUE(sys::waitReaped(start.child, 20s));
    EXPECT_EQ(tree.read(folder + "/yubHttpServer.started"),
              tree.path(folder + "/yubHttpServer") + " --port " + std::to_string(port));
  }

  // This web root's server answers, or something else holds the port: nothing is started.
  for (const auto& [answer, expect] :
       {std::pair{httpAnswer("200 OK", kHome), LocalServer::kOurs},
        std::pair{httpAnswer("200 OK", "other"), LocalServer::kOther}}) {
    Listener server(answering(answer));
    std::filesystem::remove(tree.path("bin/yubHttpServer.started"));
    const browser::ServerStart start = browser::ensureHttpServer(tree.sys("bin"), server.port());
    EXPECT_EQ(start.found, expect);
    EXPECT_EQ(start.child, 0);
    EXPECT_EQ(tree.read("bin/yubHttpServer.started"), "<missing>");
  }
  ::kill(unrelated, SIGTERM);
  EXPECT_TRUE(sys::waitReaped(unrelated, 20s));

  // A program that is not there is not started.
  EXPECT_EQ(browser::startProcess({tree.sys("none/yubHttpServer")}), -1);
  EXPECT_EQ(browser::ensureHttpServer(tree.sys("none"), freePort()).child, -1);
}

}  // namespace
}  // namespace browser_test
