// Standard output through C stdio, converted only when a terminal shows it.
#include "util/console/standard_output.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unistd.h>

#include "platform/gbk.h"
#include "util/text/os_text.h"

namespace util {
namespace {

using platform::gbk::isLeadByte;
bool isTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The lead byte of a double-byte character that a write to the terminal ended with, held
// until the write that brings its second byte (scripts may print a text byte by byte); 0
// when none is held. One that no write completes is not shown, as a GBK console shows
// nothing for half a character.
std::mutex gCarryLock;
char gHeldLead = 0;

}  // namespace

std::size_t wholeCharactersOf(std::string_view bytes) noexcept {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (!isLeadByte(static_cast<unsigned char>(bytes[i]))) {
      ++i;
    } else if (i + 1 == bytes.size()) {
      return i;  // a lead byte whose second byte has not come yet
    } else {
      // A lead byte with a byte that cannot follow it stands alone (it converts as one).
      i += isTrailByte(static_cast<unsigned char>(bytes[i + 1])) ? 2 : 1;
    }
  }
  return i;
}

void writeStandardOutput(std::string_view bytes) noexcept {
  if (bytes.empty()) return;
  // Asked per write: a host or test may redirect the descriptor at any time.
  if (isatty(fileno(stdout)) == 1) {
    try {
      std::lock_guard<std::mutex> hold(gCarryLock);
      std::string text;
      if (gHeldLead != 0) text.push_back(gHeldLead);
      text.append(bytes);
      const std::size_t whole = wholeCharactersOf(text);
      gHeldLead = whole < text.size() ? text.back() : 0;
      if (whole == 0) return;
      text.resize(whole);
      const std::string shown = ostext::toOsLossy(text);
      std::fwrite(shown.data(), 1, shown.size(), stdout);
      return;
    } catch (...) {
      // Out of memory for the conversion: the bytes as they are beat nothing.
    }
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace util
