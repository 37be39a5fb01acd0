// The program that opens a document ("Util::findExecutable"): an executable file is its own
// program; any other file is opened by the desktop's default application for its type, as
// the freedesktop.org shared MIME database and mimeapps.list files register it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace util::apps {

// The program for the document, in drive form; empty when the document does not exist or
// no program is registered for its type. A relative document is looked up in folder when
// folder is not empty, else in the current folder.
std::optional<std::string> findProgram(std::string_view document, std::string_view folder) noexcept;

// The MIME type the shared MIME database's glob rules give a file name ("" when none).
std::string mimeTypeOfName(std::string_view osName);

// The program of the default application registered for a MIME type: the operating-system
// path of the executable its desktop entry runs ("" when none).
std::string defaultProgramFor(std::string_view mimeType);

}  // namespace util::apps
