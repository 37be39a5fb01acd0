// The print and trace family and its separator. Every value is written as the text
// "Util::toString" gives it through the kernel, so a replaced "Util::toString" changes
// every printed text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/debug.h"
#include "platform/long_work.h"
#include "util/console/standard_output.h"
#include "util/family.h"
#include "util/handler.h"

namespace util {
namespace {

enum class Channel { Debugger, StandardOutput };

void write(Channel channel, std::string_view bytes) noexcept {
  if (bytes.empty()) return;
  if (channel == Channel::Debugger) {
    try {
      // The family's pieces make up one line, ended where the script ends it.
      platform::debugOutputPiece(bytes);
    } catch (...) {
    }
  } else {
    writeStandardOutput(bytes);
  }
}

// Writes a text; one longer than a chunk as long work: a chunk at a time with the script
// lock let go (the text is the call's own copy, and a write may wait for a slow terminal or
// a full pipe), the stop checked between chunks. False once a check said stop.
bool writeText(Channel channel, std::string_view bytes) noexcept {
  if (bytes.size() <= platform::kChunkBytes) {
    write(channel, bytes);
    return true;
  }
  platform::LongWork work(platform::LongWork::Lock::LetGo);
  for (std::size_t at = 0; at < bytes.size(); at += platform::kChunkBytes) {
    if (work.step()) return false;
    write(channel, bytes.substr(at, platform::kChunkBytes));
  }
  return true;
}

// How a family member lays out its values.
struct Layout {
  Channel channel;
  bool separated;       // the module's separator after (or between) the values
  bool betweenOnly;     // the separator between values, not after the last
  const char* lineEnd;  // written after the values ("" for none)
};

// Writes each argument's text in order. A missing argument or a text "Util::toString"
// refuses ends the call with 0, and so does a stop while a long text is written; what was
// written before stays written.
uint8_t writeValues(YUB_IEntry* self, YUB_CallRecord* r, const Layout& layout) noexcept {
  if (r->argc > YUB_MAX_ARGS) return 0;
  std::string separator;
  if (layout.separated && !guarded([&]() -> uint8_t {
        separator = moduleOf(self).separator;  // a copy: the lock may be let go meanwhile
        return 1;
      }))
    return 0;
  for (uint16_t i = 0; i < r->argc; ++i) {
    std::string text;
    if (r->argv[i] == nullptr || !textOf(r->argv[i], text)) return 0;
    if (!writeText(layout.channel, text)) return 0;
    bool last = i + 1 == r->argc;
    if (layout.separated && !(layout.betweenOnly && last) && !writeText(layout.channel, separator))
      return 0;
  }
  write(layout.channel, layout.lineEnd);
  return 1;
}

uint8_t trace(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return writeValues(self, r, {Channel::Debugger, false, false, ""});
}
uint8_t traceLine(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return writeValues(self, r, {Channel::Debugger, false, false, "\r\n"});
}
uint8_t print(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return writeValues(self, r, {Channel::StandardOutput, true, false, ""});
}
uint8_t printLine(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return writeValues(self, r, {Channel::StandardOutput, true, true, "\n"});
}

uint8_t setSep(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    moduleOf(self).separator = stringOf(r->argv[0]);
    return 1;
  });
}

uint8_t getSep(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return answerText(r, moduleOf(self).separator);
}

uint8_t getLineEndMark(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return answerText(r, "\n");
}

constexpr Row kRows[] = {
    {"Util::getSep", &getSep},
    {"Util::getLineEndMark", &getLineEndMark},
    {"Util::setSep", &setSep},
    {"Util::trace", &trace},
    {"Util::traceLine", &traceLine},
    {"Util::traceLn", &traceLine},
    {"Util::print", &print},
    {"Util::echo", &print},
    {"Util::printLine", &printLine},
    {"Util::printLn", &printLine},
    {"Util::\xB4\xF2\xD3\xA1\xD0\xD0", &printLine},  // "Util::打印行" in GBK
    {"Util::echoLine", &printLine},
    {"Util::echoLn", &printLine},
};

}  // namespace

std::span<const Row> outputRows() { return kRows; }

}  // namespace util
