// Themed button faces: loading them from the widget style, nine-slice drawing and the band
// scan.
#include "browser/tabstrip/theme_faces.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace tabstrip {

namespace {

// Alpha is dropped; only red, green and blue carry over.
gui::ColorRef colourRef(const QColor& c) { return gui::rgb(c.red(), c.green(), c.blue()); }

// The style's state flags of the four frames.
QStyle::State frameState(int frame) {
  // Frame order is normal, hot, pressed, disabled. The painter chooses a frame by button state
  // minus one.
  switch (frame) {
    case 0: return QStyle::State_Enabled | QStyle::State_Raised;
    case 1: return QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver;
    case 2: return QStyle::State_Enabled | QStyle::State_Sunken | QStyle::State_On;
    default: return QStyle::State_Raised;  // disabled
  }
}

}  // namespace

bool ThemeUtil::openTheme(const QWidget* widget) {
  // Refuses a null widget, or a second open before closeTheme.
  if (widget == nullptr || widget_ != nullptr) return false;
  // Widget styles need a QApplication. Without one, the caller keeps the drawn edges.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  const QStyle* style = widget->style();
  // The classic style is what a desktop without visual styles shows.
  if (style == nullptr || style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)
    return false;
  widget_ = widget;
  return true;
}

ThemeFace ThemeUtil::spinFace(int part, int size) const {
  // A size below 8, or an unknown part, gives a null face.
  if (widget_ == nullptr || size < 8 || (part != kSpinPartBack && part != kSpinPartForward))
    return {};
  // Four square frames side by side. With size 24 the image is 96 by 24 and the margins are 6.
  QImage image(4 * size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  for (int frame = 0; frame < 4; ++frame) {
    QStyleOptionButton option;
    option.initFrom(widget_);
    option.rect = QRect(frame * size, 0, size, size);
    option.state = frameState(frame);
    // Only the disabled frame takes the disabled palette group.
    option.palette.setCurrentColorGroup(frame == 3 ? QPalette::Disabled : QPalette::Active);
    widget_->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, widget_);
  }
  painter.end();
  // A quarter of the side keeps the rounded corners and the outline unstretched.
  const int m = size / 4;
  return ThemeFace{image, true, Margins{m, m, m, m}};
}

std::array<gui::ColorRef, 4> ThemeUtil::glyphColours() const {
  std::array<gui::ColorRef, 4> colours{};
  if (widget_ == nullptr) return colours;
  const QPalette& palette = widget_->palette();
  const gui::ColorRef text = colourRef(palette.color(QPalette::Active, QPalette::ButtonText));
  // Normal, hot and pressed glyphs use the active button text colour; disabled uses the disabled
  // one.
  colours = {text, text, text, colourRef(palette.color(QPalette::Disabled, QPalette::ButtonText))};
  return colours;
}

bool loadThemeFaces(StripFaces& faces, const QWidget* widget) {
  // Cleared first, so any failure below leaves both faces null and the painter draws plain edges.
  faces.back = {};
  faces.forward = {};
  ThemeUtil theme;
  if (!theme.openTheme(widget)) return false;
  ThemeFace back = theme.spinFace(kSpinPartBack, kFaceFrameSize);
  ThemeFace forward = theme.spinFace(kSpinPartForward, kFaceFrameSize);
  if (back.isNull() || forward.isNull()) return false;
  faces.back = std::move(back);
  faces.forward = std::move(forward);
  faces.glyphColours = theme.glyphColours();
  theme.closeTheme();
  return true;
}

QRect faceFrame(const QImage& image, bool sideBySide, int state) {
  if (sideBySide) {
    // Integer division. A 96-wide strip gives 24-wide frames, and frame 2 starts at x 48.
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
      // Bands with no size are dropped. For example, a target narrower than both side margins
      // together loses its middle column.
      if (sw[c] <= 0 || sh[r] <= 0 || tw[c] <= 0 || th[r] <= 0) continue;
      pieces.push_back({QRect(sx[c], sy[r], sw[c], sh[r]), QRect(tx[c], ty[r], tw[c], th[r])});
    }
  return pieces;
}

void drawThemeFace(QPainter& painter, const Margins& margins, const QRect& target,
                   const QImage& face, bool sideBySide, int state) {
  if (face.isNull()) return;
  // state picks the frame, which is then stretched into target piece by piece.
  for (const SlicePiece& piece : nineSlice(faceFrame(face, sideBySide, state), margins, target))
    painter.drawImage(piece.target, face, piece.source);
}

std::optional<std::array<gui::ColorRef, 4>> scanBandColours(const QImage& glyphs, bool sideBySide,
                                                            gui::ColorRef transparent) {
  std::array<gui::ColorRef, 4> colours;
  colours.fill(transparent);
  const int w = glyphs.width(), h = glyphs.height();
  for (int band = 0; band < 4; ++band) {
    // Each band is a quarter of the image, across or down. Its colour is the first pixel, in row
    // order, that differs from transparent. A band with no such pixel makes the whole scan fail.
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
