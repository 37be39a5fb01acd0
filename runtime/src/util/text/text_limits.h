// The longest text a utility service builds from a small argument (a width, a repeat
// count): the one text limit of every value (platform/limits.h). A longer result is refused
// as a failed allocation is: the service answers 0 and leaves its result as it was, so that
// eight calls with large widths cannot take gigabytes.
#pragma once
#include <cstddef>

#include "platform/limits.h"

namespace util::text {

inline constexpr std::size_t kMaxBuiltText = static_cast<std::size_t>(platform::limits::kTextBytes);

}  // namespace util::text
