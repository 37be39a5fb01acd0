// Painting the tab strip into a device context, in a fixed order: glyph colours, background
// (the look brick), tabs, button area, buttons, base line, insertion marker.
#pragma once
#include <array>

#include "gui/dc.h"
#include "gui/font.h"
#include "browser/tabstrip/close_icons.h"
#include "browser/tabstrip/look_brick.h"
#include "browser/tabstrip/strip_model.h"
#include "browser/tabstrip/theme_faces.h"

namespace tabstrip {

// The system colours the strip uses: one fixed table, so pictures are the same everywhere.
struct SystemColours {
  gui::ColorRef buttonText = 0x000000;
  gui::ColorRef face = gui::kColor3dFace;
  gui::ColorRef window = gui::kColorWindow;
  gui::ColorRef windowText = 0x000000;
  gui::ColorRef buttonShadow = gui::kColor3dShadow;
};
inline constexpr SystemColours kSystemColours{};

struct PaintInputs {
  gui::FontDesc normalFont;
  gui::FontDesc boldFont;
  const CloseIcons* icons = nullptr;  // may be null
  LookBrick* look = nullptr;          // may be null
  StripFaces* faces = nullptr;        // may be null; its glyph colours are reset when unloaded
};

// Paints the whole strip (model's client size) into dc.
void paintStrip(gui::Dc& dc, const TabStripModel& model, const PaintInputs& in);

}  // namespace tabstrip
