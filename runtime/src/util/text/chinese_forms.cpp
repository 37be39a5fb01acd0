// Character-form mapping through ICU transliterators, with a per-character cache: a
// transliterator is slow to make and to run, and a text repeats few distinct characters.
#include "util/text/chinese_forms.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/codec.h"

namespace util::chinese {
namespace {

// One transform's transliterator and its per-character results. Every apply call takes lock_ for
// its whole run, so callers on all threads are served one at a time.
class Mapping {
public:
  Mapping(const char* transform, bool toBig5Too) : transform_(transform), toBig5Too_(toBig5Too) {}

  std::u16string apply(std::u16string_view text) {
    std::lock_guard<std::mutex> hold(lock_);  // ICU transliterators are not thread-safe
    icu::UnicodeString in(false, text.data(), static_cast<int32_t>(text.size()));
    std::u16string out;
    out.reserve(text.size());
    // Walks the text by code point. A result above 0xFFFF goes back as a lead and trail pair. For
    // example, 0x20000 becomes 0xD840 0xDC00.
    for (int32_t i = 0; i < in.length();) {
      const UChar32 c = in.char32At(i);
      i += U16_LENGTH(c);
      if (U_IS_SURROGATE(c)) {  // a lone surrogate is no character: kept as it is
        out += static_cast<char16_t>(c);
        continue;
      }
      const char32_t mapped = map(static_cast<char32_t>(c));
      if (mapped > 0xFFFF) {
        out += static_cast<char16_t>(U16_LEAD(mapped));
        out += static_cast<char16_t>(U16_TRAIL(mapped));
      } else {
        out += static_cast<char16_t>(mapped);
      }
    }
    return out;
  }

private:
  // The counterpart of one character, or the character itself. Runs with lock_ held.
  char32_t map(char32_t c) {
    // ASCII is never looked up or cached.
    if (c < 0x80) return c;
    if (auto found = cache_.find(c); found != cache_.end()) return found->second;
    char32_t result = c;
    if (icu::Transliterator* t = transliterator()) {
      icu::UnicodeString s(static_cast<UChar32>(c));
      t->transliterate(s);
      // An empty or multi-character transform result is ignored, and the character stays as it is.
      if (s.countChar32() == 1) {
        const char32_t candidate = static_cast<char32_t>(s.char32At(0));
        // The candidate must differ from c and be encodable in GBK. For the traditional direction
        // it must also be encodable in Big5.
        if (candidate != c && holds(candidate, platform::CodePage::Gbk) &&
            (!toBig5Too_ || holds(candidate, platform::CodePage::Big5)))
          result = candidate;
      }
    }
    // Unchanged results are cached too, so each distinct character is transliterated at most once.
    cache_.emplace(c, result);
    return result;
  }

  // True when platform::fromUtf16 reports the single character encoded whole into the code page.
  static bool holds(char32_t c, platform::CodePage cp) {
    const icu::UnicodeString s(static_cast<UChar32>(c));
    const std::u16string_view units(reinterpret_cast<const char16_t*>(s.getBuffer()),
                                    static_cast<std::size_t>(s.length()));
    std::string bytes;
    return platform::fromUtf16(units, cp, bytes);
  }

  icu::Transliterator* transliterator() {
    // Creation is tried only once. If it fails, instance_ stays null and every character maps to
    // itself.
    if (!tried_) {
      tried_ = true;
      UErrorCode status = U_ZERO_ERROR;
      instance_.reset(icu::Transliterator::createInstance(transform_, UTRANS_FORWARD, status));
      if (U_FAILURE(status)) instance_.reset();
    }
    return instance_.get();
  }

  const char* transform_;
  bool toBig5Too_;
  std::mutex lock_;
  bool tried_ = false;
  std::unique_ptr<icu::Transliterator> instance_;
  std::unordered_map<char32_t, char32_t> cache_;
};

Mapping& traditional() {
  // Made on first call and shared by all callers for the rest of the run.
  static Mapping mapping("Hans-Hant", true);
  return mapping;
}

Mapping& simplified() {
  static Mapping mapping("Hant-Hans", false);
  return mapping;
}

}  // namespace

std::u16string toTraditional(std::u16string_view text) { return traditional().apply(text); }

std::u16string toSimplified(std::u16string_view text) { return simplified().apply(text); }

}  // namespace util::chinese
