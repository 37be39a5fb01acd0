// The whole-file reader behind script loading and includes.
#include "script/file_reader.h"

#include "objmodel/paths.h"
#include "platform/whole_file.h"

namespace script {

bool readFileToString(const char* path, std::string& text, int64_t maxBytes,
                      int64_t* tooLong) noexcept {
  if (tooLong != nullptr) *tooLong = 0;
  if (path == nullptr) return false;
  try {
    std::string resolved;
    objmodel::resolvePagePath(path, resolved);
    // The platform reader takes the system path (GBK, drive form) and maps it to the
    // operating system's once: a path mapped here already would have its non-ASCII bytes
    // converted twice and name no file.
    return !resolved.empty() && platform::readFileToString(resolved, text, maxBytes, tooLong);
  } catch (...) {
    return false;
  }
}

}  // namespace script
