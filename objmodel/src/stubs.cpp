// The send-stubs to the runtime and, through it, to the graphics factories and the
// utility module.
#include "objmodel/stubs.h"

#include "objmodel/named_call.h"
#include "platform/life_cycle.h"

namespace objmodel {

// The device context goes to the runtime as an int value, and whatever the runtime answers is
// written to out; the result is the runtime's status as returned.
uint8_t sendGDI_newGraphics(int32_t deviceContext, YUB_X* out) noexcept {
  YUB_X handle(deviceContext);
  return sendRuntime("GDI::newGraphics", out, {&handle});
}

// The four numbers go as real values in the order x, y, width, height.
uint8_t sendGDI_newRect(YUB_X* out, double x, double y, double width, double height) noexcept {
  YUB_X vx(x), vy(y), vw(width), vh(height);
  return sendRuntime("GDI::newRect", out, {&vx, &vy, &vw, &vh});
}

uint8_t sendGDI_newDirectImage(YUB_X* out) noexcept {
  return sendRuntime("GDI::newDirectImage", out);
}

// Through the kernel's recorded calls, a null or non-object value is refused with 0, and otherwise
// 1 is returned without any answer from the kernel; without those calls, the value goes unchecked
// through the named call and its status is returned.
uint8_t sendRuntime_putObjIntoLC(YUB_X* object) noexcept {
  // Straight to the kernel when it recorded its calls (platform/life_cycle.h).
  if (const platform::LifeCycleCalls* calls = platform::lifeCycleCallsOf(runtimeEntry())) {
    if (object == nullptr || !object->isObject()) return 0;
    calls->putIntoLC(calls->kernel, object->getObject());
    return 1;
  }
  return sendRuntime("Runtime::putObjIntoLC", nullptr, {object});
}

uint8_t sendUtil_assureObject(YUB_X* value) noexcept {
  return sendRuntime("Util::assureObject", nullptr, {value});
}

uint8_t sendUtil_newObject(YUB_X* out) noexcept { return sendRuntime("Util::newObject", out); }

// A failed call clears out and gives false. A non-string answer gives false and leaves out as it
// was. A string with no text gives true with out unchanged, and a copy that runs out of memory
// gives false.
bool sendUtil_toString(YUB_X* value, std::string& out) noexcept {
  YUB_X result;
  if (sendRuntime("Util::toString", &result, {value}) != 1) {
    out.clear();
    return false;
  }
  if (!result.isString()) return false;
  if (const char* text = result.getCStr()) {
    try {
      out = text;
    } catch (...) {
      return false;
    }
  }
  return true;
}

uint8_t sendUtil_toStringInto(YUB_X* value, YUB_X* out) noexcept {
  return sendRuntime("Util::toString", out, {value});
}

// The colour's bits are passed as an int32, so 0xFFFFFFFF arrives as -1. Out changes only on a
// non-empty string answer, and the runtime's status is returned even when out did not change.
uint8_t sendUtil_toColorString(uint32_t colour, std::string& out) noexcept {
  YUB_X value(static_cast<int32_t>(colour)), result;
  uint8_t answer = sendRuntime("Util::toColorString", &result, {&value});
  const char* text = result.isString() ? result.getCStr() : nullptr;
  if (text != nullptr && *text != '\0') {
    try {
      out = text;
    } catch (...) {
    }
  }
  return answer;
}

// Colour is written only when the answer converts to an int, and a real or numeric text answer
// converts too; the status comes back unchanged.
uint8_t sendUtil_toRGB(YUB_X* value, uint32_t& colour) noexcept {
  YUB_X result;
  uint8_t answer = sendRuntime("Util::toRGB", &result, {value});
  int32_t rgb = 0;
  if (result.getInt(rgb)) colour = static_cast<uint32_t>(rgb);
  return answer;
}

uint8_t sendUtil_loadLISTFile(const char* path, YUB_X* out) noexcept {
  YUB_X file(path);
  return sendRuntime("Util::loadLISTFile", out, {&file});
}

// The runtime's status is dropped, so callers cannot learn whether the call failed.
void sendUtil_shellExecute(YUB_X* a, YUB_X* b) noexcept {
  sendRuntime("Util::shellExecute", nullptr, {a, b});
}

}  // namespace objmodel
