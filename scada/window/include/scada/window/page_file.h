// What the page window reads from a page file's name, and what it says of a page file it
// looked at (objmodel::probePageFile) and could not load.
#pragma once
#include <string>

#include "platform/file_probe.h"

namespace scada {

// True when the file name's extension (from the last "." of the name, folders left out)
// is ".scat" in any case: a template page, whose bricks stand under "$$Template".
bool isTemplatePage(const char* file);

// The English words for the debug line of a page file that was not loaded; empty for fine.
std::string pageFileReasonWords(const platform::FileProbe& probe);
// False, with one debug-output line naming the file, when the probe found the file past the
// budget of a page text: such a page is refused before anything of the window changes.
bool pageFileWithinBudget(const platform::FileProbe& probe);

}  // namespace scada
