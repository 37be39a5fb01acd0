// Reading .csv files as the spreadsheet program opens them: one sheet named after the file
// without its extension; fields split by commas, records by CR LF, LF or CR; a field in
// double quotes may hold commas, line breaks and doubled quotes (RFC 4180); whole numbers
// typed as integers, decimal numbers as reals, everything else as text. The text is UTF-8
// when it carries the UTF-8 mark or is valid UTF-8, else GBK.
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/codec.h"
#include "platform/limits.h"
#include "platform/whole_file.h"
#include "util/workbooks/workbook.h"

namespace util::workbook {
namespace {

// The longest sheet name the spreadsheet program keeps; a longer file name is cut there.
constexpr std::size_t kMaxSheetNameCharacters = 31;

// The file's name without its folder and its extension, cut to a sheet name's length
// (counted in UTF-8 characters).
std::string sheetNameOf(const std::string& osPath) {
  std::string name = osPath.substr(osPath.find_last_of('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;  // continuation byte
    if (++characters > kMaxSheetNameCharacters) {
      name.resize(i);
      break;
    }
  }
  return name;
}

// The text as UTF-8: without its mark when it has one, as it is when it is valid UTF-8,
// else read as GBK.
std::string asUtf8(std::string bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  std::u16string ignored;
  if (platform::toUtf16(bytes, platform::CodePage::Utf8, ignored)) return bytes;
  return platform::convertLossy(bytes, platform::CodePage::Gbk, platform::CodePage::Utf8);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The cell a field becomes. Surrounding blanks do not keep a number from being one.
Cell cellOf(std::string&& field) {
  Cell cell;
  std::string_view number(field);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  std::string_view digits = number;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // [digits][.digits][e[sign]digits], with at least one digit before the exponent
  std::size_t i = 0, mantissaDigits = 0;
  bool point = false, exponent = false;
  while (i < digits.size() && isDigit(digits[i])) ++i, ++mantissaDigits;
  if (i < digits.size() && digits[i] == '.') {
    point = true;
    ++i;
    while (i < digits.size() && isDigit(digits[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits > 0 && i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < digits.size() && (digits[j] == '+' || digits[j] == '-')) ++j;
    const std::size_t first = j;
    while (j < digits.size() && isDigit(digits[j])) ++j;
    if (j > first) exponent = true, i = j;
  }
  if (mantissaDigits == 0 || i != digits.size()) {
    cell.kind = Cell::Kind::Text;
    cell.text = std::move(field);
    return cell;
  }
  const bool negative = number.front() == '-';
  if (!point && !exponent) {
    int64_t whole = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (error == std::errc() && end == digits.data() + digits.size()) {
      if (negative) whole = -whole;
      if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()) {
        cell.kind = Cell::Kind::Number;
        cell.number = static_cast<double>(whole);
        cell.integer = true;
        return cell;
      }
    }
  }
  double real = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), real);
  if (error != std::errc() || end != digits.data() + digits.size()) {  // past a double's range
    cell.kind = Cell::Kind::Text;
    cell.text = std::move(field);
    return cell;
  }
  cell.kind = Cell::Kind::Number;
  cell.number = negative ? -real : real;
  return cell;
}

// Splits the text into the sheet's cells; false when it passes the grid or the cell budget.
bool fillSheet(std::string_view text, Sheet& sheet) {
  int32_t row = 0, column = 0, lastRow = -1, lastColumn = -1;
  int64_t cells = 0;
  std::string field;
  auto store = [&]() {
    if (field.empty()) return true;
    if (++cells > kMaxCells) return false;
    sheet.cells[{row, column}] = cellOf(std::move(field));
    field.clear();
    lastRow = std::max(lastRow, row);
    lastColumn = std::max(lastColumn, column);
    return int64_t{lastRow + 1} * (lastColumn + 1) <= kMaxCells;
  };
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] == '"') {  // a quoted field: up to the lone closing quote
      for (++i; i < n; ++i) {
        if (text[i] != '"') {
          field += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    // An unquoted field, or what follows a closing quote, runs to the next comma or line end.
    const std::size_t stop = text.find_first_of(",\r\n", i);
    const std::size_t end = stop == std::string_view::npos ? n : stop;
    field.append(text.substr(i, end - i));
    i = end;
    if (!store()) return false;
    if (i >= n) break;
    if (text[i] == ',') {
      if (++column >= kMaxColumns) return false;
      ++i;
      continue;
    }
    i += text[i] == '\r' && i + 1 < n && text[i + 1] == '\n' ? 2 : 1;
    if (i < n && ++row >= kMaxRows) return false;
    column = 0;
  }
  sheet.rows = std::max(lastRow + 1, 1);
  sheet.columns = std::max(lastColumn + 1, 1);
  return true;
}

}  // namespace

bool isCsvPath(const std::string& osPath) {
  const std::size_t slash = osPath.find_last_of('/');
  const std::size_t dot = osPath.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string extension = osPath.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == "csv";
}

std::optional<Workbook> readCsv(int fd, const std::string& osPath) {
  std::string bytes;
  if (!platform::readWholeOpenFile(fd, bytes, kMaxCsvBytes)) return std::nullopt;
  Sheet sheet;
  sheet.name = sheetNameOf(osPath);
  if (!fillSheet(asUtf8(std::move(bytes)), sheet)) return std::nullopt;
  Workbook book;
  book.sheets.push_back(std::move(sheet));
  return book;
}

}  // namespace util::workbook
