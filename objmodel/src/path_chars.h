// How path text is scanned: separators are found character by character, so the second
// byte of a double-byte GBK character (which may be 0x5C, the code of "\") is never taken
// for one. Internal to the object-model library.
#pragma once
#include <string>
#include <string_view>

#include "platform/gbk.h"

namespace objmodel::pathchars {

// Any high byte pairs (the script rule, not only 0x81..0xFE): paths are texts scripts made.
using platform::gbk::isScriptLeadByte;
inline bool isSeparator(char c) noexcept { return c == '/' || c == '\\'; }

// Every "\" that is a separator becomes "/"; double-byte characters are copied whole.
inline std::string withSlashes(std::string_view path) {
  std::string out(path);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (isScriptLeadByte(out[i]) && i + 1 < out.size()) ++i;
    else if (out[i] == '\\') out[i] = '/';
  }
  return out;
}

// Position of the last separator, npos when there is none.
inline std::size_t lastSeparator(std::string_view path) noexcept {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (isScriptLeadByte(path[i]) && i + 1 < path.size()) ++i;
    else if (isSeparator(path[i])) last = i;
  }
  return last;
}

}  // namespace objmodel::pathchars
