// Reading .xls (BIFF) workbooks through FreeXL. FreeXL gives numbers, texts and, for
// cells formatted as dates, the date as ISO text; it keeps no other number formats and
// gives booleans as the numbers 1 and 0. Dates become serial numbers again, shown in the
// default date form.
#include <freexl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "util/workbooks/cell_text.h"
#include "util/workbooks/workbook.h"

namespace util::workbook {
namespace {

class XlsFile {
public:
  // FreeXL opens files by name only: the name of the open descriptor opens the very file
  // that was checked, whatever its own name names by now.
  explicit XlsFile(int fd) {
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    ok_ = freexl_open(name.c_str(), &handle_) == FREEXL_OK;
  }
  ~XlsFile() {
    if (handle_) freexl_close(handle_);
  }
  XlsFile(const XlsFile&) = delete;
  XlsFile& operator=(const XlsFile&) = delete;
  bool ok() const { return ok_; }
  const void* handle() const { return handle_; }

private:
  const void* handle_ = nullptr;
  bool ok_ = false;
};

// The formats a Chinese (PRC) Excel shows dates, date-times and times in by default.
constexpr const char* kDateFormat = "yyyy/m/d";
constexpr const char* kDateTimeFormat = "yyyy/m/d h:mm";
constexpr const char* kTimeFormat = "h:mm:ss";

Cell cellOf(const FreeXL_CellValue& value, bool date1904) {
  Cell cell;
  switch (value.type) {
    case FREEXL_CELL_INT:
      cell.kind = Cell::Kind::Number;
      cell.number = value.value.int_value;
      break;
    case FREEXL_CELL_DOUBLE:
      cell.kind = Cell::Kind::Number;
      cell.number = value.value.double_value;
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      cell.kind = Cell::Kind::Text;
      cell.text = value.value.text_value ? value.value.text_value : "";
      break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
      std::string text = value.value.text_value ? value.value.text_value : "";
      if (std::optional<double> serial = serialFromIso(text, date1904)) {
        cell.kind = Cell::Kind::Number;
        cell.number = *serial;
        cell.format = value.type == FREEXL_CELL_DATE       ? kDateFormat
                      : value.type == FREEXL_CELL_DATETIME ? kDateTimeFormat
                                                            : kTimeFormat;
      } else {
        cell.kind = Cell::Kind::Text;
        cell.text = text;
      }
      break;
    }
    default: break;  // empty
  }
  return cell;
}

}  // namespace

std::optional<Workbook> readXls(int fd) {
  ReadWork work;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size > kMaxXlsBytes || !work.take(info.st_size))
    return std::nullopt;
  XlsFile file(fd);
  if (!file.ok()) return std::nullopt;
  const void* xls = file.handle();
  unsigned int count = 0, mode = 0;
  if (freexl_get_info(xls, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return std::nullopt;
  Workbook book;
  if (freexl_get_info(xls, FREEXL_BIFF_DATEMODE, &mode) == FREEXL_OK)
    book.date1904 = mode == FREEXL_BIFF_DATEMODE_1904;
  int64_t cells = 0;
  for (unsigned int index = 0; index < count; ++index) {
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_get_worksheet_name(xls, static_cast<unsigned short>(index), &name) != FREEXL_OK ||
        freexl_select_active_worksheet(xls, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(xls, &rows, &columns) != FREEXL_OK)
      return std::nullopt;
    Sheet sheet;
    sheet.name = name ? name : "";
    // FreeXL counts rows and columns from A1 through the last used ones.
    sheet.rows = std::max<int32_t>(1, static_cast<int32_t>(std::min<unsigned int>(rows, kMaxRows)));
    sheet.columns = std::max<int32_t>(1, std::min<int32_t>(columns, kMaxColumns));
    cells += int64_t{sheet.rows} * sheet.columns;
    if (cells > kMaxCells) return std::nullopt;
    for (unsigned int r = 0; r < rows && r < static_cast<unsigned int>(kMaxRows); ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue value;
        if (!work.step(kCellCost)) return std::nullopt;
        if (freexl_get_cell_value(xls, r, c, &value) != FREEXL_OK) continue;
        Cell cell = cellOf(value, book.date1904);
        if (cell.kind != Cell::Kind::Empty) sheet.cells[{static_cast<int32_t>(r), c}] = std::move(cell);
      }
    book.sheets.push_back(std::move(sheet));
  }
  return book;
}

}  // namespace util::workbook
