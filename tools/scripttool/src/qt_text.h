// GBK texts of the system to and from Qt's strings, at the widget edge only.
#pragma once
#include <QString>
#include <string>
#include <string_view>

#include "platform/codec.h"

namespace scripttool {

inline QString fromGbk(std::string_view gbk) {
  std::u16string utf16 = platform::toUtf16Lossy(gbk, platform::CodePage::Gbk);
  return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

inline std::string toGbk(const QString& text) {
  return platform::fromUtf16Lossy(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size())),
      platform::CodePage::Gbk);
}

}  // namespace scripttool
