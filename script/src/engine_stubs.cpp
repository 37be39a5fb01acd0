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

thread_local std::string t_compileOrigin;

}  // namespace

std::string takeCompileOrigin() noexcept {
  std::string origin;
  origin.swap(t_compileOrigin);
  return origin;
}

uint8_t sendSE_compile(std::string_view text, YUB_X* variables, bool pageTemplate,
                       std::string_view origin) noexcept {
  YUB_X source = textValue(text);
  try {
    t_compileOrigin.assign(origin);
  } catch (...) {
    t_compileOrigin.clear();  // out of memory: the report names no file
  }
  const uint8_t answer = objmodel::sendRuntime(
      pageTemplate ? "SE::compileYubx" : "SE::compile", nullptr, {&source, variables});
  t_compileOrigin.clear();  // a compile that was refused before it took its origin
  return answer;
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
