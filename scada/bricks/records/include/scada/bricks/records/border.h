// A brick's border: an outline of one of twenty shapes in up to three nested colours, or a
// system 3-D edge. The shape also clips the brick's background, content and shadow.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "gui/dc.h"
#include "gui/region.h"
#include "scada/bricks/records/color.h"

class YUB_IX;

struct scadaBorder {
  // Shapes (names in scadaEnum::borderShapes).
  enum Shape : int32_t {
    None = 0, Common, RoundRect, TopRoundRect, TopRoundRectBottomNone, BottomRoundRect,
    BottomRoundRectTopNone, LeftRoundRect, LeftRoundRectRightNone, RightRoundRect,
    RightRoundRectLeftNone, Google, Ellipse, Diamond, UpTriangle, RightTriangle, DownTriangle,
    LeftTriangle, Hexagon, HexagonVert, Octagon
  };
  static constexpr int32_t kDefaultRoundSize = 10;

  // Outlines nest: the second is drawn only with the first, the third only with the second.
  scadaColor color, color2, color3;
  int32_t type = None;
  int32_t edge = 0;       // Windows edge style (EDGE_RAISED ...)
  int32_t edgeFlags = 0;  // Windows border flags (BF_RECT ...)
  // Corner size of the rounded shapes; roundSizeX is used for both directions, roundSizeY is
  // kept and written back only.
  int32_t roundSizeX = kDefaultRoundSize, roundSizeY = kDefaultRoundSize;

  // Outlines drawn (0 to 3), which is also the width taken off every side of the content;
  // 0 for the shape none.
  int32_t width() const;

  // Defaults, then from the object in this order, each when present: color, colorAlpha,
  // color2, color2Alpha, color3, color3Alpha, type, roundSizeX, roundSizeY, edge, edgeFlags.
  // False, with the default record, when the value is not an object.
  static bool read(const YUB_IX& value, scadaBorder& out);
  // The design lines: [border.color] when the first outline has a colour, (border.colorAlpha)
  // when its alpha is not 255, the same for color2 and color3; [border.type] always;
  // (border.roundSizeX) and (border.roundSizeY) each when not 10; [border.edge] and
  // [border.edgeFlags] with their names when not 0, or as a (border.edge)/(border.edgeFlags)
  // number when the value has no name.
  static std::string write(const scadaBorder& border);
  // The shape's region in r (rounded rectangles, ellipse, polygons by the alternate rule);
  // none for the shapes none, common and google and unknown shapes.
  static std::optional<gui::Region> clipRegion(const scadaBorder& border, const gui::Rect& r);
  // Draws the outline on the margin rectangle r.
  static void paint(gui::Dc& dc, const gui::Rect& r, const scadaBorder& border);

  friend bool operator==(const scadaBorder&, const scadaBorder&) = default;
};
