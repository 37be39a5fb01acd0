// Path arguments of the file, path, checksum, archive, cursor, dialog and sound services.
#pragma once
#include <string>

#include "objmodel/paths.h"

namespace util {

// A path argument under the path rule: "%", "/" and drive forms, others under the program
// folder; absolute with "/" separators.
inline std::string pageRulePath(const std::string& path) noexcept {
  std::string out;
  objmodel::resolvePagePath(path.c_str(), out, nullptr);
  return out;
}

}  // namespace util
