// Whole data files named as pages name them (the browser's and the page editor's): the path
// is resolved by the shared page-path rules ("/x" under the web root, "%x" beside the program
// folder, a drive path as it is, anything else under the program folder), then read or
// written by the one whole-file reader and writer of the platform layer.
#pragma once
#include <string>

namespace hostfiles {

// True with the text (ending at the file's first zero byte) when the file was read whole;
// false, text untouched, when it is missing or unreadable. An empty file gives true and "".
bool readFileToString(const std::string& path, std::string& text);

// Makes the missing folders and replaces the file's content with exactly the text
// (platform::writeStringToFile: a failed write leaves the old file whole). False on any
// file error.
bool writeStringToFile(const std::string& path, const std::string& text);

}  // namespace hostfiles
