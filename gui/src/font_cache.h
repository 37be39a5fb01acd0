// The real font of a description and its metrics, made once and kept (inside yubGui only).
#pragma once
#include <QFont>
#include <QStaticText>
#include <QString>
#include <string_view>

#include "gui/font.h"

namespace gui {

struct ResolvedFont {
  QFont font;
  FontMetrics metrics;
};

// Needs a GUI application.
ResolvedFont resolvedFont(const FontDesc& font);

bool haveGuiApplication();

// A text laid out once in a font: pages draw the same labels on every paint, and a laid-out
// text draws in a third of the time. Needs a GUI application.
struct LaidOutText {
  ResolvedFont font;
  QString text;
  QStaticText staticText;  // drawn with its top-left at baseline - font ascent
  int width = 0;           // horizontal advance in pixels
};

// The laid-out text from this thread's cache. The reference is valid until the next call on
// the same thread.
const LaidOutText& laidOutText(const FontDesc& font, std::string_view gbkText);

}  // namespace gui
