// ARGB bitmaps over QImage, and decoding image files with a size limit.
#include "gui/image.h"

#include <unistd.h>

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <memory>

#include "gui/qt_interop.h"
#include "image_impl.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace gui {

// Gives every Image one pixel layout: 32-bit premultiplied ARGB with fixed dots per metre and a
// device pixel ratio of 1, so pixel, setPixel and fromArgb can treat scan lines as QRgb arrays. A
// null image is returned unchanged.
QImage normalizedImage(QImage image) {
  if (image.isNull()) return image;
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  image.setDevicePixelRatio(1.0);
  return image;
}

Image::Image() : impl_(std::make_unique<Impl>()) {}

Image::Image(int width, int height) : Image() {
  // The byte count is computed in 64 bits so large sides cannot overflow int before the limit
  // check. Zero, negative or oversized sides leave the image null.
  if (width <= 0 || height <= 0 || int64_t(width) * height * 4 > kMaxImageBytes) return;
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return;
  img.fill(Qt::transparent);
  impl_->image = normalizedImage(img);
}

Image::~Image() = default;
// Deep copies: an image being drawn on by an ImageDc is written without Qt's copy-on-write,
// so a shared copy would change with it.
Image::Image(const Image& o) : impl_(std::make_unique<Impl>(Impl{o.impl_->image.copy()})) {}
Image& Image::operator=(const Image& o) {
  if (this != &o) impl_->image = o.impl_->image.copy();
  return *this;
}
// Swapping with a fresh Impl leaves the moved-from object holding a null image instead of no Impl,
// so its accessors still work.
Image::Image(Image&& o) noexcept : impl_(std::make_unique<Impl>()) { std::swap(impl_, o.impl_); }
Image& Image::operator=(Image&& o) noexcept {
  std::swap(impl_, o.impl_);
  return *this;
}

bool Image::isNull() const { return impl_->image.isNull(); }
int Image::width() const { return impl_->image.width(); }
int Image::height() const { return impl_->image.height(); }

// Out-of-range coordinates read as 0. Pixels are stored premultiplied and returned
// unpremultiplied.
Argb Image::pixel(int x, int y) const {
  if (!impl_->image.valid(x, y)) return 0;
  return qUnpremultiply(reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y))[x]);
}

void Image::setPixel(int x, int y, Argb argb) {
  if (!impl_->image.valid(x, y)) return;
  reinterpret_cast<QRgb*>(impl_->image.scanLine(y))[x] = qPremultiply(argb);
}

// The result is row-major with width times height unpremultiplied values. A null image gives an
// empty vector.
std::vector<Argb> Image::toArgb() const {
  std::vector<Argb> out;
  out.reserve(size_t(width()) * height());
  for (int y = 0; y < height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(impl_->image.constScanLine(y));
    for (int x = 0; x < width(); ++x) out.push_back(qUnpremultiply(row[x]));
  }
  return out;
}

// The vector must hold exactly width times height pixels, or the result is null. Pixel (x, y) is
// read from index y * width + x.
Image Image::fromArgb(int width, int height, const std::vector<Argb>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return {};
  Image img(width, height);
  if (img.isNull()) return img;
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.impl_->image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = qPremultiply(pixels[size_t(y) * width + x]);
  }
  return img;
}

// Returns false for a null image as well as for a failed write.
bool Image::savePng(const std::string& osPath) const {
  return !isNull() && impl_->image.save(QString::fromStdString(osPath), "PNG");
}

QImage& qtImage(Image& image) { return image.impl().image; }
const QImage& qtImage(const Image& image) { return image.impl().image; }

namespace {

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), s.end() - suffix.size(), [](char a, char b) {
    return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
  });
}

}  // namespace

// Empty paths and names ending in .exe or .dll (any case) are refused before the file is touched.
// The extension only suggests a format, and the content decides.
Image loadImage(std::string_view systemPath, int64_t maxBytes) {
  if (systemPath.empty() || endsWithNoCase(systemPath, ".exe") ||
      endsWithNoCase(systemPath, ".dll"))
    return {};
  std::optional<std::string> os = platform::osPathFor(systemPath);
  if (!os) return {};
  std::unique_ptr<QFile> file = openRegularQtFile(*os);  // no FIFO, device or folder
  if (!file) return {};
  QImageReader reader(file.get(), formatOfName(*os));
  reader.setDecideFormatFromContent(true);
  // Qt's own limit (in MB) stops a decoder before it allocates; the size check below refuses
  // what the header announces before any decoding starts.
  int64_t limit = std::clamp<int64_t>(maxBytes, 0, kMaxImageBytes);
  // The byte limit is rounded up to whole MiB, with at least 1. For example, 5,000,000 bytes gives
  // (5,000,000 + 1,048,575) >> 20 = 5.
  reader.setAllocationLimit(int(std::max<int64_t>(1, (limit + (1 << 20) - 1) >> 20)));
  // The strict comparison keeps the first of equally large pictures. A failed jump stops the
  // search at the pictures seen so far.
  if (reader.canRead() && reader.format() == "ico") {
    // An icon holds several pictures; the largest is the one to show.
    int best = 0, bestArea = -1;
    for (int i = 0; i < reader.imageCount(); ++i) {
      if (!reader.jumpToImage(i)) break;
      QSize s = reader.size();
      if (s.width() * s.height() > bestArea) bestArea = s.width() * s.height(), best = i;
    }
    reader.jumpToImage(best);
  }
  QSize size = reader.size();
  // An invalid size from the header skips this check. The decoded size is checked again after
  // reading.
  if (size.isValid() && int64_t(size.width()) * size.height() * 4 > limit) return {};
  QImage img = reader.read();
  if (img.isNull() || int64_t(img.width()) * img.height() * 4 > limit) return {};
  Image out;
  qtImage(out) = normalizedImage(std::move(img));
  return out;
}

// On success the QFile owns the descriptor and closes it. If opening fails, the descriptor is
// closed here instead.
std::unique_ptr<QFile> openRegularQtFile(const std::string& osPath) {
  const int fd = platform::openRegularFile(osPath, nullptr);
  if (fd < 0) return nullptr;
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return nullptr;
  }
  return file;
}

// Returns the text after the last dot, lowercased, so "x.PNG" gives "png". With no dot, or a dot
// only in a folder name such as "/a.b/c", it returns an empty name.
QByteArray formatOfName(const std::string& osPath) {
  const std::size_t slash = osPath.rfind('/');
  const std::size_t dot = osPath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return QByteArray::fromStdString(osPath.substr(dot + 1)).toLower();
}

}  // namespace gui
