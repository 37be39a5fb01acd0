// The graphics object's method table (31 names in their fixed order).
#include <iterator>

#include "graphics_handlers.h"

namespace graphics::draw {

namespace {

// After the shared "delete" and "isType": 29 names, 31 in all.
constexpr objmodel::NamedHandler kMethods[] = {
    {"drawLine", drawLine},
    {"drawRectangle", drawRectangle},
    {"drawRect", drawRectangle},
    {"drawEllipse", drawEllipse},
    {"drawString", drawString},
    {"drawText", drawString},
    {"drawArc", drawArc},
    {"drawBezier", drawBezier},
    {"drawImage", drawImage},
    {"drawImageTransparent", drawImageTransparent},
    {"drawPie", reserved},
    {"fillRectangle", fillRectangle},
    {"fillRect", fillRectangle},
    {"fillEllipse", fillEllipse},
    {"fillPie", reserved},
    {"resetTransform", resetTransform},
    {"rotateTransform", rotateTransform},
    {"translateTransform", translateTransform},
    {"scaleTransform", scaleTransform},
    {"setPageUnit", reserved},
    {"getDpiX", getDpi},
    {"getDpiY", getDpi},
    {"drawFrameControl", drawFrameControl},
    {"drawEdge", drawEdge},
    {"drawPolygon", drawPolygon},
    {"fillPolygon", fillPolygon},
    {"measureString", measureString},
    {"getTextExtent", measureString},
    {"toDirectImage", toDirectImage},
};
// The build fails unless the 29 rows plus the shared "delete" and "isType" make 31. Aliases such
// as "drawRect", "drawText", "fillRect" and "getTextExtent" are rows of their own, so each one
// counts, even though it repeats another name's handler.
static_assert(std::size(kMethods) + 2 == 31);

}  // namespace

// The span views the static constexpr table, so it stays valid for the whole run. Its rows come in
// the order written above and leave out "delete" and "isType".
std::span<const objmodel::NamedHandler> methodRows() noexcept { return kMethods; }

}  // namespace graphics::draw
