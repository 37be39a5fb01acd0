// The "GDI::" factories of the pixel image and the rectangle, and the registration rows of
// every factory.
#include "scada/graphics/factories.h"

#include <iterator>
#include <new>
#include <string>

#include "scada/graphics/args.h"
#include "scada/graphics/bitmap.h"
#include "scada/graphics/direct_img.h"
#include "scada/graphics/gdip_rect.h"
#include "objmodel/container.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"

namespace graphics {

uint8_t newDirectImage(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsWithin(r, 0, 1)) return 0;
  if (r->result == nullptr) return 1;
  OQ_DirectImg* image = new (std::nothrow) OQ_DirectImg();
  if (image == nullptr) return 0;
  handOut(image, *r->result);
  if (r->argc == 0) return 1;
  std::string path;
  if (!textArg(r, 0, path)) return 0;
  try {
    // The page path rules write every separator as "/", character by character, so the
    // second byte of a double-byte character (which may be the code of "\") stays intact.
    std::string resolved;
    objmodel::resolvePagePath(path.c_str(), resolved);
    fromBitmap(loadImageFile(resolved), *image);
  } catch (const std::bad_alloc&) {
    image->release();
  }
  return 1;
}

uint8_t newRect(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  double v[4] = {0, 0, 0, 0};
  if (argsAre(r, 1)) {
    YUB_IEntry* source = objectArg(r, 0);
    if (source == nullptr) return 0;
    if (r->result == nullptr) return 1;
    Wrapper_YUB_IRect proxy(source);
    v[0] = proxy.getX(), v[1] = proxy.getY(), v[2] = proxy.getWidth(), v[3] = proxy.getHeight();
  } else if (argsAre(r, 4)) {
    for (int i = 0; i < 4; ++i)
      if (!realArg(r, i, v[i])) return 0;
  } else if (!argsAre(r, 0)) {
    return 0;
  }
  if (r->result == nullptr) return 1;
  GDIP_Rect* rect = new (std::nothrow) GDIP_Rect(v[0], v[1], v[2], v[3]);
  if (rect == nullptr) return 0;
  handOut(rect, *r->result);
  return 1;
}

namespace {

constexpr objmodel::NamedHandler kFactories[] = {
    {"GDI::newColor", newColor},
    {"GDI::newGraphics", newGraphics},
    {"GDI::newMemGraphics", newMemGraphics},
    {"GDI::newPen", newPen},
    {"GDI::newImage", newImage},
    {"GDI::newSolidBrush", newSolidBrush},
    {"GDI::newHatchBrush", newHatchBrush},
    {"GDI::newFont", newFont},
    {"GDI::newTextureBrush", newTextureBrush},
    {"GDI::newLinearGradientBrush", newLinearGradientBrush},
    {"GDI::newMatrix", newMatrix},
    {"GDI::newPoint", newPoint},
    {"GDI::newDirectImage", newDirectImage},
    {"GDI::newRect", newRect},
};

}  // namespace

std::span<const objmodel::NamedHandler> factoryRows() noexcept { return kFactories; }

}  // namespace graphics
