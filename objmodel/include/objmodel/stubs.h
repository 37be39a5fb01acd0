// Send-stubs: the named calls every library makes most often, sent through the
// library's runtime pointer. Each builds its temporaries, sends one record with its
// fixed name and turns the result into a native result.
// Without a runtime pointer nothing is sent: byte stubs answer 0, sendUtil_toString
// empties its string and answers false, sendUtil_shellExecute does nothing.
// Values the caller passes go as they are (not copied); answers are passed back unchanged.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/value.h"

namespace objmodel {

// "GDI::newGraphics" with an int value of the device-context handle; result into out.
uint8_t sendGDI_newGraphics(int32_t deviceContext, YUB_X* out) noexcept;
// "GDI::newRect" with four real values (x, y, width, height); result into out.
uint8_t sendGDI_newRect(YUB_X* out, double x, double y, double width, double height) noexcept;
// "GDI::newDirectImage" with no argument; result into out.
uint8_t sendGDI_newDirectImage(YUB_X* out) noexcept;

// "Runtime::putObjIntoLC" with the object value itself; no result.
uint8_t sendRuntime_putObjIntoLC(YUB_X* object) noexcept;

// "Util::assureObject" with the value itself, which the runtime makes an object in place.
uint8_t sendUtil_assureObject(YUB_X* value) noexcept;
// "Util::newObject" with no argument; result into out.
uint8_t sendUtil_newObject(YUB_X* out) noexcept;

// "Util::toString" of the value. True, with the text in out, when the call answers 1
// with a string value (a null string leaves out as it was). Out becomes empty when there
// is no runtime or the call answers 0; any other result leaves it. False in those cases.
bool sendUtil_toString(YUB_X* value, std::string& out) noexcept;
// "Util::toString" of the value; result into out.
uint8_t sendUtil_toStringInto(YUB_X* value, YUB_X* out) noexcept;

// "Util::toColorString" with an int value of the colour; a string result with text is
// copied into out whatever the answer.
uint8_t sendUtil_toColorString(uint32_t colour, std::string& out) noexcept;
// "Util::toRGB" of the value; the result's int goes into colour, which stays as it was
// when the result has no int.
uint8_t sendUtil_toRGB(YUB_X* value, uint32_t& colour) noexcept;

// "Util::loadLISTFile" with a string value of the path; result into out.
uint8_t sendUtil_loadLISTFile(const char* path, YUB_X* out) noexcept;

// "Util::shellExecute" with the two values unchanged; no result, nothing returned.
void sendUtil_shellExecute(YUB_X* a, YUB_X* b) noexcept;

}  // namespace objmodel
