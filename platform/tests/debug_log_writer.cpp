// A program for the debug-output tests: writes its arguments to the debugger output (the
// file YUB_DEBUG_LOG names; an argument after "+" as a piece of a line), printing the file's size on standard output before and after a
// sink change; then four threads write "xy" a thousand times each, and the program exits.
// With "--killed" as its first argument it writes the other arguments and then kills itself
// (no exit handler runs).
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/debug.h"

namespace {
long logSize() {
  struct stat st;
  return ::stat(std::getenv("YUB_DEBUG_LOG"), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--killed") == 0) {
    for (int i = 2; i < argc; ++i) platform::debugOutputAsCounted(argv[i]);
    std::raise(SIGKILL);
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '+') platform::debugOutputPiece(argv[i] + 1);
    else platform::debugOutputAsCounted(argv[i]);
  }
  std::printf("%ld ", logSize());
  platform::setDebugSink({});
  std::printf("%ld\n", logSize());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] { for (int i = 0; i < 1000; ++i) platform::debugOutputAsCounted("xy"); });
  for (auto& th : threads) th.join();
  return 0;
}
