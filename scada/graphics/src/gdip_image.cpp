// The image object, its 7 methods, and decoding every frame of an image file.
#include "scada/graphics/gdip_image.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <iterator>

#include "scada/graphics/args.h"
#include "scada/graphics/direct_img.h"
#include "gif_delays.h"
#include "gui/qt_interop.h"
#include "platform/long_work.h"
#include "platform/ospath.h"

namespace {

using namespace graphics;

GDIP_Image& imageOf(YUB_IEntry* self) noexcept { return *static_cast<GDIP_Image*>(self); }

template <int (GDIP_Image::*get)() const noexcept>
uint8_t getInt(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putInt(r, (imageOf(self).*get)());
  return 1;
}

uint8_t selectActiveFrame(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t index = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, index)) return 0;
  imageOf(self).selectFrame(index);
  return 1;
}

uint8_t getFrameDelay(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t index = 0;
  if (!argsAre(r, 1) || !intArg(r, 0, index)) return 0;
  putInt(r, imageOf(self).frameDelay(index));
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"getWidth", getInt<&GDIP_Image::width>},
    {"getHeight", getInt<&GDIP_Image::height>},
    {"getFrameCount", getInt<&GDIP_Image::frameCount>},
    {"selectActiveFrame", selectActiveFrame},
    {"getFrameDelay", getFrameDelay},
};
static_assert(std::size(kMethods) + 2 == 7);

// Files are outside input: all frames together may hold no more pixels than one pixel image.
constexpr int64_t kMaxFramePixels = OQ_DirectImg::kMaxPixels;
// A frame costs at least this many pixels of that budget, whatever its size: a file of
// millions of one-pixel frames is refused after some thousands, not held as millions.
constexpr int64_t kLeastFramePixels = 4096;
// A file larger than the most pixels its frames may hold, uncompressed, with room for its
// headers, is refused unread: the reader would walk all of it in one uninterruptible call.
constexpr int64_t kMaxFileBytes = kMaxFramePixels * 4 + (int64_t{1} << 20);

}  // namespace

const graphics::GdipClass& GDIP_Image::imageClass() noexcept {
  static const graphics::GdipClass cls("image", kMethods);
  return cls;
}

GDIP_Image::GDIP_Image(const std::string* systemPath) noexcept : GDIP_Object(imageClass()) {
  if (systemPath == nullptr) return;
  noPath_ = false;
  try {
    const std::optional<std::string> osPath = platform::osPathFor(*systemPath);
    if (!osPath) return;
    QImageReader::setAllocationLimit(static_cast<int>(kMaxFramePixels * 4 / (1024 * 1024)));
    // Only a regular file, opened without waiting: a FIFO never holds the script.
    const std::unique_ptr<QFile> file = gui::openRegularQtFile(*osPath);
    if (!file || file->size() > kMaxFileBytes) return;
    QImageReader reader(file.get(), gui::formatOfName(*osPath));
    // The count before anything else: Qt's TIFF reader counts its pages from where the file
    // stands, so once the size was read it finds no header there, answers 1 and libtiff
    // complains on standard error.
    const int declaredCount = reader.imageCount();
    const QSize declared = reader.size();
    if (declared.isValid() && int64_t{declared.width()} * declared.height() > kMaxFramePixels)
      return;
    // Readers of still pages (TIFF) read the same page again unless told the next one.
    const bool pages = !reader.supportsAnimation() && declaredCount > 1;
    int64_t pixels = 0;
    // Frame by frame as long work: the reading touches no script value (the object is not
    // yet a script's), so the script lock is let go meanwhile; a stop makes no image.
    const platform::WorkEnd end = platform::runChunked(platform::LongWork::Lock::LetGo, [&] {
      if (pages && !reader.jumpToImage(int(frames_.size()))) return platform::ChunkStep::Done;
      QImage decoded = reader.read();
      if (decoded.isNull()) return platform::ChunkStep::Done;
      pixels += std::max(int64_t{decoded.width()} * decoded.height(), kLeastFramePixels);
      if (pixels > kMaxFramePixels) return platform::ChunkStep::Done;
      frames_.push_back(decoded.convertToFormat(QImage::Format_ARGB32));
      delays_.push_back(reader.nextImageDelay());
      if (!reader.supportsAnimation() && int(frames_.size()) >= declaredCount)
        return platform::ChunkStep::Done;
      return platform::ChunkStep::More;
    });
    if (end != platform::WorkEnd::Done) {
      frames_.clear();
      delays_.clear();
      return;
    }
    frameCount_ = frames_.empty() ? 0 : std::max<int>(declaredCount, int(frames_.size()));
    // A GIF's delays are the file's own, 0 included (Qt answers a default for 0).
    if (!frames_.empty())
      if (std::optional<std::vector<int>> gif = gifFrameDelays(*file, std::size_t(frameCount_))) {
        delays_.clear();
        for (int hundredths : *gif) delays_.push_back(hundredths * 10);
      }
  } catch (...) {
    frames_.clear();
    delays_.clear();
    frameCount_ = 0;
  }
}

void GDIP_Image::takeBitmap(QImage bitmap) noexcept {
  noPath_ = bitmap.isNull();
  frames_.clear();
  delays_.clear();
  active_ = 0;
  frameCount_ = 0;
  if (bitmap.isNull()) return;
  try {
    frames_.push_back(bitmap.convertToFormat(QImage::Format_ARGB32));
    frameCount_ = 1;
  } catch (...) {
    frames_.clear();
  }
}

const QImage& GDIP_Image::frame() const noexcept {
  static const QImage none;
  return active_ < static_cast<int>(frames_.size()) ? frames_[active_] : none;
}

int GDIP_Image::frameCount() const noexcept { return noPath_ ? 1 : frameCount_; }

void GDIP_Image::selectFrame(int index) noexcept {
  if (index >= 0 && index < static_cast<int>(frames_.size())) active_ = index;
}

int GDIP_Image::frameDelay(int index) const noexcept {
  if (noPath_ || index < 0 || index >= static_cast<int>(delays_.size())) return 0;
  return std::max(0, delays_[index]);
}

GDIP_Image* GDIP_Image::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Image*>(GDIP_Object::fromEntry(object, imageClass()));
}
