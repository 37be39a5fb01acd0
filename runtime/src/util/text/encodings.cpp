// Text encodings: GBK (code page 936), Big5 (code page 950) and UTF-8, and simplified <->
// traditional characters within GBK. No conversion fails: a byte sequence that is not
// valid in the source becomes U+FFFD, and a character the target lacks becomes a blank
// (the GBK and Big5 targets of the Big5/GBK services) or "?" (the other code-page targets);
// each is replaced on its own and the conversion goes on after it.
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "util/family.h"
#include "util/handler.h"
#include "services/services.h"
#include "util/text/os_text.h"

namespace util {
namespace {

using platform::CodePage;

std::u16string decode(std::string_view text, CodePage from) {
  return platform::toUtf16Lossy(text, from);
}

// Encodes into a code page, putting `replacement` for each character it cannot hold
// (a surrogate pair is one character, a lone surrogate one more).
// The character-form tables live in the services library; without it a text keeps its
// forms.
std::u16string traditionalForms(std::u16string_view text) {
  const runtime::services::Table* services = runtime::services::table();
  return services ? services->toTraditional(text) : std::u16string(text);
}
std::u16string simplifiedForms(std::u16string_view text) {
  const runtime::services::Table* services = runtime::services::table();
  return services ? services->toSimplified(text) : std::u16string(text);
}

std::string encode(std::u16string_view text, CodePage to, char replacement) {
  std::string out, piece;
  while (!text.empty()) {
    std::size_t stop = 0;
    const bool whole = platform::fromUtf16(text, to, piece, &stop);
    out += piece;
    if (whole) break;
    out += replacement;
    const bool pair = stop + 1 < text.size() && text[stop] >= 0xD800 && text[stop] <= 0xDBFF &&
                      text[stop + 1] >= 0xDC00 && text[stop + 1] <= 0xDFFF;
    text.remove_prefix(stop + (pair ? 2 : 1));
  }
  return out;
}

std::string gbToBig5(std::string_view gbk) {
  return encode(traditionalForms(decode(gbk, CodePage::Gbk)), CodePage::Big5, ' ');
}

std::string big5ToGb(std::string_view big5) {
  // Characters GBK lacks become blanks first; the mapping then sees GBK text only.
  const std::string gbk = encode(decode(big5, CodePage::Big5), CodePage::Gbk, ' ');
  return encode(simplifiedForms(decode(gbk, CodePage::Gbk)), CodePage::Gbk, ' ');
}

std::string gbToUtf8(std::string_view gbk) {
  return platform::convertLossy(gbk, CodePage::Gbk, CodePage::Utf8);
}

std::string big5ToUtf8(std::string_view big5) {
  return platform::convertLossy(big5, CodePage::Big5, CodePage::Utf8);
}

std::string utf8ToGb(std::string_view utf8) {
  return encode(decode(utf8, CodePage::Utf8), CodePage::Gbk, '?');
}

std::string utf8ToBig5(std::string_view utf8) { return gbToBig5(utf8ToGb(utf8)); }

std::string gbjtToGbft(std::string_view gbk) {
  return encode(traditionalForms(decode(gbk, CodePage::Gbk)), CodePage::Gbk, '?');
}

std::string gbftToGbjt(std::string_view gbk) {
  return encode(simplifiedForms(decode(gbk, CodePage::Gbk)), CodePage::Gbk, '?');
}

// One text in, one text out; a string value without storage reads as the empty text.
template <std::string (*Convert)(std::string_view)>
uint8_t convertText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t { return answerText(r, Convert(stringOf(r->argv[0]))); });
}

constexpr Row kRows[] = {
    {"Util::gbjtToGbft", &convertText<&gbjtToGbft>},
    {"Util::gbftToGbjt", &convertText<&gbftToGbjt>},
    {"Util::gbToBig5", &convertText<&gbToBig5>},
    {"Util::gbToUtf8", &convertText<&gbToUtf8>},
    {"Util::big5ToGb", &convertText<&big5ToGb>},
    {"Util::big5ToUtf8", &convertText<&big5ToUtf8>},
    {"Util::utf8ToGb", &convertText<&utf8ToGb>},
    {"Util::utf8ToBig5", &convertText<&utf8ToBig5>},
};

}  // namespace

std::span<const Row> encodingRows() { return kRows; }

}  // namespace util
