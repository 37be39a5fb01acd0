// Stroking a path with a pen's own caps: line caps and anchors at each open end, turned along
// the line there, the start and end caps independent, and the dash cap on both ends of every
// dash. Qt's pens have one cap for everything, so such strokes are built as filled outlines.
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/long_work.h"
#include "platform/thread_stop.h"
#include "scada/graphics/gdip_pen.h"

namespace {

// Cap values, as the pen's name tables give them.
enum Cap : int {
  kFlat = 0,
  kSquare = 1,
  kRound = 2,
  kTriangle = 3,
  kNoAnchor = 16,
  kSquareAnchor = 17,
  kRoundAnchor = 18,
  kDiamondAnchor = 19,
  kArrowAnchor = 20,
};

// The Qt cap that draws cap exactly on every end, or false for caps Qt does not have.
bool exactQtCap(int cap, Qt::PenCapStyle& out) noexcept {
  switch (cap) {
    case kSquare:
      out = Qt::SquareCap;
      return true;
    case kRound:
      out = Qt::RoundCap;
      return true;
    case kTriangle:
    case kSquareAnchor:
    case kRoundAnchor:
    case kDiamondAnchor:
    case kArrowAnchor:
      return false;
    default:  // flat, no anchor, and a custom cap without a cap object draw nothing
      out = Qt::FlatCap;
      return true;
  }
}

double length(QPointF v) noexcept { return std::hypot(v.x(), v.y()); }

// The part of the polyline between the distances a and b from its start.
QPolygonF between(const QPolygonF& line, double a, double b) {
  QPolygonF out;
  double at = 0;
  for (int i = 1; i < line.size(); ++i) {
    const QPointF p = line[i - 1], q = line[i];
    const double len = length(q - p);
    const double next = at + len;
    if (len > 0 && next >= a && at <= b) {
      const double s = std::max(a, at), e = std::min(b, next);
      if (out.isEmpty()) out << p + (q - p) * ((s - at) / len);
      out << p + (q - p) * ((e - at) / len);
    }
    at = next;
    if (at > b) break;
  }
  return out;
}

double polylineLength(const QPolygonF& line) noexcept {
  double total = 0;
  for (int i = 1; i < line.size(); ++i) total += length(line[i] - line[i - 1]);
  return total;
}

// The unit direction leaving the polyline at its last point (from the last point that differs).
QPointF outwardAtEnd(const QPolygonF& line) noexcept {
  const QPointF e = line.back();
  for (int i = int(line.size()) - 2; i >= 0; --i) {
    const QPointF v = e - line[i];
    const double len = length(v);
    if (len > 1e-9) return v / len;
  }
  return QPointF(1, 0);
}

// The shape of cap at end point e with outward direction d for a pen of width w. Caps reach
// half the width beyond the end; anchors are centred on the end (the arrow's tip on it) and
// sized twice the width, at least 4 units so that thin lines still show them.
QPainterPath capShape(int cap, QPointF e, QPointF d, double w) {
  const QPointF n(-d.y(), d.x());
  const double h = w / 2, s = 2 * std::max(w, 2.0), a = s / 2;
  QPainterPath shape;
  switch (cap) {
    case kSquare:
      shape.addPolygon(QPolygonF({e + n * h, e + n * h + d * h, e - n * h + d * h, e - n * h}));
      break;
    case kRound:
      shape.addEllipse(e, h, h);
      break;
    case kTriangle:
      shape.addPolygon(QPolygonF({e + n * h, e + d * h, e - n * h}));
      break;
    case kSquareAnchor:
      shape.addPolygon(QPolygonF(
          {e + (d + n) * a, e + (d - n) * a, e - (d + n) * a, e - (d - n) * a}));
      break;
    case kRoundAnchor:
      shape.addEllipse(e, a, a);
      break;
    case kDiamondAnchor:
      shape.addPolygon(QPolygonF({e + d * a, e + n * a, e - d * a, e - n * a}));
      break;
    case kArrowAnchor:
      shape.addPolygon(QPolygonF({e, e - d * s + n * a, e - d * s - n * a}));
      break;
    default:
      break;
  }
  shape.closeSubpath();
  return shape;
}

// How far the line stops short of its end under cap: an arrow's sides meet at its tip, so the
// line ends where the arrow has grown as wide as the line.
double shortenedBy(int cap, double w) noexcept { return cap == kArrowAnchor ? w : 0; }

// Dashes of one line at most: far more than a surface shows apart. A line that needs more
// where it can show (a pattern of hundredths of a pixel, or a line millions of pixels long)
// is drawn there as one solid dash, as its dashes would look from any distance.
constexpr double kMaxDashes = 10000;
// Pieces of a stroke made or joined between two stop checks.
constexpr std::size_t kPiecesPerCheck = 256;

// The distances along the polyline between which it runs through `area` (an axis-aligned
// rectangle): from the first distance inside to the last, or nothing when it never enters.
std::optional<std::pair<double, double>> spanWithin(const QPolygonF& line, const QRectF& area) {
  std::optional<std::pair<double, double>> span;
  double at = 0;
  for (int i = 1; i < line.size(); ++i) {
    const QPointF p = line[i - 1], d = line[i] - p;
    const double len = length(d);
    // The part of the segment p + t d (t in 0..1) inside the rectangle, clipped against one
    // pair of edges after the other.
    double t0 = 0, t1 = 1;
    auto clip = [&](double from, double step, double low, double high) {
      if (step == 0) return from >= low && from <= high;
      double a = (low - from) / step, b = (high - from) / step;
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a), t1 = std::min(t1, b);
      return t0 <= t1;
    };
    if (clip(p.x(), d.x(), area.left(), area.right()) &&
        clip(p.y(), d.y(), area.top(), area.bottom())) {
      const double a = at + t0 * len, b = at + t1 * len;
      span = span ? std::pair(std::min(span->first, a), std::max(span->second, b))
                  : std::pair(a, b);
    }
    at += len;
  }
  return span;
}

// The dashes of a line of the given length as distances along it, the pattern repeated from
// its start; only those reaching into [from, to] are made.
std::vector<std::pair<double, double>> dashesOf(const std::vector<double>& pattern,
                                                double total, double from, double to) {
  std::vector<std::pair<double, double>> dashes;
  double cycle = 0;
  for (double v : pattern) cycle += v;
  from = std::max(from, 0.0), to = std::min(to, total);
  if (to < from) return dashes;
  // Past a trillion cycles from the start a step of the pattern may no longer move a double.
  if ((to - from) / cycle * (pattern.size() / 2) > kMaxDashes || to / cycle > 1e12) {
    dashes.emplace_back(from, to);
    return dashes;
  }
  // Whole cycles before `from` are stepped over at once; the dashes from there on are the
  // ones the pattern puts there from the line's start.
  double at = from > 0 ? std::floor(from / cycle) * cycle : 0;
  for (std::size_t i = 0; at < to; i = (i + 1) % pattern.size()) {
    if (i % 2 == 0 && at + pattern[i] >= from)
      dashes.emplace_back(at, std::min(total, at + pattern[i]));
    at += pattern[i];
  }
  return dashes;
}

}  // namespace

Qt::PenCapStyle GDIP_Pen::qtCap(bool closedShape) const noexcept {
  Qt::PenCapStyle cap = Qt::FlatCap;
  exactQtCap(closedShape ? spec_.dashCap : spec_.startCap, cap);
  return cap;
}

bool GDIP_Pen::plainStroke(bool closedShape) const noexcept {
  Qt::PenCapStyle start = Qt::FlatCap, end = Qt::FlatCap, dash = Qt::FlatCap;
  const bool dashed = !dashLengths().empty();
  if (!exactQtCap(spec_.dashCap, dash)) return false;
  // A closed outline has no line ends; its dashes take the dash cap, which Qt draws alone.
  if (closedShape) return !dashed || dash == Qt::FlatCap || dash == Qt::RoundCap;
  if (spec_.startCap != spec_.endCap || !exactQtCap(spec_.startCap, start) ||
      !exactQtCap(spec_.endCap, end))
    return false;
  return !dashed || dash == start;
}

std::vector<double> GDIP_Pen::dashLengths() const {
  switch (spec_.dashStyle) {
    case 1:
      return {3, 1};
    case 2:
      return {1, 1};
    case 3:
      return {3, 1, 1, 1};
    case 4:
      return {3, 1, 1, 1, 1, 1};
    case 5:
      return {spec_.dashPattern.begin(), spec_.dashPattern.end()};
    default:
      return {};
  }
}

void GDIP_Pen::stroke(QPainter& p, const QPainterPath& path, bool closedShape) const {
  if (plainStroke(closedShape)) {
    p.strokePath(path, qtPen(closedShape));
    return;
  }
  const double w = std::isfinite(spec_.width) && spec_.width > 1 ? spec_.width : 1.0;
  std::vector<double> pattern = dashLengths();
  for (double& v : pattern) v *= w;
  // An odd pattern repeats once more, so that dashes and gaps alternate.
  if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());

  QPainterPathStroker stroker;
  stroker.setWidth(w);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::MiterJoin);
  std::vector<QPainterPath> pieces;
  // Every dash and cap is a shape of its own: added to one path, outlines of opposite turning
  // would cancel where they overlap.
  auto addEnd = [&](const QPolygonF& piece, int cap, std::optional<QPointF> exact) {
    if (cap == kFlat || cap == kNoAnchor) return;
    pieces.push_back(capShape(cap, piece.back(), exact ? *exact : outwardAtEnd(piece), w));
  };
  // A curve's ends are turned by its exact tangents there rather than by the last segment of
  // its flattened outline; a path of one figure has them (Qt's angles turn counter-clockwise
  // with y up).
  const QList<QPolygonF> figures = path.toSubpathPolygons();
  // What the surface shows, in the path's terms, with room for the widest cap or anchor.
  QRectF visible(-1e300, -1e300, 2e300, 2e300);
  if (p.device() != nullptr && p.combinedTransform().isInvertible()) {
    const QRectF device(0, 0, p.device()->width(), p.device()->height());
    const double margin = 4 * std::max(w, 2.0) + 2;
    visible = p.combinedTransform().inverted().mapRect(device).adjusted(-margin, -margin, margin,
                                                                         margin);
  }
  std::optional<QPointF> leavingStart, leavingEnd;
  if (figures.size() == 1) {
    auto direction = [&](qreal percent) {
      const double a = path.angleAtPercent(percent) * M_PI / 180.0;
      return QPointF(std::cos(a), -std::sin(a));
    };
    leavingStart = -direction(0), leavingEnd = direction(1);
  }

  for (const QPolygonF& line : figures) {
    const double total = polylineLength(line);
    if (line.size() < 2 || !(total > 0) || !std::isfinite(total)) continue;
    const bool closed = closedShape || line.isClosed();
    if (pattern.empty() && closed) {
      QPainterPath ring;
      ring.addPolygon(line);
      ring.closeSubpath();
      pieces.push_back(stroker.createStroke(ring));
      continue;
    }
    // The dashes as distances along the line; a solid line is one dash. Of a line that
    // leaves the surface only the dashes where it can show are made (a line may be far
    // longer than any surface).
    std::vector<std::pair<double, double>> dashes;
    if (pattern.empty()) {
      dashes.emplace_back(0, total);
    } else {
      std::optional<std::pair<double, double>> shown(std::in_place, 0.0, total);
      if (!visible.contains(line.boundingRect())) shown = spanWithin(line, visible);
      if (shown) dashes = dashesOf(pattern, total, shown->first, shown->second);
    }
    platform::LongWork work(platform::LongWork::Lock::Keep, kPiecesPerCheck);
    for (auto [a, b] : dashes) {
      if (work.step()) return;
      const bool lineStart = !closed && a == 0, lineEnd = !closed && b == total;
      const int startCap = lineStart ? spec_.startCap : spec_.dashCap;
      const int endCap = lineEnd ? spec_.endCap : spec_.dashCap;
      const QPolygonF piece = between(line, a, b);
      if (piece.size() < 2) continue;
      QPolygonF reversed(piece.rbegin(), piece.rend());
      const double a2 = a + shortenedBy(startCap, w), b2 = b - shortenedBy(endCap, w);
      if (b2 > a2) {
        QPainterPath body;
        body.addPolygon(between(line, a2, b2));
        pieces.push_back(stroker.createStroke(body));
      }
      addEnd(reversed, startCap, lineStart ? leavingStart : std::nullopt);
      addEnd(piece, endCap, lineEnd ? leavingEnd : std::nullopt);
    }
  }

  const QColor colour = QColor::fromRgba(spec_.argb);
  if (colour.alpha() == 255) {
    for (const QPainterPath& ink : pieces) p.fillPath(ink, colour);
    return;
  }
  // A translucent pen covers each pixel once, where its pieces overlap too.
  QPainterPath all;
  platform::LongWork work(platform::LongWork::Lock::Keep, kPiecesPerCheck);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (work.step()) return;
    all = all.united(pieces[i]);
  }
  p.fillPath(all, colour);
}
