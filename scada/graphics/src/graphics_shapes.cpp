// Graphics methods that draw shapes or change the world transform, and the argument readers
// the graphics handlers share.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "scada/graphics/args.h"
#include "scada/graphics/gdip_brush.h"
#include "scada/graphics/gdip_pen.h"
#include "scada/graphics/gdip_point.h"
#include "scada/graphics/gdip_rect.h"
#include "graphics_handlers.h"

namespace graphics::draw {

bool floatArg(const YUB_CallRecord* r, int index, float& out) noexcept {
  double v = 0;
  if (!realArg(r, index, v)) return false;
  out = static_cast<float>(v);
  return true;
}

namespace {

bool floatMember(YUB_IEntry* object, const char* name, double& out) noexcept {
  if (!numberMember(object, name, out)) return false;
  out = static_cast<float>(out);
  return true;
}

}  // namespace

bool pointLikeArg(const YUB_CallRecord* r, int index, QPointF& out) noexcept {
  YUB_IEntry* object = objectArg(r, index);
  double x = 0, y = 0;
  if (object == nullptr || !floatMember(object, "x", x) || !floatMember(object, "y", y))
    return false;
  out = QPointF(x, y);
  return true;
}

bool rectLikeArg(const YUB_CallRecord* r, int index, QRectF& out) noexcept {
  YUB_IEntry* object = objectArg(r, index);
  double v[4];
  const char* names[] = {"x", "y", "width", "height"};
  if (object == nullptr) return false;
  for (int i = 0; i < 4; ++i)
    if (!floatMember(object, names[i], v[i])) return false;
  out = QRectF(v[0], v[1], v[2], v[3]);
  return true;
}

bool rectArgs(const YUB_CallRecord* r, int first, QRectF& out) noexcept {
  if (argsAre(r, static_cast<uint16_t>(first + 1))) return rectLikeArg(r, first, out);
  float v[4];
  if (!argsAre(r, static_cast<uint16_t>(first + 4))) return false;
  for (int i = 0; i < 4; ++i)
    if (!floatArg(r, first + i, v[i])) return false;
  out = QRectF(v[0], v[1], v[2], v[3]);
  return true;
}

namespace {

GDIP_Pen* penArg(const YUB_CallRecord* r) noexcept {
  return r->argc >= 1 && objmodel::argsPresent(r) ? GDIP_Pen::fromEntry(objectArg(r, 0))
                                                   : nullptr;
}

GDIP_Brush* brushArg(const YUB_CallRecord* r) noexcept {
  return r->argc >= 1 && objmodel::argsPresent(r) ? GDIP_Brush::fromObject(objectArg(r, 0))
                                                  : nullptr;
}

// Outlines a closed shape; an inset pen draws it half its width inside the outline.
template <void (QPainterPath::*add)(const QRectF&)>
uint8_t outline(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  GDIP_Pen* pen = penArg(r);
  QRectF box;
  if (pen == nullptr || !rectArgs(r, 1, box)) return 0;
  graphicsOf(self).paint([&](QPainter& p) {
    const double in = pen->insetBy();
    QPainterPath path;
    (path.*add)(box.adjusted(in, in, -in, -in));
    pen->stroke(p, path, true);
  });
  return 1;
}

template <void (QPainterPath::*add)(const QRectF&)>
uint8_t fillShape(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  GDIP_Brush* brush = brushArg(r);
  QRectF box;
  if (brush == nullptr || !rectArgs(r, 1, box)) return 0;
  graphicsOf(self).paint([&](QPainter& p) {
    QPainterPath path;
    (path.*add)(box);
    brush->fill(p, path);
  });
  return 1;
}

// The angle (degrees) at which Qt's arcs, which run by the ellipse's parameter, reach the
// point where the ray at rayDegrees (clockwise on screen) from the centre meets the ellipse
// with half-axes a and b; whole turns are kept so sweeps keep their length.
double parameterDegrees(double rayDegrees, double a, double b) noexcept {
  const double phi = rayDegrees * M_PI / 180.0;
  const double s = std::sin(phi), c = std::cos(phi);
  return (phi + std::atan2(a * s, b * c) - std::atan2(s, c)) * 180.0 / M_PI;
}

}  // namespace

uint8_t drawLine(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  GDIP_Pen* pen = penArg(r);
  if (pen == nullptr) return 0;
  QPointF from, to;
  if (argsAre(r, 3)) {
    if (!pointLikeArg(r, 1, from) || !pointLikeArg(r, 2, to)) return 0;
  } else {
    float v[4];
    if (!argsAre(r, 5)) return 0;
    for (int i = 0; i < 4; ++i)
      if (!floatArg(r, i + 1, v[i])) return 0;
    from = QPointF(v[0], v[1]), to = QPointF(v[2], v[3]);
  }
  graphicsOf(self).paint([&](QPainter& p) {
    if (pen->plainStroke(false)) {
      p.setPen(pen->qtPen());
      p.drawLine(QLineF(from, to));
      return;
    }
    QPainterPath path(from);
    path.lineTo(to);
    pen->stroke(p, path, false);
  });
  return 1;
}

uint8_t drawRectangle(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return outline<&QPainterPath::addRect>(self, r);
}

uint8_t drawEllipse(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return outline<&QPainterPath::addEllipse>(self, r);
}

uint8_t fillRectangle(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return fillShape<&QPainterPath::addRect>(self, r);
}

uint8_t fillEllipse(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return fillShape<&QPainterPath::addEllipse>(self, r);
}

// (pen, rectangle object, start, sweep): degrees clockwise; the ends lie on the rays at those
// angles from the centre; a sweep of a whole turn or more draws the whole ellipse.
uint8_t drawArc(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  float start = 0, sweep = 0;
  if (!argsAre(r, 4)) return 0;
  GDIP_Pen* pen = penArg(r);
  GDIP_Rect* rect = GDIP_Rect::fromEntry(objectArg(r, 1));
  if (pen == nullptr || rect == nullptr || !floatArg(r, 2, start) || !floatArg(r, 3, sweep))
    return 0;
  const GdipRectF f = rect->toRectF();
  const QRectF box(f.x, f.y, f.width, f.height);
  graphicsOf(self).paint([&](QPainter& p) {
    const double a = std::abs(box.width()) / 2, b = std::abs(box.height()) / 2;
    const double span = std::clamp<double>(sweep, -360.0, 360.0);
    const double t0 = parameterDegrees(start, a, b);
    const double t1 = std::abs(span) >= 360 ? t0 + span : parameterDegrees(start + span, a, b);
    QPainterPath path;
    path.arcMoveTo(box, -t0);
    path.arcTo(box, -t0, -(t1 - t0));
    pen->stroke(p, path, false);
  });
  return 1;
}

// (pen, four point objects): one cubic curve through them in order.
uint8_t drawBezier(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 5)) return 0;
  GDIP_Pen* pen = penArg(r);
  if (pen == nullptr) return 0;
  QPointF pt[4];
  for (int i = 0; i < 4; ++i) {
    GDIP_Point* point = GDIP_Point::fromEntry(objectArg(r, i + 1));
    if (point == nullptr) return 0;
    pt[i] = point->toPointF();
  }
  graphicsOf(self).paint([&](QPainter& p) {
    QPainterPath path(pt[0]);
    path.cubicTo(pt[1], pt[2], pt[3]);
    pen->stroke(p, path, false);
  });
  return 1;
}

// "drawPie", "fillPie", "setPageUnit": reserved names that do nothing.
uint8_t reserved(YUB_IEntry*, YUB_CallRecord*) noexcept { return 0; }

uint8_t resetTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argsPresent(r)) return 0;
  graphicsOf(self).world.reset();
  return 1;
}

// The transforms apply before the current one (a translation then a rotation rotates first).
uint8_t rotateTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  float angle = 0;
  if (!argsAre(r, 1) || !floatArg(r, 0, angle)) return 0;
  graphicsOf(self).world.rotate(angle);
  return 1;
}

uint8_t translateTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  float dx = 0, dy = 0;
  if (!argsAre(r, 2) || !floatArg(r, 0, dx) || !floatArg(r, 1, dy)) return 0;
  graphicsOf(self).world.translate(dx, dy);
  return 1;
}

uint8_t scaleTransform(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  float sx = 0, sy = 0;
  if (!argsAre(r, 2) || !floatArg(r, 0, sx) || !floatArg(r, 1, sy)) return 0;
  graphicsOf(self).world.scale(sx, sy);
  return 1;
}

// "getDpiX", "getDpiY": every surface has 96 dots per inch.
uint8_t getDpi(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argsPresent(r) || !graphicsOf(self).hasGraphics()) return 0;
  putReal(r, 96.0);
  return 1;
}

// Polygons are accepted and never drawn.
uint8_t drawPolygon(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return argsAre(r, 2) && objectArg(r, 0) != nullptr && objectArg(r, 1) != nullptr;
}

uint8_t fillPolygon(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return argsAre(r, 2) && GDIP_Brush::fromObject(objectArg(r, 0)) != nullptr &&
         objectArg(r, 1) != nullptr;
}

}  // namespace graphics::draw
