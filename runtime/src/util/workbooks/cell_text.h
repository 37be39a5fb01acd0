// The text Excel displays for a cell, approximated from the cell's value and number format:
// General, fixed, thousands, percent, scientific, the built-in and custom date and time
// formats, literal text, sections for positive, negative, zero and text; booleans as TRUE
// and FALSE, errors as their text. What depends on the column's width (General's number
// of digits, "####" for a number too wide) is taken for Excel's standard column width.
// Names of months and days are English; the locale-dependent built-in formats follow a
// Chinese (PRC) Excel.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "util/workbooks/workbook.h"

namespace util::workbook {

// The code of a built-in number format id; "" for General and ids with no code.
std::string builtinFormat(int id);

// The displayed text (UTF-8) of a cell.
std::string displayText(const Cell& cell, bool date1904);

// A number under a format code (UTF-8; "" is General).
std::string formatNumber(double value, std::string_view format, bool date1904);

// The serial number of an ISO 8601 date, date and time or time ("2024-01-15",
// "2024-01-15 13:45:30", "2024-01-15T13:45:30.5Z", "13:45:30"); nullopt for other text.
std::optional<double> serialFromIso(std::string_view text, bool date1904);

}  // namespace util::workbook
