// The pixel image's method table (39 names in their fixed order) and its entry.
#include <iterator>

#include "direct_img_handlers.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"

namespace {

using namespace graphics::img;

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", deleteImage},
    {"isDirectImg", isDirectImg},
    {"getSize", getSize},
    {"newImg", newImg},
    {"isEmpty", isEmpty},
    {"isValid", isValid},
    {"getPixel", getPixel},
    {"putPixel", putPixel},
    {"getWidth", getWidth},
    {"getHeight", getHeight},
    {"isTransparent", isTransparent},
    {"clearColors", clearColors},
    {"initImg", initImg},
    {"getSubImage", getSubImage},
    {"getNoneTransparentArea", getNoneTransparentArea},
    {"toBitmap", toBitmap},
    {"copy", copy},
    {"zoom", zoom},
    {"scaleTo", scaleTo},
    {"reserve", reserve},
    {"rotate", rotate},
    {"distort", distort},
    {"light", light},
    {"grayScale", grayScale},
    {"threshold", threshold},
    {"shiftRGB", shiftRGB},
    {"negative", negative},
    {"gamma", gamma},
    {"noise", noise},
    {"median", median},
    {"erode", erode},
    {"dilate", dilate},
    {"blur", blur},
    {"soften", soften},
    {"sharpen", sharpen},
    {"edge", edge},
    {"emboss", emboss},
    {"pseudocolors", pseudocolors},
    {"setAlpha", setAlpha},
};
static_assert(std::size(kMethods) == 39);

}  // namespace

// Filled by the first call of any image's entry; the static's initialisation is the
// one-time guard, so no caller sees the table half filled.
const YUB_Container* OQ_DirectImg::methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

uint8_t OQ_DirectImg::entry(YUB_CallRecord* record) noexcept {
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methodTable(), record);
}
