// Sizes, elements and slices of texts and objects. A text is measured and cut in bytes;
// an object is asked through its own method of the same meaning.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "objmodel/named_call.h"
#include "platform/gbk.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/numbers/operands.h"

namespace util {
namespace {

using namespace operands;

int32_t lengthOf(std::string_view text) noexcept { return static_cast<int32_t>(text.size()); }

uint8_t answerBytes(YUB_CallRecord* r, std::string_view text, int32_t from, int32_t to) noexcept {
  return guarded([&]() -> uint8_t {
    return answerText(r, std::string(text.substr(static_cast<std::size_t>(from),
                                                 static_cast<std::size_t>(to - from))));
  });
}

// ---- sizes ------------------------------------------------------------------------------------

// The byte length of a text; 0 for every other kind.
uint8_t strlen(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  return answerInt(r, v->isString() ? lengthOf(stringOf(v)) : 0);
}

// A text's byte length, or the object's own answer to "getSize".
uint8_t getSize(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  if (v->isString()) return answerInt(r, lengthOf(stringOf(v)));
  if (v->isObject()) return objmodel::sendCall(v->getObject(), "getSize", r->result);
  return 0;
}

// Characters of a GBK text as scripts count them: a byte with the high bit set and the byte
// after it count as one (the script rule, not only 0x81..0xFE), and so does a high byte at
// the very end.
uint8_t getSizeExt(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  if (!v->isString()) return 0;
  std::string_view text = stringOf(v);
  int32_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++characters)
    i += platform::gbk::isScriptLeadByte(text[i]) ? 2 : 1;
  return answerInt(r, characters);
}

// ---- elements ---------------------------------------------------------------------------------

// (value, key): a text with an int index gives that one byte (a negative index counts
// from the end, outside gives ""); an object is asked "get" with the key.
uint8_t getElement(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  if (v->isString()) {
    int32_t index = 0;
    if (!intArg(arg(r, 1), index)) return 0;
    std::string_view text = stringOf(v);
    int64_t at = index < 0 ? int64_t{index} + lengthOf(text) : index;
    if (at < 0 || at >= lengthOf(text)) return answerText(r, "");
    const char one[2] = {text[static_cast<std::size_t>(at)], '\0'};
    return answerText(r, one);
  }
  if (v->isObject()) {
    objmodel::sendCall(v->getObject(), "get", r->result, {r->argv[1]});
    return 1;
  }
  return 0;
}

// (object, key): the object's "getPtr" with the key (a reference result). A text has no
// element references: the result becomes a null reference and the call answers 0.
uint8_t getElementPtr(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  if (v->isObject()) {
    if (YUB_IEntry* object = v->getObject())
      objmodel::sendCall(object, "getPtr", r->result, {r->argv[1]});
    return 1;
  }
  if (v->isString()) {
    r->result->setRef(nullptr);
    return 0;
  }
  return 0;
}

// ---- slices -------------------------------------------------------------------------------------

// A position read as getInt reads it (an int, a rounded real, a decimal text).
bool readPosition(const YUB_IX* v, int32_t& out) noexcept { return v->getInt(out); }

// Bytes from..to−1 of a text of length L: negative positions count from the end; from
// at or past L, or from at or past to, gives ""; to is kept within 0..L.
uint8_t answerSlice(YUB_CallRecord* r, std::string_view text, int64_t from, int64_t to) noexcept {
  const int64_t length = lengthOf(text);
  if (from < 0) from += length;
  if (to < 0) to += length;
  if (from >= length) return answerText(r, "");
  if (from < 0) from = 0;
  if (to < 0) to = 0;
  if (to > length) to = length;
  if (from >= to) return answerText(r, "");
  return answerBytes(r, text, static_cast<int32_t>(from), static_cast<int32_t>(to));
}

// The object's method of the same meaning with the position arguments, answer passed on.
uint8_t askObject(YUB_CallRecord* r, const char* method) noexcept {
  YUB_IEntry* object = arg(r, 0)->getObject();
  if (r->argc == 3) return objmodel::sendCall(object, method, r->result, {r->argv[1], r->argv[2]});
  return objmodel::sendCall(object, method, r->result, {r->argv[1]});
}

// What every slice service shares: (value, position[, position]). A text's positions are
// read (refused when one does not read) and cut(text, first, second) answers; an object is
// asked its own method of the service's name; other kinds are refused.
template <typename Cut>
uint8_t slice(YUB_CallRecord* r, uint16_t count, const char* method, Cut cut) noexcept {
  if (!argsAre(r, count)) return 0;
  if (noResultWanted(r)) return 1;
  const YUB_IX* v = arg(r, 0);
  if (v->isString()) {
    int32_t first = 0, second = 0;
    if (!readPosition(arg(r, 1), first)) return 0;
    if (count == 3 && !readPosition(arg(r, 2), second)) return 0;
    return cut(stringOf(v), first, second);
  }
  if (v->isObject()) return askObject(r, method);
  return 0;
}

// (value, from, to)
uint8_t getSubset(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return slice(r, 3, "getSubset", [r](std::string_view text, int32_t from, int32_t to) {
    return answerSlice(r, text, from, to);
  });
}

// (value, from): the bytes from position from to the end.
uint8_t getRightFrom(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return slice(r, 2, "getRightFrom", [r](std::string_view text, int32_t from, int32_t) {
    return answerSlice(r, text, from, lengthOf(text));
  });
}

// (value, n): the first n bytes, a negative n counting from the end, kept within 0..L.
uint8_t getLeft(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return slice(r, 2, "getLeft", [r](std::string_view text, int32_t n, int32_t) {
    int64_t count = n < 0 ? int64_t{n} + lengthOf(text) : n;
    if (count < 0) count = 0;
    if (count > lengthOf(text)) count = lengthOf(text);
    return answerBytes(r, text, 0, static_cast<int32_t>(count));
  });
}

// (value, n): the last n bytes; 0 or less gives "", n at least the length the whole text.
uint8_t getRight(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return slice(r, 2, "getRight", [r](std::string_view text, int32_t n, int32_t) {
    int32_t length = lengthOf(text);
    if (n <= 0) return answerText(r, "");
    if (n >= length) return answerBytes(r, text, 0, length);
    return answerBytes(r, text, length - n, length);
  });
}

constexpr Row kRows[] = {
    {"Util::getSize", &getSize},
    {"Util::getSizeExt", &getSizeExt},
    {"Util::getElement", &getElement},
    {"Util::getEle", &getElement},
    {"Util::getElementPtr", &getElementPtr},
    {"Util::getElePtr", &getElementPtr},
    {"Util::getSubset", &getSubset},
    {"Util::getLeft", &getLeft},
    {"Util::getRight", &getRight},
    {"Util::getRightFrom", &getRightFrom},
    {"Util::strlen", &strlen},
};

}  // namespace

std::span<const Row> elementRows() { return kRows; }

}  // namespace util
