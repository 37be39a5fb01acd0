// The workbook services on an .xlsx made here with libxlsxwriter and a small .xls shipped
// with the tests, and the displayed-text rules on a table of formats.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

#include "platform/ospath.h"
#include "system_services_host.h"
#include "util/workbooks/cell_text.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {


// Adds a per-test folder and readBack, which turns a container filled by the workbook services
// into sheet names and grids of show() texts, so whole sheets compare as tables.
class Workbooks : public KernelHost {
protected:
  // Sheet name -> rows -> cells, as show() writes them.
  using Grid = std::vector<std::vector<std::string>>;

  // Reads the target as a container of sheets, each a container of rows, each a container of
  // cells, and keeps each row's own length so any padding the reader adds shows up in the
  // comparison.
  std::vector<std::pair<std::string, Grid>> readBack(YUB_X& target) {
    std::vector<std::pair<std::string, Grid>> out;
    for (int32_t s = 0; s < sizeOf(target); ++s) {
      YUB_X index(s), name;
      // Sheet names come back by sending getPropName with the sheet's index, so the pairs keep the
      // container's order.
      objmodel::sendCall(target.getObject(), "getPropName", &name, {&index});
      const YUB_X sheet = at(target, s);
      Grid grid;
      for (int32_t r = 0; r < sizeOf(sheet); ++r) {
        YUB_X row = at(sheet, r);
        grid.emplace_back();
        for (int32_t c = 0; c < sizeOf(row); ++c) grid.back().push_back(show(at(row, c)));
      }
      out.emplace_back(textOf(name), grid);
    }
    return out;
  }

  // Native calls such as libxlsxwriter, mkfifo and truncate take folder.os() paths, while the
  // services are given folder.sys() paths.
  yubtest::ProgramTempFolder folder{"app/bin"};
};

// Two sheets; the first's data starts at C3 (so A1:B2 are empty) and holds Chinese text, a
// number, a boolean, a date, a formula's cached result and formatted numbers.
std::string makeWorkbook(const std::string& path) {
  // libxlsxwriter counts rows and columns from zero, so (2, 2) below is C3 and (4, 4) is E5; the
  // path is returned only when the book closes without error, else "" so callers can assert on it.
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* a = workbook_add_worksheet(book, "A");
  lxw_worksheet* b = workbook_add_worksheet(book, "\xE7\xAC\xAC\xE4\xBA\x8C");  // "第二"
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* percent = workbook_add_format(book);
  format_set_num_format(percent, "0.0%");
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "#,##0.00");
  worksheet_write_string(a, 2, 2, "\xE4\xB8\xAD\xE6\x96\x87\xE6\x96\x87\xE6\x9C\xAC", nullptr);  // "中文文本"
  worksheet_write_number(a, 2, 3, 42.5, nullptr);
  worksheet_write_boolean(a, 3, 2, 1, nullptr);
  // Stored as a date serial; the raw reader later gives it back as the real 45306.0.
  lxw_datetime day = {2024, 1, 15, 0, 0, 0};
  worksheet_write_datetime(a, 3, 3, &day, date);
  // Only the cached result 85 is written (42.5 * 2); the readers are expected to report that
  // cached value.
  worksheet_write_formula_num(a, 4, 4, "=D3*2", nullptr, 85);
  worksheet_write_number(a, 4, 2, 0.256, percent);
  worksheet_write_number(a, 4, 3, 1234567.891, money);
  worksheet_write_number(b, 0, 0, 7, nullptr);
  return workbook_close(book) == LXW_NO_ERROR ? path : "";
}

// The target starts as the int 5 and is replaced by the sheets; the grid starts at A1, so the two
// empty rows and columns read as none, and it is five wide because E5 is the last cell used.
TEST_F(Workbooks, XlsxRawValuesFromA1) {
  ASSERT_NE(makeWorkbook(folder.os("book.xlsx")), "");
  YUB_X path(folder.sys("book.xlsx")), target(5), result;
  ASSERT_EQ(call("Util::readExcelFile", &result, {&path, &target}), 1);
  EXPECT_EQ(show(result), "1");
  const std::string chinese = "'\xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE'";  // GBK
  Grid sheetA = {
      {"none", "none", "none", "none", "none"},
      {"none", "none", "none", "none", "none"},
      {"none", "none", chinese, "42.5", "none"},
      {"none", "none", "1", "45306.0", "none"},
      {"none", "none", "0.256", "1234567.891", "85.0"},
  };
  auto sheets = readBack(target);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].first, "A");
  EXPECT_EQ(sheets[0].second, sheetA);
  EXPECT_EQ(sheets[1].first, "\xB5\xDA\xB6\xFE");  // "第二" in GBK
  EXPECT_EQ(sheets[1].second, Grid{{"7.0"}});
}

// The displayed form turns empty cells into empty texts and applies each cell's format, e.g.
// 1234567.891 under "#,##0.00" rounds to 1,234,567.89 and the formula's 85 shows as '85'.
TEST_F(Workbooks, XlsxDisplayedTexts) {
  ASSERT_NE(makeWorkbook(folder.os("book.xlsx")), "");
  YUB_X path(folder.sys("book.xlsx")), target, result;
  ASSERT_EQ(call("Util::readExcelFileAndCellToString", &result, {&path, &target}), 1);
  EXPECT_EQ(show(result), "1");
  auto sheets = readBack(target);
  ASSERT_EQ(sheets.size(), 2u);
  const Grid& a = sheets[0].second;
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0], (std::vector<std::string>{"''", "''", "''", "''", "''"}));
  EXPECT_EQ(a[2][3], "'42.5'");
  EXPECT_EQ(a[3], (std::vector<std::string>{"''", "''", "'TRUE'", "'2024-01-15'", "''"}));
  EXPECT_EQ(a[4], (std::vector<std::string>{"''", "''", "'25.6%'", "'1,234,567.89'", "'85'"}));
  EXPECT_EQ(sheets[1].second, Grid{{"'7'"}});
}

// The same content read from the shipped .xls; the second sheet is 2 by 2, so its unused corners
// are none.
TEST_F(Workbooks, XlsFile) {
  YUB_X path(platform::fromOsPath(TEST_DATA_DIR "/two_sheets.xls")), raw, text, result;
  ASSERT_EQ(call("Util::readExcelFile", &result, {&path, &raw}), 1);
  EXPECT_EQ(show(result), "1");
  ASSERT_EQ(call("Util::readExcelFileAndCellToString", &result, {&path, &text}), 1);
  auto rawSheets = readBack(raw), textSheets = readBack(text);
  ASSERT_EQ(rawSheets.size(), 2u);
  ASSERT_EQ(textSheets.size(), 2u);
  EXPECT_EQ(rawSheets[0].first, "A");
  EXPECT_EQ(rawSheets[1].first, "\xB5\xDA\xB6\xFE");
  const std::string chinese = "'\xD6\xD0\xCE\xC4\xCE\xC4\xB1\xBE'";
  // Booleans come as the numbers 1 and 0 from .xls files.
  EXPECT_EQ(rawSheets[0].second, (Grid{{"none", "none", "none", "none"},
                                       {"none", "none", "none", "none"},
                                       {"none", "none", chinese, "42.5"},
                                       {"none", "none", "1.0", "45306.0"}}));
  // The date shows in the form builtinFormat(14) gives below, not in the .xlsx's yyyy-mm-dd.
  EXPECT_EQ(textSheets[0].second[3], (std::vector<std::string>{"''", "''", "'1'", "'2024/1/15'"}));
  EXPECT_EQ(rawSheets[1].second, (Grid{{"7.0", "none"}, {"none", "'x'"}}));
}

// Every cell a workbook spans becomes a script value: a sheet spanning more than 2^22 cells
// (here A1 to AMJ4097, 4097 rows of 1024 columns) is refused like a file that cannot be
// read; one spanning A1 to AMJ2 is read.
TEST_F(Workbooks, ASpanBeyondTheCellCapIsRefused) {
  // Both files span columns A to AMJ (index 1023); wide ends at row index 4096, giving 4097 x 1024
  // = 4,195,328 cells, just over 2^22 = 4,194,304, while inside spans only 2 x 1024.
  struct Case {
    const char* file;
    int lastRow;
    const char* answer;
  } cases[] = {{"wide.xlsx", 4096, "0"}, {"inside.xlsx", 1, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    lxw_workbook* book = workbook_new(folder.os(c.file).c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "S");
    worksheet_write_number(sheet, 0, 0, 1, nullptr);
    worksheet_write_number(sheet, static_cast<lxw_row_t>(c.lastRow), 1023, 2, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    YUB_X path(folder.sys(c.file)), target(1), result;
    // The call itself answers 1 either way; a refusal shows only as the result 0 and an emptied
    // target.
    ASSERT_EQ(call("Util::readExcelFile", &result, {&path, &target}), 1);
    EXPECT_EQ(show(result), c.answer);
    EXPECT_EQ(sizeOf(target), c.answer[0] == '1' ? 1 : 0);
  }
}

// A file is checked (a regular file, opened without waiting) and read through that one
// descriptor: opening it again by name would read whatever the name names by then, a FIFO
// put there in between included. The kernel's open events count the opens of each file
// (watched with the closes between them, since the kernel joins repeated events).
TEST_F(Workbooks, TheFileCheckedIsTheFileRead) {
  ASSERT_NE(makeWorkbook(folder.os("book.xlsx")), "");
  folder.write("table.csv", "a,1\r\nb,2\r\n");
  folder.write("packed.txt", "packed");
  // packed.zip is made before any watch is added, so the opens made while writing it are not
  // counted.
  ASSERT_EQ(run("Util::compressFile", {YUB_X(folder.sys("packed.txt")), YUB_X(folder.sys("packed.zip"))}), "1");
  struct Case {
    const char* file;
    const char* name;
    std::vector<YUB_X> args;
    const char* answer;
  };
  const Case cases[] = {
      {"book.xlsx", "Util::readExcelFile", {YUB_X(folder.sys("book.xlsx")), YUB_X(1)}, "1"},
      {"table.csv", "Util::readExcelFileAndCellToString", {YUB_X(folder.sys("table.csv")), YUB_X(1)}, "1"},
      {"packed.zip", "Util::uncompressFile", {YUB_X(folder.sys("packed.zip")), YUB_X(folder.sys("out.txt"))}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Non-blocking, so the read loop below stops once the queued events are drained instead of
    // waiting for more.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes are watched too, so two opens in a row reach the queue as separate events rather than
    // being joined into one.
    ASSERT_GE(::inotify_add_watch(watch, folder.os(c.file).c_str(), IN_OPEN | IN_CLOSE), 0);
    std::vector<YUB_X> args = c.args;
    // The two readers get a fresh container as their target; uncompressFile keeps its destination
    // path.
    if (std::string(c.name) != "Util::uncompressFile") args[1] = newObject();
    EXPECT_EQ(run(c.name, args), c.answer);
    int opens = 0;
    // Aligned so each event record can be read in place through a cast to inotify_event.
    alignas(inotify_event) char events[4096];
    // Records vary in length: each is the fixed header followed by len bytes of name, so the
    // offset moves by both.
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
      for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(sizeof(inotify_event)) +
                                          reinterpret_cast<inotify_event*>(events + at)->len)
        opens += (reinterpret_cast<inotify_event*>(events + at)->mask & IN_OPEN) != 0;
    ::close(watch);
    // Exactly one open means the check and the read used the same descriptor.
    EXPECT_EQ(opens, 1);
  }
  // The unpacked file holds the packed text, so the single open still gave a complete read.
  EXPECT_EQ(folder.read("out.txt"), "packed");
}

// A missing file, plain text and a zip signature followed by junk each answer 1 with the result 0
// and leave the target an empty container.
TEST_F(Workbooks, WhatCannotBeOpenedGivesZeroAndAnEmptyContainer) {
  folder.write("notes.txt", "just text");
  folder.write("broken.xlsx", "PK\x03\x04 not really a zip");
  for (const char* name : {"missing.xlsx", "notes.txt", "broken.xlsx"}) {
    SCOPED_TRACE(name);
    YUB_X path(folder.sys(name)), target(1), result;
    ASSERT_EQ(call("Util::readExcelFile", &result, {&path, &target}), 1);
    EXPECT_EQ(show(result), "0");
    EXPECT_EQ(sizeOf(target), 0);
  }
  // A path that is not text, or a missing target, is refused and the result stays untouched.
  EXPECT_EQ(run("Util::readExcelFile", {YUB_X(1), YUB_X()}), "refused");
  EXPECT_EQ(run("Util::readExcelFileAndCellToString", {YUB_X("a.xlsx")}), "refused");
}

// A .csv file opens as the spreadsheet program opens it: one sheet named after the file,
// RFC 4180 quoting, any line end, numbers typed (whole ones as ints), UTF-8 with or without
// its mark, else GBK.
TEST_F(Workbooks, CsvFilesReadAsOneSheet) {
  // Cells in the grids compare as show() writes them, so text converted to GBK is written here as
  // its bytes.
  const std::string gbk = "'\xD6\xD0\xCE\xC4'";  // "中文" as the script sees it
  struct Case {
    const char* file;
    std::string bytes;
    const char* sheet;
    Grid raw;
  };
  // Worked cases: " 42 " is trimmed to the int 42; 12345678901 and 2147483648 exceed int32 and
  // become reals while -2147483648 stays an int; 1e999, inf and 0x10 stay texts; a quoted "3" is
  // still typed as 3; trailing blank lines are dropped and rows are padded to the widest, but
  // ",x," gives two columns because trailing empty columns are cut; an unclosed quote runs to the
  // end of the file; text after a closing quote is appended; the sheet name drops only the last
  // .csv, in any case, and is cut to 31 characters.
  const Case cases[] = {
      {"plain.csv", "name,count,price\r\napple,3,1.50\r\npear,-12,2\r\n", "plain",
       {{"'name'", "'count'", "'price'"}, {"'apple'", "3", "1.5"}, {"'pear'", "-12", "2"}}},
      {"quoted.csv", "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n", "quoted",
       {{"'a,b'", "'say \"hi\"'", "'two\r\nlines'"}}},
      {"ends.csv", "1\n2\r3", "ends", {{"1"}, {"2"}, {"3"}}},
      {"ragged.csv", "a,,c\n\nd\n\n\n", "ragged",
       {{"'a'", "none", "'c'"}, {"none", "none", "none"}, {"'d'", "none", "none"}}},
      {"trailing.csv", ",\n,x,\n", "trailing", {{"none", "none"}, {"none", "'x'"}}},
      {"marked.csv", "\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87,1\n", "marked", {{gbk, "1"}}},
      {"unmarked.csv", "\xE4\xB8\xAD\xE6\x96\x87,2\n", "unmarked", {{gbk, "2"}}},
      {"gbk.csv", "\xD6\xD0\xCE\xC4,3\n", "gbk", {{gbk, "3"}}},
      {"numbers.csv",
       " 42 ,+7,007,-0,1e3,.5,1.,12345678901,-2147483648,2147483648,1.2.3,0x10,inf,\"3\",1e999,-,5%\n",
       "numbers",
       {{"42", "7", "7", "0", "1000.0", "0.5", "1.0", "12345678901.0", "-2147483648",
         "2147483648.0", "'1.2.3'", "'0x10'", "'inf'", "3", "'1e999'", "'-'", "'5%'"}}},
      {"open.csv", "\"open,1\n2", "open", {{"'open,1\n2'"}}},
      {"after.csv", "\"ab\"c,d\"e\"", "after", {{"'abc'", "'d\"e\"'"}}},
      {"empty.csv", "", "empty", {{"none"}}},
      {"UPPER.CSV", "x", "UPPER", {{"'x'"}}},
      {"a.b.csv", "x", "a.b", {{"'x'"}}},
      {"a-name-longer-than-a-sheet-name-may-be.csv", "x", "a-name-longer-than-a-sheet-name",
       {{"'x'"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    folder.write(c.file, c.bytes);
    YUB_X path(folder.sys(c.file)), target, result;
    ASSERT_EQ(call("Util::readExcelFile", &result, {&path, &target}), 1);
    EXPECT_EQ(show(result), "1");
    auto sheets = readBack(target);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].first, c.sheet);
    EXPECT_EQ(sheets[0].second, c.raw);
  }
  // As displayed: numbers in the General format, texts as they are.
  YUB_X path(folder.sys("plain.csv")), target, result;
  ASSERT_EQ(call("Util::readExcelFileAndCellToString", &result, {&path, &target}), 1);
  // Row 1 as displayed: the 3 and the 1.50 read from the text show in the General format as '3'
  // and '1.5'.
  EXPECT_EQ(readBack(target)[0].second[1], (std::vector<std::string>{"'apple'", "'3'", "'1.5'"}));
}

// The .csv reader takes regular files only and is bounded as the other readers are: by the
// file's size, Excel's grid and the cell cap.
TEST_F(Workbooks, CsvFilesPastTheBoundsGiveZero) {
  // Opening a FIFO for reading would block with no writer, so it must be refused before any wait.
  ASSERT_EQ(::mkfifo(folder.os("pipe.csv").c_str(), 0600), 0);  // would hold the reader
  ASSERT_EQ(::mkdir(folder.os("folder.csv").c_str(), 0700), 0);
  const std::string huge = folder.write("huge.csv", "");
  // Grows the file one byte past kMaxCsvBytes without writing any data.
  ASSERT_EQ(::truncate(huge.c_str(), util::workbook::kMaxCsvBytes + 1), 0);  // sparse
  std::string wide;
  // Each "1," is one field, so appending "1" gives kMaxColumns + 1 fields, and dropping the last
  // comma instead gives exactly kMaxColumns.
  for (int i = 0; i < util::workbook::kMaxColumns; ++i) wide += "1,";
  folder.write("wide.csv", wide + "1");                                   // 16,385 columns
  folder.write("widest.csv", wide.substr(0, wide.size() - 1));            // 16,384: read
  // kMaxRows line ends put the value on the row just past the grid.
  folder.write("tall.csv", std::string(util::workbook::kMaxRows, '\n') + "1");  // row 1,048,577
  // 4096 line ends and 1023 commas place the last cell at 4097 x 1024, the same span the .xlsx cap
  // case refuses; inside.csv spans only 2 x 1024.
  folder.write("span.csv", std::string(4096, '\n') + std::string(1023, ',') + "1");  // 4097 x 1024
  folder.write("inside.csv", std::string(1, '\n') + std::string(1023, ',') + "1");
  struct Case {
    const char* file;
    const char* answer;
  } cases[] = {{"pipe.csv", "0"}, {"folder.csv", "0"}, {"huge.csv", "0"}, {"wide.csv", "0"},
               {"widest.csv", "1"}, {"tall.csv", "0"}, {"span.csv", "0"}, {"inside.csv", "1"},
               {"missing.csv", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    YUB_X path(folder.sys(c.file)), target(1), result;
    ASSERT_EQ(call("Util::readExcelFile", &result, {&path, &target}), 1);
    EXPECT_EQ(show(result), c.answer);
    EXPECT_EQ(sizeOf(target), c.answer[0] == '1' ? 1 : 0);
  }
}

// formatNumber takes the value, the format and whether the 1904 date system is used. Examples:
// General keeps up to 11 digits, so 123456789012 turns to 1.23457E+11; a trailing comma divides by
// 1000 (1234567 to 1,235); a second section takes negatives without their sign and a third takes
// zero; colour tags are dropped.
TEST(CellText, FormatsAsExcelShowsThem) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  const Case cases[] = {
      {0, "", "0"},
      {42.5, "", "42.5"},
      {-1.5, "", "-1.5"},
      {1.0 / 3, "", "0.333333333"},
      {0.1 + 0.2, "", "0.3"},
      {123456789012.0, "", "1.23457E+11"},
      {12345678901.0, "", "12345678901"},
      {0.00001, "", "1E-05"},
      {0.0001, "", "0.0001"},
      {1e100, "", "1E+100"},
      {3.14159, "0.00", "3.14"},
      {0.5, "#.00", ".50"},
      {2.5, "#.##", "2.5"},
      {1234567, "#,##0", "1,234,567"},
      {1234567, "#,##0,", "1,235"},
      {0, "#,##0", "0"},
      {0.256, "0%", "26%"},
      {12345, "0.00E+00", "1.23E+04"},
      {0.00012, "0.0E+00", "1.2E-04"},
      {123456789, "000-00-0000", "123-45-6789"},
      {7, "000", "007"},
      {-2.5, "0.00;(0.00)", "(2.50)"},
      {0, "0;-0;\"zero\"", "zero"},
      {-3, "0;-0;;@", "-3"},
      {1234.5, "\xC2\xA5#,##0.00", "\xC2\xA5" "1,234.50"},
      {1234.5, "[$\xC2\xA5-804]#,##0.0", "\xC2\xA5" "1,234.5"},
      {5, "[Red]0", "5"},
      {12, "@", "12"},
      {45306, "yyyy/m/d", "2024/1/15"},
      {45306, "yyyy-mm-dd", "2024-01-15"},
      {45306.5, "yyyy-mm-dd hh:mm:ss", "2024-01-15 12:00:00"},
      {45306.75, "h:mm AM/PM", "6:00 PM"},
      {45306.25, "h:mm:ss AM/PM", "6:00:00 AM"},
      {1.5, "[h]:mm:ss", "36:00:00"},
      {0.000011574, "mm:ss.0", "00:01.0"},
      {45306, "mmm d, yyyy", "Jan 15, 2024"},
      {45306, "dddd", "Monday"},
      {45306, "yyyy\"\xE5\xB9\xB4\"m\"\xE6\x9C\x88\"d\"\xE6\x97\xA5\"", "2024\xE5\xB9\xB4" "1\xE6\x9C\x88" "15\xE6\x97\xA5"},
      {45306.75, "\xE4\xB8\x8A\xE5\x8D\x88/\xE4\xB8\x8B\xE5\x8D\x88h\"\xE6\x97\xB6\"mm\"\xE5\x88\x86\"",
       "\xE4\xB8\x8B\xE5\x8D\x88" "6\xE6\x97\xB6" "00\xE5\x88\x86"},
      {59, "yyyy-mm-dd", "1900-02-28"},
      {60, "yyyy-mm-dd", "1900-02-29"},  // the day Excel counts that never was
      {61, "yyyy-mm-dd", "1900-03-01"},
      {-1, "yyyy-mm-dd", "########"},
  };
  // Further examples: 0.000011574 days is about one second, giving 00:01.0; [h] counts elapsed
  // hours, so 1.5 days gives 36; a negative serial under a date format gives ########.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
    EXPECT_EQ(util::workbook::formatNumber(c.value, c.format, false), c.text);
  }
  // Under the 1904 system serial 0 is 1904-01-01.
  EXPECT_EQ(util::workbook::formatNumber(0, "yyyy-mm-dd", true), "1904-01-01");
  EXPECT_EQ(util::workbook::builtinFormat(14), "yyyy/m/d");
  // Built-in format 0 is General, written as an empty format.
  EXPECT_EQ(util::workbook::builtinFormat(0), "");

  using Cell = util::workbook::Cell;
  // A Cell is built from kind, number, text and format: a false boolean shows FALSE, an error
  // shows its own text, and a text format puts the text at its @.
  EXPECT_EQ(util::workbook::displayText({Cell::Kind::Boolean, 0, "", ""}, false), "FALSE");
  EXPECT_EQ(util::workbook::displayText({Cell::Kind::Error, 0, "#DIV/0!", ""}, false), "#DIV/0!");
  EXPECT_EQ(util::workbook::displayText({Cell::Kind::Text, 0, "7", "\"ID-\"@"}, false), "ID-7");
  // A number format does not apply to a text cell, so the text shows as it is; a default cell
  // shows as empty.
  EXPECT_EQ(util::workbook::displayText({Cell::Kind::Text, 0, "t", "0.00"}, false), "t");
  EXPECT_EQ(util::workbook::displayText({}, false), "");
}

// serialFromIso answers nullopt for empty, out-of-range or non-ISO text; dates step over serial
// 60, so 1900-03-01 is 61, a time alone gives the fraction of a day, and a T separator or a
// trailing Z is accepted.
TEST(CellText, SerialNumbersOfIsoDates) {
  struct Case {
    const char* text;
    std::optional<double> serial;
  };
  const Case cases[] = {
      {"2024-01-15", 45306},
      {"1900-02-28", 59},
      {"1900-03-01", 61},
      {"12:00:00", 0.5},
      {"2024-01-15 18:00:00", 45306.75},
      {"2024-01-15T06:00:00Z", 45306.25},
      {"", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(util::workbook::serialFromIso(c.text, false), c.serial);
  }
  // Under the 1904 system the day after its start is serial 1.
  EXPECT_EQ(util::workbook::serialFromIso("1904-01-02", true), 1);
}

}  // namespace
}  // namespace runtime_test
