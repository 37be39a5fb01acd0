// The system's GBK texts as Qt strings and back (Qt works in UTF-16).
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "platform/codec.h"

namespace util::gui {

inline QString fromGbk(std::string_view gbk) {
  std::u16string wide = platform::toUtf16Lossy(gbk, platform::CodePage::Gbk);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// A character GBK lacks becomes "?".
inline std::string toGbk(const QString& text) {
  std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()),
                           static_cast<std::size_t>(text.size()));
  return platform::fromUtf16Lossy(wide, platform::CodePage::Gbk);
}

}  // namespace util::gui
