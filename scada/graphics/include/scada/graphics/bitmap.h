// Conversions between the pixel image and 32-bit ARGB bitmaps (QImage Format_ARGB32, whose
// rows hold exactly the pixel image's pixel values), and loading an image file.
#pragma once
#include <QImage>
#include <string>

#include "scada/graphics/direct_img.h"

namespace graphics {

// Fills image from bitmap (converted to Format_ARGB32 when stored otherwise) with one block
// copy. A null bitmap, or a resize that fails, leaves the image empty and gives false.
bool fromBitmap(const QImage& bitmap, OQ_DirectImg& image) noexcept;

// A new Format_ARGB32 bitmap holding a copy of the pixels; a null QImage for an empty image,
// when memory runs out, or when the thread is stopped during the copy (copied in parts with
// the stop checked between them, platform/long_work.h, the script lock kept).
QImage makeBitmap(const OQ_DirectImg& image) noexcept;

// Decodes the image file at a system path (GBK, drive form, either separator) into
// Format_ARGB32. Files are outside input: an image whose declared size passes the pixel
// image's limit is refused before any pixel memory is taken. A null QImage when the file is
// missing, unreadable, not an image or too large.
QImage loadImageFile(const std::string& systemPath) noexcept;

}  // namespace graphics
