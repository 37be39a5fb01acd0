// The close icons every strip of the process shares: "/icon/closeGrey.png" shown on the
// selected tab, "/icon/close.gif" while the pointer is over it. Each is absent (null) when its
// file is missing; the selected tab then shows no icon.
#pragma once
#include "gui/image.h"

namespace tabstrip {

struct CloseIcons {
  gui::Image normal;
  gui::Image hovered;
};

// Both icons read now, by the page path rules ("/" is the web root beside the program folder).
CloseIcons loadCloseIcons();

// The process's icons: loaded by the first call (the first strip's construction), then kept
// until the process ends. GUI thread only.
const CloseIcons& sharedCloseIcons();

}  // namespace tabstrip
