// A click with a brick tool (a press and a release with no drag between) makes a brick of no
// size, which nobody could see or grab: it takes the tool's usual size instead.
#pragma once
#include <optional>
#include <string>

#include "objmodel/value.h"

namespace pageeditor {

// Every brick the design window (`window`, a SCADA window object) writes now that its design
// code `codeBefore` (from before the press) lacked and whose width and height are both 0 gets
// the usual size of its kind (its object's values too, so that a later layout keeps it); a
// control's window is laid out with it. The status line for the (last) brick sized, as the
// window words a brick's box; none when no brick was sized.
std::optional<std::string> sizeClickedBricks(YUB_X& window, const std::string& codeBefore);

}  // namespace pageeditor
