// Dialog units to pixels. Dialog templates give sizes in units of the dialog font (the
// 8-point system dialog font at 96 dots per inch: 6 pixels average width, 13 pixels height,
// a horizontal unit a quarter of the width, a vertical unit an eighth of the height), rounded
// to the nearest pixel as Windows maps a dialog rectangle.
#pragma once

namespace gui {

inline constexpr int kDialogBaseX = 6;
inline constexpr int kDialogBaseY = 13;

constexpr int dluToPixelsX(int units) { return (units * kDialogBaseX * 2 + 4) / 8; }
constexpr int dluToPixelsY(int units) { return (units * kDialogBaseY * 2 + 8) / 16; }

static_assert(dluToPixelsX(599) == 899 && dluToPixelsY(303) == 492);

}  // namespace gui
