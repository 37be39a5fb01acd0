// Regions as QRegion: whole pixels, combined exactly; shapes become polygons first.
#include "gui/region.h"

#include <QPainterPath>
#include <QPolygon>
#include <algorithm>

#include "gui/qt_interop.h"
#include "qt_geometry.h"
#include "region_impl.h"

namespace gui {

// Every constructor leaves impl_ non-null, which the accessors, operators and queries below rely
// on when they dereference it without a check.
Region::Region() : impl_(std::make_unique<Impl>()) {}
Region::Region(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Region::~Region() = default;
// A copy gets its own Impl holding a copy of the QRegion; copy assignment writes into the Impl it
// already has.
Region::Region(const Region& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
Region& Region::operator=(const Region& o) {
  if (this != &o) *impl_ = *o.impl_;
  return *this;
}
// Moves swap the pointers, so the moved-from Region still holds an Impl: an empty one after move
// construction, the target's old value after move assignment.
Region::Region(Region&& o) noexcept : impl_(std::make_unique<Impl>()) { std::swap(impl_, o.impl_); }
Region& Region::operator=(Region&& o) noexcept {
  std::swap(impl_, o.impl_);
  return *this;
}

Region regionFromQt(const QRegion& region) {
  Region r;
  // The fresh Region is written through its const impl() accessor, which is the only way this
  // function reaches the QRegion.
  const_cast<Region::Impl&>(r.impl()).region = region;
  return r;
}

const QRegion& qtRegion(const Region& region) { return region.impl().region; }

Region Region::rect(const Rect& r) { return regionFromQt(QRegion(qrect(r))); }

Region Region::roundRect(const Rect& r, int cornerWidth, int cornerHeight) {
  QRect q = qrect(r);
  if (q.isEmpty()) return Region();
  // Corner sizes are clamped to the rectangle and then halved into radii: a 100x50 rectangle with
  // corners 20x10 gives radii 10 and 5. A corner under 2 in either direction falls back to the
  // plain rectangle.
  int cw = std::clamp(cornerWidth, 0, q.width()), ch = std::clamp(cornerHeight, 0, q.height());
  if (cw < 2 || ch < 2) return regionFromQt(QRegion(q));
  QPainterPath path;
  path.addRoundedRect(QRectF(q), cw / 2.0, ch / 2.0);
  // The rounded path is flattened into an integer polygon, so the curved corners become
  // whole-pixel steps.
  return regionFromQt(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
}

Region Region::ellipse(const Rect& r) {
  QRect q = qrect(r);
  if (q.isEmpty()) return Region();
  return regionFromQt(QRegion(q, QRegion::Ellipse));
}

Region Region::polygon(std::span<const Point> points) {
  // Fewer than three points enclose nothing, so the result is an empty region.
  if (points.size() < 3) return Region();
  QPolygon poly;
  poly.reserve(int(points.size()));
  for (const Point& p : points) poly.append(QPoint(clampCoord(p.x), clampCoord(p.y)));
  return regionFromQt(QRegion(poly, Qt::OddEvenFill));
}

bool Region::isEmpty() const { return impl_->region.isEmpty(); }
bool Region::contains(Point p) const { return impl_->region.contains(QPoint(p.x, p.y)); }
bool Region::intersects(const Rect& r) const {
  QRect q = qrect(r);
  // An empty rectangle intersects nothing, whatever the region holds.
  return !q.isEmpty() && impl_->region.intersects(q);
}
Rect Region::boundingRect() const {
  if (impl_->region.isEmpty()) return {};
  QRect b = impl_->region.boundingRect();
  // A QRect at (10,20) with size 30x40 becomes {10, 20, 40, 60}: the right and bottom values are
  // one past the last pixel. rects() below converts the same way.
  return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}
std::vector<Rect> Region::rects() const {
  std::vector<Rect> out;
  for (const QRect& q : impl_->region)
    out.push_back({q.left(), q.top(), q.left() + q.width(), q.top() + q.height()});
  return out;
}

Region Region::united(const Region& o) const {
  return regionFromQt(impl_->region.united(o.impl_->region));
}
Region Region::subtracted(const Region& o) const {
  return regionFromQt(impl_->region.subtracted(o.impl_->region));
}
Region Region::intersected(const Region& o) const {
  return regionFromQt(impl_->region.intersected(o.impl_->region));
}
Region Region::translated(int dx, int dy) const {
  // The offsets pass through clampCoord, as polygon corners do.
  return regionFromQt(impl_->region.translated(clampCoord(dx), clampCoord(dy)));
}

bool operator==(const Region& a, const Region& b) { return a.impl_->region == b.impl_->region; }

}  // namespace gui
