// The one look at a page's file.
#include "objmodel/page_file.h"

#include <string>

#include "objmodel/paths.h"
#include "platform/limits.h"

namespace objmodel {

platform::FileProbe probePageFile(const char* path) {
  if (path == nullptr) return {};
  std::string resolved;
  resolvePagePath(path, resolved);  // none for a path past the platform's limit
  return platform::probeFile(path, resolved, platform::limits::kReaderBytes);
}

}  // namespace objmodel
