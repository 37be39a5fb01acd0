// Page templates (".yubx"): text with embedded code between "<%" and "%>", turned into
// script text whose literal parts print exactly as written.
#pragma once
#include <string>
#include <string_view>

namespace script {

// The script expression whose value is exactly the bytes of text: one quoted literal when
// the text holds no single quote, else quoted pieces joined with "+" (a literal cannot hold
// its own quote character, so a single quote travels in a double-quoted piece). Backslashes
// are doubled so that no escape is decoded; a double-byte character is left as it is, since
// the scanner keeps its two bytes together. The text must hold no zero byte.
std::string quoteScriptText(std::string_view text);

// Converts a template into script text: each run of literal text becomes one statement
// «print <quoteScriptText(run)>;», each code section between "<%" and "%>" is copied
// unchanged, in template order and without separators (code sections end their own
// statements with ";"). The template ends at its first zero byte; an empty one gives an empty
// script. False, script untouched, when a "<%" has no "%>" after it.
bool templateToScript(std::string_view templateText, std::string& script);

}  // namespace script
