// What the page window reads from a page file's name.
#pragma once
#include <string>

namespace scada {

// True when the file name's extension (from the last "." of the name, folders left out)
// is ".scat" in any case: a template page, whose bricks stand under "$$Template".
bool isTemplatePage(const char* file);

// False, with one debug-output line naming the file, when the page file holds more than
// the longest text the system reads (platform::limits::kReaderBytes): such a page is refused
// before anything of the window changes. A file that cannot be sized (missing, no regular
// file) passes: its load fails as the runner's reading fails.
bool pageFileWithinBudget(const char* file);

// Why the page file cannot be read as a page, or empty when it can (a readable regular
// file, or no file at all): missing, a folder, a FIFO, a device, a socket, or what the
// system answered when it was opened.
std::string unreadablePageReason(const char* file);

}  // namespace scada
