// The yubHttpServer program itself: started by the test on a free loopback port, asked for a
// page, and ended with SIGTERM; refused ports and bad arguments end it with status 1.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "raw_client.h"
#include "server_process.h"
#include "yubtest/temp_folder.h"

namespace {

using httptest::portOf;
using httptest::ServerProcess;

TEST(ProgramTest, ServesUntilTerminated) {
  yubtest::TempFolder web;
  web.write("hello.yubx", "<% setSep ''; print 'hello ', $$request.method; %>");
  ServerProcess server({"--port", "0", "--root", web.path()});
  const std::string line = server.firstLine();
  const int port = portOf(line);
  ASSERT_GT(port, 0) << line << server.errors();

  httplib::Client client("127.0.0.1", port);
  httplib::Result answer = client.Get("/hello.yubx");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "hello GET");
  EXPECT_EQ(server.terminate(), 0) << server.errors();
}

TEST(ProgramTest, RefusalsEndWithStatusOne) {
  // A port the test holds itself.
  int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const std::string taken = std::to_string(ntohs(address.sin_port));

  const std::string usage = "usage: yubHttpServer [--port N] [--root DIR] [--parent PID]\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // "": the refused port's message
  } cases[] = {
      {{"--port"}, "yubHttpServer: --port needs a value\n" + usage},
      {{"--bind", "x"}, "yubHttpServer: unknown argument --bind\n" + usage},
      {{"--port", taken, "--root", "/"}, ""},
      {{"--root", "/no/such/web root", "--port", "0"},
       "yubHttpServer: the web root /no/such/web root is not a folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ServerProcess server(c.args);
    EXPECT_EQ(server.firstLine(), "");
    EXPECT_EQ(server.wait(), 1);
    if (!c.message.empty())
      EXPECT_EQ(server.errors(), c.message);
    else
      EXPECT_EQ(server.errors().rfind("yubHttpServer: cannot listen on 127.0.0.1:" + taken, 0), 0u)
          << server.errors();
  }
  ::close(holder);
}

// SIGTERM ends the server even while a page loops for ever: the page is stopped through its
// stop request.
TEST(ProgramTest, TerminatingStopsALoopingPage) {
  yubtest::TempFolder web;
  web.write("loop.yubx", "<% Util::appendTextFile('" + web.sys("began.txt") +
                             "', 'x'); while (1) { } %>");
  ServerProcess server({"--port", "0", "--root", web.path()});
  const int port = portOf(server.firstLine());
  ASSERT_GT(port, 0) << server.errors();
  httptest::RawClient client(port);
  ASSERT_TRUE(client.send("GET /loop.yubx HTTP/1.1\r\nHost: localhost\r\n\r\n"));
  for (int i = 0; i < 2000 && !std::filesystem::exists(web.path("began.txt")); ++i) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 10);
  }
  ASSERT_TRUE(std::filesystem::exists(web.path("began.txt")));
  EXPECT_EQ(server.terminate(), 0) << server.errors();
}

// Whether the process has ended: gone, or a zombie no one has collected yet.
bool processGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t close = line.rfind(')');
  return close == std::string::npos || line.compare(close + 2, 1, "Z") == 0 ||
         line.compare(close + 2, 1, "X") == 0;
}

// A server started with --parent ends when the process that started it ends, however it
// ends: by SIGTERM, or by SIGKILL, which no handler sees. A --parent naming another process
// than its own parent ends the server at once.
TEST(ProgramTest, AServerEndsWithTheParentItNames) {
  yubtest::TempFolder web;
  web.write("a.txt", "a");
  for (int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    // The parent: a child of the test that starts the server as the browser does, tells its
    // id and port through a pipe, and waits to be ended.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    std::fflush(nullptr);
    const std::string root = web.path();
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
      // Only calls that are safe in the child of a process with threads.
      ::close(report[0]);
      int out[2];
      if (::pipe(out) != 0) ::_exit(127);
      char me[16];
      int digits = 0;
      for (pid_t id = ::getpid(); id > 0; id /= 10) me[digits++] = static_cast<char>('0' + id % 10);
      for (int i = 0; i < digits / 2; ++i) std::swap(me[i], me[digits - 1 - i]);
      me[digits] = '\0';
      const pid_t server = ::fork();
      if (server == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(YUB_HTTP_SERVER, YUB_HTTP_SERVER, "--port", "0", "--root", root.c_str(),
                "--parent", me, static_cast<char*>(nullptr));
        ::_exit(127);
      }
      ::close(out[1]);
      [[maybe_unused]] ssize_t n = ::write(report[1], &server, sizeof server);
      char c;
      while (::read(out[0], &c, 1) == 1 && ::write(report[1], &c, 1) == 1 && c != '\n') {
      }
      while (true) ::pause();
    }
    // Ended here whatever the checks below find (the test started it).
    struct Ender {
      pid_t pid;
      ~Ender() {
        int status = 0;
        if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, &status, 0);
      }
    } ender{parent};
    ::close(report[1]);
    pid_t server = 0;
    ASSERT_EQ(::read(report[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    std::string said;
    char c;
    while (::read(report[0], &c, 1) == 1 && c != '\n') said.push_back(c);
    ::close(report[0]);
    const int port = portOf(said);
    ASSERT_GT(server, 0) << said;
    ASSERT_GT(port, 0) << said;
    httplib::Client client("127.0.0.1", port);
    httplib::Result answer = client.Get("/a.txt");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "a");

    ::kill(parent, signal);
    int status = 0;
    while (::waitpid(parent, &status, 0) < 0 && errno == EINTR) {
    }
    ender.pid = -1;
    bool gone = false;
    for (int tick = 0; tick < 6000 && !gone; ++tick) {  // a minute at most
      gone = processGone(server);
      pollfd none{-1, 0, 0};
      if (!gone) ::poll(&none, 1, 10);
    }
    EXPECT_TRUE(gone) << "the server outlived its parent";
    if (!gone) ::kill(server, SIGKILL);  // started by the test's own child
  }

  // A parent named that did not start the server (here the init process) is refused.
  ServerProcess wrong({"--port", "0", "--root", web.path(), "--parent", "1"});
  EXPECT_EQ(wrong.firstLine(), "");
  EXPECT_EQ(wrong.wait(), 1);
  EXPECT_EQ(wrong.errors(),
            "yubHttpServer: the process 1 is not the one that started the server (has it ended?)\n");
}

// Whether the process has a library mapped whose file name starts with `library` (the file
// mapped is the one a versioned name such as "libQt6Core.so.6" leads to).
bool maps(pid_t pid, const std::string& library) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.compare(slash + 1, library.size(), library) == 0)
      return true;
  }
  return false;
}

// The server starts without Qt and the GUI layer, and serves files and pages without them; a
// page that needs a GUI application has one made (offscreen: its message box goes to standard
// error, as a console program's does), and the server still ends cleanly.
TEST(ProgramTest, QtIsLoadedOnlyWhenAPageNeedsIt) {
  yubtest::TempFolder web;
  web.write("a.txt", "a");
  web.write("hello.yubx", "<% setSep ''; print 'hello'; %>");
  web.write("window.yubx",
            "<% setSep ''; Util::messageBox(0, 'boxed', 'cap'); $w = SCADA::newScadaObj();"
            " print $w->isDesignMode(); %>");
  ServerProcess server({"--port", "0", "--root", web.path()});
  const int port = portOf(server.firstLine());
  ASSERT_GT(port, 0) << server.errors();
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(60, 0);
  for (const char* target : {"/a.txt", "/hello.yubx"}) {
    httplib::Result answer = client.Get(target);
    ASSERT_TRUE(answer) << target;
    EXPECT_EQ(answer->status, 200) << target;
  }
  for (const char* library : {"libQt6Core.so.6", "yubGui.so", "yubSCADA.so"})
    EXPECT_FALSE(maps(server.pid(), library)) << library;

  httplib::Result answer = client.Get("/window.yubx");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "0");
  for (const char* library : {"libQt6Widgets.so.6", "yubGui.so", "yubSCADA.so"})
    EXPECT_TRUE(maps(server.pid(), library)) << library;
  EXPECT_EQ(server.terminate(), 0) << server.errors();
  EXPECT_NE(server.errors().find("boxed"), std::string::npos) << server.errors();
}

// A port a server listens on is never shared: a second server on it ends with status 1 and
// says why, and the first goes on serving.
TEST(ProgramTest, ASecondServerOnTheSamePortIsRefused) {
  yubtest::TempFolder web;
  web.write("a.txt", "a");
  ServerProcess first({"--port", "0", "--root", web.path()});
  const int port = portOf(first.firstLine());
  ASSERT_GT(port, 0) << first.errors();
  ServerProcess second({"--port", std::to_string(port), "--root", web.path()});
  EXPECT_EQ(second.firstLine(), "");
  EXPECT_EQ(second.wait(), 1);
  EXPECT_EQ(second.errors(), "yubHttpServer: cannot listen on 127.0.0.1:" + std::to_string(port) +
                                 " (Address already in use); is another server using it?\n");
  httplib::Client client("127.0.0.1", port);
  httplib::Result answer = client.Get("/a.txt");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "a");
  EXPECT_EQ(first.terminate(), 0) << first.errors();
}

}  // namespace
