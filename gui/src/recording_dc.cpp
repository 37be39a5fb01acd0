// RecordingDc: every drawing call becomes one text line with the state it would draw with.
#include "gui/recording_dc.h"

#include <charconv>
#include <cstdio>

namespace gui {

namespace {

// At least six upper-case hex digits: 0xFF gives "0x0000FF", and a wider value keeps all its
// digits.
std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", v);
  return buf;
}

// Eight digits so the alpha byte always shows: 0x80FF0000 gives "0x80FF0000".
std::string hex8(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// Shortest round-trip text of a real, independent of the locale.
std::string real(double v) {
  char buf[32];
  // With no precision given, to_chars writes the shortest form that reads back exactly: 0.5 gives
  // "0.5", 1e300 gives "1e+300".
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Integer rectangles log their edges (left,top,right,bottom), while rectF logs x,y,width,height.
std::string rect(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string rectF(const RectF& r) {
  return real(r.x) + "," + real(r.y) + "," + real(r.width) + "," + real(r.height);
}

std::string point(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string pointF(PointF p) { return real(p.x) + "," + real(p.y); }

// Points are joined by spaces: {1,2},{3,4} gives "1,2 3,4", and an empty span gives "".
std::string points(std::span<const Point> pts) {
  std::string s;
  for (const Point& p : pts) {
    if (!s.empty()) s += ' ';
    s += point(p);
  }
  return s;
}

const char* wrapName(WrapMode w) {
  switch (w) {
    case WrapMode::Tile: return "tile";
    case WrapMode::TileFlipX: return "tileFlipX";
    case WrapMode::TileFlipY: return "tileFlipY";
    case WrapMode::TileFlipXY: return "tileFlipXY";
    case WrapMode::Clamp: return "clamp";
  }
  // Reached only by a value outside the listed enumerators.
  return "?";
}

std::string imageSize(const Image& img) {
  return std::to_string(img.width()) + "x" + std::to_string(img.height());
}

}  // namespace

void RecordingDc::log(std::string call, unsigned uses) {
  if (uses & UsesPen)
    call += " pen=" + std::to_string(pen().style) + "/" + std::to_string(pen().width) + "/" +
            hex(pen().color);
  if (uses & UsesBrush)
    call += " brush=" + (brush().hollow ? std::string("null") : hex(brush().color));
  if (uses & UsesText) {
    call += " text=" + hex(textColor());
    call +=
        std::string(" bk=") + (bkMode() == OPAQUE ? "opaque/" : "transparent/") + hex(bkColor());
    call += " font=" + std::to_string(font().height) + "/" + std::to_string(font().weight) + "/" +
            font().face;
  }
  // A clip that covers nothing logs "clip=empty", which tells it apart from having no clip;
  // several rectangles are joined by ';'.
  if (clip()) {
    call += " clip=";
    std::vector<Rect> rs = clip()->rects();
    if (rs.empty()) call += "empty";
    for (size_t i = 0; i < rs.size(); ++i) {
      if (i) call += ';';
      call += rect(rs[i]);
    }
  }
  // The origin is logged only when it is not (0,0), so default lines stay short.
  if (windowOrg() != Point{}) call += " org=" + point(windowOrg());
  calls_.push_back(std::move(call));
}

void RecordingDc::line(Point from, Point to) {
  log("line " + point(from) + " " + point(to), UsesPen);
}
void RecordingDc::rectangle(const Rect& r) { log("rectangle " + rect(r), UsesPen | UsesBrush); }
void RecordingDc::roundRect(const Rect& r, int w, int h) {
  log("roundRect " + rect(r) + " " + std::to_string(w) + "," + std::to_string(h),
      UsesPen | UsesBrush);
}
void RecordingDc::ellipse(const Rect& r) { log("ellipse " + rect(r), UsesPen | UsesBrush); }
void RecordingDc::polygon(std::span<const Point> pts) {
  log("polygon " + points(pts), UsesPen | UsesBrush);
}
void RecordingDc::arc(const Rect& box, Point s, Point e) {
  log("arc " + rect(box) + " " + point(s) + " " + point(e), UsesPen);
}
void RecordingDc::polyBezier(std::span<const Point> pts) {
  log("polyBezier " + points(pts), UsesPen);
}
void RecordingDc::patBlt(const Rect& r, PatRop rop) {
  // Any operation other than PatInvert is logged as copy.
  log(std::string("patBlt ") + rect(r) + (rop == PatRop::PatInvert ? " invert" : " copy"),
      UsesBrush);
}
// With uses 0 no pen, brush or text state is logged, but clip and origin still are.
void RecordingDc::drawFocusRect(const Rect& r) { log("drawFocusRect " + rect(r), 0); }
bool RecordingDc::drawEdge(const Rect& r, unsigned edge, unsigned flags) {
  log("drawEdge " + rect(r) + " " + hex(edge) + " " + hex(flags), 0);
  // Draws nothing; the result only says whether the normalized rectangle has area, so left ==
  // right answers false.
  return !r.normalized().isEmpty();
}
void RecordingDc::textOut(Point p, std::string_view text, const Rect* clipTo) {
  // The text is written as it is between the quotes; a clip rectangle adds " in l,t,r,b".
  log("textOut " + point(p) + " \"" + std::string(text) + "\"" +
          (clipTo ? " in " + rect(*clipTo) : ""),
      UsesText);
}
void RecordingDc::drawTextLine(Point p, const MnemonicText& text, const Rect* clipTo) {
  std::string call = "drawText " + point(p) + " \"" + text.text + "\"";
  // A negative underline means no mnemonic and is left out.
  if (text.underline >= 0) call += " underline=" + std::to_string(text.underline);
  if (clipTo) call += " in " + rect(*clipTo);
  log(std::move(call), UsesText);
}

// The ARGB calls carry their own colour as eight hex digits, so no device state is logged with
// them.
void RecordingDc::fillArgb(const RectF& r, Argb c) {
  log("fillArgb " + rectF(r) + " " + hex8(c), 0);
}
void RecordingDc::fillGradient(const RectF& r, PointF p1, Argb c1, PointF p2, Argb c2) {
  log("fillGradient " + rectF(r) + " " + pointF(p1) + " " + hex8(c1) + " " + pointF(p2) + " " +
          hex8(c2),
      0);
}
void RecordingDc::outlineArgb(const RectF& r, Argb c) {
  log("outlineArgb " + rectF(r) + " " + hex8(c), 0);
}
void RecordingDc::drawImage(const Image& img, const RectF& r) {
  // An image is logged by its size alone, for example "drawImage 16x16 0,0,16,16".
  log("drawImage " + imageSize(img) + " " + rectF(r), 0);
}
void RecordingDc::drawImage(const Image& img, PointF p) {
  log("drawImage " + imageSize(img) + " " + pointF(p), 0);
}
void RecordingDc::fillTexture(const RectF& r, const Image& img, WrapMode wrap) {
  log("fillTexture " + rectF(r) + " " + imageSize(img) + " " + wrapName(wrap), 0);
}

}  // namespace gui
