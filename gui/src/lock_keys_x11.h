// Reading the lock keys' indicators through the X keyboard extension, apart from the rest of
// the layer: the X headers' macros (None, Bool, Status…) must meet no Qt header.
#pragma once
#include <optional>

namespace gui::x11 {

struct Indicators {
  std::optional<bool> caps, num, scroll;
};

// The named indicators' states on the display (an Xlib Display*); a name the display does
// not know stays unanswered, and a display that has no keyboard extension answers nothing.
Indicators readLockIndicators(void* display);

}  // namespace gui::x11
