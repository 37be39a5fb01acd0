// Simplified <-> traditional Chinese characters, one character at a time, from ICU's
// "Hans-Hant" and "Hant-Hans" transforms. Characters with several counterparts take the
// one ICU gives alone, which need not be the one Windows' locale mapping picks.
#pragma once
#include <string>
#include <string_view>

namespace util::chinese {

// Each simplified character becomes its traditional form when that form is one character
// that both Big5 and GBK can hold (the result stays in GBK and may go on to Big5); every
// other character stays as it is.
std::u16string toTraditional(std::u16string_view text);

// Each traditional character becomes its simplified form when that form is one character
// that GBK can hold; every other character stays as it is.
std::u16string toSimplified(std::u16string_view text);

}  // namespace util::chinese
