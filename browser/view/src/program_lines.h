// The command lines of the outside programs the view starts (the console program, the page
// editor, Notepad++, the scripts' "system:" programs), and starting them.
#pragma once
#include <string>

namespace browser::programs {

// The program folder, "/" separators.
std::string programFolder();
// A page path resolved to a file path (page path rules), every separator written as "\".
std::string resolvedWithBackslashes(const std::string& pagePath);
// The console program in the program folder on the script: the program and the script each
// quoted when they hold a blank or tab, so the line names them whatever the folders are.
std::string consoleLine(const std::string& programFolder, const std::string& script);
// "Util::winExec" of the line; true when the program started.
bool winExec(const std::string& line);

}  // namespace browser::programs
