// Small text operations on zero-terminated 8-bit GBK text. They work byte by byte,
// except normalizeLineEnds and shortenText, which keep double-byte characters whole
// (a byte with the high bit set and the byte after it). Results go into the caller's
// string; where an operation says "out unchanged", it does not touch it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "objmodel/value.h"

namespace objmodel {

// out = text with every occurrence of pattern, searched left to right without
// overlapping, replaced by replacement. An empty or null pattern gives the text as it
// is; a null text gives "".
void replaceAll(std::string& out, const char* replacement, const char* text, const char* pattern) noexcept;

// out = text without the leading and trailing bytes found in set; a null or empty set
// means "\t\n\v\f\r ". A null text gives "". Always 1.
int trim(const char* text, const char* set, std::string& out) noexcept;
// The same, stripping only leading bytes.
int trimLeft(const char* text, const char* set, std::string& out) noexcept;

// The first / last n bytes (the whole text when n is not below its length). n of 0 or
// less, or a null text, leaves out unchanged. Always true.
bool leftPart(int32_t n, const char* text, std::string& out) noexcept;
bool rightPart(int32_t n, const char* text, std::string& out) noexcept;
// Bytes from..to-1. A negative position has the length added once; from is raised to 0
// and to clamped into 0..length. Out unchanged for a null or empty text, or when from is
// not below the length or not below to. Always true.
bool midPart(int32_t to, int32_t from, const char* text, std::string& out) noexcept;

// n spaces; n of 0 or less leaves out unchanged.
void makeSpaces(int32_t n, std::string& out) noexcept;
// The text followed by spaces up to n bytes (a longer text is given whole); a null text
// or n of 0 or less leaves out unchanged.
void padRight(int32_t n, std::string& out, const char* text) noexcept;

// Display form of at most 12 bytes: texts shorter than 13 bytes as they are, longer ones
// as their first 9 bytes and "...", or their first 8 bytes and "...." when byte 8 starts a
// double-byte character. A null text leaves out unchanged.
void shortenText(const char* text, std::string& out) noexcept;

// Position of the first occurrence of byte in text; -1 when absent or text is null.
int32_t findChar(char byte, const char* text) noexcept;

// Splits "Namespace::function" at the first "::". An empty namespace leaves nameSpace
// unchanged. False, both unchanged, for a null name or one without "::".
bool splitCallName(const char* name, std::string& nameSpace, std::string& function) noexcept;

// Repairs a text whose line ends are mostly CR LF: when CR LF pairs outnumber both the
// lone CRs and the lone LFs and at least one lone one exists, out is the text without its
// lone CR and LF bytes and the answer is the number dropped; otherwise out is the text and
// the answer 0. A null text counts as "".
int32_t normalizeLineEnds(const char* text, std::string& out) noexcept;

// Appends to list every non-empty piece of text between bytes of separators.
void splitText(const char* text, std::vector<std::string>& list, const char* separators) noexcept;

// Makes target an object ("Util::assureObject"), which must then answer "isObject" with a
// non-zero int (else false), sends it "clear" and "add" with every non-empty piece of the
// text between separator bytes. True.
bool splitToObject(YUB_X* target, const char* text, const char* separators) noexcept;
// As splitToObject, with the text passed through normalizeLineEnds and cut at each
// "\r\n": every line is added, empty ones included, and the rest after the last "\r\n"
// (possibly empty) is the last line.
bool splitLinesToObject(const char* text, YUB_X* target) noexcept;

}  // namespace objmodel
