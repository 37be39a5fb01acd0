// GBK texts of the window layer as Qt strings and back; line breaks of multi-line texts.
#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace gui::detail {

QString fromGbk(std::string_view gbk);
// A character GBK lacks becomes "?".
std::string toGbk(const QString& text);

// Multi-line edits give and take CR LF; Qt keeps LF.
QString fromCrLf(QString text);
QString toCrLf(QString text);

}  // namespace gui::detail
