// The console services: reading keys and lines from standard input, the key wait with its
// prompt, and the byte/character conversions "asc" and "chr".
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "util/console/console_input.h"
#include "util/console/standard_output.h"
#include "util/family.h"
#include "util/handler.h"

namespace util {
namespace {

// The longest line "Util::gets" gives, in bytes; the rest of a longer line is dropped.
constexpr std::size_t kMaxLineBytes = 1023;

uint8_t getch(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return answerInt(r, console::readKey(false));
}

uint8_t getche(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return answerInt(r, console::readKey(true));
}

// At the end of input the line is the empty text.
uint8_t gets(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  std::string line = console::readLine(kMaxLineBytes).value_or(std::string());
  return answerText(r, line);
}

uint8_t isKeyboardHit(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  if (noResultWanted(r)) return 1;
  return answerBool(r, console::keyWaiting());
}

// The module's own print handler, as the output family registered it: the prompt is
// printed with it even when "Util::print" was replaced through "Util::injectAPI".
YUB_Handler ownPrintHandler() noexcept {
  for (std::span<const Row> family : allFamilies())
    for (const Row& row : family)
      if (std::strcmp(row.name, "Util::print") == 0) return row.handler;
  return nullptr;
}

uint8_t waitingForKey(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  static const YUB_Handler print = ownPrintHandler();
  if (print == nullptr) return 0;
  YUB_CallRecord prompt = *r;
  prompt.result = nullptr;
  if (print(self, &prompt) != 1) return 0;
  int key = console::readKey(false);
  writeStandardOutput("\r\n");
  return answerInt(r, key);
}

// The first byte as a signed 8-bit number (lead bytes of double-byte characters are
// negative); 0 for the empty text.
uint8_t asc(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  const std::string_view text = stringOf(r->argv[0]);
  int8_t first = text.empty() ? 0 : static_cast<int8_t>(text[0]);
  return answerInt(r, first);
}

// A one-byte text of the int's low 8 bits; a zero byte gives the empty text.
uint8_t chr(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  int32_t code = 0;
  if (!intArg(r->argv[0], code)) return 0;
  const char text[2] = {static_cast<char>(code & 0xFF), '\0'};
  return answerText(r, text);
}

constexpr Row kRows[] = {
    {"Util::waitingForKey", &waitingForKey},
    {"Util::isKeyboardHit", &isKeyboardHit},
    {"Util::getch", &getch},
    {"Util::getche", &getche},
    {"Util::asc", &asc},
    {"Util::chr", &chr},
    {"Util::gets", &gets},
};

}  // namespace

std::span<const Row> consoleRows() { return kRows; }

}  // namespace util
