// GDIP_Font: a font by family name (Windows CJK faces and unknown families substituted as the
// drawing layer does), an em size in pixels and the style bits bold 1, italic 2, underline 4,
// strike-out 8. A size outside the drawing layer's pixel range makes a font without a usable
// face: text drawn or measured with it does nothing; so does every font in a host without a
// GUI application.
#pragma once
#include <QFont>
#include <string>

#include "scada/graphics/gdip_object.h"

class GDIP_Font final : public GDIP_Object {
public:
  GDIP_Font(const std::string& gbkFamily, double size, bool bold, bool italic, bool underline,
            bool strikeOut) noexcept;

  // The font the object is: "isFont" answered 1 by a font object of this library.
  static GDIP_Font* fromObject(YUB_IEntry* object) noexcept;
  static GDIP_Font* fromEntry(YUB_IEntry* object) noexcept;

  bool usable() const noexcept { return usable_; }
  const QFont& qtFont() const noexcept { return font_; }

  static const graphics::GdipClass& fontClass() noexcept;

private:
  QFont font_;
  bool usable_ = false;
};
