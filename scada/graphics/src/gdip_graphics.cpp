// The graphics object: its surface (a DC handle looked up on every call, or a bitmap of its
// own) and the painter set up for each drawing call.
#include "scada/graphics/gdip_graphics.h"

#include <QPainter>
#include <new>

#include "scada/graphics/direct_img.h"
#include "graphics_handlers.h"
#include "gui/dc_handle.h"
#include "gui/image_dc.h"
#include "gui/qt_interop.h"

const graphics::GdipClass& GDIP_Graphics::graphicsClass() noexcept {
  static const graphics::GdipClass cls("graphics", graphics::draw::methodRows());
  return cls;
}

GDIP_Graphics::GDIP_Graphics() noexcept : GDIP_Object(graphicsClass()) {}

GDIP_Graphics::GDIP_Graphics(int32_t dcHandle) noexcept : GDIP_Graphics() {
  handle_ = dcHandle;
  hasGraphics_ = gui::dcFromHandle(dcHandle) != nullptr;
}

GDIP_Graphics* GDIP_Graphics::newOnBitmap(int64_t width, int64_t height) noexcept {
  GDIP_Graphics* graphics = new (std::nothrow) GDIP_Graphics();
  if (graphics == nullptr) return nullptr;
  if (width <= 0 || height <= 0 || width * height > OQ_DirectImg::kMaxPixels) return graphics;
  try {
    QImage bitmap(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    if (!bitmap.isNull()) {
      bitmap.fill(0);
      graphics->bitmap_ = std::move(bitmap);
      graphics->hasGraphics_ = true;
    }
  } catch (...) {
  }
  return graphics;
}

GDIP_Graphics* GDIP_Graphics::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Graphics*>(GDIP_Object::fromEntry(object, graphicsClass()));
}

bool GDIP_Graphics::paint(const std::function<void(QPainter&)>& draw) {
  if (!hasGraphics_) return false;
  auto setUp = [this](QPainter& p) {
    p.setTransform(world, true);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  };
  try {
    if (ownsBitmap()) {
      QPainter p(&bitmap_);
      setUp(p);
      draw(p);
      return true;
    }
    gui::Dc* dc = gui::dcFromHandle(handle_);
    return dc != nullptr && gui::withQtPainter(*dc, [&](QPainter& p) {
             setUp(p);
             draw(p);
           });
  } catch (...) {
    return false;
  }
}

bool GDIP_Graphics::withDc(const QRect& area, const std::function<void(gui::Dc&)>& draw) {
  if (!hasGraphics_) return false;
  try {
    if (!ownsBitmap()) return gui::withDc(handle_, draw);
    // A DC on a transparent copy of the area, laid over the bitmap afterwards: the bitmap
    // keeps its exact ARGB values wherever nothing was drawn.
    const QRect visible = area.intersected(bitmap_.rect());
    if (visible.isEmpty()) return true;
    gui::Image layer(visible.width(), visible.height());
    if (layer.isNull()) return false;
    {
      gui::ImageDc dc(layer);
      dc.setWindowOrg({visible.left(), visible.top()});
      draw(dc);
    }
    QPainter p(&bitmap_);
    p.drawImage(visible.topLeft(), gui::qtImage(layer));
    return true;
  } catch (...) {
    return false;
  }
}
