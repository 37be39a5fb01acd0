// Searching, comparing, replacing and splitting GBK text. A match is only taken where it
// begins on a character of the text, never on the trail byte of a double-byte character
// (whose trail may be "\" or a letter), so a search never finds half a character.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace util::text {

// Byte position of the first match of pattern, or npos. An empty pattern matches at 0.
std::size_t findText(std::string_view text, std::string_view pattern);
bool startsWith(std::string_view text, std::string_view pattern);
bool endsWith(std::string_view text, std::string_view pattern);

// -1, 0 or 1 by unsigned bytes (as texts end, a shorter text orders first).
int compareBytes(std::string_view a, std::string_view b);
// The C library's comparisons: the difference of the first differing bytes (a text's end
// reading as byte 0), so negative, zero or positive. The NoCase forms fold single-byte
// ASCII letters to lower case first. The N forms compare at most count bytes; a negative
// count compares the whole texts, as the C library's unsigned count would.
int compareNoCase(std::string_view a, std::string_view b);
int compareN(std::string_view a, std::string_view b, int32_t count);
int compareNoCaseN(std::string_view a, std::string_view b, int32_t count);

// Every match of from, left to right and without overlapping, replaced by to. An empty
// from gives the text unchanged. nullopt once the result would pass limit bytes: the
// replacing stops there, so the work and the memory stay within the input and the limit
// (a text of many matches replaced by a long text never grows past the limit).
std::optional<std::string> replaceAll(std::string_view text, std::string_view from,
                                      std::string_view to, std::size_t limit);

// Splits at the first match of separator: true with the parts before and after it; false
// (both parts empty) when the separator is empty or absent.
bool splitAtFirst(std::string_view text, std::string_view separator, std::string& before,
                  std::string& after);

// The pieces between "\r\n" pairs; the rest after the last pair is always a piece (so the
// empty text gives one empty piece). A lone CR or LF stays inside its piece.
std::vector<std::string> splitLines(std::string_view text);

// Blank, tab, CR, LF and comma: what separates tokens.
inline constexpr std::string_view kTokenDelimiters = " \t\r\n,";

// The runs of characters between delimiter characters (any character of delimiters,
// double-byte ones included), with no empty pieces.
std::vector<std::string> splitTokens(std::string_view text, std::string_view delimiters);

// "&", the double quote, "'", "<" and ">" written as HTML entities.
std::string toHtml(std::string_view text);

}  // namespace util::text
