// Splitting a command line into arguments by the Windows C runtime's rules, so that a
// command line written for Windows starts the same program with the same arguments
// without any shell in between.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.h"

namespace sys {

// The arguments of a command line, the program first. The text must be one in which the
// bytes of a multi-byte character are never ASCII (UTF-8), since the rules look at blank,
// tab, quote and backslash bytes.
//
// The program token ends at the first blank or tab outside quotes; quotes in it only
// group and are dropped, backslashes are plain characters. In the other arguments:
// 2n backslashes before a quote give n backslashes and the quote opens or closes a quoted
// part; 2n+1 backslashes before a quote give n backslashes and a literal quote; inside a
// quoted part two quotes give one literal quote; backslashes before anything else stay as
// they are. Blanks and tabs outside quoted parts separate arguments.
PLATFORM_API std::vector<std::string> splitWindowsCommandLine(std::string_view line);

// A program path or an argument written into a command line so that
// splitWindowsCommandLine reads it back as the same one token. A text without blank, tab or
// quote (and not empty) stays as it is; any other is put in quotes, the quotes it holds and
// the backslashes before them (and before the closing quote) escaped by the argument rules.
// With `gbk` the text is GBK and the second byte of a double-byte character, which may be
// 0x5C or 0x22, is never taken for a backslash or quote (the line is converted to UTF-8
// before it is split); otherwise it is UTF-8, whose multi-byte characters hold no ASCII.
PLATFORM_API std::string quoteCommandArgument(std::string_view text, bool gbk);
// The program token's form: quotes only group there and nothing escapes, so a program
// path holding a blank or tab is wrapped in quotes as it is (it cannot itself hold one).
PLATFORM_API std::string quoteCommandProgram(std::string_view path);

// The program token as this system names it: "\" becomes "/" and a leading drive ("C:")
// becomes the root, as at every path boundary of the system.
PLATFORM_API std::string programPathOf(std::string_view token);

// Whether a program name ends in ".exe" (any case) with a name before it: such a program
// that does not exist here is tried again without the suffix.
PLATFORM_API bool endsWithExe(std::string_view name);

// The programs that stand in for a web browser named by its Windows program file when no
// program of that name exists, in order of preference: "iexplore" the desktop's opener
// (xdg-open), "chrome" google-chrome or chromium, "firefox" firefox or firefox-esr (the bare
// name in any case, with or without ".exe"). Empty for every other name and for a path.
PLATFORM_API std::vector<std::string> programStandIns(std::string_view name);

}  // namespace sys
