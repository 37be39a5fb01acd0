// Text encodings: GBK (code page 936), Big5 (code page 950) and UTF-8, and simplified <->
// traditional characters within GBK. No conversion fails: a byte sequence that is not
// valid in the source becomes U+FFFD, and a character the target lacks becomes a blank
// (the GBK and Big5 targets of the Big5/GBK services) or "?" (the other code-page targets);
// each is replaced on its own and the conversion goes on after it.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "platform/long_work.h"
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

// Units of a text encoded by one conversion at most, and at least after a character the
// target lacks: each conversion costs its input's length, so a text where such characters
// come close together is converted in small windows (growing again over clean runs), and
// the whole text costs time linear in its length however many characters fail.
constexpr std::size_t kLeastWindow = 16;
constexpr std::size_t kMostWindow = 65536;

bool isLead(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isTrail(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Encodes into a code page, putting `replacement` for each character it cannot hold
// (a surrogate pair is one character, a lone surrogate one more). Long work: a check of the
// stop between windows (nullopt once it says stop).
std::optional<std::string> encode(std::u16string_view text, CodePage to, char replacement,
                                  platform::LongWork& work) {
  std::string out, piece;
  std::size_t window = kLeastWindow, sinceCheck = 0;
  while (!text.empty()) {
    if (sinceCheck >= platform::kChunkBytes) {
      if (work.stopBetweenChunks()) return std::nullopt;
      sinceCheck = 0;
    }
    std::size_t n = std::min(window, text.size());
    if (n < text.size() && isLead(text[n - 1]) && isTrail(text[n])) ++n;  // a pair stays whole
    std::size_t stop = 0;
    const bool whole = platform::fromUtf16(text.substr(0, n), to, piece, &stop);
    out += piece;
    if (whole) {
      text.remove_prefix(n);
      sinceCheck += n;
      window = std::min(window * 2, kMostWindow);
      continue;
    }
    out += replacement;
    const bool pair = stop + 1 < text.size() && isLead(text[stop]) && isTrail(text[stop + 1]);
    text.remove_prefix(stop + (pair ? 2 : 1));
    sinceCheck += stop + 1;
    window = kLeastWindow;
  }
  return out;
}

using Converted = std::optional<std::string>;

Converted gbToBig5(std::string_view gbk, platform::LongWork& work) {
  return encode(traditionalForms(decode(gbk, CodePage::Gbk)), CodePage::Big5, ' ', work);
}

Converted big5ToGb(std::string_view big5, platform::LongWork& work) {
  // Characters GBK lacks become blanks first; the mapping then sees GBK text only.
  const Converted gbk = encode(decode(big5, CodePage::Big5), CodePage::Gbk, ' ', work);
  if (!gbk) return std::nullopt;
  return encode(simplifiedForms(decode(*gbk, CodePage::Gbk)), CodePage::Gbk, ' ', work);
}

Converted gbToUtf8(std::string_view gbk, platform::LongWork&) {
  return platform::convertLossy(gbk, CodePage::Gbk, CodePage::Utf8);
}

Converted big5ToUtf8(std::string_view big5, platform::LongWork&) {
  return platform::convertLossy(big5, CodePage::Big5, CodePage::Utf8);
}

Converted utf8ToGb(std::string_view utf8, platform::LongWork& work) {
  return encode(decode(utf8, CodePage::Utf8), CodePage::Gbk, '?', work);
}

Converted utf8ToBig5(std::string_view utf8, platform::LongWork& work) {
  const Converted gbk = utf8ToGb(utf8, work);
  if (!gbk) return std::nullopt;
  return gbToBig5(*gbk, work);
}

Converted gbjtToGbft(std::string_view gbk, platform::LongWork& work) {
  return encode(traditionalForms(decode(gbk, CodePage::Gbk)), CodePage::Gbk, '?', work);
}

Converted gbftToGbjt(std::string_view gbk, platform::LongWork& work) {
  return encode(simplifiedForms(decode(gbk, CodePage::Gbk)), CodePage::Gbk, '?', work);
}

// One text in, one text out; a string value without storage reads as the empty text. The
// conversion works on a copy of the text with the script lock let go (it touches no script
// value), as long work: a stop answers 0 and leaves the result as it was.
template <Converted (*Convert)(std::string_view, platform::LongWork&)>
uint8_t convertText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string text(stringOf(r->argv[0]));
    Converted converted;
    {
      platform::LongWork work(platform::LongWork::Lock::LetGo);
      if (!work.stopBetweenChunks()) converted = Convert(text, work);
    }
    return converted ? answerText(r, *converted) : 0;
  });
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
