// The lock keys' indicators of the core keyboard through the X keyboard extension.
#include "lock_keys_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace gui::x11 {

namespace {

// The state of the indicator with that name; unanswered when the display has no such name.
std::optional<bool> namedIndicator(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);  // only an existing name
  if (atom == None) return std::nullopt;
  int index = 0;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, &index, &on, nullptr, nullptr)) return std::nullopt;
  return on != False;
}

}  // namespace

Indicators readLockIndicators(void* handle) {
  Display* display = static_cast<Display*>(handle);
  if (display == nullptr) return {};
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return {};
  return {namedIndicator(display, "Caps Lock"), namedIndicator(display, "Num Lock"),
          namedIndicator(display, "Scroll Lock")};
}

}  // namespace gui::x11
