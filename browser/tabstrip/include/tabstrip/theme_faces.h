// Themed faces of the strip's buttons. Where the desktop has visual styles, the scroll and
// close buttons wear the theme's horizontal spin-button images (four frames: normal, hot,
// pressed, disabled) and the glyphs take the theme's colours. This platform has no
// visual-styles library: ThemeUtil::openTheme always fails and the classic look is drawn.
// The two pure pieces, the nine-slice drawing of a frame and the scan of a glyph image for
// its band colours, work on QImage.
#pragma once
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/geometry.h"

namespace tabstrip {

// Sizing margins of a face image: the corner and edge sizes that are not stretched.
struct Margins {
  int left = 0, right = 0, top = 0, bottom = 0;
};

struct ThemeFace {
  QImage image;
  bool sideBySide = false;  // frames side by side (layout flag), else one above the other
  Margins margins;
  bool isNull() const { return image.isNull(); }
};

// The strip's themed look: back face (spin part 4), forward face (part 3), glyph colours by
// button state minus one.
struct StripFaces {
  ThemeFace back, forward;
  std::array<gui::ColorRef, 4> glyphColours{};
  bool loaded() const { return !back.isNull() || !forward.isNull(); }
};

// The reach into the desktop's visual styles, kept for the strip's loading steps.
class ThemeUtil {
 public:
  // False: no visual-styles library exists here.
  bool openTheme(int32_t window);
  void closeTheme() {}
  // The theme file's bitmap resource of that image name; none here.
  QImage loadThemeBitmap(std::string_view imageFileName);
};

// Loads the faces from the current theme; on any failure both faces are dropped (classic
// buttons, glyphs in the button-text colour) and false is answered.
bool loadThemeFaces(StripFaces& faces, int32_t window);

// Frame `state` (0 normal, 1 hot, 2 pressed, 3 disabled) of a four-frame face image.
QRect faceFrame(const QImage& image, bool sideBySide, int state);

// One piece of a nine-slice drawing: a part of the frame and where it goes.
struct SlicePiece {
  QRect source, target;
};
// The nine pieces (empty ones left out) that draw `frame` into `target`: corners at their own
// size, edges stretched along their length, the centre both ways.
std::vector<SlicePiece> nineSlice(const QRect& frame, const Margins& margins, const QRect& target);

// Draws frame `state` of the face into the target rectangle, nine-slice.
void drawThemeFace(QPainter& painter, const Margins& margins, const QRect& target,
                   const QImage& face, bool sideBySide, int state);

// The glyph colour of each of four bands of a glyph image (columns when sideBySide, else
// rows): the first pixel, line by line, whose colour is not `transparent`. Nullopt when a band
// holds only the transparent colour.
std::optional<std::array<gui::ColorRef, 4>> scanBandColours(const QImage& glyphs, bool sideBySide,
                                                            gui::ColorRef transparent);

}  // namespace tabstrip
