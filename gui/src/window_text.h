// Line breaks of multi-line texts (GBK texts cross to Qt through gui/qt_interop.h).
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace gui::detail {

// Multi-line edits give and take CR LF; Qt keeps LF.
QString fromCrLf(QString text);
QString toCrLf(QString text);

}  // namespace gui::detail
