// Themed faces of the strip's buttons. The scroll and close buttons wear faces drawn by the
// widget style the rest of the program uses (four frames: normal, hot, pressed, disabled),
// and the glyphs take the style's button-text colours, so the strips look like the program's
// other buttons. With the classic "Windows" style (visual styles switched off), or without a
// widget or an application style, no face loads and the classic look is drawn. The two pure
// pieces, the nine-slice drawing of a frame and the scan of a glyph image for its band
// colours, work on QImage.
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

class QWidget;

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

// Spin parts: the left-pointing (back) and the right-pointing (forward) button.
inline constexpr int kSpinPartBack = 4, kSpinPartForward = 3;

// The reach into the widget style, kept for the strip's loading steps.
class ThemeUtil {
 public:
  // Opens the look of the widget's style. False without a widget or a GUI application, when
  // a look is already open, or when the style is the classic "Windows" one (the visual styles
  // are switched off).
  bool openTheme(const QWidget* widget);
  void closeTheme() { widget_ = nullptr; }
  bool isOpen() const { return widget_ != nullptr; }
  // The face of a spin part: four frames of `size` x `size` side by side, each the style's
  // push-button panel in one state (normal, hot, pressed, disabled), with sizing margins that
  // keep its corners; a null face when no look is open or the size is below 8.
  ThemeFace spinFace(int part, int size) const;
  // The style's button-text colours for the four states (the disabled one greyed).
  std::array<gui::ColorRef, 4> glyphColours() const;

 private:
  const QWidget* widget_ = nullptr;
};

// The side of a face frame the strip asks for: its buttons' width in the browser's 25-pixel
// strips (other sizes are nine-sliced from it).
inline constexpr int kFaceFrameSize = 22;

// Loads the faces from the widget's style; on any failure both faces are dropped (classic
// buttons, glyphs in the button-text colour) and false is answered.
bool loadThemeFaces(StripFaces& faces, const QWidget* widget);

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
