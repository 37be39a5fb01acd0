#include "platform/debug.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "yubtest/temp_folder.h"

TEST(DebugOutput, CaptureSeesBytesAsGivenAndRestoresSink) {
  platform::DebugCapture outer;
  {
    platform::DebugCapture inner;
    platform::debugOutputAsCounted("a\n");
    platform::debugOutputAsCounted(std::string_view("b\0c", 3));
    EXPECT_EQ(inner.text(), std::string("a\nb\0c", 5));
  }
  platform::debugOutputAsCounted("after");
  EXPECT_EQ(outer.text(), "after");
}

TEST(DebugOutput, ConcurrentWritersLoseNothing) {
  platform::DebugCapture cap;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] { for (int i = 0; i < 1000; ++i) platform::debugOutputAsCounted("xy"); });
  for (auto& th : threads) th.join();
  EXPECT_EQ(cap.text().size(), 8000u);
}

// The file destination, in a program of its own (the destination is chosen once per
// process): each message is in the file as soon as it is written (the program sees the
// file's size grow before any sink change), and at exit the file holds every message
// written, also from four threads at once, each message a line of its own: one without a
// line end gets one, one with a line end gets no second, an empty one writes nothing.
TEST(DebugOutput, LogFileHoldsEachMessageAsALineAsSoonAsItIsWritten) {
  yubtest::TempFolder folder;
  const std::string command = "YUB_DEBUG_LOG='" + folder.path("debug.log") + "' '" +
                              DEBUG_LOG_WRITER + "' 'FIFO:6, Net:0' 'FIFO:5, Net:1' '' 'ended\n'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char sizes[64] = {};
  const std::size_t got = std::fread(sizes, 1, sizeof sizes - 1, pipe);
  ASSERT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(std::string(sizes, got), "34 34\n");  // before and after the sink change
  std::string expected = "FIFO:6, Net:0\nFIFO:5, Net:1\nended\n";
  for (int i = 0; i < 4000; ++i) expected += "xy\n";
  EXPECT_EQ(folder.read("debug.log"), expected);
}

// A program killed outright (no exit handler, no flush) has lost nothing it wrote; a log
// path naming a FIFO is no log (opening it would wait for a reader): the messages go to
// standard error and the program goes on.
TEST(DebugOutput, KilledProgramLosesNothingAndAFifoIsNoLog) {
  yubtest::TempFolder folder;
  const std::string run = "YUB_DEBUG_LOG='" + folder.path("debug.log") + "' '" +
                          DEBUG_LOG_WRITER + "' --killed 'first' 'last\n'";
  const int status = std::system(run.c_str());
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + 9));
  EXPECT_EQ(folder.read("debug.log"), "first\nlast\n");

  ASSERT_EQ(::mkfifo(folder.path("fifo").c_str(), 0600), 0);
  // A program that waited would never end: the test's deadline is the test program's.
  const std::string fifoRun = "YUB_DEBUG_LOG='" + folder.path("fifo") + "' timeout 120 '" +
                              DEBUG_LOG_WRITER + "' 'to stderr' 2>'" + folder.path("err") +
                              "' >/dev/null";
  EXPECT_EQ(std::system(fifoRun.c_str()), 0);
  EXPECT_EQ(folder.read("err").substr(0, 10), "to stderr\n");
}

// Pieces of a line (a script's trace calls) join into the line their writer ends, in the
// log file as in a capture of lines; a message after an unfinished line starts its own.
TEST(DebugOutput, PiecesMakeOneLineEndedByTheirWriter) {
  yubtest::TempFolder folder;
  const std::string command = "YUB_DEBUG_LOG='" + folder.path("debug.log") + "' '" +
                              DEBUG_LOG_WRITER + "' '+a' '+b\r\n' '+c' 'message' '+d\r\n'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char sizes[64] = {};
  ASSERT_GT(std::fread(sizes, 1, sizeof sizes - 1, pipe), 0u);
  ASSERT_EQ(::pclose(pipe), 0);
  std::string expected = "ab\r\nc\nmessage\nd\r\n";
  for (int i = 0; i < 4000; ++i) expected += "xy\n";
  EXPECT_EQ(folder.read("debug.log"), expected);

  platform::DebugCapture lines(platform::DebugCapture::kLines);
  platform::debugOutputPiece("a");
  platform::debugOutputPiece("b\r\n");
  platform::debugOutputPiece("c");
  platform::debugOutputAsCounted("message");
  EXPECT_EQ(lines.text(), "ab\r\nc\nmessage\n");
}

// Text held back in a capture and written again later keeps its messages apart when the
// capture holds lines; as given it keeps the bytes unchanged.
TEST(DebugOutput, CaptureOfLinesEndsEachMessage) {
  platform::DebugCapture lines(platform::DebugCapture::kLines);
  platform::debugOutputAsCounted("ERROR: syntax error");
  platform::debugOutputAsCounted("ERROR Context: $a = ;\n");
  platform::debugOutputAsCounted("");
  EXPECT_EQ(lines.text(), "ERROR: syntax error\nERROR Context: $a = ;\n");
}
