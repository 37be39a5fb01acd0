// The script engine's reports as a host shows them in a box or a pane, a line each.
#pragma once
#include <string>
#include <string_view>

namespace hostkit {

// What begins the report that quotes the text an error was found in.
inline constexpr char kContextMark[] = "ERROR Context:";

// One report of the engine as a line: its first line, without trailing blanks; for an error's
// context, the text it quotes from its first character that is no blank or line end, after
// one blank (kContextMark alone when it quotes nothing).
std::string engineReportLine(std::string_view write);

}  // namespace hostkit
