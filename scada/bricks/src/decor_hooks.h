// What the brick base asks of its background and border records. The records live in
// their own library; these few calls are the brick's only way to them, each safe on a null
// record.
#pragma once
#include <string>

#include "gui/geometry.h"

class YUB_X;
class scadaBgn;
struct scadaBorder;
namespace gui {
class Dc;
class Region;
}

namespace scada::decor {

// A background with default values, the first colour read from a short colour value
// ("bgnColor"); then reading a whole "bgn" object (which resets the record first).
scadaBgn* newBgn();
void readBgnShortColor(scadaBgn* bgn, YUB_X& value);
void readBgn(scadaBgn* bgn, YUB_X& value);
scadaBgn* copyBgn(const scadaBgn* source);
void deleteBgn(scadaBgn* bgn);

// A border with default values, then read from a "border" object.
scadaBorder* newBorder();
void readBorder(scadaBorder* border, YUB_X& value);
scadaBorder* copyBorder(const scadaBorder* source);
void deleteBorder(scadaBorder* border);

// Pixels the border's outlines take on every side (0 for shape 0 or no first colour).
int borderInset(const scadaBorder* border);
// The region of the border's shape on the margin rectangle; false when the shape has none.
bool borderClip(const scadaBorder* border, const gui::Rect& margin, gui::Region& out);

// The shadow from the border-inner rectangle, less the border's shape.
void paintShadow(const scadaBgn* bgn, const scadaBorder* border, gui::Dc& dc,
                 const gui::Rect& borderInner);
void paintBgn(scadaBgn* bgn, gui::Dc& dc, const gui::Rect& margin);
void paintBorder(const scadaBorder* border, gui::Dc& dc, const gui::Rect& margin);

// The records' design lines, appended to out.
void writeBorder(const scadaBorder* border, std::string& out);
void writeBgn(const scadaBgn* bgn, std::string& out);

}  // namespace scada::decor
