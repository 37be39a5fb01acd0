// Pixel image <-> ARGB bitmap conversions and image-file decoding.
#include "scada/graphics/bitmap.h"

#include <QFile>
#include <QImageReader>
#include <cassert>
#include <cstring>

#include "gui/qt_interop.h"
#include "platform/long_work.h"
#include "platform/ospath.h"

namespace graphics {

bool fromBitmap(const QImage& bitmap, OQ_DirectImg& image) noexcept {
  try {
    const QImage argb = bitmap.format() == QImage::Format_ARGB32
                            ? bitmap
                            : bitmap.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull() || !image.allocate(argb.width(), argb.height())) {
      image.release();
      return false;
    }
    // 32-bit rows are never padded, so the bitmap's rows lie back to back like the image's.
    assert(argb.bytesPerLine() == static_cast<qsizetype>(argb.width()) * 4);
    std::memcpy(image.data(), argb.constBits(), static_cast<std::size_t>(image.pixelCount()) * 4);
    return true;
  } catch (...) {
    image.release();
    return false;
  }
}

QImage makeBitmap(const OQ_DirectImg& image) noexcept {
  if (image.isEmpty()) return QImage();
  try {
    QImage bitmap(image.getWidth(), image.getHeight(), QImage::Format_ARGB32);
    if (bitmap.isNull()) return QImage();
    assert(bitmap.bytesPerLine() == static_cast<qsizetype>(image.getWidth()) * 4);
    // In parts, a stop checked between them: the largest image is 256 MB.
    platform::LongWork work(platform::LongWork::Lock::Keep);
    uchar* to = bitmap.bits();
    const uint32_t* from = image.data();
    for (int64_t done = 0, count = image.pixelCount(); done < count;) {
      if (work.step()) return QImage();
      const int64_t part = std::min<int64_t>(count - done, platform::kPixelsPerCheck);
      std::memcpy(to + done * 4, from + done, static_cast<std::size_t>(part) * 4);
      done += part;
    }
    return bitmap;
  } catch (...) {
    return QImage();
  }
}

QImage loadImageFile(const std::string& systemPath) noexcept {
  try {
    const std::optional<std::string> osPath = platform::osPathFor(systemPath);
    if (!osPath) return QImage();
    // The decoder's own limit (in MB) matches the pixel image's: 2^26 ARGB pixels.
    QImageReader::setAllocationLimit(
        static_cast<int>(OQ_DirectImg::kMaxPixels * 4 / (1024 * 1024)));
    // Only a regular file, opened without waiting: a FIFO never holds the script.
    const std::unique_ptr<QFile> file = gui::openRegularQtFile(*osPath);
    if (!file) return QImage();
    QImageReader reader(file.get(), gui::formatOfName(*osPath));
    const QSize declared = reader.size();
    if (declared.isValid() &&
        static_cast<int64_t>(declared.width()) * declared.height() > OQ_DirectImg::kMaxPixels)
      return QImage();
    QImage decoded = reader.read();
    if (decoded.isNull()) return QImage();
    return decoded.convertToFormat(QImage::Format_ARGB32);
  } catch (...) {
    return QImage();
  }
}

}  // namespace graphics
