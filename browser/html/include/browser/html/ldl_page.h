// LDL pages: an "ldl://query?ID=<id>" command shows one of the current user's LDL scripts as a
// two-column HTML table. The script runs once with `$$me`, an empty object it fills; the units
// of its member "props" become the table's rows, in order. The HTML page writes the result
// into its document.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace html {

// The command prefix, compared without regard to case over its 15 characters.
inline constexpr std::string_view kLdlPrefix = "ldl://query?ID=";

// The script an LDL command names: the parent of the program folder, then
// "\yubBrowserData\user\", the user, "\ldl\", the id (its letter case kept) and ".yub".
// nullopt when the command lacks the prefix, the id is empty, or the id holds a ".." segment
// (split at "/" and "\") or a ":", so that an id only ever names a file of the user's "ldl"
// folder.
std::optional<std::string> ldlScriptPath(std::string_view command, std::string_view user);

// The command's page into html: "<table border="1">", one row per unit of "props" (a named
// unit "<td>name</td><td>value</td><tr />" with "&nbsp;" for an empty value; a nameless one a
// blue cell over both columns, one size larger), then "</table>". Texts go in as they are:
// they come from the user's own scripts. A missing or failing script, or no runtime, gives the
// empty table and still true. False, html unchanged, when ldlScriptPath refuses the command.
bool openLdlPage(std::string_view command, std::string_view user, std::string& html);

}  // namespace html
