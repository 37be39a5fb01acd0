// Font descriptions as the system writes them (a logical font) and their metrics. A
// description is kept and handed back exactly as given; only the drawing layer maps it to a
// real font: pixel sizes, and Windows face names to the fonts this system installs (CJK faces
// to WenQuanYi Micro Hei, Latin faces to DejaVu Sans).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/export.h"
#include "gui/geometry.h"

namespace gui {

struct FontDesc {
  // Positive: cell height (ascent + descent) in pixels. Negative: character height (the em
  // size) in pixels. 0: the default height, 16 pixels of cell.
  int height = 16;
  // Average character width in pixels; 0 keeps the face's own proportions.
  int width = 0;
  // 100 to 900; 0 means 400 (normal).
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charset = 0;
  uint8_t pitchAndFamily = 0;
  // Face name in GBK bytes ("\xCB\xCE\xCC\xE5" is 宋体).
  std::string face;

  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The font a fresh device context has: cell height 16, weight 400, face 宋体 (so that Chinese
// text shows in the system's CJK font), GB2312 character set.
GUI_API FontDesc defaultFont();

// Pixel heights outside this range never reach the rasteriser: huge automatic sizes and
// nonsense values are clamped to it (2000 px is larger than any screen).
inline constexpr int kMinFontPixels = 1;
inline constexpr int kMaxFontPixels = 2000;

// The installed family a face name maps to: "WenQuanYi Micro Hei" for faces holding non-ASCII
// bytes and the Windows CJK faces named in Latin letters (SimSun, SimHei, Microsoft YaHei,
// KaiTi, FangSong and their relatives, compared without regard to case); "DejaVu Sans" for
// every other face, the empty face and "sans-serif" included.
GUI_API std::string familyForFace(std::string_view gbkFace);

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int height = 0;  // ascent + descent: the cell height
  int averageCharWidth = 0;
};

// Metrics and text extents need a GUI application (the offscreen platform is enough). Without
// one the metrics are estimated from the height (ascent 4/5 of the cell) and extents are 0 wide.
GUI_API FontMetrics fontMetrics(const FontDesc& font);
// Width of the GBK text on one line (line feeds count as characters) and the cell height.
GUI_API Size textExtent(const FontDesc& font, std::string_view gbkText);

}  // namespace gui
