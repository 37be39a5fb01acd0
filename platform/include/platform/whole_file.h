// Whole files as the host programs read and write them: page and script texts, API scripts.
// Paths are system paths (GBK, drive form or relative to the current folder); a host resolves
// a page path (objmodel::resolvePagePath) before it hands it here.
#pragma once
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Reads the whole file; the text ends at the file's first zero byte. True only when every
// byte of the file was read (an empty file gives true and an empty text); false, text
// untouched, when the file is missing, a folder, unreadable or read short.
PLATFORM_API bool readFileToString(std::string_view systemPath, std::string& text);

// Makes every missing folder of the path, creates the file (an existing one is emptied) and
// writes the text followed by one zero byte, so the file reads back through
// readFileToString as the same text and older readers find the terminator they expect.
// False when a folder or the file cannot be made or a write fails.
PLATFORM_API bool writeStringToFile(std::string_view systemPath, std::string_view text);

}  // namespace platform
