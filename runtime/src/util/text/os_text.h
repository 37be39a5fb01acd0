// Texts crossing to the operating system and back: the system's texts are GBK; the
// operating system's names, command lines, environment and terminals, and the desktop's
// services and files (speech, workbooks), are UTF-8.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec.h"

namespace util::ostext {

// GBK to UTF-8; empty when the text is not valid GBK (so that nothing else is named).
inline std::optional<std::string> toOs(std::string_view gbk) {
  std::string out;
  if (!platform::convert(gbk, platform::CodePage::Gbk, platform::CodePage::Utf8, out))
    return std::nullopt;
  return out;
}

// GBK to UTF-8 for a text that is only shown or spoken: a byte that is not GBK is replaced
// and the rest converts.
inline std::string toOsLossy(std::string_view gbk) {
  return platform::convertLossy(gbk, platform::CodePage::Gbk, platform::CodePage::Utf8);
}

// UTF-8 to GBK; a character GBK lacks, or a byte that is not UTF-8, becomes "?".
inline std::string fromOs(std::string_view utf8) {
  return platform::convertLossy(utf8, platform::CodePage::Utf8, platform::CodePage::Gbk);
}

// Converted when the whole text converts, else the bytes unchanged: environment values
// are not always UTF-8 and must still make the round trip.
inline std::string toOsOrRaw(std::string_view gbk) {
  std::string out;
  return platform::convert(gbk, platform::CodePage::Gbk, platform::CodePage::Utf8, out)
             ? out
             : std::string(gbk);
}
inline std::string fromOsOrRaw(std::string_view utf8) {
  std::string out;
  return platform::convert(utf8, platform::CodePage::Utf8, platform::CodePage::Gbk, out)
             ? out
             : std::string(utf8);
}

}  // namespace util::ostext
