// The local HTTP server: found by its process name, started from the program folder as one
// argument vector when none runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>

#include "http_server.h"
#include "sys/spawn.h"
#include "yubtest/temp_folder.h"

namespace browser_test {
namespace {

using namespace std::chrono_literals;

// A stand-in server that writes its own path and argument count beside itself and ends.
void writeRecordingServer(yubtest::TempFolder& tree, const std::string& folder) {
  const std::string file = tree.write(folder + "/yubHttpServer",
                                      "#!/bin/sh\nprintf '%s %s' \"$0\" \"$#\" > \"$0.started\"\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// One test, so that no other case of this program has a server-named process running
// while another looks for none.
TEST(HttpServer, StartedOnlyWhenNoneRunsByPathAsOneArgument) {
  yubtest::TempFolder tree;
  ASSERT_FALSE(browser::findHttpServerProcess()) << "a yubHttpServer runs on this machine";

  // None runs: one start of P/yubHttpServer without arguments, also with a blank in P.
  for (const std::string folder : {"bin", "my bin"}) {
    SCOPED_TRACE(folder);
    writeRecordingServer(tree, folder);
    pid_t child = browser::startHttpServer(tree.sys(folder));
    ASSERT_GT(child, 0);
    ASSERT_TRUE(sys::waitReaped(child, 20s));
    EXPECT_EQ(tree.read(folder + "/yubHttpServer.started"),
              tree.path(folder + "/yubHttpServer") + " 0");
  }

  // A process named yubHttpServer (a renamed sleep) runs: nothing is started.
  const std::string sleeper = tree.path("elsewhere/yubHttpServer");
  std::filesystem::create_directories(tree.path("elsewhere"));
  std::filesystem::copy_file("/bin/sleep", sleeper);
  pid_t server = sys::startDetached({sleeper, "60"});
  ASSERT_GT(server, 0);
  // The spawn returns once the child runs the copy, so the table shows it at once.
  EXPECT_TRUE(browser::findHttpServerProcess());
  std::filesystem::remove(tree.path("bin/yubHttpServer.started"));
  EXPECT_EQ(browser::startHttpServer(tree.sys("bin")), 0);
  EXPECT_EQ(tree.read("bin/yubHttpServer.started"), "<missing>");
  ::kill(server, SIGTERM);
  EXPECT_TRUE(sys::waitReaped(server, 20s));
  EXPECT_FALSE(browser::findHttpServerProcess());

  // A program that is not there is not started.
  EXPECT_EQ(browser::startProcess(tree.sys("none/yubHttpServer")), -1);
}

}  // namespace
}  // namespace browser_test
