// The real font of a description and its metrics, made once and kept (inside yubGui only).
#pragma once
#include <QFont>

#include "gui/font.h"

namespace gui {

struct ResolvedFont {
  QFont font;
  FontMetrics metrics;
};

// Needs a GUI application.
ResolvedFont resolvedFont(const FontDesc& font);

bool haveGuiApplication();

}  // namespace gui
