// A page file as the editor reads, writes and backs it up, named as pages name files: a path
// is resolved by the page-path rules ("/x" under the web root, a drive path as it is), and read
// and written by the host's whole-file helpers (text up to the first zero byte; written with
// one zero byte after it).
#pragma once
#include <string>

#include "section_splice.h"

namespace pageeditor {

// Reads the page into text. `missing` when there is no such file, `unreadable` when one is
// there but could not be read whole (text then untouched).
PageFile readPage(const std::string& path, std::string& text);

// Writes the text (folders made, file replaced). False on any file error.
bool writePage(const std::string& path, const std::string& text);

// Copies the page file byte for byte to the path followed by ".bak", over an older copy.
// True also when there is no page file to copy.
bool backupPage(const std::string& path);

// The path a command-line argument stands for: a drive path ("C:...") as it is, a path
// beginning with "\" as a page path under the web root (how the browser hands its pages over),
// anything else an operating-system path made absolute against the current folder. In the
// system's text (GBK); the argument arrives as UTF-8.
std::string commandLinePath(const std::string& argument);

}  // namespace pageeditor
