// The server answering real requests on a free loopback port, with the runtime and script
// engine of the build running its pages.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "host/scripts/host.h"
#include "httpserver/answer_texts.h"
#include "httpserver/http_server.h"
#include "churning_clients.h"
#include "raw_client.h"
#include "yubtest/current_folder.h"
#include "yubtest/temp_folder.h"

namespace {

// The error answers' texts (GBK).
const std::string kNotFoundText = "404 " + std::string(httpserver::texts::kNotFound);
const std::string kLoopStopped = "503 " + std::string(httpserver::texts::kPageStopped) + "/loop.yubx";

class ServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string error;
    host_ = hostscripts::RuntimeHost::open(YUB_BIN_FOLDER, error).release();
    ASSERT_NE(host_, nullptr) << error;
    constexpr const char* kModules[] = {"yubScriptEngine.so", "yubDataStore.so"};
    host_->mountPresent(kModules);
    ASSERT_TRUE(httpserver::PageRunner::installCapture());
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(host_, nullptr);
    start({});
  }
  void TearDown() override { end(); }

  // (Re)starts the server on a new free port with the limits, serving the root (by default
  // the test folder's "www").
  void start(httpserver::ServerLimits limits, std::string root = {}) {
    end();
    if (root.empty()) root = web_.path("www");
    server_ = std::make_unique<httpserver::YubHttpServer>(std::move(root), limits);
    port_ = server_->bind(0);
    ASSERT_GT(port_, 0);
    serving_ = std::thread([this] { server_->serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_url_encode(false);  // targets go out exactly as the tests write them
  }
  void end() {
    if (server_) server_->stop();
    if (serving_.joinable()) serving_.join();
    server_.reset();
  }

  // Status and body of a GET; status -1 when no answer came.
  std::pair<int, std::string> get(const std::string& target) {
    httplib::Result answer = client_->Get(target.c_str());
    if (!answer) return {-1, ""};
    return {answer->status, answer->body};
  }

  static hostscripts::RuntimeHost* host_;
  yubtest::TempFolder web_;
  std::unique_ptr<httpserver::YubHttpServer> server_;
  int port_ = 0;
  std::thread serving_;
  std::unique_ptr<httplib::Client> client_;
};

hostscripts::RuntimeHost* ServerTest::host_ = nullptr;

TEST_F(ServerTest, StaticFilesStayInsideTheRoot) {
  web_.write("secret.txt", "outside");
  web_.write("www/Docs/Readme.txt", "inside");
  web_.write("www/index.html", "<p>home</p>");
  std::filesystem::create_symlink(web_.path("secret.txt"), web_.path("www/out.txt"));
  struct Case {
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"/../secret.txt", 404, kNotFoundText.c_str()},
      {"/%2e%2e/secret.txt", 404, kNotFoundText.c_str()},
      {"/Docs/%2E%2E/%2e%2e/secret.txt", 404, kNotFoundText.c_str()},
      {"/Docs/..%5c..%5csecret.txt", 404, kNotFoundText.c_str()},
      {"/missing.txt", 404, kNotFoundText.c_str()},
      {"/Docs/Readme.txt", 200, "inside"},
      {"//Docs//Readme.txt", 200, "inside"},
      {"/docs/README.TXT", 200, "inside"},
      {"/Docs/Read%6De.txt?x=1", 200, "inside"},
      {"/", 200, "<p>home</p>"},
      {"/out.txt", 404, kNotFoundText.c_str()},  // a link leading out of the root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(get(c.target), std::make_pair(c.status, std::string(c.body)));
  }
  httplib::Result answer = client_->Get("/index.html");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html");
}

TEST_F(ServerTest, PagesPrintTheirRequest) {
  web_.write("www/echo.yubx",
             "<% setSep '|'; printLn $$request.method, $$request.path, $$request.query,"
             " $$request.contentType, $$request.body; %>done");
  web_.write("www/broken.yubx", "<% printLn 'x' %>");
  web_.write("www/sep.yubx", "<% print 1, 2; %>");

  // The query is decoded and its UTF-8 becomes GBK ("中" is D6 D0); the text outside
  // "<% %>" is printed with the separator too.
  httplib::Result answer = client_->Get("/Echo.YUBX?key=%E4%B8%AD+1%26b");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "GET|/Echo.YUBX|key=\xD6\xD0+1&b||\r\ndone|");
  EXPECT_EQ(answer->get_header_value("Content-Type"), "text/html; charset=GBK");

  answer = client_->Post("//echo.yubx", "a=1&b=%20", "application/x-www-form-urlencoded");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "POST|//echo.yubx||application/x-www-form-urlencoded|a=1&b=%20\r\ndone|");

  // Each request starts with the initial separator; a page that does not compile is an error.
  EXPECT_EQ(get("/sep.yubx"), std::make_pair(200, std::string("1 2 ")));
  EXPECT_EQ(get("/broken.yubx").first, 500);
}

// A web root given relative to the current folder serves pages as an absolute one does,
// also once the current folder has moved on.
TEST_F(ServerTest, ARelativeRootServesPagesAndFiles) {
  web_.write("www/hello.yubx", "<% print 'page'; %>");
  web_.write("www/plain.txt", "file");
  for (const char* root : {"www", "./www", "www/../www/"}) {
    SCOPED_TRACE(root);
    {
      yubtest::CurrentFolder inside(web_.path());
      start({}, root);
      EXPECT_EQ(get("/plain.txt"), std::make_pair(200, std::string("file")));
      EXPECT_EQ(get("/hello.yubx"), std::make_pair(200, std::string("page ")));
    }
    EXPECT_EQ(get("/plain.txt"), std::make_pair(200, std::string("file")));
    EXPECT_EQ(get("/hello.yubx"), std::make_pair(200, std::string("page ")));
  }
}

// Pages running at once on several threads each print only into their own output.
TEST_F(ServerTest, ConcurrentPagesKeepTheirOwnOutput) {
  web_.write("www/count.yubx",
             "<% setSep ''; $i = 0; while ($i < 200) { print $$request.query; $i++; } %>");
  std::vector<std::thread> clients;
  std::vector<std::string> bodies(4);
  for (int n = 0; n < 4; ++n)
    clients.emplace_back([this, n, &bodies] {
      httplib::Client client("127.0.0.1", port_);
      httplib::Result answer = client.Get(("/count.yubx?" + std::to_string(n)).c_str());
      if (answer) bodies[n] = answer->body;
    });
  for (std::thread& client : clients) client.join();
  for (int n = 0; n < 4; ++n) EXPECT_EQ(bodies[n], std::string(200, static_cast<char>('0' + n)));
}

// A request written byte for byte, answered on a connection the server then closes.
std::string askRaw(int port, const std::string& request) {
  httptest::RawClient client(port);
  if (!client.connected() || !client.send(request)) return "(no connection)";
  return client.readToClose();
}

TEST_F(ServerTest, OnlyRequestsNamingTheLoopbackAddressAreAnswered) {
  web_.write("www/a.txt", "a");
  struct Case {
    const char* head;  // after the request line
    int status;
  } cases[] = {
      {"Host: evil.example\r\n", 421},
      {"Host: evil.example:90\r\n", 421},
      {"Host: 127.0.0.1.evil.example\r\n", 421},
      {"Host: localhost.evil.example\r\n", 421},
      {"Host: 192.168.1.5:90\r\n", 421},
      {"Host: localhost:90x\r\n", 421},
      {"Host: [::1]x\r\n", 421},
      {"", 400},                                           // HTTP/1.1 needs a Host
      {"Host: localhost\r\nHost: localhost\r\n", 400},  // and only one
      {"Host: localhost\r\n", 200},
      {"Host: LocalHost:90\r\n", 200},
      {"Host: 127.0.0.1:8080\r\n", 200},
      {"Host: [::1]:90\r\n", 200},
      {"Host: localhost:65535\r\n", 200},
      {"Host: 127.0.0.1:99999\r\n", 421},  // no port of this machine
      {"Host: localhost:65536\r\n", 421},
      {"Host: [::1]:0\r\n", 421},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    const std::string answer = askRaw(
        port_, std::string("GET /a.txt HTTP/1.1\r\n") + c.head + "Connection: close\r\n\r\n");
    EXPECT_EQ(httptest::statusOf(answer), c.status) << answer;
  }
  // HTTP/1.0 has no Host; such a request comes from a program on this machine, not a page.
  EXPECT_EQ(httptest::statusOf(askRaw(port_, "GET /a.txt HTTP/1.0\r\n\r\n")), 200);
}

// Request forms a client may send besides the usual: lines ending in a bare LF, and a target
// naming the server's address in full, which must name the loopback address as Host does.
TEST_F(ServerTest, LineEndsAndTargetFormsClientsSendAreAnswered) {
  web_.write("www/a.txt", "a");
  web_.write("www/index.html", "home");
  web_.write("www/q.yubx", "<% setSep ''; print $$request.path, '?', $$request.query; %>");
  const std::string at = "127.0.0.1:" + std::to_string(port_);
  struct Case {
    std::string request;
    int status;
    const char* body;  // the answer's body, when 200
  } cases[] = {
      {"GET /a.txt HTTP/1.1\nHost: localhost\nConnection: close\n\n", 200, "a"},
      {"GET /a.txt HTTP/1.1\r\nHost: localhost\nConnection: close\r\n\n", 200, "a"},
      {"GET /a.txt HTTP/1.0\n\n", 200, "a"},
      {"GET http://" + at + "/a.txt HTTP/1.1\r\nHost: " + at + "\r\nConnection: close\r\n\r\n", 200, "a"},
      {"GET HTTP://LOCALHOST/q.yubx?x=1 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", 200, "/q.yubx?x=1"},
      {"GET http://localhost HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", 200, "home"},
      {"GET http://" + at + "/a.txt HTTP/1.0\r\n\r\n", 200, "a"},
      {"GET http://evil.example/a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n", 421, ""},
      {"GET http://evil.example/a.txt HTTP/1.0\r\n\r\n", 421, ""},
      {"GET http://localhost/a.txt HTTP/1.1\r\nHost: evil.example\r\n\r\n", 421, ""},
      {"GET http://127.0.0.1:99999/a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n", 421, ""},
      {"GET https://localhost/a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, ""},
      {"GET http://me@localhost/a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, ""},
      {"GET http:///a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, ""},
      {"GET a.txt:1 HTTP/1.1\r\nHost: localhost\r\n\r\n", 400, ""},
      // A CR is a line end only before an LF.
      {"GET /a.txt HTTP/1.1\rHost: localhost\r\n\r\n", 400, ""},
      {"GET /a.txt HTTP/1.1\r\nHost: local\rhost\r\n\r\n", 400, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    const std::string answer = askRaw(port_, c.request);
    EXPECT_EQ(httptest::statusOf(answer), c.status) << answer;
    if (c.status == 200) {
      EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), c.body);
    }
  }
  // Requests with bare LF line ends follow one another on a kept-alive connection.
  const std::string both = askRaw(port_, "GET /a.txt HTTP/1.1\nHost: localhost\n\n"
                                         "GET /q.yubx?2 HTTP/1.1\nHost: localhost\nConnection: close\n\n");
  EXPECT_EQ(httptest::statusOf(both), 200) << both;
  EXPECT_NE(both.find("\r\n\r\na"), std::string::npos) << both;
  EXPECT_EQ(both.substr(both.rfind("\r\n\r\n") + 4), "/q.yubx?2");
}

TEST_F(ServerTest, HeadsAndBodiesAreBounded) {
  web_.write("www/a.txt", "a");
  web_.write("www/echo.yubx", "<% setSep ''; print $$request.body; %>");
  const httpserver::ServerLimits limits;
  std::string manyHeaders, longHeader = "X-Long: " + std::string(limits.headBytes, 'x') + "\r\n";
  for (std::size_t i = 0; i <= limits.headerCount; ++i)
    manyHeaders += "X-" + std::to_string(i) + ": 1\r\n";
  const std::string tooLong = std::to_string(limits.bodyBytes + 1);
  struct Case {
    std::string request;
    int status;
  } cases[] = {
      {"GET /a.txt HTTP/1.1\r\nHost: localhost\r\n" + manyHeaders + "\r\n", 431},
      {"GET /a.txt HTTP/1.1\r\nHost: localhost\r\n" + longHeader + "\r\n", 431},
      {"POST /echo.yubx HTTP/1.1\r\nHost: localhost\r\nContent-Length: " + tooLong + "\r\n\r\n", 413},
      {"POST /a.txt HTTP/1.1\r\nHost: localhost\r\nContent-Length: 104857600\r\n\r\n", 413},
      {"POST /echo.yubx HTTP/1.1\r\nHost: localhost\r\nTransfer-Encoding: chunked\r\n\r\n", 411},
      {"POST /echo.yubx HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1x\r\n\r\n", 400},
      {"POST /echo.yubx HTTP/1.1\r\nHost: localhost\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"GARBAGE\r\n\r\n", 400},
      {"GET /a.txt HTTP/1.1\r\n continued\r\n\r\n", 400},
      {"GET /a.txt HTTP/2.0\r\nHost: localhost\r\n\r\n", 505},
      {"PUT /a.txt HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", 405},
      {"GET /a.txt HTTP/1.1\r\nHost: localhost\r\n" + manyHeaders.substr(manyHeaders.find("X-3:")) + "Connection: close\r\n\r\n", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.substr(0, 80));
    const std::string answer = askRaw(port_, c.request);
    EXPECT_EQ(httptest::statusOf(answer), c.status) << answer.substr(0, 200);
  }
  // A body within the limit reaches the page; one asking to continue first is told to.
  const std::string body(64 * 1024, 'b');
  std::string answer = askRaw(port_, "POST /echo.yubx HTTP/1.1\r\nHost: localhost\r\n"
                                       "Connection: close\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), body);
  httptest::RawClient asking(port_);
  ASSERT_TRUE(asking.send("POST /echo.yubx HTTP/1.1\r\nHost: localhost\r\nExpect: 100-continue\r\n"
                          "Connection: close\r\nContent-Length: 2\r\n\r\n"));
  EXPECT_EQ(asking.readAnswer(), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(asking.send("ok"));
  answer = asking.readToClose();
  EXPECT_EQ(httptest::statusOf(answer), 200);
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "ok");
}

// Requests sent one after the other on one connection, before any answer, are answered in
// order; a HEAD answer has no body.
TEST_F(ServerTest, KeptAliveConnectionsAnswerInOrder) {
  web_.write("www/a.txt", "aaa");
  web_.write("www/q.yubx", "<% setSep ''; print $$request.query; %>");
  httptest::RawClient client(port_);
  ASSERT_TRUE(client.send("GET /a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n"
                          "HEAD /a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n"
                          "GET /q.yubx?7 HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n"));
  const std::string all = client.readToClose();
  EXPECT_EQ(all,
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n"
            "Connection: keep-alive\r\n\r\naaa"
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n"
            "Connection: keep-alive\r\n\r\n"
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=GBK\r\nContent-Length: 1\r\n"
            "Connection: close\r\n\r\n7");
}

// Clients that connect and say nothing, or stop in the middle of a head, hold only their
// own connections: everyone else is still answered at once.
TEST_F(ServerTest, IdleAndHalfSentRequestsKeepNoOneOut) {
  web_.write("www/a.txt", "a");
  web_.write("www/p.yubx", "<% print 'p'; %>");
  std::vector<std::unique_ptr<httptest::RawClient>> idle;
  for (int i = 0; i < 48; ++i) {
    idle.push_back(std::make_unique<httptest::RawClient>(port_));
    ASSERT_TRUE(idle.back()->connected());
    if (i % 2 == 1) {
      ASSERT_TRUE(idle.back()->send("GET /a.txt HTTP/1.1\r\nHost: loc"));
    }
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(get("/a.txt"), std::make_pair(200, std::string("a")));
    EXPECT_EQ(get("/p.yubx").first, 200);
  }
}

// Past the connections served at once, a new connection takes the place of the one that
// has waited longest for a request; only when every connection is being answered is a new one
// told the server is busy.
TEST_F(ServerTest, ConnectionsPastTheLimitTakeTheLongestWaitingPlace) {
  httpserver::ServerLimits limits;
  limits.connections = 2;
  limits.writeTimeout = std::chrono::seconds(120);
  start(limits);
  web_.write("www/a.txt", "a");
  const std::string ask = "GET /a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n";
  httptest::RawClient first(port_), second(port_);
  ASSERT_TRUE(first.send(ask));
  ASSERT_EQ(httptest::statusOf(first.readAnswer()), 200);  // both places taken now, idle
  ASSERT_TRUE(second.send(ask));
  ASSERT_EQ(httptest::statusOf(second.readAnswer()), 200);
  const std::string askOnce = "GET /a.txt HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(httptest::statusOf(askRaw(port_, askOnce)), 200);
  EXPECT_TRUE(first.closedWithin(20'000));  // idle longest: it made room

  // Two clients that take no byte of a large answer hold their places while it is sent.
  {
    std::ofstream big(web_.path("www/big.bin"), std::ios::binary);
    big.seekp((std::streamoff{48} << 20) - 1);
    big.put('\0');
  }
  auto slowReader = [&] {
    auto client = std::make_unique<httptest::RawClient>(port_);
    EXPECT_TRUE(client->send("GET /big.bin HTTP/1.1\r\nHost: localhost\r\n\r\n"));
    EXPECT_EQ(httptest::statusOf(client->readHead()), 200);
    return client;
  };
  auto slow1 = slowReader();
  auto slow2 = slowReader();
  EXPECT_EQ(httptest::statusOf(askRaw(port_, ask)), 503);
  slow1.reset();  // its answer fails: the place is free again
  // Until the server has seen the close (a minute at most).
  int status = 503;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (status == 503 && std::chrono::steady_clock::now() < deadline) {
    status = httptest::statusOf(askRaw(port_, askOnce));
    pollfd none{-1, 0, 0};
    if (status == 503) ::poll(&none, 1, 10);
  }
  EXPECT_EQ(status, 200);
}

// Hundreds of connections that stay idle or trickle their requests, each opened again as soon
// as the server closes it, keep out no client that sends its request whole.
TEST_F(ServerTest, HundredsOfIdleConnectionsKeepNoOneOut) {
  web_.write("www/a.txt", "a");
  web_.write("www/p.yubx", "<% setSep ''; print 'p'; %>");
  httptest::ChurningClients churn(port_, 500, std::chrono::milliseconds(20));
  // Some held connection was closed to make room at least once before the client asks.
  for (int i = 0; i < 2000 && churn.reopened() == 0; ++i) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 10);
  }
  for (int i = 0; i < 10; ++i) {
    const std::string answer = askRaw(
        port_, std::string("GET ") + (i % 2 == 0 ? "/a.txt" : "/p.yubx") +
                   " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(httptest::statusOf(answer), 200) << answer;
  }
  churn.stop();
  EXPECT_GT(churn.reopened(), 0);
}

// Under churn at the connection limit (twice as many idle and trickling connections as
// places, each opened again as soon as the server closes it), every request that arrives whole
// is answered: the connections that make room are idle or unfinished ones, never one whose
// request waits for its thread.
TEST_F(ServerTest, ChurnAtTheLimitClosesNoWholeRequestUnanswered) {
  httpserver::ServerLimits limits;
  limits.connections = 64;
  start(limits);
  web_.write("www/a.txt", "a");
  web_.write("www/p.yubx", "<% setSep ''; print 'p'; %>");
  httptest::ChurningClients churn(port_, 2 * limits.connections, std::chrono::milliseconds(5));
  // Normal clients, each request on a connection of its own, sent whole at once.
  constexpr int kClients = 4, kEach = 40;
  std::atomic<int> unanswered = 0, answered = 0;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      for (int i = 0; i < kEach; ++i) {
        httptest::RawClient client(port_);
        const std::string target = (i + c) % 2 == 0 ? "/a.txt" : "/p.yubx";
        if (!client.connected() ||
            !client.send("GET " + target + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n")) {
          ++unanswered;
          continue;
        }
        const int status = httptest::statusOf(client.readToClose(60));
        if (status == 200) ++answered;
        else if (status == -1) ++unanswered;  // closed with no answer
      }
    });
  for (std::thread& client : clients) client.join();
  churn.stop();
  EXPECT_EQ(unanswered, 0) << answered << " answered";
  EXPECT_GT(churn.reopened(), 0);
}

// Every place taken by a kept-alive connection waiting for its next request; each then sends
// one whole, and as many new connections come at once: the places are made from none of the
// connections whose request has come, so every such request is answered.
TEST_F(ServerTest, AConnectionHoldingAWholeRequestIsNeverClosedToMakeRoom) {
  httpserver::ServerLimits limits;
  limits.connections = 100;
  start(limits);
  web_.write("www/a.txt", "a");
  const std::string ask = "GET /a.txt HTTP/1.1\r\nHost: localhost\r\n\r\n";
  std::vector<std::unique_ptr<httptest::RawClient>> kept, newcomers;
  for (int i = 0; i < limits.connections; ++i) {
    kept.push_back(std::make_unique<httptest::RawClient>(port_));
    ASSERT_TRUE(kept.back()->send(ask));
    ASSERT_EQ(httptest::statusOf(kept.back()->readAnswer(60)), 200);
  }
  for (auto& client : kept)
    ASSERT_TRUE(client->send("GET /a.txt HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n"));
  // Each request is whole at the server before the newcomers come (on a loaded machine a
  // returned send may still be on its way, and a connection whose request has not arrived is
  // rightly one that may make room).
  for (auto& client : kept) ASSERT_TRUE(client->delivered(60));
  for (int i = 0; i < limits.connections; ++i)
    newcomers.push_back(std::make_unique<httptest::RawClient>(port_));
  int answered = 0;
  for (auto& client : kept) answered += httptest::statusOf(client->readToClose(60)) == 200;
  EXPECT_EQ(answered, limits.connections);
}

// A head with a CR that is not followed by an LF can never end: it is refused at once, also
// while the client keeps its connection open and sends nothing more.
TEST_F(ServerTest, ABareCarriageReturnIsRefusedAtOnce) {
  httpserver::ServerLimits limits;
  limits.readTimeout = std::chrono::seconds(600);  // far past the answer's bound below
  limits.idleTimeout = std::chrono::seconds(600);
  start(limits);
  web_.write("www/a.txt", "a");
  for (const char* request : {"GET /a.txt HTTP/1.1\r\r", "GET /a.txt HTTP/1.1\rHost: localhost\r",
                              "\r\r", "\r\nGET /a.txt HTTP/1.1\r\nHost: localhost\r\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(request)));
    httptest::RawClient client(port_);
    ASSERT_TRUE(client.send(request));
    EXPECT_EQ(httptest::statusOf(client.readToClose(60)), 400);
  }
  // Empty lines before a request, also with CR LF, are still passed over.
  const std::string answer =
      askRaw(port_, "\r\n\nGET /a.txt HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(httptest::statusOf(answer), 200) << answer;
}

// A client trickling its head a byte at a time loses its connection once the read timeout
// has passed since its first byte, however steadily it sends.
TEST_F(ServerTest, TricklingClientsAreCutOff) {
  httpserver::ServerLimits limits;
  limits.readTimeout = std::chrono::milliseconds(300);
  start(limits);
  httptest::RawClient slow(port_);
  ASSERT_TRUE(slow.send("GET / HTTP/1.1\r\n"));
  bool cut = false;
  // One byte every tenth of a second, for 20 s at most: far past the timeout. The server's
  // close shows as the end of what it sends (or a failing send).
  for (int i = 0; i < 200 && !cut; ++i)
    cut = slow.closedWithin(100) || !slow.send("X");
  EXPECT_TRUE(cut) << "the trickling client was never cut off";
}

// A connection whose time runs out (no request begun, or one begun and not finished) ends
// with an answer, so that a request its client sends that moment is answered too.
TEST_F(ServerTest, ConnectionsWhoseTimeRunsOutAreAnswered408) {
  httpserver::ServerLimits limits;
  limits.idleTimeout = std::chrono::milliseconds(300);
  limits.readTimeout = std::chrono::milliseconds(300);
  start(limits);
  for (const char* sent : {"", "GET /a.txt HTTP/1.1\r\nHost: loc"}) {
    SCOPED_TRACE(sent);
    httptest::RawClient client(port_);
    ASSERT_TRUE(client.send(sent));
    const std::string answer = client.readToClose(60);
    EXPECT_EQ(httptest::statusOf(answer), 408) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
  }
}

// A page that never ends is stopped once it has run its time; while it runs, files and the
// server itself stay available, and pages waiting behind it get the runner in turn or a 503.
TEST_F(ServerTest, APageLoopingForEverIsStopped) {
  httpserver::ServerLimits limits;
  limits.pageTime = std::chrono::milliseconds(1000);
  start(limits);
  web_.write("www/a.txt", "a");
  web_.write("www/loop.yubx", "<% while (1) { } %>");
  web_.write("www/p.yubx", "<% setSep ''; print 'p'; %>");
  std::vector<std::thread> loops;
  std::vector<std::pair<int, std::string>> answers(3);
  for (std::size_t n = 0; n < answers.size(); ++n)
    loops.emplace_back([this, n, &answers] {
      httplib::Client client("127.0.0.1", port_);
      client.set_read_timeout(60, 0);
      httplib::Result answer = client.Get("/loop.yubx");
      answers[n] = answer ? std::make_pair(answer->status, answer->body)
                          : std::make_pair(-1, std::string());
    });
  for (int i = 0; i < 20; ++i) EXPECT_EQ(get("/a.txt"), std::make_pair(200, std::string("a")));
  for (std::thread& loop : loops) loop.join();
  int stopped = 0;
  for (const auto& [status, body] : answers) {
    EXPECT_EQ(status, 503) << body;
    if (body == kLoopStopped) ++stopped;
  }
  EXPECT_GE(stopped, 1);
  EXPECT_EQ(get("/p.yubx"), std::make_pair(200, std::string("p")));
}

// Two clients' pages looping for ever hold two page threads until their time runs out; the
// other clients' pages are answered meanwhile, each in its own time, and the looping ones are
// stopped and answered 503 once their time has passed.
TEST_F(ServerTest, LoopingPagesHoldNoOtherClientsPage) {
  httpserver::ServerLimits limits;
  limits.pageTime = std::chrono::seconds(30);  // the loops run this long: far past the others
  start(limits);
  web_.write("www/loop.yubx", "<% Util::appendTextFile('" + web_.sys("began.txt") +
                                  "', 'x'); while (1) { } %>");
  web_.write("www/p.yubx", "<% setSep ''; $i = 0; while ($i < 100) { $i++; } print $$request.query; %>");
  std::atomic<int> loopsAnswered = 0;
  std::vector<std::pair<int, std::string>> loopAnswers(2);
  std::vector<std::thread> loops;
  for (std::size_t n = 0; n < loopAnswers.size(); ++n)
    loops.emplace_back([this, n, &loopAnswers, &loopsAnswered] {
      httplib::Client client("127.0.0.1", port_);
      client.set_read_timeout(120, 0);
      httplib::Result answer = client.Get("/loop.yubx");
      loopAnswers[n] = answer ? std::make_pair(answer->status, answer->body)
                              : std::make_pair(-1, std::string());
      ++loopsAnswered;
    });
  // Both loops run before any other page is asked for.
  auto began = [this] {
    std::error_code missing;
    return std::filesystem::file_size(web_.path("began.txt"), missing);
  };
  for (int i = 0; i < 6000 && began() != 2; ++i) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 10);
  }
  EXPECT_EQ(began(), 2u) << "both looping pages run at once";
  struct Seen {
    int status = -1;
    std::string body;
    bool afterALoop = true;  // answered only once a loop had been
  };
  constexpr int kClients = 4, kEach = 3;
  std::vector<Seen> seen(kClients * kEach);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port_);
      client.set_read_timeout(120, 0);
      for (int i = 0; i < kEach; ++i) {
        Seen& mine = seen[c * kEach + i];
        httplib::Result answer = client.Get(("/p.yubx?" + std::to_string(c * kEach + i)).c_str());
        mine.afterALoop = loopsAnswered > 0;
        if (answer) {
          mine.status = answer->status;
          mine.body = answer->body;
        }
      }
    });
  for (std::thread& client : clients) client.join();
  for (std::thread& loop : loops) loop.join();
  for (std::size_t n = 0; n < seen.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(seen[n].status, 200) << seen[n].body;
    EXPECT_EQ(seen[n].body, std::to_string(n));
    EXPECT_FALSE(seen[n].afterALoop);
  }
  for (const auto& [status, body] : loopAnswers)
    EXPECT_EQ(std::make_pair(status, body),
              std::make_pair(503, kLoopStopped));
}

// A page printing without end is stopped once its output passes the limit, long before its
// time runs out; a page printing less is answered whole.
TEST_F(ServerTest, APagePrintingWithoutEndIsStopped) {
  httpserver::ServerLimits limits;
  limits.pageTime = std::chrono::seconds(120);
  limits.pageOutputBytes = 64 * 1024;
  start(limits);
  web_.write("www/flood.yubx", "<% setSep ''; while (1) { print 'xxxxxxxxxxxxxxxx'; } %>");
  web_.write("www/some.yubx", "<% setSep ''; $i = 0; while ($i < 4096) { print 'xxxxxxxxxxxxxxxx'; $i++; } %>");
  client_->set_read_timeout(300, 0);
  EXPECT_EQ(get("/flood.yubx"),
            std::make_pair(500, "500 " + std::string(httpserver::texts::kPageTooLarge) + "/flood.yubx"));
  EXPECT_EQ(get("/some.yubx"), std::make_pair(200, std::string(64 * 1024, 'x')));
}

// Stopping the server ends a page that is running.
TEST_F(ServerTest, StoppingEndsARunningPage) {
  web_.write("www/loop.yubx", "<% Util::appendTextFile('" + web_.sys("began.txt") +
                                  "', 'x'); while (1) { } %>");
  std::thread loop([this] {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(60, 0);
    client.Get("/loop.yubx");
  });
  for (int i = 0; i < 2000 && !std::filesystem::exists(web_.path("began.txt")); ++i) {
    pollfd none{-1, 0, 0};
    ::poll(&none, 1, 10);
  }
  EXPECT_TRUE(std::filesystem::exists(web_.path("began.txt")));
  server_->stop();
  EXPECT_TRUE(server_->waitForConnections(std::chrono::seconds(30)));
  loop.join();
}

}  // namespace
