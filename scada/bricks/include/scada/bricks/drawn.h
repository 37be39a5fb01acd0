// The drawn bricks without a window: the stroke kinds (Line, Arc, Bezier), whose extra
// points are edited as handles and kept as percentages of the parent, and the box kinds
// (Rect, Table), which draw inside their content rectangle.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scada/bricks/brick.h"
#include "scada/bricks/records/arrow.h"
#include "scada/bricks/records/pen.h"

// The segment hit test of the stroke kinds: the point's 4 x 4 square meets the band 3 pixels
// across and 2 up and down around the segment. Segments reaching beyond +-10000 never hit.
bool scadaHitSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py);

// What Line, Arc and Bezier share: a pen, two arrow heads, extra points after the start
// point (x, y), their property texts, switch-mode texts and design lines, and a hit test
// along chosen segments. Dragged points are not written back into the property object.
class ScadaStrokeBrick : public ScadaBrick {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  bool getPropText(const char* propName, std::string& out) override;
  void endDrag(int32_t x, int32_t y) override;
  // Visible in the tree, then the handle and stroke test of hitHandle.
  bool ptInBrick(int32_t px, int32_t py) override;
  // "pen" (read whether present or not, so a missing pen is black, solid, 1 px), "color"
  // over the pen's colour, both arrows reset and read.
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;

  // The extra points, 2 .. pointCount() + 1, by their number (x2/y2 is 2).
  virtual int pointCount() const = 0;
  int32_t& coord(int point, bool vertical);
  // The property text of an extra coordinate: "" without a parent; a percentage of C when
  // the brick's own "x" ("y") is a percentage text, else pixels from C's left (top).
  std::string coordText(int point, bool vertical);
  // The other unit than `shown` (pixels when it holds "%").
  std::string coordSwitchText(int point, bool vertical, const std::string& shown);
  // Writes the geometry (writeGeometryBack) and the extra points into the property object,
  // so that a later layout keeps the points where a design-mode drag put them: the kinds'
  // own drags write nothing back. A point keeps the author's value while it still places it
  // and the author's unit when moved; a point the author did not give takes its property
  // text.
  void writePointsBack();

  scadaPen pen;
  uint8_t penAlpha = 255;  // set by the design tools; neither drawn nor written
  scadaArrow startArrow, endArrow;

protected:
  ScadaStrokeBrick();
  // The extra points' lines: the author's value as written while it still places the point
  // (or C has no extent on that axis), a moved point in the author's unit, a point the author
  // did not give as an absolute percentage of C (only when C's extent on it is not 0).
  void writePointLines(std::string& out);
  // The author's text of an extra coordinate while it still places the point where it is
  // (or C has no extent to measure against), else the point in the author's unit (pixels
  // from C's origin, or a percentage of C); false when the author gave no value.
  bool authorPointText(int point, bool vertical, const gui::Rect& c, std::string& out);
  // Pen lines, points, arrow lines: the design text of every stroke kind but the line.
  void writeStrokeLines(std::string& out, const std::string& between);
  // Handle points tried first to last (or last to first), 6 pixels around each.
  bool hitHandlePoints(int32_t px, int32_t py, bool lastFirst, scadaHitInfo& out);
  // The extra coordinate from the object's key evaluated against C (plus C's origin); false
  // when the object has no such key.
  bool layoutCoord(const char* key, bool vertical, const gui::Rect& c, int32_t& out);
  // A coordinate moved by a drag step, held within the int range.
  static void shift(int32_t& value, int64_t step);
  // Draws with the pen, background transparent, then restores both.
  void strokeBegin(gui::Dc& dc);
  void strokeEnd(gui::Dc& dc);

private:
  int32_t points_[6] = {};  // x2, y2, x3, y3, x4, y4
  gui::Pen savedPen_;
  gui::BkMode savedMode_ = gui::OPAQUE;
};

class ScadaBrick_Line final : public ScadaStrokeBrick {
public:
  enum LineType : int32_t { kFree = 0, kHorz = 1, kVert = 2 };
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  bool writeOwnDesignCode(std::string& out) override;
  bool getPropText(const char* propName, std::string& out) override;
  void dragTo(int32_t x, int32_t y) override;
  bool hitHandle(int32_t px, int32_t py, scadaHitInfo& out) override;
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickLine; }
  void drawContent(gui::Dc& dc) override;
  bool getHandlePoints(std::vector<gui::Point>& out) override;
  bool layout() override;
  int pointCount() const override { return 1; }

  int32_t& x2() { return coord(2, false); }
  int32_t& y2() { return coord(2, true); }
  int32_t lineType = kFree;
};

class ScadaBrick_Arc final : public ScadaStrokeBrick {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  bool writeOwnDesignCode(std::string& out) override;
  void dragTo(int32_t x, int32_t y) override;
  bool hitHandle(int32_t px, int32_t py, scadaHitInfo& out) override;
  int32_t getType() override { return kBrickArc; }
  void drawContent(gui::Dc& dc) override;
  bool getHandlePoints(std::vector<gui::Point>& out) override;
  bool layout() override;
  int pointCount() const override { return 2; }
  // Moves the middle point onto the chord's perpendicular bisector, keeping its signed
  // distance along it; nothing when the middle point is the chord's middle.
  void fitMiddlePoint();

  int32_t& x2() { return coord(2, false); }
  int32_t& y2() { return coord(2, true); }
  int32_t& x3() { return coord(3, false); }
  int32_t& y3() { return coord(3, true); }
};

class ScadaBrick_Bezier final : public ScadaStrokeBrick {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  bool writeOwnDesignCode(std::string& out) override;
  void dragTo(int32_t x, int32_t y) override;
  bool hitHandle(int32_t px, int32_t py, scadaHitInfo& out) override;
  int32_t getType() override { return kBrickBezier; }
  void drawContent(gui::Dc& dc) override;
  bool getHandlePoints(std::vector<gui::Point>& out) override;
  bool layout() override;
  int pointCount() const override { return 3; }

  int32_t& x2() { return coord(2, false); }
  int32_t& y2() { return coord(2, true); }
  int32_t& x3() { return coord(3, false); }
  int32_t& y3() { return coord(3, true); }
  int32_t& x4() { return coord(4, false); }
  int32_t& y4() { return coord(4, true); }
};

// A one-pixel outline of the content rectangle in one colour; the inside shows the
// background.
class ScadaBrick_Rect final : public ScadaBrick {
public:
  bool writeOwnDesignCode(std::string& out) override;
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickRect; }
  void drawContent(gui::Dc& dc) override;

  uint32_t color = 0xFFFFFF;
};

// A grid of rows and columns of fixed size from the content rectangle's top-left, with a
// grey shadow one pixel right and down; not fitted to the rectangle.
class ScadaBrick_Table final : public ScadaBrick {
public:
  bool writeOwnDesignCode(std::string& out) override;
  bool initFromObject(scada::PageWindow* page, const YUB_X& object) override;
  int32_t getType() override { return kBrickTable; }
  void drawContent(gui::Dc& dc) override;

  int32_t rowSize = 0, colSize = 0, rowHeight = 20, colWidth = 100;
  uint32_t color = 0xFFFFFF, colorBorder = 0xFFFFFF, colorHLines = 0xFFFFFF,
           colorVLines = 0xFFFFFF;
  static constexpr uint32_t gridShadowColor = 0x808080;
};
