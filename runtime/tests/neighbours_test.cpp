// The network neighbourhood: which browse-list entries "Util::enumNeighbours" keeps, and the
// whole service against a real Samba server (nmbd, the browse master, and smbd, which answers
// the list) in a network of the test's own. That case runs only where CTest starts it in a
// private network namespace (YUB_PRIVATE_NETWORK=1, see CMakeLists.txt); elsewhere it skips,
// so no server ever answers on a shared network.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "system_services_host.h"
#include "util/network/neighbours.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

using util::neighbours::Entry;
using util::neighbours::Kind;

TEST(NeighbourNames, GroupsAndComputersInOrderWithoutTheirLeadingBackslashes) {
  const std::vector<Entry> entries = {
      {Kind::Group, "WORKGROUP"},    {Kind::Computer, "\\\\HOST1"}, {Kind::Other, "share"},
      {Kind::Computer, "HOST2"},     {Kind::Computer, ""},          {Kind::Group, "\\\\"},
      {Kind::Computer, "\\\\\\\\X"}, {Kind::Computer, "\\Y"},       {Kind::Other, ""},
      {Kind::Group, "G2"},
  };
  EXPECT_EQ(util::neighbours::namesOf(entries),
            (std::vector<std::string>{"WORKGROUP", "HOST1", "HOST2", "\\\\X", "\\Y", "G2"}));
  EXPECT_TRUE(util::neighbours::namesOf({}).empty());
}

// Wherever it runs, the service answers a list of texts, within the deadline a network that
// does not answer is given (on an isolated machine the list is empty).
class Neighbours : public KernelHost {};

TEST_F(Neighbours, AnswersAListOfTexts) {
  YUB_X neighbours;
  ASSERT_EQ(call("Util::enumNeighbours", &neighbours), 1);
  ASSERT_GE(sizeOf(neighbours), 0);
  for (const std::string& name : elementsOf(neighbours)) EXPECT_EQ(name.front(), '\'') << name;
  YUB_X extra(1);
  EXPECT_EQ(call("Util::enumNeighbours", &neighbours, {&extra}), 0);
  EXPECT_EQ(call("Util::enumNeighbours", nullptr), 1);
}

// With no network interface up (a container, a sandbox, an unplugged machine) the list is
// empty and the caller goes on: the SMB library, which ends the process it runs in when it
// finds no interface, never runs in this one. Runs only where CTest starts it in a network
// namespace of its own whose loopback is down (YUB_NO_INTERFACE_UP=1, see CMakeLists.txt).
class NoInterfaceUp : public KernelHost {
protected:
  void SetUp() override {
    const char* none = std::getenv("YUB_NO_INTERFACE_UP");
    if (none == nullptr || std::string(none) != "1")
      GTEST_SKIP() << "needs a network namespace without interfaces (CTest starts it in one)";
    KernelHost::SetUp();
  }
  void TearDown() override {
    if (kernel != nullptr) KernelHost::TearDown();
  }
};

TEST_F(NoInterfaceUp, TheListIsEmptyAndTheCallerGoesOn) {
  for (int round = 0; round < 2; ++round) {
    YUB_X neighbours;
    ASSERT_EQ(call("Util::enumNeighbours", &neighbours), 1);
    EXPECT_EQ(sizeOf(neighbours), 0);
  }
}

// A Samba server on an interface of a private network: its group and its own computer are
// the neighbourhood, read through the runtime's service as any script reads it.
class SambaNeighbours : public KernelHost {
protected:
  void SetUp() override {
    const char* own = std::getenv("YUB_PRIVATE_NETWORK");
    if (own == nullptr || std::string(own) != "1")
      GTEST_SKIP() << "needs a network namespace of its own (CTest starts it in one)";
    std::ifstream setgroups("/proc/self/setgroups");
    std::string policy;
    if (setgroups >> policy && policy == "deny")
      GTEST_SKIP() << "smbd changes its groups, which this user namespace denies (run as root)";
    if (::access("/usr/sbin/smbd", X_OK) != 0 || ::access("/usr/sbin/nmbd", X_OK) != 0)
      GTEST_FAIL() << "Samba is not installed (./yub installs it)";
    KernelHost::SetUp();
    const std::string root = folder.path();
    ASSERT_EQ(shell("ip link set lo up && ip link add yubnet0 type veth peer name yubnet1 && "
                    "ip addr add 10.99.0.1/24 dev yubnet0 && ip link set yubnet1 up && "
                    "ip link set yubnet0 up"),
              0);
    // Everything the servers keep goes into the test's folder.
    folder.write("server.conf",
                 "[global]\n  interfaces = 10.99.0.1/24\n  client min protocol = NT1\n"
                 "  private dir = " + root + "/private\n  lock directory = " + root + "/lock\n"
                 "  state directory = " + root + "/state\n  cache directory = " + root + "/cache\n"
                 "  pid directory = " + root + "/pid\n  ncalrpc dir = " + root + "/ncalrpc\n"
                     "  workgroup = YUBTESTGROUP\n"
                     "  netbios name = YUBTESTHOST\n"
                     "  server string = yub test\n"
                     "  server role = standalone server\n"
                     "  server min protocol = NT1\n"
                     "  local master = yes\n  preferred master = yes\n  domain master = yes\n"
                     "  os level = 65\n  wins support = yes\n"
                     "  log file = " + root + "/log/%m.log\n"
                     "  passdb backend = tdbsam:" + root + "/private/passdb.tdb\n"
                     "  map to guest = Bad User\n  guest account = root\n"
                     "  load printers = no\n  printcap name = /dev/null\n"
                     "  disable spoolss = yes\n");
    for (const char* dir : {"private", "lock", "state", "cache", "pid", "ncalrpc", "log"})
      folder.write(std::string(dir) + "/.keep", "");
    // The client's own configuration (libsmbclient reads ~/.smb/smb.conf first).
    folder.write("home/.smb/smb.conf", "[global]\n  workgroup = ELSEWHERE\n"
                                       "  interfaces = 10.99.0.1/24\n");
    ::setenv("HOME", folder.path("home").c_str(), 1);
    for (const char* daemon : {"/usr/sbin/nmbd", "/usr/sbin/smbd"}) {
      std::vector<std::string> args = {daemon, "--foreground", "--debug-stdout",
                                       "--configfile=" + root + "/server.conf"};
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t files;
      posix_spawn_file_actions_init(&files);
      const std::string out = root + "/log/" + (daemon[10] == 'n' ? "nmbd" : "smbd") + ".out";
      posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      posix_spawn_file_actions_adddup2(&files, 1, 2);
      // Each server makes a session of its own (it signals its whole process group when it
      // ends, which must not reach this test).
      pid_t pid = 0;
      const int spawned = posix_spawn(&pid, daemon, &files, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&files);
      ASSERT_EQ(spawned, 0) << daemon;
      servers_.push_back(pid);
    }
  }

  void TearDown() override {
    for (pid_t pid : servers_) {
      if (pid <= 0) continue;
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (kernel != nullptr) KernelHost::TearDown();
  }

  static int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  yubtest::TempFolder folder;
  std::vector<pid_t> servers_;
};

TEST_F(SambaNeighbours, TheGroupAndItsComputerAreListed) {
  // The server takes a little while to win its group's election and to list itself; the
  // neighbourhood is read again until it does, within a deadline.
  const std::vector<std::string> expected = {"'YUBTESTGROUP'", "'YUBTESTHOST'"};
  std::vector<std::string> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < until) {
    YUB_X neighbours;
    ASSERT_EQ(call("Util::enumNeighbours", &neighbours), 1);
    seen = elementsOf(neighbours);
    if (seen == expected) break;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  EXPECT_EQ(seen, expected) << folder.read("log/nmbd.out") << folder.read("log/smbd.out");
}

}  // namespace
}  // namespace runtime_test
