// The script path a user types on the command line, turned into the path the system is
// handed: absolute, in drive form, GBK.
#pragma once
#include <string>
#include <string_view>

namespace hostscripts {

// A path beginning with "\\" is a page path of the web root (the browser starts console
// scripts so; a user never types a leading backslash): it is resolved as pages resolve
// paths, under the "wwwroot" folder beside the program folder.
// A path with a drive letter and a colon ("Z:/home/a.yub", "C:\x\a.yub") is already in the
// system's form and is returned as it is. Any other text is an operating-system path
// (UTF-8): a relative one is placed under currentFolder (an absolute operating-system
// path), "." and ".." parts are folded, and the result is converted with
// platform::fromOsPath ("/home/a.yub" becomes "Z:/home/a.yub"). The typed text is UTF-8 in
// every form and becomes GBK. Empty for a relative path when there is no current folder, and
// for a path holding a letter GBK lacks (it would name another file).
std::string systemScriptPath(std::string_view typed, std::string_view currentFolder);

// True when a system path names a regular file (found as the system finds files: the drive
// mapped, each component retried without regard to case).
bool isRegularFile(const std::string& systemPath);

// True when that regular file can be read whole as a script: this process may read it and
// it is within the size the script engine reads (platform::kMaxWholeFile).
bool isReadableScript(const std::string& systemPath);

// A path on an error line as a person reads it here: a system path (GBK, drive form or not)
// without its drive, "/" separators (platform::shownPath), in UTF-8 as the terminal and the
// typed arguments are.
std::string shownPath(const std::string& systemPath);

// A script name as typed (UTF-8) for an error line: as it is, but a drive-form name (the
// browser starts console scripts so) without its drive, as shownPath.
std::string shownTyped(const std::string& typed);

// True for a page template (".yubx", in any letter case), which prints its page;
// every other script is compiled as script text.
bool isPageTemplate(std::string_view path);

}  // namespace hostscripts
