// DrawFrameControl on any DC: the classic control parts drawn with drawEdge and the shape
// primitives, so the page bricks and the graphics objects show the same buttons, boxes,
// caption buttons, scroll arrows and menu glyphs on every device context.
#include <algorithm>
#include <vector>

#include "gui/dc.h"

namespace gui {

namespace {

// Keeps the DC's pen, brush, background mode and current position across a drawing.
class KeptState {
public:
  // Snapshots the pen, brush, background mode, text colour and current position when a drawing
  // begins; the helpers below then select pens and brushes freely without restoring them.
  explicit KeptState(Dc& dc)
      : dc_(dc), pen_(dc.pen()), brush_(dc.brush()), mode_(dc.bkMode()),
        text_(dc.textColor()), position_(dc.currentPosition()) {}
  // Runs on every exit from drawFrameControl, early returns included, so the caller's DC settings
  // come back. The font is not among them, so the caption help glyph restores its font itself.
  ~KeptState() {
    dc_.selectPen(pen_);
    dc_.selectBrush(brush_);
    dc_.setBkMode(mode_);
    dc_.setTextColor(text_);
    dc_.moveTo(position_);
  }

private:
  Dc& dc_;
  Pen pen_;
  Brush brush_;
  BkMode mode_;
  ColorRef text_;
  Point position_;
};

// Paints r with a solid brush and no outline; the brush stays selected afterwards.
void fill(Dc& dc, const Rect& r, ColorRef c) {
  dc.selectBrush(Brush::solid(c));
  dc.patBlt(r, PatRop::PatCopy);
}

// Pen and brush share the colour, so the one-pixel outline blends into the fill and the shape
// keeps its exact size.
void solidPolygon(Dc& dc, std::vector<Point> points, ColorRef c) {
  dc.selectPen({PS_SOLID, 1, c});
  dc.selectBrush(Brush::solid(c));
  dc.polygon(points);
}

// Moves the current position as a side effect; KeptState puts it back.
void thickLine(Dc& dc, Point from, Point to, int width, ColorRef c) {
  dc.selectPen({PS_SOLID, width, c});
  dc.moveTo(from);
  dc.lineTo(to);
}

// The largest square centred in r.
Rect centredSquare(const Rect& r) {
  // For r = {0,0,10,6}: side = 6, left = 0 + (10-6)/2 = 2, top = 0, giving {2,0,8,6}.
  const int side = std::min(r.width(), r.height());
  const int left = r.left + (r.width() - side) / 2, top = r.top + (r.height() - side) / 2;
  return {left, top, left + side, top + side};
}

// A check mark filling the square box.
void checkMark(Dc& dc, const Rect& box, ColorRef c) {
  // Only the width is used, so callers must pass a square. Points lie on a 20-unit grid scaled by
  // n: with n = 10, at(17,4) is (left+8, top+2) after integer division.
  const int n = box.width();
  auto at = [&](int fx, int fy) { return Point{box.left + n * fx / 20, box.top + n * fy / 20}; };
  solidPolygon(dc, {at(3, 9), at(8, 14), at(17, 4), at(17, 8), at(8, 18), at(3, 13)}, c);
}

enum class Direction { Up, Down, Left, Right };

// A filled triangle pointing in the direction, centred in the square box.
void arrow(Dc& dc, const Rect& box, Direction d, ColorRef c) {
  const int n = box.width();
  const int cx = box.left + n / 2, cy = box.top + n / 2;
  // The minimum of 1 keeps a visible triangle in tiny boxes. For n = 16: half = 4 and depth = 2,
  // so the Up triangle has its base at cy+2, from cx-4 to cx+4, and its apex at cy-2.
  const int half = std::max(1, n / 4), depth = std::max(1, n / 8);
  switch (d) {
    case Direction::Up:
      solidPolygon(dc, {{cx - half, cy + depth}, {cx + half, cy + depth}, {cx, cy - depth}}, c);
      break;
    case Direction::Down:
      solidPolygon(dc, {{cx - half, cy - depth}, {cx + half, cy - depth}, {cx, cy + depth}}, c);
      break;
    case Direction::Left:
      solidPolygon(dc, {{cx + depth, cy - half}, {cx + depth, cy + half}, {cx - depth, cy}}, c);
      break;
    case Direction::Right:
      solidPolygon(dc, {{cx - depth, cy - half}, {cx - depth, cy + half}, {cx + depth, cy}}, c);
      break;
  }
}

// Carries the flat and mono state flags over to the matching drawEdge look flags.
unsigned edgeLook(unsigned state) {
  return (state & DFCS_FLAT ? BF_FLAT : 0u) | (state & DFCS_MONO ? BF_MONO : 0u);
}

// A raised (or, pushed, sunken) button face; returns the glyph square, shifted by one pixel
// when pushed as Windows does.
Rect buttonFace(Dc& dc, const Rect& r, unsigned state) {
  // A checked button is drawn sunken, the same as a pushed one.
  const bool pushed = state & (DFCS_PUSHED | DFCS_CHECKED);
  dc.drawEdge(r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | edgeLook(state));
  // Insets by two pixels for the edge drawn by drawEdge.
  Rect inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  if (pushed) inner = {inner.left + 1, inner.top + 1, inner.right + 1, inner.bottom + 1};
  return centredSquare(inner);
}

void drawButton(Dc& dc, const Rect& r, unsigned state, ColorRef ink) {
  // The low byte selects the kind of button; the state flags lie above it.
  const unsigned kind = state & 0xFF;
  // A push button gets its face only, with no glyph.
  if (kind & DFCS_BUTTONPUSH) {
    buttonFace(dc, r, state);
    return;
  }
  // The box is a square at the left edge, centred vertically.
  const int side = std::min(r.width(), r.height());
  const Rect box{r.left, r.top + (r.height() - side) / 2, r.left + side,
                 r.top + (r.height() - side) / 2 + side};
  // The well is face grey when inactive or pushed, otherwise the window colour.
  const ColorRef well = state & (DFCS_INACTIVE | DFCS_PUSHED) ? kColor3dFace : kColorWindow;
  if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
    dc.selectPen({PS_SOLID, 1, kColor3dShadow});
    dc.selectBrush(Brush::solid(well));
    dc.ellipse(box);
    if (state & DFCS_CHECKED) {
      // For side = 13: dot = 4 and at = 4, so the dot is centred with 4 pixels on each side.
      const int dot = std::max(2, side / 3), at = (side - dot) / 2;
      dc.selectPen({PS_SOLID, 1, ink});
      dc.selectBrush(Brush::solid(ink));
      dc.ellipse({box.left + at, box.top + at, box.left + at + dot, box.top + at + dot});
    }
    return;
  }
  // Check box (plain or three-state): a sunken well, the mark grey for the third state.
  dc.drawEdge(box, EDGE_SUNKEN, BF_RECT | edgeLook(state));
  const Rect inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  // inside is empty when the box is under 5 pixels wide, so the fill and the mark are both
  // skipped.
  if (!inside.isEmpty()) fill(dc, inside, well);
  if ((state & DFCS_CHECKED) && !inside.isEmpty())
    checkMark(dc, inside, kind & DFCS_BUTTON3STATE ? kColor3dShadow : ink);
}

void drawCaption(Dc& dc, const Rect& r, unsigned state, ColorRef ink) {
  // g is already shifted by one pixel when the button is pushed, so the glyph moves with the face.
  const Rect g = buttonFace(dc, r, state);
  // For n = 15: pad = 3 and stroke = 1.
  const int n = g.width(), pad = std::max(1, n / 5), stroke = std::max(1, n / 8);
  const Rect in{g.left + pad, g.top + pad, g.right - pad, g.bottom - pad};
  if (in.isEmpty()) return;
  // An unknown caption kind leaves just the face.
  switch (state & 0xFF) {
    case DFCS_CAPTIONCLOSE:
      thickLine(dc, {in.left, in.top}, {in.right, in.bottom}, stroke + 1, ink);
      thickLine(dc, {in.right - 1, in.top}, {in.left - 1, in.bottom}, stroke + 1, ink);
      break;
    case DFCS_CAPTIONMIN:
      // The minimize bar sits on the bottom edge and spans the left two thirds.
      fill(dc, {in.left, in.bottom - stroke - 1, in.right - in.width() / 3, in.bottom}, ink);
      break;
    case DFCS_CAPTIONMAX:
      fill(dc, {in.left, in.top, in.right, in.top + stroke + 1}, ink);
      dc.selectPen({PS_SOLID, 1, ink});
      dc.selectBrush(Brush::null());
      dc.rectangle(in);
      break;
    case DFCS_CAPTIONRESTORE: {
      // The back window is drawn first; the front one is filled with face grey so it covers the
      // back's lines where they overlap.
      const int d = std::max(2, in.width() / 3);
      const Rect back{in.left + d, in.top, in.right, in.bottom - d};
      const Rect front{in.left, in.top + d, in.right - d, in.bottom};
      dc.selectPen({PS_SOLID, 1, ink});
      dc.selectBrush(Brush::null());
      dc.rectangle(back);
      fill(dc, {back.left, back.top, back.right, back.top + stroke}, ink);
      dc.selectBrush(Brush::solid(kColor3dFace));
      dc.rectangle(front);
      fill(dc, {front.left, front.top, front.right, front.top + stroke}, ink);
      break;
    }
    case DFCS_CAPTIONHELP: {
      // The current font is kept so it can be selected again after the glyph. The text is centred
      // in g, not in the padded square.
      FontDesc font = dc.font(), glyph = font;
      glyph.height = std::max(1, n);
      glyph.weight = 700;
      glyph.face = "Arial";
      dc.selectFont(glyph);
      dc.setBkMode(TRANSPARENT);
      dc.setTextColor(ink);
      dc.drawText("?", g, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      dc.selectFont(font);
      break;
    }
    default:
      break;
  }
}

void drawScroll(Dc& dc, const Rect& r, unsigned state, ColorRef ink) {
  const unsigned part = state & 0xFF;
  if (part == DFCS_SCROLLSIZEGRIP || part == DFCS_SCROLLSIZEGRIPRIGHT) {
    // Three pairs of diagonal ridges towards the bottom-right corner.
    fill(dc, r, kColor3dFace);
    const int n = std::min(r.width(), r.height());
    // For n = 16 the steps are 4, 8 and 12, giving three ridges; for n = 8 they are 2 and 5,
    // giving only two. Each ridge is two shadow lines plus one highlight line.
    for (int step = n / 4; step < n; step += std::max(3, n / 4)) {
      thickLine(dc, {r.right - 1, r.bottom - 1 - step}, {r.right - 1 - step, r.bottom - 1},
                1, kColor3dShadow);
      thickLine(dc, {r.right - 1, r.bottom - step}, {r.right - step, r.bottom - 1}, 1,
                kColor3dShadow);
      thickLine(dc, {r.right - 1, r.bottom - 2 - step}, {r.right - 2 - step, r.bottom - 1},
                1, kColor3dHighlight);
    }
    return;
  }
  const Rect g = buttonFace(dc, r, state);
  static constexpr Direction kDirections[] = {Direction::Up, Direction::Down, Direction::Left,
                                              Direction::Right, Direction::Down,
                                              Direction::Down};
  // Part values 0 to 5 index the table; any larger part draws an up arrow.
  arrow(dc, g, part < 6 ? kDirections[part] : Direction::Up, ink);
}

void drawMenuGlyph(Dc& dc, const Rect& r, unsigned state, ColorRef ink) {
  // Menu glyphs have no button face and are drawn straight into the largest centred square.
  const Rect g = centredSquare(r);
  switch (state & 0xFF) {
    case DFCS_MENUARROW:
      arrow(dc, g, Direction::Right, ink);
      break;
    case DFCS_MENUARROWRIGHT:
      arrow(dc, g, Direction::Left, ink);
      break;
    case DFCS_MENUCHECK:
      checkMark(dc, g, ink);
      break;
    case DFCS_MENUBULLET: {
      const int n = g.width(), dot = std::max(2, n / 3), at = (n - dot) / 2;
      dc.selectPen({PS_SOLID, 1, ink});
      dc.selectBrush(Brush::solid(ink));
      dc.ellipse({g.left + at, g.top + at, g.left + at + dot, g.top + at + dot});
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool Dc::drawFrameControl(const Rect& r0, unsigned type, unsigned state) {
  // Normalizing lets a rectangle given with its corners swapped still draw.
  const Rect r = r0.normalized();
  // Returns false without drawing or touching the DC.
  if (r.isEmpty() || type < DFC_CAPTION || type > DFC_POPUPMENU) return false;
  // Created after the early return, so a rejected call saves and restores nothing.
  KeptState kept(*this);
  // Ink is black, or shadow grey for an inactive control.
  const ColorRef ink = state & DFCS_INACTIVE ? kColor3dShadow : 0x000000;
  switch (type) {
    case DFC_BUTTON:
      drawButton(*this, r, state, ink);
      break;
    case DFC_CAPTION:
      drawCaption(*this, r, state, ink);
      break;
    case DFC_SCROLL:
      drawScroll(*this, r, state, ink);
      break;
    // Every remaining type within the accepted range is drawn as a menu glyph.
    default:
      drawMenuGlyph(*this, r, state, ink);
      break;
  }
  return true;
}

}  // namespace gui
