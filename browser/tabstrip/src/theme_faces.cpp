// Themed button faces: loading (which fails here), nine-slice drawing and the band scan.
#include "tabstrip/theme_faces.h"

namespace tabstrip {

bool ThemeUtil::openTheme(int32_t) {
  return false;
}

QImage ThemeUtil::loadThemeBitmap(std::string_view) {
  return {};
}

bool loadThemeFaces(StripFaces& faces, int32_t window) {
  faces.back = {};
  faces.forward = {};
  ThemeUtil theme;
  if (!theme.openTheme(window)) return false;
  // Reading the spin parts' images, margins and glyph colours needs the visual-styles
  // library, which openTheme has already found missing.
  theme.closeTheme();
  return false;
}

QRect faceFrame(const QImage& image, bool sideBySide, int state) {
  if (sideBySide) {
    const int w = image.width() / 4;
    return {state * w, 0, w, image.height()};
  }
  const int h = image.height() / 4;
  return {0, state * h, image.width(), h};
}

std::vector<SlicePiece> nineSlice(const QRect& frame, const Margins& m, const QRect& target) {
  // Column and row bands as (start, length) in the frame and in the target.
  const int sx[3] = {frame.x(), frame.x() + m.left, frame.x() + frame.width() - m.right};
  const int sw[3] = {m.left, frame.width() - m.left - m.right, m.right};
  const int sy[3] = {frame.y(), frame.y() + m.top, frame.y() + frame.height() - m.bottom};
  const int sh[3] = {m.top, frame.height() - m.top - m.bottom, m.bottom};
  const int tx[3] = {target.x(), target.x() + m.left, target.x() + target.width() - m.right};
  const int tw[3] = {m.left, target.width() - m.left - m.right, m.right};
  const int ty[3] = {target.y(), target.y() + m.top, target.y() + target.height() - m.bottom};
  const int th[3] = {m.top, target.height() - m.top - m.bottom, m.bottom};
  std::vector<SlicePiece> pieces;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (sw[c] <= 0 || sh[r] <= 0 || tw[c] <= 0 || th[r] <= 0) continue;
      pieces.push_back({QRect(sx[c], sy[r], sw[c], sh[r]), QRect(tx[c], ty[r], tw[c], th[r])});
    }
  return pieces;
}

void drawThemeFace(QPainter& painter, const Margins& margins, const QRect& target,
                   const QImage& face, bool sideBySide, int state) {
  if (face.isNull()) return;
  for (const SlicePiece& piece : nineSlice(faceFrame(face, sideBySide, state), margins, target))
    painter.drawImage(piece.target, face, piece.source);
}

std::optional<std::array<gui::ColorRef, 4>> scanBandColours(const QImage& glyphs, bool sideBySide,
                                                            gui::ColorRef transparent) {
  std::array<gui::ColorRef, 4> colours;
  colours.fill(transparent);
  const int w = glyphs.width(), h = glyphs.height();
  for (int band = 0; band < 4; ++band) {
    const int x0 = sideBySide ? band * w / 4 : 0, x1 = sideBySide ? (band + 1) * w / 4 : w;
    const int y0 = sideBySide ? 0 : band * h / 4, y1 = sideBySide ? h : (band + 1) * h / 4;
    bool found = false;
    for (int y = y0; y < y1 && !found; ++y)
      for (int x = x0; x < x1 && !found; ++x) {
        const QRgb p = glyphs.pixel(x, y);
        const gui::ColorRef c = gui::rgb(qRed(p), qGreen(p), qBlue(p));
        if (c != transparent) colours[std::size_t(band)] = c, found = true;
      }
    if (!found) return std::nullopt;
  }
  return colours;
}

}  // namespace tabstrip
