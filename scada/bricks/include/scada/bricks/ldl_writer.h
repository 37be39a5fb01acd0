// The line writers of the design text (LDL): every line ends with CR LF; "(key)\tvalue" is
// a value line. Each writer replaces its out text with exactly one line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace scadaLDL {

// A value as it may stand on a line: a value without line breaks is unchanged; otherwise
// its lines (a CR LF, a lone CR or a lone LF ends a line) are joined by CR LF and every
// continuation line starts with one TAB, which the LDL reader drops again. So no text can
// end a line early, open a section or add a member.
std::string lineValue(std::string_view value);

// "(" key ")" TAB value CR LF; the value through lineValue.
void writeLine(std::string_view value, std::string& out, std::string_view key);
// "[" key "]" TAB value CR LF (the bracket form of types, names, colours and file names).
void writeTextLine(std::string_view value, std::string& out, std::string_view key);
// The integer as "Util::toString" spells it.
void writeInt(std::string_view key, int32_t value, std::string& out);
// The real as "Util::toString" spells it.
void writeReal(std::string& out, double value, std::string_view key);
// Key prefix "." key.
void writeDotted(std::string_view value, std::string& out, std::string_view key,
                 std::string_view prefix);
void writeDottedInt(std::string_view key, std::string& out, std::string_view prefix,
                    int32_t value);
// "(font.autoSizeRate)" with the real.
void writeFontAutoSize(std::string& out, double rate);

// "Util::toString" of an int and of a real; empty without a runtime.
std::string intText(int32_t value);
std::string realText(double value);

}  // namespace scadaLDL
