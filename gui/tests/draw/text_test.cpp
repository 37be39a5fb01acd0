// Text: cell-height fonts, face substitution, clamped sizes, OPAQUE and TRANSPARENT
// backgrounds, DrawText alignment and mnemonics.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <string>
#include <vector>

#include "draw_test_util.h"
#include "gui/image_dc.h"
#include "gui/qt_interop.h"

using namespace gui;
using namespace drawtest;

namespace {

const std::string kSongTi = "\xCB\xCE\xCC\xE5";    // 宋体
const std::string kHeiTi = "\xBA\xDA\xCC\xE5";     // 黑体
const std::string kZhongWen = "\xD6\xD0\xCE\xC4";  // 中文

// Only height and face are set; every other FontDesc field keeps its default, so each test changes
// just the fields it is about.
FontDesc font(int height, std::string face = kSongTi) {
  FontDesc f;
  f.height = height;
  f.face = std::move(face);
  return f;
}

}  // namespace

// Latin names and the empty face map to one installed family, Chinese names to the other, whether
// given in GBK or spelled in Latin letters; the name written with a lower-case first letter still
// maps as the other Chinese names do.
TEST(DrawFonts, FaceSubstitution) {
  struct Case {
    std::string face;
    const char* family;
  };
  const std::vector<Case> cases = {
      {"", "DejaVu Sans"},
      {"sans-serif", "DejaVu Sans"},
      {"Arial", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Sans"},
      {kSongTi, "WenQuanYi Micro Hei"},
      {kHeiTi, "WenQuanYi Micro Hei"},
      {"SimSun", "WenQuanYi Micro Hei"},
      {"microsoft YaHei", "WenQuanYi Micro Hei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(familyForFace(c.face), c.family);
    // The installed font really is the one drawn with, not a fontconfig guess.
    EXPECT_EQ(QFontInfo(qtFont(font(18, c.face))).family().toStdString(), c.family);
  }
}

TEST(DrawFonts, PositiveHeightIsTheCellHeight) {
  for (const std::string& face : {kSongTi, std::string("Arial"), std::string()}) {
    // Each height is checked for three faces, and the extent of mixed Latin and Chinese text must
    // be exactly the cell height too.
    for (int h : {8, 12, 16, 18, 24, 40, 100}) {
      SCOPED_TRACE(face + " " + std::to_string(h));
      FontMetrics m = fontMetrics(font(h, face));
      EXPECT_EQ(m.height, h);
      EXPECT_EQ(m.ascent + m.descent, h);
      // The ascent takes more than half the cell, so for h = 8 it is at least 5 and the descent at
      // most 3.
      EXPECT_GT(m.ascent, h / 2);
      EXPECT_EQ(textExtent(font(h, face), "Ab" + kZhongWen).cy, h);
      // The glyphs use most of the cell: the real font is not far smaller.
      EXPECT_GE(QFontInfo(qtFont(font(h, face))).pixelSize(), h * 7 / 10);
    }
  }
}

TEST(DrawFonts, SizesAreClampedAndWeightZeroIsNormal) {
  struct Case {
    int height;
    int cell;
  };
  // A cell of -1 marks the cases that only need a cell of at least kMaxFontPixels, as the branch
  // below checks; 1000000 is clamped to exactly kMaxFontPixels, 0 gives a 16-pixel cell and 1
  // stays 1. Whatever the height, the Qt font's pixel size never goes above kMaxFontPixels.
  const std::vector<Case> cases = {
      {INT32_MIN, -1},  // a character height: em size 2000
      {1000000, kMaxFontPixels},
      {-1000000, -1},  // em size 2000: the cell is larger than that
      {0, 16},
      {1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    FontMetrics m = fontMetrics(font(c.height));
    if (c.cell > 0)
      EXPECT_EQ(m.height, c.cell);
    else
      EXPECT_GE(m.height, kMaxFontPixels);
    EXPECT_LE(QFontInfo(qtFont(font(c.height))).pixelSize(), kMaxFontPixels);
  }
  FontDesc f = font(18);
  f.weight = 0;
  EXPECT_EQ(qtFont(f).weight(), QFont::Normal);
  f.weight = 700;
  EXPECT_EQ(qtFont(f).weight(), QFont::Bold);
  FontDesc styled = font(18, "Arial");
  styled.italic = styled.underline = styled.strikeOut = true;
  QFont q = qtFont(styled);
  EXPECT_TRUE(q.italic() && q.underline() && q.strikeOut());
  FontDesc wide = font(18, "Arial");
  wide.width = 30;  // average character width far above the face's own
  // The stretched text must be more than one and a half times as wide as the same text at the
  // face's own width.
  EXPECT_GT(textExtent(wide, "abcdef").cx, textExtent(font(18, "Arial"), "abcdef").cx * 3 / 2);
  // The description itself is kept as given.
  ImageDc dc(4, 4);
  FontDesc odd = font(-7, "Some Face");
  odd.weight = 0;
  odd.charset = 134;
  odd.pitchAndFamily = 49;
  // The check compares whole FontDesc values, so no field may be changed on the way in, neither
  // the negative height nor the weight of 0 that drawing treats as normal.
  dc.selectFont(odd);
  EXPECT_EQ(dc.font(), odd);
}

// The image starts all red and the background colour is blue, so red left inside the cell means a
// transparent background and blue means an opaque one.
TEST(DrawText, OpaqueFillsTheCellTransparentKeepsTheBackground) {
  for (BkMode mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode == OPAQUE ? "opaque" : "transparent");
    ImageDc dc(120, 40);
    dc.fillArgb({0, 0, 120, 40}, argbOf(kRed, 255));
    dc.setBkMode(mode);
    dc.setBkColor(kBlue);
    dc.selectFont(font(20));
    std::string text = "Hi " + kZhongWen;
    Size ext = dc.textExtent(text);
    dc.textOut({10, 10}, text);
    Rect cell{10, 10, 10 + ext.cx, 10 + ext.cy};
    // The whole 120 by 40 image holds 4800 red pixels at first; the final check expects 4800 minus
    // the cell's area plus the red still inside the cell, so drawing changed no pixel outside the
    // cell.
    int cellPixels = ext.cx * ext.cy;
    int blue = countColor(dc, kBlue, cell), red = countColor(dc, kRed, cell);
    if (mode == OPAQUE) {
      EXPECT_EQ(red, 0);
      EXPECT_GT(blue, cellPixels / 2);
    } else {
      EXPECT_EQ(blue, 0);
      EXPECT_GT(red, cellPixels / 2);
    }
    // No text colour is set here, so the glyphs come out in black.
    EXPECT_GT(countColor(dc, kBlack, cell), 10);  // the glyphs themselves
    // Nothing outside the cell.
    EXPECT_EQ(countColor(dc, kRed), 120 * 40 - cellPixels + red);
  }
}

TEST(DrawText, CjkGlyphsAreRealGlyphs) {
  // Missing glyphs would all draw the same box; real ones differ.
  auto draw = [](const std::string& ch) {
    ImageDc dc(30, 30);
    paintWhite(dc);
    dc.selectFont(font(24));
    dc.textOut({2, 2}, ch);
    return dc.image().toArgb();
  };
  auto zhong = draw("\xD6\xD0"), wen = draw("\xCE\xC4");
  EXPECT_NE(zhong, wen);
}

TEST(DrawText, TextOutIsClippedToItsRectangle) {
  ImageDc dc(100, 30);
  paintWhite(dc);
  dc.selectFont(font(20));
  // Six W's at a height of 20 run far wider than the 12-pixel clip, so the ink may start but must
  // stop at column 12.
  Rect clip{0, 0, 12, 30};
  dc.textOut({2, 2}, "WWWWWW", &clip);
  Rect ink = inkBox(dc);
  EXPECT_FALSE(ink.isEmpty());
  EXPECT_LE(ink.right, 12);
}

TEST(DrawText, MnemonicParsing) {
  struct Case {
    std::string in, text;
    int underline, length;
  };
  // The underline is a byte index into the stripped text and the length counts bytes. A doubled
  // "&" becomes one literal "&"; when two markers occur, the last one counts ("&a&b" marks b at
  // 1); a trailing lone "&" is dropped with no underline; a Chinese letter is marked with a length
  // of 2.
  const std::vector<Case> cases = {
      {"", "", -1, 0},
      {"&", "", -1, 0},
      {"end&", "end", -1, 0},
      {"&File", "File", 0, 1},
      {"Save &As", "Save As", 5, 1},
      {"A&&B", "A&B", -1, 0},
      {"&&&x", "&x", 1, 1},
      {"&a&b", "ab", 1, 1},
      {"&" + kZhongWen, kZhongWen, 0, 2},
      {"\xD6&\xD0", "\xD6&\xD0", -1, 0},  // "&" inside a double-byte character is a trail byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    MnemonicText m = parseMnemonic(c.in);
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.underline, c.underline);
    if (c.underline >= 0) {
      EXPECT_EQ(m.underlineLength, c.length);
    }
  }
}

TEST(DrawText, DrawTextUnderlinesTheMnemonic) {
  auto draw = [](const std::string& text, unsigned format) {
    ImageDc dc(80, 30);
    paintWhite(dc);
    dc.selectFont(font(20, "Arial"));
    dc.drawText(text, {0, 0, 80, 30}, format | DT_SINGLELINE);
    return dc.image().toArgb();
  };
  auto marked = draw("&File", 0), plain = draw("File", 0), noPrefix = draw("File", DT_NOPREFIX);
  EXPECT_NE(marked, plain);  // the underline
  EXPECT_EQ(plain, noPrefix);
  // The doubled ampersand draws as one "&" with no underline, just as the text with a single "&"
  // does when prefixes are off.
  EXPECT_EQ(draw("A&&B", 0), draw("A&B", DT_NOPREFIX));

  // The underline lies below the "F" only.
  ImageDc dc(80, 30);
  paintWhite(dc);
  dc.selectFont(font(20, "Arial"));
  dc.setBkMode(TRANSPARENT);
  dc.drawText("&File", {0, 0, 80, 30}, DT_SINGLELINE);
  int fWidth = dc.textExtent("F").cx;
  FontMetrics m = fontMetrics(dc.font());
  int underlineRow = -1;
  // Rows are scanned from just below the baseline to the cell's bottom for the first one that is
  // black across the "F", allowing one pixel short; the rest of that row past the "F" must then
  // hold no black.
  for (int y = m.ascent + 1; y < m.height && underlineRow < 0; ++y)
    if (countColor(dc, kBlack, {0, y, fWidth, y + 1}) >= fWidth - 1) underlineRow = y;
  ASSERT_GE(underlineRow, 0);
  EXPECT_EQ(countColor(dc, kBlack, {fWidth + 1, underlineRow, 80, underlineRow + 1}), 0);
}

TEST(DrawText, DrawTextAlignsInItsRectangle) {
  struct Case {
    unsigned format;
    bool right, bottom, centreX, centreY;
  };
  const std::vector<Case> cases = {
      {DT_LEFT | DT_TOP, false, false, false, false},
      {DT_RIGHT | DT_BOTTOM, true, true, false, false},
      {DT_CENTER | DT_VCENTER, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    ImageDc dc(200, 60);
    paintWhite(dc);
    dc.selectFont(font(20, "Arial"));
    // Only the opaque cell shows: white glyphs may overhang it unseen.
    dc.setBkColor(kBlue);
    dc.setTextColor(kWhite);
    Rect r{10, 5, 190, 55};
    Size ext = dc.textExtent("Text");
    // drawText returns the height of the drawn text, which for one line equals the extent's cy.
    EXPECT_EQ(dc.drawText("Text", r, c.format | DT_SINGLELINE), ext.cy);
    Rect ink = inkBox(dc);
    EXPECT_EQ(ink.width(), ext.cx);
    EXPECT_EQ(ink.height(), ext.cy);
    if (c.right) {
      EXPECT_EQ(ink.right, r.right);
    }
    if (c.bottom) {
      EXPECT_EQ(ink.bottom, r.bottom);
    }
    if (!c.right && !c.centreX) {
      EXPECT_EQ(ink.left, r.left);
    }
    if (!c.bottom && !c.centreY) {
      EXPECT_EQ(ink.top, r.top);
    }
    if (c.centreX) {
      // Centring rounds down: with r 180 wide and a text 41 wide, the left edge is 10 + 139 / 2 =
      // 79.
      EXPECT_EQ(ink.left, r.left + (r.width() - ext.cx) / 2);
    }
    if (c.centreY) {
      EXPECT_EQ(ink.top, r.top + (r.height() - ext.cy) / 2);
    }
  }
}
