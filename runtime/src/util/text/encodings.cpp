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
#include "platform/gbk.h"
#include "platform/long_work.h"
#include "util/family.h"
#include "util/handler.h"
#include "services/services.h"
#include "util/text/os_text.h"
#include "util/text/text_limits.h"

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
// (a surrogate pair is one character, a lone surrogate one more).
std::string encode(std::u16string_view text, CodePage to, char replacement) {
  std::string out, piece;
  std::size_t window = kLeastWindow;
  while (!text.empty()) {
    std::size_t n = std::min(window, text.size());
    if (n < text.size() && isLead(text[n - 1]) && isTrail(text[n])) ++n;  // a pair stays whole
    std::size_t stop = 0;
    const bool whole = platform::fromUtf16(text.substr(0, n), to, piece, &stop);
    out += piece;
    if (whole) {
      text.remove_prefix(n);
      window = std::min(window * 2, kMostWindow);
      continue;
    }
    out += replacement;
    const bool pair = stop + 1 < text.size() && isLead(text[stop]) && isTrail(text[stop + 1]);
    text.remove_prefix(stop + (pair ? 2 : 1));
    window = kLeastWindow;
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

// How the source text's characters are cut: GBK and Big5 share their lead bytes
// (0x81..0xFE), UTF-8 continues with 10xxxxxx bytes.
enum class Source { DoubleByte, Utf8 };

// The end of the piece that starts at `from`: at most a chunk long, on a character's end.
std::size_t pieceEnd(std::string_view text, std::size_t from, Source source) {
  const std::size_t most = std::min(text.size(), from + platform::kChunkBytes);
  if (most == text.size()) return most;
  std::size_t end = most;
  if (source == Source::Utf8) {
    while (end > from && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  } else {
    end = platform::gbk::cutBefore(text, end);
  }
  return end > from ? end : most;
}

// One text in, one text out; a string value without storage reads as the empty text. Every
// conversion goes character by character, so the text is converted a piece at a time, as
// long work on a copy of the text with the script lock let go (it touches no script value):
// a stop between two pieces answers 0 and leaves the result as it was, and so does a result
// past the text limit, given up as soon as it passes.
template <std::string (*Convert)(std::string_view), Source From>
uint8_t convertText(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  if (noResultWanted(r)) return 1;
  if (!r->argv[0]->isString()) return 0;
  return guarded([&]() -> uint8_t {
    const std::string text(stringOf(r->argv[0]));
    std::string out;
    {
      platform::LongWork work(platform::LongWork::Lock::LetGo);
      for (std::size_t from = 0; from < text.size();) {
        if (work.step()) return 0;
        const std::size_t end = pieceEnd(text, from, From);
        out += Convert(std::string_view(text).substr(from, end - from));
        if (out.size() > text::kMaxBuiltText) return 0;
        from = end;
      }
    }
    return answerText(r, out);
  });
}

constexpr Row kRows[] = {
    {"Util::gbjtToGbft", &convertText<&gbjtToGbft, Source::DoubleByte>},
    {"Util::gbftToGbjt", &convertText<&gbftToGbjt, Source::DoubleByte>},
    {"Util::gbToBig5", &convertText<&gbToBig5, Source::DoubleByte>},
    {"Util::gbToUtf8", &convertText<&gbToUtf8, Source::DoubleByte>},
    {"Util::big5ToGb", &convertText<&big5ToGb, Source::DoubleByte>},
    {"Util::big5ToUtf8", &convertText<&big5ToUtf8, Source::DoubleByte>},
    {"Util::utf8ToGb", &convertText<&utf8ToGb, Source::Utf8>},
    {"Util::utf8ToBig5", &convertText<&utf8ToBig5, Source::Utf8>},
};

}  // namespace

std::span<const Row> encodingRows() { return kRows; }

}  // namespace util
