// Reading .csv files as the spreadsheet program opens them: one sheet named after the file
// without its extension; fields split by commas, records by CR LF, LF or CR; a field in
// double quotes may hold commas, line breaks and doubled quotes (RFC 4180); whole numbers
// typed as integers, decimal numbers as reals, everything else as text. The text is UTF-8
// when it carries the UTF-8 mark or is valid UTF-8, else GBK.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/codec.h"
#include "platform/limits.h"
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

// Whether the bytes are valid UTF-8 (no overlong forms, surrogates or codes past U+10FFFF),
// checked a chunk at a time; nullopt when a check said stop.
std::optional<bool> isUtf8(std::string_view bytes, ReadWork& work) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t checked = 0;
  for (std::size_t i = 0; i < n;) {
    if (i - checked >= platform::kChunkBytes) {
      if (!work.step(static_cast<int64_t>(i - checked))) return std::nullopt;
      checked = i;
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) length = 3, low = c == 0xE0 ? 0xA0 : 0x80, high = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) length = 4, low = c == 0xF0 ? 0x90 : 0x80, high = c == 0xF4 ? 0x8F : 0xBF;
    else return false;
    if (n - i < length || p[i + 1] < low || p[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// GBK text as UTF-8, converted a chunk at a time (each chunk ends on a character's end);
// nullopt when a check said stop.
std::optional<std::string> gbkToUtf8(std::string_view bytes, ReadWork& work) {
  std::string out;
  for (std::size_t from = 0; from < bytes.size();) {
    std::size_t to = from;
    while (to < bytes.size() && to - from < platform::kChunkBytes)
      to += static_cast<unsigned char>(bytes[to]) >= 0x81 && to + 1 < bytes.size() ? 2 : 1;
    out += platform::convertLossy(bytes.substr(from, to - from), platform::CodePage::Gbk,
                                  platform::CodePage::Utf8);
    if (!work.step(static_cast<int64_t>(to - from))) return std::nullopt;
    from = to;
  }
  return out;
}

// The text as UTF-8: without its mark when it has one, as it is when it is valid UTF-8,
// else read as GBK; nullopt when a check said stop.
std::optional<std::string> asUtf8(std::string bytes, ReadWork& work) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  std::optional<bool> utf8 = isUtf8(bytes, work);
  if (!utf8) return std::nullopt;
  if (*utf8) return bytes;
  return gbkToUtf8(bytes, work);
}

// The whole file (read from its start) a chunk at a time, each counted against the read's
// bound; false when it cannot be read, holds more than kMaxCsvBytes or the read gives up.
bool readChunks(int fd, std::string& out, ReadWork& work) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxCsvBytes ||
      ::lseek(fd, 0, SEEK_SET) != 0)
    return false;
  out.reserve(static_cast<std::size_t>(info.st_size));
  std::string chunk(platform::kChunkBytes, '\0');
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (static_cast<int64_t>(out.size()) + got > kMaxCsvBytes) return false;  // it grew
    out.append(chunk.data(), static_cast<std::size_t>(got));
    if (!work.take(got)) return false;
  }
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
bool fillSheet(std::string_view text, Sheet& sheet, ReadWork& work) {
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
    const std::size_t fieldStart = i;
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
    if (!work.step(static_cast<int64_t>(end - fieldStart) + 1)) return false;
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
  ReadWork work;
  std::string bytes;
  if (!readChunks(fd, bytes, work)) return std::nullopt;
  std::optional<std::string> text = asUtf8(std::move(bytes), work);
  if (!text) return std::nullopt;
  Sheet sheet;
  sheet.name = sheetNameOf(osPath);
  if (!fillSheet(*text, sheet, work)) return std::nullopt;
  Workbook book;
  book.sheets.push_back(std::move(sheet));
  return book;
}

}  // namespace util::workbook
