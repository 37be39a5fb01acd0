// The server answering real requests on a free loopback port, with the runtime and script
// engine of the build running its pages.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <thread>

#include "host.h"
#include "http_server.h"
#include "yubtest/temp_folder.h"

namespace {

class ServerTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string error;
    host_ = console::RuntimeHost::open(YUB_BIN_FOLDER, error).release();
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
    server_ = std::make_unique<httpserver::YubHttpServer>(web_.path("www"));
    port_ = server_->bind(0);
    ASSERT_GT(port_, 0);
    serving_ = std::thread([this] { server_->serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_url_encode(false);  // targets go out exactly as the tests write them
  }
  void TearDown() override {
    if (server_) server_->stop();
    if (serving_.joinable()) serving_.join();
  }

  // Status and body of a GET; status -1 when no answer came.
  std::pair<int, std::string> get(const std::string& target) {
    httplib::Result answer = client_->Get(target.c_str());
    if (!answer) return {-1, ""};
    return {answer->status, answer->body};
  }

  static console::RuntimeHost* host_;
  yubtest::TempFolder web_;
  std::unique_ptr<httpserver::YubHttpServer> server_;
  int port_ = 0;
  std::thread serving_;
  std::unique_ptr<httplib::Client> client_;
};

console::RuntimeHost* ServerTest::host_ = nullptr;

TEST_F(ServerTest, StaticFilesStayInsideTheRoot) {
  web_.write("secret.txt", "outside");
  web_.write("www/Docs/Readme.txt", "inside");
  web_.write("www/index.html", "<p>home</p>");
  struct Case {
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"/../secret.txt", 404, "404 Not Found"},
      {"/%2e%2e/secret.txt", 404, "404 Not Found"},
      {"/Docs/%2E%2E/%2e%2e/secret.txt", 404, "404 Not Found"},
      {"/Docs/..%5c..%5csecret.txt", 404, "404 Not Found"},
      {"/missing.txt", 404, "404 Not Found"},
      {"/Docs/Readme.txt", 200, "inside"},
      {"//Docs//Readme.txt", 200, "inside"},
      {"/docs/README.TXT", 200, "inside"},
      {"/Docs/Read%6De.txt?x=1", 200, "inside"},
      {"/", 200, "<p>home</p>"},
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

// Pages run one at a time: concurrent requests each get only their own page's output.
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

}  // namespace
