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

// The list keeps x 0..500 from 30 below the client top to one above its bottom; the editor
// takes the rest of the width less one pixel, from 1 below the top for two thirds of the
// client height; the output pane lies 2 below the editor, down to one above the bottom.
ToolLayout layoutFor(const Rect& client);

}  // namespace scripttool
