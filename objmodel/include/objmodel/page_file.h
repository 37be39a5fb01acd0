// The file a page or script path names, looked at once: the page path rules of paths.h, then
// the one look at the disk of platform/file_probe.h with the budget of a page text. The page
// window looks when it loads a page; the browser's text page when it opens a file.
#pragma once
#include "platform/file_probe.h"

namespace objmodel {

// Resolves the path (resolvePagePath) and probes its file (platform::probeFile, budget
// platform::limits::kReaderBytes). A null path names no file: nothing is looked at, and the
// probe says fine and not given. A path of kPathLimit bytes or more is not resolved: the
// probe says unnamed.
platform::FileProbe probePageFile(const char* path);

}  // namespace objmodel
