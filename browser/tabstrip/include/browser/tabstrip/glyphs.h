// The strip's button glyphs: a 48 x 7 one-bit bitmap of six 8 x 7 glyphs side by side.
#pragma once

namespace tabstrip {

enum Glyph : int {
  kGlyphFirst = 0,
  kGlyphBack = 1,
  kGlyphForward = 2,
  kGlyphLast = 3,
  kGlyphClose = 4
};
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 7;

// True where glyph g has ink at (x, y): a 0 bit of the bitmap (its most significant bit is the
// leftmost pixel). False outside the glyph.
bool glyphInk(int g, int x, int y);

}  // namespace tabstrip
