// The console services against standard input that is closed, empty or a pipe (never a
// terminal that could wait for a person), read where the host claims it as the console and
// left alone where none does; the terminal key mapping, "asc" and "chr", and the
// application-object slot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "platform/console_input.h"
#include "platform/thread_stop.h"
#include "system_services_host.h"
#include "util/console/console_keys.h"
#include "util/console/standard_output.h"

namespace runtime_test {
namespace {

// A console host: standard input is the scripts' console while each test runs.
class Console : public KernelHost {
protected:
  void SetUp() override {
    KernelHost::SetUp();
    platform::claimConsoleInput(true);
  }
  void TearDown() override {
    platform::claimConsoleInput(false);
    KernelHost::TearDown();
  }
};

TEST_F(Console, AscAndChr) {
  runTable({
      {"Util::asc", {}, "refused"},
      {"Util::asc", {YUB_X(65)}, "refused"},
      {"Util::asc", {YUB_X("")}, "0"},
      {"Util::asc", {YUB_X("A")}, "65"},
      {"Util::asc", {YUB_X("\xB0\xA1")}, "-80"},  // "啊": a lead byte is negative
      {"Util::chr", {}, "refused"},
      {"Util::chr", {YUB_X(65.0)}, "refused"},
      {"Util::chr", {YUB_X("65")}, "refused"},
      {"Util::chr", {YUB_X(65)}, "'A'"},
      {"Util::chr", {YUB_X(0)}, "''"},
      {"Util::chr", {YUB_X(321)}, "'A'"},
      {"Util::chr", {YUB_X(256)}, "''"},
      {"Util::chr", {YUB_X(-191)}, "'A'"},
  });
}

// Closed, or at its end: every read answers at once with the end of input.
TEST_F(Console, ReadsAtTheEndOfInputReturnAtOnce) {
  int devNull = open("/dev/null", O_RDONLY);
  ASSERT_GE(devNull, 0);
  for (int replacement : {devNull, -1}) {
    SCOPED_TRACE(replacement < 0 ? "closed" : "/dev/null");
    Redirect input(STDIN_FILENO, replacement);
    EXPECT_EQ(run("Util::getch", {}), "-1");
    EXPECT_EQ(run("Util::getche", {}), "-1");
    EXPECT_EQ(run("Util::gets", {}), "''");
    EXPECT_EQ(run("Util::isKeyboardHit", {}), "0");
    EXPECT_EQ(run("Util::getch", {YUB_X(1)}), "refused");
    Capture out(STDOUT_FILENO);
    EXPECT_EQ(run("Util::waitingForKey", {YUB_X("Press"), YUB_X(1)}), "-1");
    EXPECT_EQ(out.text(), "Press 1 \r\n");
  }
  close(devNull);
}

// Writes bytes into a pipe that becomes standard input, its writing end closed.
class PipedInput {
public:
  explicit PipedInput(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) ADD_FAILURE() << "pipe";
    if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      ADD_FAILURE() << "pipe write";
    close(ends[1]);
    redirect_ = std::make_unique<Redirect>(STDIN_FILENO, ends[0]);
    close(ends[0]);
  }

private:
  std::unique_ptr<Redirect> redirect_;
};

TEST_F(Console, PipedKeysAndLines) {
  std::string longLine(1500, 'x');
  std::string cutDoubleByte = std::string(1022, 'y') + "\xB0\xA1" + "z";  // "啊" would end at 1024
  PipedInput input("ab\r\nline two\n" + longLine + "\n" + cutDoubleByte + "\nlast");
  EXPECT_EQ(run("Util::isKeyboardHit", {}), "1");
  EXPECT_EQ(run("Util::getch", {}), "97");
  {
    Capture out(STDOUT_FILENO);
    EXPECT_EQ(run("Util::getche", {}), "98");
    EXPECT_EQ(out.text(), "b");
  }
  EXPECT_EQ(run("Util::gets", {}), "''");  // the rest of "ab\r\n"
  EXPECT_EQ(run("Util::gets", {}), "'line two'");
  EXPECT_EQ(run("Util::gets", {}), "'" + std::string(1023, 'x') + "'");
  EXPECT_EQ(run("Util::gets", {}), "'" + std::string(1022, 'y') + "'");
  EXPECT_EQ(run("Util::gets", {}), "'last'");
  EXPECT_EQ(run("Util::isKeyboardHit", {}), "0");
  EXPECT_EQ(run("Util::gets", {}), "''");
}

// A pipe whose writing end stays open and silent: a read waits for a person who never types.
class OpenSilentPipe {
public:
  OpenSilentPipe() {
    if (pipe(ends_) != 0) ADD_FAILURE() << "pipe";
    redirect_ = std::make_unique<Redirect>(STDIN_FILENO, ends_[0]);
  }
  ~OpenSilentPipe() {
    redirect_.reset();
    close(ends_[0]);
    close(ends_[1]);
  }
  void type(const std::string& bytes) {
    if (write(ends_[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      ADD_FAILURE() << "pipe write";
  }

private:
  int ends_[2] = {-1, -1};
  std::unique_ptr<Redirect> redirect_;
};

// In the console host a read waits for the user, and gives up when the calling thread is
// stopped (a page closing, the user's Stop): each read answers as at the end of input.
TEST_F(Console, AWaitingReadEndsWhenTheThreadIsStopped) {
  OpenSilentPipe input;
  struct Case {
    const char* name;
    std::string answer;
  } cases[] = {{"Util::getch", "-1"}, {"Util::getche", "-1"}, {"Util::gets", "''"},
               {"Util::waitingForKey", "-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto stop = std::make_shared<platform::ThreadStop>();
    std::string answer;
    std::thread reader([&] {
      platform::ThreadStopScope scope(stop);
      answer = run(c.name, {});
    });
    stop->request();
    reader.join();
    EXPECT_EQ(answer, c.answer);
  }
  // Still the console: what is typed afterwards is read.
  input.type("go\n");
  EXPECT_EQ(run("Util::gets", {}), "'go'");
}

// Outside a console host (the browser, the page editor, the script tool, the web server)
// standard input is no console: whatever it is, every read answers at once as at the end of
// input, and nothing typed there is taken.
TEST_F(Console, WithoutAConsoleHostReadsAnswerAtOnce) {
  platform::claimConsoleInput(false);
  OpenSilentPipe input;
  for (bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "bytes waiting" : "nothing typed");
    if (typed) input.type("kept\n");
    runTable({
        {"Util::getch", {}, "-1"},
        {"Util::getche", {}, "-1"},
        {"Util::gets", {}, "''"},
        {"Util::isKeyboardHit", {}, "0"},
    });
    Capture out(STDOUT_FILENO);
    EXPECT_EQ(run("Util::waitingForKey", {YUB_X("Press")}), "-1");
    EXPECT_EQ(out.text(), "Press \r\n");
  }
  platform::claimConsoleInput(true);
  EXPECT_EQ(run("Util::gets", {}), "'kept'");
}

uint8_t printsX(YUB_IEntry*, YUB_CallRecord*) noexcept {
  std::fputs("X", stdout);
  return 1;
}

TEST_F(Console, WaitingForKeyPrintsWithTheModulesOwnPrint) {
  YUB_X name("Util::print"), handler;
  handler.setMethod(&printsX);
  ASSERT_EQ(call("Util::injectAPI", nullptr, {&name, &handler}), 1);
  PipedInput input("k");
  Capture out(STDOUT_FILENO);
  EXPECT_EQ(run("Util::print", {YUB_X("hi")}), "'<untouched>'");
  EXPECT_EQ(run("Util::waitingForKey", {YUB_X("hi")}), "107");
  EXPECT_EQ(out.text(), "Xhi \r\n");
}

TEST(ConsoleKeys, TerminalSequencesBecomeWindowsCodes) {
  using util::console::specialKeyCodes;
  struct Case {
    const char* sequence;
    std::vector<int> codes;  // empty: not a known key
  };
  const Case cases[] = {
      {"[A", {224, 72}}, {"OB", {224, 80}}, {"[C", {224, 77}}, {"[D", {224, 75}},
      {"[H", {224, 71}}, {"[4~", {224, 79}}, {"[3~", {224, 83}}, {"[6~", {224, 81}},
      {"OP", {0, 59}},   {"[15~", {0, 63}}, {"[21~", {0, 68}}, {"[24~", {224, 134}},
      {"[Z", {}},        {"[99~", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    auto codes = specialKeyCodes(c.sequence);
    EXPECT_EQ(codes.value_or(std::vector<int>{}), c.codes);
  }
  using util::console::escapeSequenceComplete;
  EXPECT_FALSE(escapeSequenceComplete(""));
  EXPECT_FALSE(escapeSequenceComplete("["));
  EXPECT_FALSE(escapeSequenceComplete("[1"));
  EXPECT_FALSE(escapeSequenceComplete("[["));
  EXPECT_TRUE(escapeSequenceComplete("[15~"));
  EXPECT_TRUE(escapeSequenceComplete("[[A"));
  EXPECT_TRUE(escapeSequenceComplete("OP"));
  EXPECT_TRUE(escapeSequenceComplete("x"));

  using util::console::characterCodes;
  EXPECT_EQ(characterCodes("\n"), std::vector<int>{13});
  EXPECT_EQ(characterCodes("\x7f"), std::vector<int>{8});
  EXPECT_EQ(characterCodes("a"), std::vector<int>{97});
  EXPECT_EQ(characterCodes("\xE5\x95\x8A"), (std::vector<int>{0xB0, 0xA1}));  // "啊" in GBK
  EXPECT_EQ(characterCodes("\xF0\x9F\x98\x80"), std::vector<int>{'?'});     // no GBK form
}

// Where a GBK text may be cut for the terminal: never inside a double-byte character.
TEST(StandardOutput, WholeCharactersEndOnACharacter) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t whole;
  } cases[] = {
      {"empty", "", 0},
      {"ASCII", "abc", 3},
      {"a character", "\xD6\xD0", 2},
      {"its first byte alone", "\xD6", 0},
      {"text, then a first byte", "a\xD6\xD0\xD6", 3},
      {"a first byte before a line end stands alone", "\xD6\n", 2},
      {"a second byte that is also a first byte", "\xD6\xD6\xD6", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(util::wholeCharactersOf(c.bytes), c.whole);
  }
}

// A character printed in two pieces to a terminal shows as that character: the first byte
// waits for the second.
TEST(StandardOutput, ACharacterSplitOverTwoWritesShowsWholeOnATerminal) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(::dup2(slave, STDOUT_FILENO), STDOUT_FILENO);
  util::writeStandardOutput("a\xD6");  // "a" and the first byte of 中
  util::writeStandardOutput("\xD0");   // its second byte
  util::writeStandardOutput("b");
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::string shown;
  char buffer[64];
  pollfd ready{master, POLLIN, 0};
  while (shown.size() < 5 && ::poll(&ready, 1, 2000) == 1) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(slave);
  ::close(master);
  EXPECT_EQ(shown, "a\xE4\xB8\xAD" "b");  // 中 in UTF-8
}

class AppObject : public KernelHost {};

TEST_F(AppObject, SetAndGet) {
  EXPECT_EQ(run("Util::getApp", {}), "null object");
  EXPECT_EQ(run("Util::getApp", {YUB_X(1)}), "refused");
  YUB_X app;
  ASSERT_EQ(call("Util::newObject", &app), 1);
  EXPECT_EQ(run("Util::setApp", {YUB_X(5)}), "0:0");
  EXPECT_EQ(run("Util::setApp", {}), "refused");
  EXPECT_EQ(run("Util::setApp", {app}), "1");
  EXPECT_EQ(run("Util::setApp", {YUB_X("not an object")}), "0:0");
  YUB_X got;
  ASSERT_EQ(call("Util::getApp", &got), 1);
  EXPECT_EQ(got.getObject(), app.getObject());
}

}  // namespace
}  // namespace runtime_test
