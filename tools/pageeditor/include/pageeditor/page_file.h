// A page file as the editor reads, writes and backs it up, named as pages name files: a path
// is resolved by the page-path rules ("/x" under the web root, a drive path as it is), and read
// and written by the host's whole-file helpers (text up to the first zero byte; written with
// one zero byte after it).
#pragma once
#include <string>

#include "pageeditor/section_splice.h"
#include "platform/file_replace.h"

namespace pageeditor {

// Reads the page into text. `missing` when there is no such file, `unreadable` when one is
// there but could not be read whole (text then untouched).
PageFile readPage(const std::string& path, std::string& text);

// Writes the text (folders made, file replaced). False on any file error; *why, when given,
// says why (platform::writeProblemText words it for the user).
bool writePage(const std::string& path, const std::string& text,
               platform::WriteOutcome* why = nullptr);

// True when the path names the shared default page new pages start from (by page path or
// as a file).
bool isDefaultPage(const std::string& path);

// Copies the page file byte for byte to the path followed by ".bak", over an older copy.
// True also when there is no page file to copy.
bool backupPage(const std::string& path);

}  // namespace pageeditor
