// Console input through termios on standard input.
#include "util/console/console_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/blocking_region.h"
#include "platform/console_input.h"
#include "platform/thread_stop.h"
#include "util/console/console_keys.h"
#include "util/console/standard_output.h"
#include "util/text/gbk_text.h"
#include "util/text/os_text.h"

namespace util::console {
namespace {

// How long the bytes of one escape sequence or UTF-8 character may straggle behind its
// first byte: terminals send them together, a lone ESC key sends nothing after it.
constexpr int kSequenceWaitMs = 30;
constexpr int kTimedOut = -2;
// A wait for the user goes in slices this long, each ending with the wait check.
constexpr int kSliceMs = 50;

// One reader at a time; guards gPending. Recursive: the wait check may put the slow-script
// question, whose event loop may run another script that reads.
std::recursive_timed_mutex gLock;
std::deque<int> gPending;  // second codes of a special key or double-byte character

bool inputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

// The reader's turn, taken in slices with the wait check; false when the calling thread
// must stop first.
bool takeTurn(std::unique_lock<std::recursive_timed_mutex>& turn) {
  while (!turn.try_lock_for(std::chrono::milliseconds(kSliceMs)))
    if (platform::stopRequestedInWait()) return false;
  return true;
}

// One byte of standard input; kEndOfInput at its end or on an error, kTimedOut when
// timeoutMs (>= 0) passed without one. Without a time (-1) it waits for the user in slices,
// each ending with the wait check (platform::stopRequestedInWait: the slow-script question
// on a watched thread); a thread that must stop gets kEndOfInput.
int readByte(int timeoutMs) {
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n;
    do n = ::poll(&p, 1, timeoutMs >= 0 ? timeoutMs : kSliceMs);
    while (n < 0 && errno == EINTR);
    if (n < 0) return kEndOfInput;
    if (n > 0) break;
    if (timeoutMs >= 0) return kTimedOut;
    if (platform::stopRequestedInWait()) return kEndOfInput;
  }
  unsigned char byte = 0;
  ssize_t n;
  do n = ::read(STDIN_FILENO, &byte, 1);
  while (n < 0 && errno == EINTR);
  return n == 1 ? byte : kEndOfInput;
}

// The terminal without line editing, echo, signals or CR translation while it lives, so
// every key arrives at once and Enter and Ctrl+C come as 13 and 3, as at a Windows console.
class RawTerminal {
public:
  RawTerminal() {
    ok_ = ::tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (!ok_) return;
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  ~RawTerminal() {
    if (ok_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

private:
  termios saved_{};
  bool ok_ = false;
};

// Bytes a UTF-8 sequence takes from its first byte; 1 for anything else.
std::size_t utf8Length(int first) {
  if (first >= 0xF0 && first < 0xF8) return 4;
  if (first >= 0xE0) return 3;
  if (first >= 0xC0) return 2;
  return 1;
}

// One key at the terminal: its codes and the bytes to echo ("" for a special key).
struct TerminalKey {
  std::vector<int> codes;
  std::string typed;
};

TerminalKey readTerminalKey() {
  RawTerminal raw;
  int first = readByte(-1);
  if (first < 0) return {{kEndOfInput}, ""};
  if (first == 27) {
    std::string sequence;
    while (sequence.size() < 8 && !escapeSequenceComplete(sequence)) {
      int next = readByte(kSequenceWaitMs);
      if (next < 0) break;
      sequence += static_cast<char>(next);
    }
    if (sequence.empty()) return {{27}, "\x1b"};
    if (auto codes = specialKeyCodes(sequence)) return {*codes, ""};
    return {{27}, ""};  // a sequence no Windows key matches: the Escape key itself
  }
  std::string typed(1, static_cast<char>(first));
  for (std::size_t n = utf8Length(first); typed.size() < n;) {
    int next = readByte(kSequenceWaitMs);
    if (next < 0) break;
    typed += static_cast<char>(next);
  }
  return {characterCodes(typed), typed};
}

void echo(const std::string& typedAtTerminal, int code) {
  if (!typedAtTerminal.empty() && isatty(STDOUT_FILENO) == 1) {
    std::fwrite(typedAtTerminal.data(), 1, typedAtTerminal.size(), stdout);
  } else {
    char byte = static_cast<char>(code);
    writeStandardOutput(std::string_view(&byte, 1));
  }
  std::fflush(stdout);
}

}  // namespace

int readKey(bool echoKey) noexcept {
  try {
    if (!platform::consoleInputClaimed()) return kEndOfInput;
    std::fflush(stdout);
    platform::BlockingRegion region;
    std::unique_lock<std::recursive_timed_mutex> hold(gLock, std::defer_lock);
    if (!takeTurn(hold)) return kEndOfInput;
    if (!gPending.empty()) {
      int code = gPending.front();
      gPending.pop_front();
      return code;
    }
    if (!inputIsTerminal()) {
      int byte = readByte(-1);
      if (byte >= 0 && echoKey) echo("", byte);
      return byte;
    }
    TerminalKey key = readTerminalKey();
    if (key.codes.empty()) return kEndOfInput;
    int code = key.codes.front();
    gPending.insert(gPending.end(), key.codes.begin() + 1, key.codes.end());
    if (code != kEndOfInput && echoKey && !key.typed.empty()) echo(key.typed, code);
    return code;
  } catch (...) {
    return kEndOfInput;
  }
}

bool keyWaiting() noexcept {
  try {
    if (!platform::consoleInputClaimed()) return false;
    std::unique_lock<std::recursive_timed_mutex> hold(gLock, std::defer_lock);
    if (!takeTurn(hold)) return false;
    if (!gPending.empty()) return true;
    int count = 0;
    if (inputIsTerminal()) {
      // Keys typed without Enter become readable only outside line editing.
      RawTerminal raw;
      if (::ioctl(STDIN_FILENO, FIONREAD, &count) != 0) return false;
    } else if (::ioctl(STDIN_FILENO, FIONREAD, &count) != 0) {
      return false;  // closed, /dev/null, or nothing that can tell: no key
    }
    return count > 0;
  } catch (...) {
    return false;
  }
}

std::optional<std::string> readLine(std::size_t maxBytes) noexcept {
  try {
    if (!platform::consoleInputClaimed()) return std::nullopt;
    std::fflush(stdout);
    platform::BlockingRegion region;
    std::unique_lock<std::recursive_timed_mutex> hold(gLock, std::defer_lock);
    if (!takeTurn(hold)) return std::nullopt;
    std::string line;
    // A key half-read by readKey (the second code of a special key) is dropped: a line
    // starts fresh.
    gPending.clear();
    bool any = false;
    for (;;) {
      int byte = readByte(-1);
      if (byte < 0) break;
      any = true;
      if (byte == '\n') break;
      // Bounded even for an endless line: the cut below needs only a little more.
      if (line.size() < maxBytes * 4 + 4) line += static_cast<char>(byte);
    }
    if (!any) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (inputIsTerminal())
      line = ostext::fromOs(line);
    if (line.size() > maxBytes) {
      std::size_t cut = 0;
      while (cut < line.size()) {
        std::size_t next = cut + text::charLengthAt(line, cut);
        if (next > maxBytes) break;
        cut = next;
      }
      line.resize(cut);
    }
    return line;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace util::console
