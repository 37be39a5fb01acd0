// Conversions of the scanner's literal tokens into values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace script {

// Decimal digits as a signed 32-bit value; saturates at 2147483647 without a message.
int32_t scanDecimal(std::string_view digits);

// Hexadecimal digits (no prefix) as a signed 32-bit value; saturates at 2147483647 without a
// message, so "FFFFFFFF" is 2147483647, not -1.
int32_t scanHex(std::string_view digits);

// The text of a TK_REAL token read in the "C" locale. When the text overflows a double the
// result is infinite and "number too big\n" is written to standard output; underflow is silent.
double scanReal(std::string_view text);

// The value of a string literal's token text: the first and last byte (the quotes) dropped,
// then escapes decoded left to right. A byte from 0x80 up is copied with the byte after it
// (a double-byte character whose trail byte is a backslash stays intact). A backslash is
// dropped and the next byte decides: n t r a b f v give their control bytes, 0 ends the value,
// any other byte stands for itself; a backslash at the very end is dropped. A backslash before
// a double-byte character is dropped and the character kept whole.
std::string decodeStringLiteral(std::string_view quoted);

}  // namespace script
