// The workbook services: every worksheet of an Excel workbook (or the one sheet of a .csv
// file) into a script container,
// one member per sheet (named by the sheet) holding a list of rows, each a list of cells:
// raw values, or the texts Excel would display.
#include <cstdint>
#include <string>

#include "platform/long_work.h"
#include "platform/ospath.h"
#include "util/family.h"
#include "util/files/file_entries.h"
#include "util/handler.h"
#include "util/result_list.h"
#include "util/text/os_text.h"
#include "util/workbooks/cell_text.h"
#include "util/workbooks/workbook.h"

namespace util {
namespace {

enum class CellValues { Raw, Text };

// A raw value as Excel's Value2 gives it: numbers (dates too) as reals, booleans as 1 and
// 0, texts as texts; empty and error cells as none. Whole numbers of a .csv file, typed
// as integers when read, are ints.
YUB_X rawValue(const workbook::Cell* cell) {
  if (cell == nullptr) return YUB_X();
  switch (cell->kind) {
    case workbook::Cell::Kind::Number:
      return cell->integer ? YUB_X(static_cast<int32_t>(cell->number)) : YUB_X(cell->number);
    case workbook::Cell::Kind::Boolean: return YUB_X(static_cast<int32_t>(cell->number != 0));
    case workbook::Cell::Kind::Text: return YUB_X(ostext::fromOs(cell->text));
    default: return YUB_X();
  }
}

// Cells made into values between two checks of the stop.
constexpr int64_t kCellsPerCheck = 16384;

// Fills the target (made a container and emptied first); false when the workbook cannot
// be read, the target then staying an empty container. The file is read first, with the
// script lock let go (workbook::ReadWork); the target is looked at only afterwards, since
// another thread may have changed it meanwhile. Making the values is long work under the
// script lock (LongWork::Lock::HandOver): a stop there empties the target again.
bool fill(YUB_X* argument, const std::string& path, CellValues values) {
  std::optional<std::string> os = entries::osPath(path);
  std::optional<workbook::Workbook> read;
  if (os) read = workbook::read(*os);
  YUB_IEntry* book = assuredContainer(static_cast<YUB_X*>(argument->deref()));
  if (book == nullptr) return false;
  YUB_X held;  // counted: between two checks another thread may let go of the target
  held.setObject(book);
  objmodel::sendCall(book, "clear", nullptr);
  if (!read) return false;
  platform::LongWork work(platform::LongWork::Lock::HandOver);
  int64_t made = 0;
  for (const workbook::Sheet& sheet : read->sheets) {
    ObjectBuilder rows;
    if (!rows.ok()) return false;
    for (int32_t r = 0; r < sheet.rows; ++r) {
      ObjectBuilder row;
      if (!row.ok()) return false;
      for (int32_t c = 0; c < sheet.columns; ++c) {
        if (++made % kCellsPerCheck == 0 && work.step()) {
          objmodel::sendCall(book, "clear", nullptr);
          return false;
        }
        const workbook::Cell* cell = sheet.at(r, c);
        YUB_X value = values == CellValues::Raw
                          ? rawValue(cell)
                          : YUB_X(cell ? ostext::fromOs(workbook::displayText(*cell, read->date1904))
                                       : "");
        row.add(value);
      }
      rows.add(row);
    }
    YUB_X name(ostext::fromOs(sheet.name));
    objmodel::sendCall(book, "set", nullptr, {&name, &rows.value()});
  }
  return true;
}

// (workbook path, target): result 1 when every worksheet was read into the target.
template <CellValues Values>
uint8_t readWorkbook(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return guarded([&]() -> uint8_t {
    return answerBool(r, fill(r->argv[1], path, Values));
  });
}

constexpr Row kRows[] = {
    {"Util::readExcelFile", &readWorkbook<CellValues::Raw>},
    {"Util::readExcelFileAndCellToString", &readWorkbook<CellValues::Text>},
};

}  // namespace

std::span<const Row> workbookRows() { return kRows; }

}  // namespace util
