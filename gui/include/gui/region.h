// Regions: sets of whole pixels made from rectangles, rounded rectangles, ellipses and
// polygons, combined by union and difference. They clip drawing (gui::Dc) and answer hit tests;
// no painter or GUI application is needed to make or test them.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "gui/export.h"
#include "gui/geometry.h"

namespace gui {

class GUI_API Region {
public:
  // The empty region.
  Region();
  ~Region();
  Region(const Region&);
  Region& operator=(const Region&);
  Region(Region&&) noexcept;
  Region& operator=(Region&&) noexcept;

  // The pixels of r (right and bottom excluded); empty for an empty or inverted rectangle
  // after normalising, as GDI normalises.
  static Region rect(const Rect& r);
  // r with its corners cut by ellipses cornerWidth x cornerHeight (the corner ellipse's full
  // size, GDI's CreateRoundRectRgn); corner sizes are clamped to the rectangle's.
  static Region roundRect(const Rect& r, int cornerWidth, int cornerHeight);
  // The ellipse that fills r.
  static Region ellipse(const Rect& r);
  // The polygon through the points, filled by the alternate (even-odd) rule; fewer than three
  // points give the empty region.
  static Region polygon(std::span<const Point> points);

  bool isEmpty() const;
  bool contains(Point p) const;
  // True when the region and r share at least one pixel.
  bool intersects(const Rect& r) const;
  // The smallest rectangle holding the region; the empty rectangle for the empty region.
  Rect boundingRect() const;
  // The region as disjoint rectangles, top to bottom, left to right.
  std::vector<Rect> rects() const;

  Region united(const Region& other) const;
  Region subtracted(const Region& other) const;
  Region intersected(const Region& other) const;
  Region translated(int dx, int dy) const;

  friend GUI_API bool operator==(const Region& a, const Region& b);

  struct Impl;
  const Impl& impl() const { return *impl_; }

private:
  explicit Region(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
