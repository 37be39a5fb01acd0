// The engine's send-stubs.
#include "engine_stubs.h"

#include <string>

#include "objmodel/named_call.h"

namespace script {
namespace {

// A string value of the text, or none when memory runs out (the call is then refused).
YUB_X textValue(std::string_view text) noexcept {
  YUB_X value;
  try {
    value.setString(std::string(text));
  } catch (...) {
  }
  return value;
}

}  // namespace

uint8_t sendSE_compile(std::string_view text, YUB_X* variables, bool pageTemplate) noexcept {
  YUB_X source = textValue(text);
  return objmodel::sendRuntime(pageTemplate ? "SE::compileYubx" : "SE::compile", nullptr,
                               {&source, variables});
}

uint8_t sendUtil_loadLDLString(std::string_view text, YUB_X* target) noexcept {
  YUB_X source = textValue(text);
  return objmodel::sendRuntime("Util::loadLDLString", nullptr, {&source, target});
}

uint8_t sendUtil_loadLISTString(std::string_view text, YUB_X* out) noexcept {
  YUB_X source = textValue(text);
  return objmodel::sendRuntime("Util::loadLISTString", out, {&source});
}

uint8_t sendUtil_loadLISTEXTString(std::string_view text, YUB_X* out) noexcept {
  YUB_X source = textValue(text);
  return objmodel::sendRuntime("Util::loadLISTEXTString", out, {&source});
}

}  // namespace script
