// Whole files by system path (GBK, drive form or relative; see platform/ospath.h).
#pragma once
#include <string>
#include <string_view>

namespace datastore {

// The path a page or script names, resolved by the page-path rule against the program
// folder ("/x" under the web root, "%x" beside the program folder, "D:..." as it is).
std::string resolveDataPath(std::string_view pagePath);

// The file's whole content into out. False, out untouched, when it cannot be read or holds
// more than the reader budget allows (platform/limits.h).
bool readWholeFile(const std::string& systemPath, std::string& out) noexcept;

// As readWholeFile, except that a missing file reads as empty (true). False only for a file
// that is there and cannot be read whole: a writer must not replace what it could not read.
bool readFileIfPresent(const std::string& systemPath, std::string& out) noexcept;

// Replaces the file's content (creating the file, not its folder) by the platform's rule
// (platform::replaceFile): a failure never leaves a half-written file, a read-only file is
// refused, a replaced file keeps its mode and owner and a hard-linked one its other names.
// False when it cannot be written.
bool writeWholeFile(const std::string& systemPath, std::string_view content) noexcept;

}  // namespace datastore
