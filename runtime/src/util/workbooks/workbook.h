// Workbooks read without Excel: .xlsx (Office Open XML, through minizip and Qt's XML
// stream reader), .xls (BIFF, through FreeXL) and .csv (text, csv_reader.cpp). A workbook is its worksheets in order,
// each with its used range counted from A1 and its cells with their raw values and
// number formats. Texts here are UTF-8.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/long_work.h"

namespace util::workbook {

struct Cell {
  enum class Kind { Empty, Number, Text, Boolean, Error };
  Kind kind = Kind::Empty;
  double number = 0;   // Number (dates as serial numbers); Boolean 1 or 0
  std::string text;    // Text; Error ("#DIV/0!", "#N/A" ...)
  std::string format;  // the cell's number format code; "" for General
  bool integer = false;  // Number written as a whole number that fits 32 bits (CSV): an int
};

struct Sheet {
  std::string name;
  // From A1 through the last used row and column; an empty sheet is one empty cell, as
  // Excel's used range of an empty sheet is A1.
  int32_t rows = 1;
  int32_t columns = 1;
  std::map<std::pair<int32_t, int32_t>, Cell> cells;  // by (row, column), from 0

  const Cell* at(int32_t row, int32_t column) const {
    auto found = cells.find({row, column});
    return found == cells.end() ? nullptr : &found->second;
  }
};

struct Workbook {
  std::vector<Sheet> sheets;
  bool date1904 = false;  // serial 0 is 1904-01-01 instead of 1900-01-00
};

// Cells a whole workbook may span (rows times columns, summed over its sheets): every one
// becomes a script value, and a few million of them already take hundreds of megabytes.
inline constexpr int64_t kMaxCells = int64_t{1} << 22;

// The most one read of a workbook takes in: the bytes of every .xlsx part inflated (a part
// counts each time it is read, so a workbook that lists one sheet part fifty times pays for
// it fifty times), the bytes of a .csv text, the cells of an .xls sheet (kCellCost each).
// Far beyond any real workbook, whose cells kMaxCells bounds long before.
inline constexpr int64_t kMaxReadBytes = int64_t{512} << 20;
inline constexpr int64_t kCellCost = 64;

// One read of a workbook as long work: the reading touches no script value (a workbook is
// plain data until the service makes values of it), so the script lock is let go for its
// whole length (platform::LongWork::Lock::LetGo), and after every platform::kChunkBytes it
// takes in it checks the stop (on the GUI thread the slow-script question is put there).
// Every reader counts what it takes through take(); once it answers false the read gives up
// and answers nothing.
class ReadWork {
public:
  ReadWork() noexcept : work_(platform::LongWork::Lock::LetGo) { ok_ = !work_.step(); }
  ReadWork(const ReadWork&) = delete;
  ReadWork& operator=(const ReadWork&) = delete;

  // Counts n more bytes taken in; false, and from then on for good, once the read passes
  // kMaxReadBytes or a check says stop.
  bool take(int64_t n) noexcept {
    if (!ok_) return false;
    total_ += n;
    if (total_ > kMaxReadBytes) return ok_ = false;
    return step(n);
  }
  // Counts n more bytes of work on what was already taken in (a second pass over a text):
  // only the checks count it. False, for good, once a check says stop.
  bool step(int64_t n) noexcept {
    if (!ok_) return false;
    sinceCheck_ += n;
    if (sinceCheck_ >= static_cast<int64_t>(platform::kChunkBytes)) {
      sinceCheck_ = 0;
      if (work_.step()) ok_ = false;
    }
    return ok_;
  }
  bool ok() const noexcept { return ok_; }
  int64_t taken() const noexcept { return total_; }

private:
  platform::LongWork work_;
  int64_t total_ = 0;
  int64_t sinceCheck_ = 0;
  bool ok_ = true;
};

// The workbook in the file, by its content (a ZIP archive or an OLE2 compound file), else
// by its name (a .csv file); nullopt when it cannot be opened or read, is no regular file,
// spans more than kMaxCells, takes more than kMaxReadBytes, or was stopped (ReadWork).
std::optional<Workbook> read(const std::string& osPath);

// The workbook in the open regular file (read from its start, the descriptor left open),
// each read its own ReadWork.
std::optional<Workbook> readXlsx(int fd);
std::optional<Workbook> readXls(int fd);

// The largest .xls file read: FreeXL takes the whole file in at once, before a check can
// come, so its size is what bounds that part of the work.
inline constexpr int64_t kMaxXlsBytes = int64_t{256} << 20;

// The largest .csv file read: four times the text a value may hold, room for a sheet of
// kMaxCells cells of some sixty bytes each, while the text and its cells still fit in memory.
inline constexpr int64_t kMaxCsvBytes = int64_t{256} << 20;

// Whether the path names a .csv file (the extension in any letter case).
bool isCsvPath(const std::string& osPath);
// The .csv file open as fd, named osPath (its sheet's name), as one sheet; nullopt when it
// cannot be read, is larger than kMaxCsvBytes, or passes the grid (kMaxRows, kMaxColumns) or
// kMaxCells.
std::optional<Workbook> readCsv(int fd, const std::string& osPath);

// Excel's cell grid: 1,048,576 rows of 16,384 columns.
inline constexpr int32_t kMaxRows = 1 << 20;
inline constexpr int32_t kMaxColumns = 1 << 14;

}  // namespace util::workbook
