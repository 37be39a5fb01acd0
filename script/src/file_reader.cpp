// The whole-file reader behind script loading and includes.
#include "script/file_reader.h"

#include <optional>

#include "objmodel/paths.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace script {

bool readFileToString(const char* path, std::string& text) noexcept {
  if (path == nullptr) return false;
  try {
    std::string resolved;
    objmodel::resolvePagePath(path, resolved);
    const std::optional<std::string> osPath = platform::osPathFor(resolved);
    return osPath && platform::readFileToString(*osPath, text);
  } catch (...) {
    return false;
  }
}

}  // namespace script
