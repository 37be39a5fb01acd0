// The one look at a page's file.
#include "objmodel/page_file.h"

#include <cstring>
#include <string>

#include "objmodel/paths.h"
#include "platform/limits.h"

namespace objmodel {

platform::FileProbe probePageFile(const char* path) {
  if (path == nullptr) return {};
  std::string resolved;
  // A path of the platform's limit or longer names no file the system could open: it is
  // not resolved (at the text limit, folding its separators takes seconds without a stop
  // check) and the probe says no file is named.
  if (std::strlen(path) < kPathLimit) resolvePagePath(path, resolved);
  return platform::probeFile(path, resolved, platform::limits::kReaderBytes);
}

}  // namespace objmodel
