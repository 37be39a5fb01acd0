// Ini ("profile") text as the Windows profile functions read and write it, on GBK bytes:
// "[Section]" lines open sections, "key=value" lines set keys, lines beginning with ";"
// are comments. Names are compared without regard to ASCII case and with blanks and
// tabs trimmed; the first section of a name and its first key of a name count. Writing
// changes only the line of the key it sets, or adds a line (and a section) where needed;
// every other byte of the text stays as it was.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace datastore::profile {

// The key's value, blanks and tabs trimmed and one pair of matching surrounding quotes
// (" or ') removed; nullopt when the section or the key is missing.
std::optional<std::string> findValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// A value read as a number the way the profile reader reads one: leading blanks, one
// sign, a "0x", "0o" or "0b" prefix for hexadecimal, octal or binary, then digits up to
// the first other character, wrapping in 32 bits; 0 when no digit comes.
int32_t intOfValue(std::string_view value);

// Whether a section name, key and value can be written without changing the file's
// structure: no CR or LF anywhere (a line break would inject lines of its own), a
// non-empty section without "]", a non-empty key without "=" that does not begin with
// "[" or ";".
bool isWritable(std::string_view section, std::string_view key, std::string_view value);

// The text with the key set to value: the key's line rewritten after its "=" (and the
// blanks after it); else a "key=value" line after the last key line of the section (or
// right after its header); else the section added at the end. New lines use the text's
// own line end (CR LF for a text without one). Needs isWritable.
std::string withValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace datastore::profile
