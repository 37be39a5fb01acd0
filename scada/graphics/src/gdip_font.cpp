// The font object: "delete", "isType" and "isFont".
#include "scada/graphics/gdip_font.h"

#include <QGuiApplication>
#include <cmath>
#include <iterator>

#include "scada/graphics/args.h"
#include "gui/font.h"
#include "gui/qt_interop.h"

namespace {

constexpr objmodel::NamedHandler kMethods[] = {{"isFont", graphics::answerOne}};
static_assert(std::size(kMethods) + 2 == 3);

}  // namespace

const graphics::GdipClass& GDIP_Font::fontClass() noexcept {
  static const graphics::GdipClass cls("font", kMethods);
  return cls;
}

GDIP_Font::GDIP_Font(const std::string& gbkFamily, double size, bool bold, bool italic,
                     bool underline, bool strikeOut) noexcept
    : GDIP_Object(fontClass()) {
  const float pixels = static_cast<float>(size);
  // Sizes the rasteriser never sees make no face, as GDI+ makes no font for them.
  if (!(pixels >= gui::kMinFontPixels && pixels <= gui::kMaxFontPixels)) return;
  // Faces live in the GUI application's font database: a host without one (a console
  // program) gets fonts that draw and measure nothing, as the drawing layer's text does.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  try {
    // The drawing layer's substitution: Windows CJK faces to the CJK font, every other face
    // (an unknown family included) to the sans-serif one.
    gui::FontDesc desc;
    desc.height = -static_cast<int>(std::lround(pixels));
    desc.weight = bold ? 700 : 400;
    desc.italic = italic;
    desc.underline = underline;
    desc.strikeOut = strikeOut;
    desc.face = gbkFamily;
    font_ = gui::qtFont(desc);
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    usable_ = true;
  } catch (...) {
    usable_ = false;
  }
}

GDIP_Font* GDIP_Font::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Font*>(GDIP_Object::fromEntry(object, fontClass()));
}

GDIP_Font* GDIP_Font::fromObject(YUB_IEntry* object) noexcept {
  return graphics::answersOne(object, "isFont") ? fromEntry(object) : nullptr;
}
