// The whole-file reader behind script loading and includes.
#include "script/file_reader.h"

#include <cstring>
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
    std::string content;
    if (!osPath || !platform::readWholeFile(*osPath, content)) return false;
    content.resize(std::strlen(content.c_str()));
    text = std::move(content);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace script
