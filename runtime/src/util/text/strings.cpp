// The string services: character classes, case, trimming, reversing, splitting and joining,
// padding and cutting, comparing, searching, replacing and HTML escaping. The text work is
// in gbk_text, text_layout and text_search; the handlers read arguments and write results.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug.h"
#include "platform/limits.h"
#include "platform/long_work.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/text/gbk_text.h"
#include "util/text/text_layout.h"
#include "util/text/text_limits.h"
#include "util/text/text_search.h"

namespace util {
namespace {

// ---- character classes ----------------------------------------------------------------------

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kLowercase[] = "abcdefghijklmnopqrstuvwxyz";
constexpr char kUppercase[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kDigits[] = "0123456789";
constexpr char kHexdigits[] = "0123456789abcdefABCDEF";
constexpr char kOctdigits[] = "01234567";
// Codes 33-47, 58-64, 91-96 and 123-126.
constexpr char kPunctuation[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
constexpr char kWhitespace[] = "\t\n\v\f\r ";
constexpr char kPrintable[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~\t\n\v\f\r ";
static_assert(sizeof(kPunctuation) - 1 == 32 && sizeof(kPrintable) - 1 == 100);

template <const char* Text>
uint8_t constantText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return answerText(r, Text);
}

// ---- one text in, one text out ------------------------------------------------------------------

using TextFn = std::string (*)(std::string_view);

template <TextFn Change>
uint8_t changeText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text;
    if (!textArg(r->argv[0], text)) return 0;
    return answerText(r, Change(text));
  });
}

using TrimFn = std::string (*)(std::string_view, std::string_view);

// (text[, set]): an absent or empty set trims the default white space.
template <TrimFn Trim>
uint8_t trimText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 && r->argc != 2) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text, set;
    if (!textArg(r->argv[0], text)) return 0;
    if (r->argc == 2 && !textArg(r->argv[1], set)) return 0;
    return answerText(r, Trim(text, set));
  });
}

// ---- splitting ------------------------------------------------------------------------------------

// Pieces added to the list between two checks of the stop.
constexpr std::size_t kPiecesPerCheck = 16384;

// Makes the result a list and fills it with the pieces. A result holding no object gets a
// new one ("Util::newObject"); assure also replaces an object that is not a list
// ("Util::assureObject"). The list must answer "isObject"; it is cleared and each piece
// added, as long work under the script lock (LongWork::Lock::HandOver): a split may make
// millions of pieces, and a stop between two of them leaves the list empty and answers 0.
uint8_t answerPieces(YUB_CallRecord* r, const std::vector<std::string>& pieces, bool assure) {
  if (r->result->getObject() == nullptr && callService("Util::newObject", r->result) == 0)
    return 0;
  if (assure) callService("Util::assureObject", nullptr, {r->result});
  YUB_IEntry* list = r->result->getObject();
  if (!objmodel::answersTrue(list, "isObject")) return 0;
  YUB_X held;  // counted: between two checks another thread may let go of the result
  held.setObject(list);
  objmodel::sendCall(list, "clear", nullptr);
  platform::LongWork work(platform::LongWork::Lock::HandOver);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i % kPiecesPerCheck == kPiecesPerCheck - 1 && work.step()) {
      objmodel::sendCall(list, "clear", nullptr);
      return 0;
    }
    YUB_X value(pieces[i]);
    objmodel::sendCall(list, "add", nullptr, {&value});
  }
  return 1;
}

std::vector<std::string> tokensOf(std::string_view text) {
  return text::splitTokens(text, text::kTokenDelimiters);
}

// ---- the split budget ------------------------------------------------------------------------
// A split makes one list element per piece, and an element costs far more than its text, so
// a split is bounded as the readers that turn a text into objects are (platform/limits.h):
// its pieces are counted before any is made, and a split whose estimate passes the readers'
// memory budget is refused (answer 0, the result untouched) with one debug line. Each piece
// costs what a reader's unit costs, measured the same way: a list element with its value and
// index entry, plus the split's own copy of its text while it builds, rounded up.
constexpr int64_t kPieceCost = 240;

std::size_t countChars(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i += text::charLengthAt(text, i)) ++count;
  return count;
}

std::size_t countLines(std::string_view text) {
  std::size_t count = 1;
  for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
       at = text.find("\r\n", at + 2))
    ++count;
  return count;
}

// The runs of bytes outside the set: at least as many as the pieces the split makes.
std::size_t countRuns(std::string_view text, std::string_view delimiters) {
  bool isDelimiter[256] = {};
  for (unsigned char c : delimiters) isDelimiter[c] = true;
  std::size_t count = 0;
  bool inRun = false;
  for (unsigned char c : text) {
    if (!isDelimiter[c] && !inRun) ++count;
    inRun = !isDelimiter[c];
  }
  return count;
}

bool withinSplitBudget(const char* name, std::string_view text, std::size_t pieces) {
  const int64_t estimate = static_cast<int64_t>(text.size()) * 2 +
                           static_cast<int64_t>(pieces) * kPieceCost;
  if (estimate <= platform::limits::kReaderMemory) return true;
  platform::debugOutput(std::string("YUB Call Err-- ") + name + ": " + std::to_string(pieces) +
                        " pieces of a text of " + std::to_string(text.size()) +
                        " bytes would pass the memory budget, refused\n");
  return false;
}

using SplitFn = std::vector<std::string> (*)(std::string_view);
using CountFn = std::size_t (*)(std::string_view);

std::size_t countTokens(std::string_view text) { return countRuns(text, text::kTokenDelimiters); }

template <SplitFn Split, CountFn Count, bool Assure>
uint8_t splitText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text;
    if (!textArg(r->argv[0], text)) return 0;
    if (!withinSplitBudget(r->name, text, Count(text))) return 0;
    return answerPieces(r, Split(text), Assure);
  });
}

// (text, delimiter set): any one character of the set separates.
uint8_t spliteToSubStrings(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text, delimiters;
    if (!textArg(r->argv[0], text) || !textArg(r->argv[1], delimiters)) return 0;
    if (!withinSplitBudget(r->name, text, countRuns(text, delimiters))) return 0;
    return answerPieces(r, text::splitTokens(text, delimiters), true);
  });
}

// (text, separator[, out]): the result takes the part before the first separator, out the
// part after it; both "" when the separator is empty or absent.
uint8_t decompose(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 2 && r->argc != 3) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r) && r->argc == 2) return 1;
  return guarded([&]() -> uint8_t {
    std::string text, separator, before, after;
    if (!textArg(r->argv[0], text) || !textArg(r->argv[1], separator)) return 0;
    text::splitAtFirst(text, separator, before, after);
    if (r->argc == 3) r->argv[2]->setString(after);
    return answerText(r, before);
  });
}

// ---- joining ----------------------------------------------------------------------------------------

// (separator, values...): each value's text with the separator after it, except after the
// last argument. A value whose "Util::toString" refuses adds nothing. A joined text that
// would pass the text limit is refused as soon as it would.
uint8_t joinStrings(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc < 2 || r->argc > YUB_MAX_ARGS) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string separator, joined, piece;
    if (r->argv[0] == nullptr || !textArg(r->argv[0], separator)) return 0;
    for (uint16_t i = 1; i < r->argc; ++i) {
      if (r->argv[i] == nullptr) return 0;
      YUB_X text;
      if (callService("Util::toString", &text, {r->argv[i]}) == 0) continue;
      piece.clear();
      if (!textArg(&text, piece)) return 0;
      const std::size_t after = i + 1 < r->argc ? separator.size() : 0;
      if (joined.size() + piece.size() + after > text::kMaxBuiltText) return 0;  // refused unbuilt
      joined += piece;
      if (after != 0) joined += separator;
    }
    return answerText(r, joined);
  });
}

// Elements merged between two checks of the stop: "Util::toString" of an element may be
// long work of its own (a container's whole text), so the checks come often.
constexpr int32_t kElementsPerCheck = 256;

// (object[, separator]): the texts of the object's elements with the separator between
// them; an element that "get" refuses is skipped together with its separator. The merged
// text is refused (answer 0, result untouched) as soon as it would pass the text limit,
// before it grows further. The elements are read under the script lock, as long work that
// hands the lock over and checks the stop between elements (LongWork::Lock::HandOver).
uint8_t mergeToString(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 && r->argc != 2) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  YUB_IEntry* object = r->argv[0]->isObject() ? r->argv[0]->getObject() : nullptr;
  if (object == nullptr) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string separator, merged, piece;
    if (r->argc == 2) r->argv[1]->getString(separator);
    if (!objmodel::answersTrue(object, "isObject")) return 0;
    YUB_X held;  // counted: between two checks another thread may let go of the argument
    held.setObject(object);
    YUB_X sizeValue;
    int32_t size = 0;
    objmodel::sendCall(object, "getSize", &sizeValue);
    if (!sizeValue.getInt(size)) size = 0;
    platform::LongWork work(platform::LongWork::Lock::HandOver);
    for (int32_t i = 0; i < size; ++i) {
      if (i % kElementsPerCheck == kElementsPerCheck - 1 && work.step()) return 0;
      YUB_X index(i), element;
      if (objmodel::sendCall(object, "get", &element, {&index}) == 0) continue;
      piece.clear();
      textOf(&element, piece);
      const std::size_t after = !separator.empty() && i + 1 < size ? separator.size() : 0;
      if (merged.size() + piece.size() + after > text::kMaxBuiltText) return 0;
      merged += piece;
      if (after != 0) merged += separator;
    }
    return answerText(r, merged);
  });
}

// ---- widths ---------------------------------------------------------------------------------------------

using AlignFn = std::string (*)(std::string_view, std::string_view, int32_t);

// (text[, pad[, width]]): pad " " and width lineWidth - 1 by default.
template <AlignFn Align>
uint8_t alignText(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc < 1 || r->argc > 3) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text, pad = " ";
    int32_t width = moduleOf(self).lineWidth - 1;
    if (!textArg(r->argv[0], text)) return 0;
    if (r->argc >= 2 && !textArg(r->argv[1], pad)) return 0;
    if (r->argc == 3 && !r->argv[2]->getInt(width)) return 0;
    return answerText(r, Align(text, pad, width));
  });
}

using CutFn = std::string (*)(std::string_view, int32_t);

// (text[, width]): width lineWidth by default.
template <CutFn Cut>
uint8_t cutText(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 && r->argc != 2) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text;
    int32_t width = moduleOf(self).lineWidth;
    if (!textArg(r->argv[0], text)) return 0;
    if (r->argc == 2 && !r->argv[1]->getInt(width)) return 0;
    return answerText(r, Cut(text, width));
  });
}

// ---- comparing, searching, matching -------------------------------------------------------------------

using TextsFn = int32_t (*)(std::string_view, std::string_view);

// (text, text) -> int.
template <TextsFn Measure>
uint8_t twoTexts(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string a, b;
    if (!textArg(r->argv[0], a) || !textArg(r->argv[1], b)) return 0;
    return answerInt(r, Measure(a, b));
  });
}

using CountedFn = int (*)(std::string_view, std::string_view, int32_t);

// (text, text, int count) -> int; the count must be an int value.
template <CountedFn Compare>
uint8_t compareCounted(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string a, b;
    int32_t count = 0;
    if (!textArg(r->argv[0], a) || !textArg(r->argv[1], b)) return 0;
    if (!intArg(r->argv[2], count)) return 0;
    return answerInt(r, Compare(a, b, count));
  });
}

int32_t position(std::string_view text, std::string_view pattern) {
  std::size_t at = text::findText(text, pattern);
  return at == std::string_view::npos ? -1 : static_cast<int32_t>(at);
}

int32_t strcmpOf(std::string_view a, std::string_view b) { return text::compareBytes(a, b); }
int32_t stricmpOf(std::string_view a, std::string_view b) { return text::compareNoCase(a, b); }
int32_t find(std::string_view t, std::string_view p) { return position(t, p); }
int32_t findNoCase(std::string_view t, std::string_view p) {
  return position(text::toUpper(t), text::toUpper(p));
}
int32_t head(std::string_view t, std::string_view p) { return text::startsWith(t, p); }
int32_t headNoCase(std::string_view t, std::string_view p) {
  return text::startsWith(text::toUpper(t), text::toUpper(p));
}
int32_t tail(std::string_view t, std::string_view p) { return text::endsWith(t, p); }
int32_t tailNoCase(std::string_view t, std::string_view p) {
  return text::endsWith(text::toUpper(t), text::toUpper(p));
}
int32_t contains(std::string_view t, std::string_view p) { return find(t, p) >= 0; }
int32_t containsNoCase(std::string_view t, std::string_view p) { return findNoCase(t, p) >= 0; }

// (text, old, new): every occurrence of old replaced, left to right.
uint8_t replaceSubStrings(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 3)) return 0;
  if (noResultWanted(r)) return 1;
  return guarded([&]() -> uint8_t {
    std::string text, from, to;
    if (!textArg(r->argv[0], text) || !textArg(r->argv[1], from) || !textArg(r->argv[2], to))
      return 0;
    std::optional<std::string> replaced = text::replaceAll(text, from, to, text::kMaxBuiltText);
    if (!replaced) return 0;  // longer than a text may be: refused before it was built
    return answerText(r, *replaced);
  });
}

constexpr Row kRows[] = {
    {"Util::getLetters", &constantText<kLetters>},
    {"Util::getLowercase", &constantText<kLowercase>},
    {"Util::getUppercase", &constantText<kUppercase>},
    {"Util::getDigits", &constantText<kDigits>},
    {"Util::getHexdigits", &constantText<kHexdigits>},
    {"Util::getOctdigits", &constantText<kOctdigits>},
    {"Util::getPunctuation", &constantText<kPunctuation>},
    {"Util::getPrintable", &constantText<kPrintable>},
    {"Util::getWhitespace", &constantText<kWhitespace>},
    {"Util::toUpper", &changeText<text::toUpper>},
    {"Util::toLower", &changeText<text::toLower>},
    {"Util::toCapitalize", &changeText<text::capitalize>},
    {"Util::toCenter", &alignText<text::alignCenter>},
    {"Util::toLeft", &alignText<text::alignLeft>},
    {"Util::toRight", &alignText<text::alignRight>},
    {"Util::trancCenter", &cutText<text::cutMiddle>},
    {"Util::trancLeft", &cutText<text::cutStart>},
    {"Util::trancRight", &cutText<text::cutEnd>},
    {"Util::mergeToString", &mergeToString},
    {"Util::trim", &trimText<text::trim>},
    {"Util::trimLeft", &trimText<text::trimLeft>},
    {"Util::trimRight", &trimText<text::trimRight>},
    {"Util::reverse", &changeText<text::reverse>},
    {"Util::swapCase", &changeText<text::swapCase>},
    {"Util::spliteToLines", &splitText<text::splitLines, countLines, true>},
    {"Util::spliteToTokens", &splitText<tokensOf, countTokens, true>},
    {"Util::spliteToChars", &splitText<text::splitChars, countChars, false>},
    {"Util::joinStrings", &joinStrings},
    {"Util::spliteToSubStrings", &spliteToSubStrings},
    {"Util::toHtmlString", &changeText<text::toHtml>},
    {"Util::compareNoCase", &twoTexts<stricmpOf>},
    {"Util::strcmp", &twoTexts<strcmpOf>},
    {"Util::stricmp", &twoTexts<stricmpOf>},
    {"Util::strncmp", &compareCounted<text::compareN>},
    {"Util::strnicmp", &compareCounted<text::compareNoCaseN>},
    {"Util::decompose", &decompose},
    {"Util::findSubstringAddr", &twoTexts<find>},
    {"Util::findSubstringAddrNoCase", &twoTexts<findNoCase>},
    {"Util::isHeadMatch", &twoTexts<head>},
    {"Util::isHeadMatchNoCase", &twoTexts<headNoCase>},
    {"Util::isTailMatch", &twoTexts<tail>},
    {"Util::isTailMatchNoCase", &twoTexts<tailNoCase>},
    {"Util::isContain", &twoTexts<contains>},
    {"Util::isContainNoCase", &twoTexts<containsNoCase>},
    {"Util::replaceSubStrings", &replaceSubStrings},
};

}  // namespace

std::span<const Row> stringRows() { return kRows; }

}  // namespace util
