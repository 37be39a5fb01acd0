// ImageDc: GDI geometry on one QPainter. Shapes are drawn without antialiasing on rectangles
// shrunk by one pixel (Qt's one-pixel outline covers both edges, GDI's stops before the right
// and bottom ones); one-pixel lines are traced by Bresenham's rule so the end pixel stays
// undrawn; XOR operations touch the colour channels of the pixels directly.
#include "gui/image_dc.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "font_cache.h"
#include "gui/qt_interop.h"
#include "image_impl.h"
#include "qt_geometry.h"

namespace gui {

namespace {

QColor qcolor(ColorRef c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
QColor qcolorArgb(Argb a) { return QColor::fromRgba(a); }

// Windows' cosmetic dash patterns, in pixels: on, off, on, off...
std::span<const int> dashPattern(int style) {
  static constexpr std::array<int, 2> dash{18, 6}, dot{3, 3};
  static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
  static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return {};
  }
}

bool styled(const Pen& p) { return p.width <= 1 && !dashPattern(p.style).empty(); }

QPen qpen(const Pen& p) {
  if (p.style == PS_NULL) return Qt::NoPen;
  if (p.width > 1)
    return QPen(qcolor(p.color), p.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  QPen q(qcolor(p.color), 0);
  q.setCosmetic(true);
  std::span<const int> dashes = dashPattern(p.style);
  if (!dashes.empty()) {
    QList<qreal> pattern(dashes.begin(), dashes.end());
    q.setDashPattern(pattern);
  }
  return q;
}

QPen solidCosmetic(QColor c) {
  QPen q(c, 0);
  q.setCosmetic(true);
  return q;
}

// GDI draws a one-pixel outline inside the rectangle; Qt's covers one more column and row.
QRectF outlineRect(const Rect& r) { return QRectF(r.left, r.top, r.width() - 1, r.height() - 1); }

double rayAngle(const Rect& box, Point p) {
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double a = std::max(box.width() / 2.0, 0.5), b = std::max(box.height() / 2.0, 0.5);
  // Qt's arc angles are parametric on the ellipse; a ray through p meets it at this one.
  return std::atan2(-(p.y - cy) / b, (p.x - cx) / a) * 180.0 / std::numbers::pi;
}

}  // namespace

struct ImageDc::Impl {
  Image own;
  Image* target = nullptr;
  QPainter painter;
  bool dirty = true;

  QImage& pixels() { return qtImage(*target); }

  // The painter with the DC's window origin and clip.
  QPainter& sync(const Dc& dc) {
    if (dirty) {
      Point org = clamped(dc.windowOrg());
      painter.setTransform(QTransform::fromTranslate(-org.x, -org.y));
      if (dc.clip() && dc.clip()->isEmpty())
        // Qt takes an empty clip region as no clip; one pixel outside the image lets nothing
        // through, as GDI's empty clip.
        painter.setClipRect(QRect(org.x - 2, org.y - 2, 1, 1));
      else if (dc.clip())
        painter.setClipRegion(qtRegion(*dc.clip()).translated(org.x, org.y));
      else
        // Not setClipping(false): Qt 6.4's raster painter then ignores the next clip region
        // once an outline has been drawn without a clip.
        painter.setClipRegion(QRegion(), Qt::NoClip);
      dirty = false;
    }
    return painter;
  }

  // The clip in device pixels, limited to the image; the whole image without a clip.
  QRegion deviceClip(const Dc& dc) {
    QRegion all(pixels().rect());
    return dc.clip() ? qtRegion(*dc.clip()).intersected(all) : all;
  }

  // XORs the colour channels of the device pixels in `area` (within the clip) for which
  // keep(x, y) holds; alpha stays as it is.
  template <class Keep>
  void xorPixels(const Dc& dc, const QRegion& area, QRgb mask, Keep keep) {
    QImage& img = pixels();
    for (const QRect& r : area.intersected(deviceClip(dc))) {
      for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
          if (keep(x, y)) row[x] ^= mask & 0x00FFFFFF;
      }
    }
  }
};

ImageDc::ImageDc(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->own = Image(std::max(width, 1), std::max(height, 1));
  if (impl_->own.isNull()) impl_->own = Image(1, 1);
  qtImage(impl_->own).fill(QColor(0, 0, 0));
  impl_->target = &impl_->own;
  impl_->painter.begin(&impl_->pixels());
  impl_->painter.setRenderHint(QPainter::Antialiasing, false);
  impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

ImageDc::ImageDc(Image& target) : impl_(std::make_unique<Impl>()) {
  if (target.isNull()) target = Image(1, 1);
  impl_->target = &target;
  impl_->painter.begin(&impl_->pixels());
  impl_->painter.setRenderHint(QPainter::Antialiasing, false);
  impl_->painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

ImageDc::~ImageDc() { impl_->painter.end(); }

const Image& ImageDc::image() const { return *impl_->target; }
int ImageDc::width() const { return impl_->target->width(); }
int ImageDc::height() const { return impl_->target->height(); }

void ImageDc::viewChanged() { impl_->dirty = true; }

struct ImageDcPainter {
  static QPainter& of(ImageDc& dc) {
    QPainter& p = dc.impl_->sync(dc);
    // Whoever uses the painter may leave it changed: bring it up to date again next time.
    dc.impl_->dirty = true;
    return p;
  }
};

bool withQtPainter(Dc& dc, const std::function<void(QPainter&)>& draw) {
  auto* imageDc = dynamic_cast<ImageDc*>(&dc);
  if (imageDc == nullptr) return false;
  QPainter& p = ImageDcPainter::of(*imageDc);
  // The painter goes back to the DC's own state however the drawing ends.
  struct Restore {
    QPainter& p;
    ~Restore() { p.restore(); }
  } restore{p};
  p.save();
  draw(p);
  return true;
}

// ---- Shapes -------------------------------------------------------------------------------

namespace {

// Outline and fill of a closed shape, with OPAQUE filling the gaps of a styled pen first.
template <class Draw>
void drawShape(QPainter& p, const Dc& dc, Draw draw, bool fill = true) {
  const Pen& pen = dc.pen();
  if (styled(pen) && dc.bkMode() == OPAQUE) {
    p.setPen(solidCosmetic(qcolor(dc.bkColor())));
    p.setBrush(Qt::NoBrush);
    draw();
  }
  p.setPen(qpen(pen));
  p.setBrush(fill && !dc.brush().hollow ? QBrush(qcolor(dc.brush().color)) : QBrush(Qt::NoBrush));
  draw();
}

}  // namespace

void ImageDc::rectangle(const Rect& r0) {
  Rect r = clamped(r0);
  if (r.isEmpty()) return;
  QPainter& p = impl_->sync(*this);
  drawShape(p, *this, [&] { p.drawRect(outlineRect(r)); });
}

void ImageDc::roundRect(const Rect& r0, int cornerWidth, int cornerHeight) {
  Rect r = clamped(r0);
  if (r.isEmpty()) return;
  QPainter& p = impl_->sync(*this);
  double rx = std::clamp(cornerWidth, 0, r.width()) / 2.0;
  double ry = std::clamp(cornerHeight, 0, r.height()) / 2.0;
  drawShape(p, *this, [&] { p.drawRoundedRect(outlineRect(r), rx, ry, Qt::AbsoluteSize); });
}

void ImageDc::ellipse(const Rect& r0) {
  Rect r = clamped(r0);
  if (r.isEmpty()) return;
  QPainter& p = impl_->sync(*this);
  drawShape(p, *this, [&] { p.drawEllipse(outlineRect(r)); });
}

void ImageDc::polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  QPolygon poly;
  for (const Point& pt : points) poly.append(QPoint(clampCoord(pt.x), clampCoord(pt.y)));
  QPainter& p = impl_->sync(*this);
  drawShape(p, *this, [&] { p.drawPolygon(poly, Qt::OddEvenFill); });
  // Qt's one-pixel outline can leave a closing vertex out; GDI's covers every vertex.
  if (pen().style != PS_NULL && pen().width <= 1) {
    p.setPen(solidCosmetic(qcolor(pen().color)));
    p.drawPoints(poly);
  }
}

void ImageDc::arc(const Rect& box0, Point radialStart0, Point radialEnd0) {
  Rect box = clamped(box0);
  Point radialStart = clamped(radialStart0), radialEnd = clamped(radialEnd0);
  if (box.isEmpty()) return;
  double start = rayAngle(box, radialStart), end = rayAngle(box, radialEnd);
  double span = end - start;
  while (span <= 0) span += 360.0;
  // Rays in the same direction (decided exactly, in doubled integer coordinates) draw the
  // whole ellipse.
  int64_t cx2 = int64_t(box.left) + box.right, cy2 = int64_t(box.top) + box.bottom;
  int64_t sx = 2 * int64_t(radialStart.x) - cx2, sy = 2 * int64_t(radialStart.y) - cy2;
  int64_t ex = 2 * int64_t(radialEnd.x) - cx2, ey = 2 * int64_t(radialEnd.y) - cy2;
  if (sx * ey - sy * ex == 0 && sx * ex + sy * ey >= 0) span = 360.0;
  if (span > 360.0) span = 360.0;
  QPainter& p = impl_->sync(*this);
  drawShape(
      p, *this,
      [&] {
        p.drawArc(outlineRect(box), int(std::lround(start * 16)), int(std::lround(span * 16)));
      },
      false);
}

void ImageDc::polyBezier(std::span<const Point> points) {
  if (points.size() < 4) return;
  QPainterPath path(QPointF(points[0].x, points[0].y));
  for (size_t i = 1; i + 2 < points.size(); i += 3)
    path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                 points[i + 2].y);
  QPainter& p = impl_->sync(*this);
  drawShape(
      p, *this, [&] { p.drawPath(path); }, false);
}

void ImageDc::line(Point a, Point b) {
  const Pen& pen = this->pen();
  if (pen.style == PS_NULL || a == b) return;
  QPainter& p = impl_->sync(*this);
  // Lines longer than any screen (scripts can pass any int) go to Qt's clipping rasteriser
  // instead of being walked pixel by pixel.
  constexpr int64_t kLongest = 1 << 15;
  int64_t dx64 = std::abs(int64_t(b.x) - a.x), dy64 = std::abs(int64_t(b.y) - a.y);
  if (pen.width > 1 || dx64 > kLongest || dy64 > kLongest || !inCoordRange(a) || !inCoordRange(b)) {
    p.setPen(qpen(pen));
    p.drawLine(QLineF(a.x, a.y, b.x, b.y));
    return;
  }
  std::span<const int> dashes = dashPattern(pen.style);
  if (dashes.empty() && (a.x == b.x || a.y == b.y)) {
    // Straight solid lines are filled as one-pixel rectangles, end pixel excluded.
    QRect r = a.x == b.x
                  ? qrect({a.x, a.y < b.y ? a.y : b.y + 1, a.x + 1, a.y < b.y ? b.y : a.y + 1})
                  : qrect({a.x < b.x ? a.x : b.x + 1, a.y, a.x < b.x ? b.x : a.x + 1, a.y + 1});
    p.fillRect(r, qcolor(pen.color));
    return;
  }
  // Bresenham from a up to, not including, b; styled pens switch between on and off runs.
  QPolygon on, off;
  int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
  int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
  int err = dx + dy, x = a.x, y = a.y;
  size_t segment = 0;
  int left = dashes.empty() ? 0 : dashes[0];
  while (x != b.x || y != b.y) {
    if (dashes.empty() || segment % 2 == 0)
      on.append(QPoint(x, y));
    else
      off.append(QPoint(x, y));
    if (!dashes.empty() && --left == 0) {
      segment = (segment + 1) % dashes.size();
      left = dashes[segment];
    }
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
  p.setPen(solidCosmetic(qcolor(pen.color)));
  p.drawPoints(on);
  if (!off.isEmpty() && bkMode() == OPAQUE) {
    p.setPen(solidCosmetic(qcolor(bkColor())));
    p.drawPoints(off);
  }
}

void ImageDc::patBlt(const Rect& r0, PatRop rop) {
  Rect r = clamped(r0);
  if (r.isEmpty() || brush().hollow) return;
  if (rop == PatRop::PatCopy) {
    QPainter& p = impl_->sync(*this);
    p.fillRect(qrect(r), qcolor(brush().color));
    return;
  }
  Point org = clamped(windowOrg());
  QRegion area(qrect({r.left - org.x, r.top - org.y, r.right - org.x, r.bottom - org.y}));
  ColorRef c = brush().color;
  QRgb mask = qRgb(redOf(c), greenOf(c), blueOf(c));
  impl_->xorPixels(*this, area, mask, [](int, int) { return true; });
}

void ImageDc::drawFocusRect(const Rect& r0) {
  Rect r = clamped(r0);
  if (r.isEmpty()) return;
  Point org = clamped(windowOrg());
  QRect d = qrect({r.left - org.x, r.top - org.y, r.right - org.x, r.bottom - org.y});
  QRegion outline = QRegion(d).subtracted(QRegion(d.adjusted(1, 1, -1, -1)));
  impl_->xorPixels(*this, outline, 0xFFFFFF, [](int x, int y) { return ((x + y) & 1) == 0; });
}

namespace {

// One ring of a 3-D edge: whether it is drawn and its two colours.
struct EdgeRing {
  bool drawn;
  ColorRef topLeft, bottomRight;
};

// One diagonal edge in r (not empty): the outer ring's line from corner to corner, the inner
// ring's beside it towards the triangle the edge faces, BF_MIDDLE filling that triangle.
void drawDiagonalEdge(QPainter& p, const Rect& r, unsigned flags, const EdgeRing& outer,
                      const EdgeRing& inner) {
  // The corner the line ends at; lone or missing side flags pick as Windows does.
  const bool endTop = (flags & BF_TOP) ? true : (flags & BF_BOTTOM) ? false : (flags & BF_LEFT) != 0;
  const bool endRight = (flags & BF_RIGHT) ? true : (flags & BF_LEFT) ? false : (flags & BF_TOP) != 0;
  const int l = r.left, t = r.top, rt = r.right - 1, b = r.bottom - 1;
  const QPoint end(endRight ? rt : l, endTop ? t : b);
  const QPoint start(endRight ? l : rt, endTop ? b : t);
  // An edge ending on the top faces up and left: its triangle lies below the line.
  const bool below = endTop;
  const bool slash = endTop == endRight;  // '/': bottom left to top right, or back
  QPoint towards;  // one pixel into the faced triangle, across the line's long axis
  if (r.right - r.left >= r.bottom - r.top)
    towards = QPoint(0, below ? 1 : -1);
  else
    towards = QPoint(below == slash ? 1 : -1, 0);
  if (flags & BF_MIDDLE) {
    // The triangle by the pixels' outer edges, so its last row and column are filled too.
    auto outerEdge = [&](QPoint corner) {
      return QPoint(corner.x() == l ? l : r.right, corner.y() == t ? t : r.bottom);
    };
    const QPoint corner(slash == below ? rt : l, below ? b : t);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(kColor3dFace));
    p.drawPolygon(QPolygon({outerEdge(start), outerEdge(end), outerEdge(corner)}));
    p.setBrush(Qt::NoBrush);
  }
  const QRect inside(l, t, r.right - l, r.bottom - t);
  auto line = [&](const EdgeRing& ring, QPoint shift) {
    if (!ring.drawn) return;
    QPolygon pixels;
    int dx = std::abs(end.x() - start.x()), sx = start.x() < end.x() ? 1 : -1;
    int dy = -std::abs(end.y() - start.y()), sy = start.y() < end.y() ? 1 : -1;
    int err = dx + dy, x = start.x(), y = start.y();
    for (;;) {
      if (inside.contains(QPoint(x, y) + shift)) pixels.append(QPoint(x, y) + shift);
      if (x == end.x() && y == end.y()) break;
      int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
    p.setPen(solidCosmetic(qcolor(endTop ? ring.topLeft : ring.bottomRight)));
    p.drawPoints(pixels);
  };
  line(outer, QPoint(0, 0));
  line(inner, towards);
}

}  // namespace

bool ImageDc::drawEdge(const Rect& r0, unsigned edge, unsigned flags) {
  Rect r = clamped(r0);
  if (r.isEmpty()) return false;
  QPainter& p = impl_->sync(*this);
  EdgeRing rings[2] = {{(edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) != 0,
                    (edge & BDR_RAISEDOUTER) ? kColor3dLight : kColor3dShadow,
                    (edge & BDR_RAISEDOUTER) ? kColor3dDarkShadow : kColor3dHighlight},
                   {(edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) != 0,
                    (edge & BDR_RAISEDINNER) ? kColor3dHighlight : kColor3dDarkShadow,
                    (edge & BDR_RAISEDINNER) ? kColor3dShadow : kColor3dLight}};
  // Flat and mono edges lose the 3-D look: one colour per ring.
  if (flags & (BF_MONO | BF_FLAT)) {
    bool mono = flags & BF_MONO;
    rings[0].topLeft = rings[0].bottomRight = mono ? kColorWindowFrame : kColor3dShadow;
    rings[1].topLeft = rings[1].bottomRight = mono ? kColorWindow : kColor3dFace;
  }
  if (flags & BF_DIAGONAL) {
    drawDiagonalEdge(p, r, flags, rings[0], rings[1]);
    return true;
  }
  for (const EdgeRing& ring : rings) {
    if (!ring.drawn || r.isEmpty()) continue;
    QColor tl = qcolor(ring.topLeft), br = qcolor(ring.bottomRight);
    // Top and left first; bottom and right over them own the corners they share.
    if (flags & BF_LEFT) p.fillRect(qrect({r.left, r.top, r.left + 1, r.bottom}), tl);
    if (flags & BF_TOP) p.fillRect(qrect({r.left, r.top, r.right, r.top + 1}), tl);
    if (flags & BF_RIGHT) p.fillRect(qrect({r.right - 1, r.top, r.right, r.bottom}), br);
    if (flags & BF_BOTTOM) p.fillRect(qrect({r.left, r.bottom - 1, r.right, r.bottom}), br);
    if (flags & BF_LEFT) ++r.left;
    if (flags & BF_TOP) ++r.top;
    if (flags & BF_RIGHT) --r.right;
    if (flags & BF_BOTTOM) --r.bottom;
  }
  if ((flags & BF_MIDDLE) && !r.isEmpty()) p.fillRect(qrect(r), qcolor(kColor3dFace));
  return true;
}

// ---- Text ---------------------------------------------------------------------------------

void ImageDc::textOut(Point p, std::string_view gbkText, const Rect* clipTo) {
  MnemonicText text;
  text.text = gbkText;
  drawTextLine(p, text, clipTo);
}

void ImageDc::drawTextLine(Point pt0, const MnemonicText& text, const Rect* clipTo) {
  Point pt = clamped(pt0);
  if (text.text.empty() || !haveGuiApplication()) return;
  const LaidOutText& laid = laidOutText(font(), text.text);
  const ResolvedFont& rf = laid.font;
  QFontMetrics fm(rf.font);
  QPainter& p = impl_->sync(*this);
  p.save();
  if (clipTo) p.setClipRect(qrect(*clipTo), Qt::IntersectClip);
  if (bkMode() == OPAQUE)
    p.fillRect(QRect(pt.x, pt.y, laid.width, rf.metrics.height), qcolor(bkColor()));
  p.setFont(rf.font);
  p.setPen(qcolor(textColor()));
  int baseline = pt.y + rf.metrics.ascent;
  p.drawStaticText(QPointF(pt.x, baseline - fm.ascent()), laid.staticText);
  if (text.underline >= 0) {
    std::string_view all(text.text);
    int x0 = pt.x + fm.horizontalAdvance(qtText(all.substr(0, size_t(text.underline))));
    int w = fm.horizontalAdvance(
        qtText(all.substr(size_t(text.underline), size_t(text.underlineLength))));
    int thickness = std::max(1, int(fm.lineWidth()));
    int y = std::min(baseline + std::max(1, int(fm.underlinePos())),
                     pt.y + rf.metrics.height - thickness);
    p.fillRect(QRect(x0, y, w, thickness), qcolor(textColor()));
  }
  p.restore();
}

// ---- ARGB ---------------------------------------------------------------------------------

namespace {

// Whole-pixel rectangles take the raster engine's span fillers instead of its path filler.
bool whole(const RectF& r) {
  return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
         r.height == std::floor(r.height) && std::abs(r.x) <= kCoordLimit &&
         std::abs(r.y) <= kCoordLimit && r.width <= kCoordLimit && r.height <= kCoordLimit;
}

template <class Fill>
void fillRectF(QPainter& p, const RectF& r, const Fill& fill) {
  if (whole(r))
    p.fillRect(QRect(int(r.x), int(r.y), int(r.width), int(r.height)), fill);
  else
    p.fillRect(QRectF(r.x, r.y, r.width, r.height), fill);
}

}  // namespace

void ImageDc::fillArgb(const RectF& r, Argb color) {
  if (r.width <= 0 || r.height <= 0) return;
  fillRectF(impl_->sync(*this), r, qcolorArgb(color));
}

void ImageDc::fillGradient(const RectF& r, PointF p1, Argb c1, PointF p2, Argb c2) {
  if (r.width <= 0 || r.height <= 0 || (p1.x == p2.x && p1.y == p2.y)) return;
  QLinearGradient g(QPointF(p1.x, p1.y), QPointF(p2.x, p2.y));
  g.setColorAt(0, qcolorArgb(c1));
  g.setColorAt(1, qcolorArgb(c2));
  g.setSpread(QGradient::RepeatSpread);
  QPainter& p = impl_->sync(*this);
  bool horizontal = p1.y == p2.y, vertical = p1.x == p2.x;
  constexpr double kLongestStrip = 1 << 14;
  if (whole(r) && (horizontal || vertical) && (horizontal ? r.width : r.height) <= kLongestStrip) {
    // The backgrounds' gradients run along an axis: one strip of the gradient, made by Qt
    // itself, tiled across the rectangle costs a third of filling every pixel with it.
    QImage strip(horizontal ? int(r.width) : 1, horizontal ? 1 : int(r.height),
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
      QPainter sp(&strip);
      sp.setCompositionMode(QPainter::CompositionMode_Source);
      sp.translate(-r.x, -r.y);
      sp.fillRect(QRectF(r.x, r.y, strip.width(), strip.height()), QBrush(g));
    }
    p.setBrushOrigin(QPointF(r.x, r.y));
    fillRectF(p, r, QBrush(strip));
    p.setBrushOrigin(0, 0);
    return;
  }
  fillRectF(p, r, QBrush(g));
}

void ImageDc::outlineArgb(const RectF& r, Argb color) {
  if (r.width < 0 || r.height < 0) return;
  QPainter& p = impl_->sync(*this);
  p.setPen(solidCosmetic(qcolorArgb(color)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(r.x, r.y, r.width, r.height));
}

void ImageDc::drawImage(const Image& image, const RectF& r) {
  if (image.isNull() || r.width <= 0 || r.height <= 0) return;
  impl_->sync(*this).drawImage(QRectF(r.x, r.y, r.width, r.height), qtImage(image));
}

void ImageDc::drawImage(const Image& image, PointF pt) {
  if (image.isNull()) return;
  impl_->sync(*this).drawImage(QPointF(pt.x, pt.y), qtImage(image));
}

void ImageDc::fillTexture(const RectF& r, const Image& image, WrapMode wrap) {
  if (image.isNull() || r.width <= 0 || r.height <= 0) return;
  QPainter& p = impl_->sync(*this);
  Point org = clamped(windowOrg());
  const QImage& src = qtImage(image);
  QRectF area(r.x, r.y, r.width, r.height);
  if (wrap == WrapMode::Clamp) {
    // One copy at the device origin; the rest of the area stays as it was.
    p.save();
    p.setClipRect(area, Qt::IntersectClip);
    p.drawImage(QPointF(org.x, org.y), src);
    p.restore();
    return;
  }
  // Flipped modes tile a pre-mirrored block: the image and its mirror side by side.
  bool fx = wrap == WrapMode::TileFlipX || wrap == WrapMode::TileFlipXY;
  bool fy = wrap == WrapMode::TileFlipY || wrap == WrapMode::TileFlipXY;
  QImage tile = src;
  if (fx || fy) {
    tile = QImage(src.width() * (fx ? 2 : 1), src.height() * (fy ? 2 : 1), src.format());
    tile.fill(Qt::transparent);
    QPainter t(&tile);
    t.setCompositionMode(QPainter::CompositionMode_Source);
    t.drawImage(0, 0, src);
    if (fx) t.drawImage(src.width(), 0, src.mirrored(true, false));
    if (fy) t.drawImage(0, src.height(), src.mirrored(false, true));
    if (fx && fy) t.drawImage(src.width(), src.height(), src.mirrored(true, true));
  }
  p.setBrushOrigin(org.x, org.y);
  p.fillRect(area, QBrush(tile));
  p.setBrushOrigin(0, 0);
}

}  // namespace gui
