// The longest text a utility service builds from a small argument (a width, a repeat
// count): 64 MiB. A longer result is refused as a failed allocation is: the service answers
// 0 and leaves its result as it was, so that eight calls with large widths cannot take
// gigabytes.
#pragma once
#include <cstddef>

namespace util::text {

inline constexpr std::size_t kMaxBuiltText = std::size_t{64} << 20;

}  // namespace util::text
