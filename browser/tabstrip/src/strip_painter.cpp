// The strip's painting steps.
#include "browser/tabstrip/strip_painter.h"

#include <QPainter>

#include "gui/qt_interop.h"
#include "browser/tabstrip/glyphs.h"

namespace tabstrip {

namespace {

const SystemColours& C = kSystemColours;

void line(gui::Dc& dc, gui::ColorRef colour, gui::Point from, gui::Point to) {
  // One-pixel solid pen in the given colour.
  dc.selectPen({gui::PS_SOLID, 1, colour});
  dc.moveTo(from);
  dc.lineTo(to);  // the end pixel stays undrawn
}

void fillRegion(gui::Dc& dc, const gui::Region& region, gui::ColorRef colour) {
  // The region is filled rectangle by rectangle at full opacity, so slanted edges come out as
  // pixel steps.
  for (const gui::Rect& r : region.rects())
    dc.fillArgb({double(r.left), double(r.top), double(r.width()), double(r.height())},
                gui::argbOf(colour, 255));
}

void paintTab(gui::Dc& dc, const TabStripModel& model, const TabItem& item, const PaintInputs& in) {
  // Selected and highlighted tabs share the window colour and the bold font; the others use the
  // face colour.
  const bool lit = item.selected || item.highlighted;
  const gui::ColorRef fill = lit ? C.window : C.face;
  fillRegion(dc, item.region, fill);
  const int L = item.rect.left, T = item.rect.top, R = item.rect.right, B = item.rect.bottom;
  const int h = B - T;
  // A stub gets only its slope, plus a shadow one pixel to the left when unselected.
  if (item.shape == kStubSelected || item.shape == kStub) {
    line(dc, C.buttonText, {L, T}, {L + h / 2, B});
    if (!item.selected) line(dc, C.buttonShadow, {L - 1, T}, {L - 1 + h / 2, B});
    return;
  }
  // Dark left slope, shadow top and dark right slope. An unselected tab also gets a shadow one
  // pixel inside its right slope.
  line(dc, C.buttonText, {L, B}, {L + h / 2, T});
  line(dc, C.buttonShadow, {L + h / 2, T}, {R - h / 2, T});
  if (!item.selected) line(dc, C.buttonShadow, {R - h / 2 - 1, T}, {R - 1, B});
  line(dc, C.buttonText, {R - h / 2, T}, {R, B});

  dc.selectFont(lit ? in.boldFont : in.normalFont);
  dc.setTextColor(item.selected ? C.windowText : C.buttonText);
  dc.setBkColor(fill);
  dc.setBkMode(gui::TRANSPARENT);
  // The label is centred left of the room kept for the close icon.
  dc.drawText(item.text, {L + h / 2, T + 2, R - h / 2 - model.closeIconRoom(), B - 2},
              gui::DT_CENTER | gui::DT_VCENTER | gui::DT_SINGLELINE | gui::DT_NOPREFIX);

  // Only the selected tab drawn whole carries the close icon. The hovered image is used only while
  // the pointer is in its zone and such an image exists.
  if (item.shape != kFullTop || !item.selected || !in.icons) return;
  const gui::Image& icon =
      model.isOverCloseIcon() && !in.icons->hovered.isNull() ? in.icons->hovered : in.icons->normal;
  if (icon.isNull()) return;
  const gui::Rect& t = item.textRect;
  // The icon sits where the right slope begins, centred vertically on the text rectangle.
  dc.drawImage(icon, gui::PointF{double(R - h / 2 - icon.width()),
                                 double(t.top + (t.height() - icon.height()) / 2)});
}

void paintGlyph(gui::Dc& dc, int glyph, const gui::Rect& r, gui::ColorRef colour) {
  // Centred with integer halves, so an odd spare pixel falls right and below.
  const int x0 = r.left + (r.width() - kGlyphWidth) / 2,
            y0 = r.top + (r.height() - kGlyphHeight) / 2;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (glyphInk(glyph, x, y))
        dc.fillArgb({double(x0 + x), double(y0 + y), 1, 1}, gui::argbOf(colour, 255));
}

void paintButtonFace(gui::Dc& dc, int part, int state, const gui::Rect& r,
                     const StripFaces* faces) {
  // Back uses its own face. Forward falls back to back's face when it has none. A null face leaves
  // the plain drawn edge.
  const ThemeFace* face = nullptr;
  if (faces && faces->loaded()) {
    if (part == kPartBack)
      face = &faces->back;
    else
      face = !faces->forward.isNull() ? &faces->forward : &faces->back;
    if (face->isNull()) face = nullptr;
  }
  // When no Qt painter can be set up on the dc, the classic edge is drawn instead. state - 1 picks
  // one of the face's four frames.
  if (face && gui::withQtPainter(dc, [&](QPainter& p) {
        drawThemeFace(p, face->margins, QRect(r.left, r.top, r.width(), r.height()),
                      face->image, face->sideBySide, state - 1);
      }))
    return;
  dc.drawEdge(r, state == kBtnPressed ? gui::EDGE_SUNKEN : gui::EDGE_RAISED,
              gui::BF_RECT | gui::BF_MIDDLE);
}

}  // namespace

void paintStrip(gui::Dc& dc, const TabStripModel& model, const PaintInputs& in) {
  const int W = model.width(), H = model.height();
  // 1. Glyph colours follow the system unless themed faces give their own.
  std::array<gui::ColorRef, 4> glyphColours;
  glyphColours.fill(C.buttonText);
  if (in.faces) {
    // Before faces are loaded, the system colours are written into them, so that glyphs use the
    // loaded theme's colours once it supplies them.
    if (!in.faces->loaded()) in.faces->glyphColours = glyphColours;
    glyphColours = in.faces->glyphColours;
  }

  // 2. Background: the look brick paints over the button-text fill.
  dc.selectBrush(gui::Brush::solid(C.buttonText));
  // The look paints over this fill. After it, clip and origin are reset so later steps draw from
  // the widget's origin unclipped.
  dc.patBlt({0, 0, W, H}, gui::PatRop::PatCopy);
  if (in.look) {
    in.look->paint(dc, W, H);
    dc.removeClip();
    dc.setWindowOrg({0, 0});
  }

  // 4. Tabs: the selected one last, so it lies on top.
  const int sel = model.curSel();
  // The selected tab is skipped here and painted after the others, so it covers their overlapping
  // slopes.
  for (int i = 0; i < model.count(); ++i)
    if (i != sel && model.item(i).shape != kHidden) paintTab(dc, model, model.item(i), in);
  const bool selVisible = sel >= 0 && sel < model.count() && model.item(sel).shape != kHidden;
  if (selVisible) paintTab(dc, model, model.item(sel), in);

  // 3, 5. The button area and its frame.
  const gui::Rect area = model.buttonAreaRect();
  // A frame is drawn only when at least one button is shown.
  if (!area.isEmpty()) {
    dc.selectPen({gui::PS_SOLID, 1, C.buttonText});
    dc.selectBrush(gui::Brush::null());
    dc.rectangle(area);
  }

  // 6. Buttons with their glyphs in the colour of their state.
  struct {
    int part, glyph;
  } const buttons[] = {
      {kPartBack, kGlyphBack}, {kPartForward, kGlyphForward}, {kPartClose, kGlyphClose}};
  for (auto b : buttons) {
    const int state = model.buttonState(b.part);
    if (state == kBtnHidden) continue;
    const gui::Rect r = model.buttonRect(b.part);
    paintButtonFace(dc, b.part, state, r, in.faces);
    // The state's value minus one picks one of four glyph colours, the same order as the theme
    // frames.
    paintGlyph(dc, b.glyph, r, glyphColours[std::size_t(state - 1)]);
  }

  // 7. The base line, open under the selected tab (or its stub).
  const int end = area.isEmpty() ? W : area.left;
  // Two segments leave a gap from the selected rectangle's left to its right, so that tab opens
  // onto the page below.
  if (selVisible) {
    const gui::Rect& r = model.item(sel).rect;
    line(dc, C.buttonText, {0, H - 2}, {r.left, H - 2});
    line(dc, C.buttonText, {r.right, H - 2}, {end, H - 2});
  } else {
    line(dc, C.buttonText, {0, H - 2}, {end, H - 2});
  }

  // 8. The insertion marker: a small downward triangle of four lines, 7, 5, 3 and 1 long.
  if (auto x = model.insertionMarkerX())
    for (int i = 0; i < 4; ++i) line(dc, C.buttonText, {*x + i, 1 + i}, {*x + 7 - i, 1 + i});
}

}  // namespace tabstrip
