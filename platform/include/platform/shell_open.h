// What "open this" means on Linux: a program file is started with its parameters; a
// document, a folder or an address is handed to the desktop's opener, xdg-open.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"

namespace sys {

// True for an address with a scheme of two or more characters ("http://...", "mailto:x");
// a drive letter ("C:") is no scheme.
PLATFORM_API bool isAddress(std::string_view target) noexcept;

// The program file a target names, or empty when it names none: the path itself or, when
// that does not exist and it ends in ".exe", the path without it; a name without "/" is
// searched in PATH the same way, then its stand-ins (programStandIns). Only regular files
// this process may execute count.
PLATFORM_API std::string findProgram(const std::string& target);

// The arguments to start for opening `target` (UTF-8, an operating-system path or an
// address) with `parameters` (a command-line tail split by the Windows rules): the program
// and its parameters when target is a program, else {"xdg-open", target}, the target one
// argument whatever it holds (the parameters are not passed to a document's program; a
// target beginning with "-" is given as "./-..." so that it can never be taken for an
// option). Parameters that are an address (a page's, which may hold blanks and quotes) go to
// the program as one argument, never split. A web browser's program name with neither the
// program nor a stand-in here gives no arguments: nothing can be started.
PLATFORM_API std::vector<std::string> openCommand(const std::string& target, std::string_view parameters);

}  // namespace sys
