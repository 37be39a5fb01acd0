// Line writers of the design text: each replaces its out text with exactly one line ending
// in CR LF. The value form "(key)\tvalue" is used for every member except the type and the
// named sub-keys of "bgn" and "border", which use the text form "[key]\tvalue". Every value
// passes through lineValue (writers with an escape of their own, like the Text brick's
// backslash and n, apply it first).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class YUB_IX;

namespace scadaLDL {

// A value as it may stand on a line: a value without line breaks is unchanged; otherwise its
// lines (a CR LF, a lone CR or a lone LF ends a line) are joined by CR LF and every
// continuation line starts with one TAB, which the LDL reader drops again. So a text set by
// a script comes back whole when the page is read again, and none of its lines can open a
// section or add a member.
std::string lineValue(std::string_view value);

// "(" key ")" TAB value CR LF.
void writeLine(std::string_view value, std::string& out, std::string_view key);
// "[" key "]" TAB value CR LF.
void writeTextLine(std::string_view value, std::string& out, std::string_view key);
// The int in decimal.
void writeInt(std::string_view key, int32_t value, std::string& out);
// The real as "Util::toString" spells it (an empty value without a runtime).
void writeReal(std::string& out, double value, std::string_view key);
// The key prefix "." key.
void writeDotted(std::string_view value, std::string& out, std::string_view key,
                 std::string_view prefix);
void writeDottedInt(std::string_view key, std::string& out, std::string_view prefix,
                    int32_t value);
// "(font.autoSizeRate)" with the real.
void writeFontAutoSize(std::string& out, double rate);

// Appending forms, for the decoration writers that build several lines.
std::string line(std::string_view key, std::string_view value);
std::string textLine(std::string_view key, std::string_view value);
std::string intLine(std::string_view key, int32_t value);

// Value spellings: the colour text of "Util::toColorString" (a name where one exists, else
// "#" and six hex digits; empty without a runtime) and the real of "Util::toString".
std::string colorText(uint32_t colorRef);
std::string realText(double value);

// An author's value as it was written: an int in decimal, a real as realText, a text as it
// is. False (and nothing) for any other kind of value.
bool writtenText(const YUB_IX& value, std::string& out);
// A text the reader would take for a number in the value form ("12", "-3", "1.5000").
bool readsAsNumber(std::string_view text);
// The line that gives the author's value back with its kind: ints and reals in the value
// form, texts in the value form unless they would read back as numbers (then the text
// form). Empty for a value writtenText cannot spell.
std::string authorLine(std::string_view key, const YUB_IX& value);

}  // namespace scadaLDL
