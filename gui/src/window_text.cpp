/*
 * Turns CR LF and lone CR into LF for Qt, and each LF back into CR LF.
 */
#include "window_text.h"


namespace gui::detail {

QString fromCrLf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString toCrLf(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace gui::detail
