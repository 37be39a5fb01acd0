// The script engine's reports as a host shows them in a box or a pane, a line each.
#pragma once
#include <string>
#include <string_view>

namespace hostkit {

// What begins the report that quotes the text an error was found in.
inline constexpr char kContextMark[] = "ERROR Context:";

// One report of the engine as a line: its first line, without trailing blanks; for an error's
// context, the rest of the error's own line that it quotes, without leading blanks, after one
// blank (kContextMark alone when that rest is empty: the lines after it are no part of the
// error), as the console host shows it.
std::string engineReportLine(std::string_view write);

}  // namespace hostkit
