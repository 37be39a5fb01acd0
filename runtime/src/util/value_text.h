// The text of any value for native code of the runtime library (the message-box services
// show values with it).
#pragma once
#include <string>

#include "objmodel/value.h"

namespace util {

// The text "Util::toString" gives value, sent through the kernel so a replaced service is
// used; "" when the call fails or its result is not a string.
std::string valueToText(YUB_X* value) noexcept;

}  // namespace util
