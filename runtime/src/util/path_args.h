// Text and path arguments of the file, path, checksum and archive services.
#pragma once
#include <string>

#include "objmodel/paths.h"
#include "objmodel/value.h"

namespace util {

// A text argument's bytes; false (refuse the call) when the value is not a string.
inline bool textArg(const YUB_IX* value, std::string& out) noexcept {
  return value->isString() && value->getString(out);
}

// A path argument under the path rule: "%", "/" and drive forms, others under the program
// folder; absolute with "/" separators.
inline std::string pageRulePath(const std::string& path) noexcept {
  std::string out;
  objmodel::resolvePagePath(path.c_str(), out, nullptr);
  return out;
}

}  // namespace util
