// The design window's brick status text as the status bar shows it. While a new brick is
// dragged up or left its size is negative; the bar shows the rectangle the brick will cover:
// its left and top edges, and positive width and height.
#pragma once
#include <string>

namespace pageeditor {

// The text "name{ x:X, y:Y, width:W, height:H,  right:R, bottom:B }" with a negative W (or H)
// turned into the same rectangle with a positive size (x moved to X + W, right to X); any
// other text unchanged.
std::string normaliseBrickStatus(const std::string& text);

}  // namespace pageeditor
