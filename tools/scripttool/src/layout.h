// Where the dialog's list, editor and output pane go for a client area (Windows rectangles:
// right and bottom excluded).
#pragma once

namespace scripttool {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct ToolLayout {
  Rect list, editor, output;
};

// The strip along the client top (30 pixels) holds the subset box and the buttons. Below it
// the list keeps its width (kListWidth, less on a client narrower than three times that),
// down to one above the bottom; the editor takes the rest of the width less one pixel, for
// two thirds of the height below the strip; the output pane lies 2 below the editor, down to
// one above the bottom. The panes a person types and reads in take what the window grows.
inline constexpr int kListWidth = 200;
ToolLayout layoutFor(const Rect& client);

}  // namespace scripttool
