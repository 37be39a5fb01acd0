// The Qt representation behind gui::Image: ARGB32 premultiplied, 96 dpi.
#pragma once
#include <QImage>

#include "gui/image.h"

struct gui::Image::Impl {
  QImage image;
};

namespace gui {
// 96 dots per inch in Qt's dots per metre.
inline constexpr int kDotsPerMeter = 3780;
// Makes the image the drawing layer's format and resolution.
QImage normalizedImage(QImage image);
}  // namespace gui
