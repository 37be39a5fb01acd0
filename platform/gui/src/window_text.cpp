/*
 * Converts between GBK bytes and Qt strings through UTF-16, and between CR LF and Qt's LF line
 * breaks.
 */
#include "window_text.h"

#include "platform/codec.h"

namespace gui::detail {

QString fromGbk(std::string_view gbk) {
  std::u16string wide = platform::toUtf16Lossy(gbk, platform::CodePage::Gbk);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string toGbk(const QString& text) {
  std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()),
                           static_cast<std::size_t>(text.size()));
  return platform::fromUtf16Lossy(wide, platform::CodePage::Gbk);
}

QString fromCrLf(QString text) {
  // CR LF is replaced first, else each pair would become two LFs: "a\r\nb\rc" gives "a\nb\nc".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString toCrLf(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace gui::detail
