// Key codes as the console services give them: a terminal sends escape sequences for its
// special keys and UTF-8 for other characters; scripts expect the codes of the Windows
// console (two codes for a special key, a prefix 0 or 224 and the key's scan code; GBK
// bytes for a Chinese character; 13 for Enter, 8 for Backspace).
#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace util::console {

// The codes of a special key from the bytes that followed ESC ("[A", "OP", "[15~" ...);
// nullopt for a sequence this table does not know.
std::optional<std::vector<int>> specialKeyCodes(std::string_view afterEscape);

// True when the bytes after ESC so far form a whole sequence (a CSI sequence ends with a
// byte 0x40-0x7E, an SS3 one after its one letter), so reading can stop.
bool escapeSequenceComplete(std::string_view afterEscape);

// The codes of one character typed at a terminal: its UTF-8 bytes converted to GBK bytes
// (one code per byte), Enter and Backspace mapped; a character GBK lacks, or bytes that
// are not UTF-8, give "?".
std::vector<int> characterCodes(std::string_view utf8);

}  // namespace util::console
