// Path arguments of the file, path, checksum, archive, cursor, dialog and sound services.
#pragma once
#include <string>

#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace util {

// A path argument under the path rule: "%", "/" and drive forms, others under the program
// folder; absolute with "/" separators. A path longer than the longest the system opens is
// left as it is, unresolved: it names no file, and the platform boundary (entries::osPath)
// refuses it from its length.
inline std::string pageRulePath(const std::string& path) noexcept {
  if (path.size() > platform::kMaxPath + 2) return path;
  std::string out;
  objmodel::resolvePagePath(path.c_str(), out, nullptr);
  return out;
}

}  // namespace util
