// Services whose work grows with their input: a workbook bounded by what its parts inflate
// (a part counting each time the workbook lists it), and workbooks, CSV files, whole files,
// merged lists and converted texts read as long work, asked about and stopped mid-way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "objmodel/stubs.h"
#include "platform/script_watch.h"
#include "platform/thread_stop.h"
#include "system_services_host.h"
#include "yubtest/temp_folder.h"
#include "yubtest/slow_question.h"

namespace runtime_test {
namespace {

// A workbook whose workbook part lists one sheet part `listings` times; the part inflates to
// `partBytes` of empty rows.
void writeRepeatingWorkbook(const std::string& osPath, std::size_t partBytes, int listings) {
  zipFile zip = zipOpen64(osPath.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  auto add = [&](const char* part, const std::string& bytes) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, part, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    9, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    zipCloseFileInZip(zip);
  };
  std::string sheets;
  for (int i = 0; i < listings; ++i)
    sheets += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i + 1) +
              "\" r:id=\"rId1\"/>";
  add("xl/workbook.xml",
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheets>" + sheets + "</sheets></workbook>");
  add("xl/_rels/workbook.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
  std::string rows = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row>";
  while (rows.size() < partBytes) rows += "<row/>";
  add("xl/worksheets/sheet1.xml", rows + "</sheetData></worksheet>");
  zipClose(zip, nullptr);
}

void writeSparse(const std::string& osPath, off_t size) {
  const int fd = ::open(osPath.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

using yubtest::stoppedAtTheThirdQuestion;

class LongServices : public KernelHost {
protected:
  yubtest::ProgramTempFolder dir{"app/bin"};
};

// Every listing of a part reads it again, so it counts again: 60 listings of a 9 MiB part
// pass the bound and are refused before any sheet is read; two of a small one are read.
TEST_F(LongServices, AWorkbookPartCountsEachTimeItIsListed) {
  writeRepeatingWorkbook(dir.os("many.xlsx"), std::size_t{9} << 20, 60);
  writeRepeatingWorkbook(dir.os("two.xlsx"), std::size_t{64} << 10, 2);
  for (const char* service : {"Util::readExcelFile", "Util::readExcelFileAndCellToString"}) {
    SCOPED_TRACE(service);
    YUB_X path(dir.sys("many.xlsx")), target, result;
    EXPECT_EQ(call(service, &result, {&path, &target}), 1);
    EXPECT_EQ(intOf(result), 0);
    EXPECT_EQ(sizeOf(target), 0);
    YUB_X twice(dir.sys("two.xlsx"));
    EXPECT_EQ(call(service, &result, {&twice, &target}), 1);
    EXPECT_EQ(intOf(result), 1);
    EXPECT_EQ(sizeOf(target), 2);
  }
}

// Asked about mid-way and stopped, each call gives up: its failure answer, its target left
// as a failure leaves it (an emptied workbook, an untouched buffer), and no question after
// the stop.
TEST_F(LongServices, AskedAboutAndStoppedMidWay) {
  writeRepeatingWorkbook(dir.os("book.xlsx"), std::size_t{9} << 20, 40);
  writeSparse(dir.os("big.csv"), off_t{40} << 20);
  writeSparse(dir.os("big.bin"), off_t{40} << 20);
  YUB_X list;
  ASSERT_EQ(objmodel::sendUtil_newObject(&list), 1);
  YUB_X piece("ab");
  for (int i = 0; i < 4096; ++i) objmodel::sendCall(list.getObject(), "add", nullptr, {&piece});
  std::string chinese;
  while (chinese.size() < (std::size_t{24} << 20)) chinese += "\xD6\xD0\xCE\xC4";  // 中文
  YUB_X longText(chinese);
  YUB_X holder, pointer, made;
  ASSERT_EQ(objmodel::sendUtil_newObject(&holder), 1);
  YUB_X bufferSize(int32_t{40} << 20);
  objmodel::sendCall(holder.getObject(), "newByteBuffer", &made, {&bufferSize});
  objmodel::sendCall(holder.getObject(), "getByteBufferPtr", &pointer);

  struct Case {
    const char* service;
    std::vector<YUB_X> args;
    bool targetFilled;  // the last argument is a target that must not be filled
  } cases[] = {
      {"Util::readExcelFile", {YUB_X(dir.sys("book.xlsx")), YUB_X()}, true},
      {"Util::readExcelFileAndCellToString", {YUB_X(dir.sys("book.xlsx")), YUB_X()}, true},
      {"Util::readExcelFile", {YUB_X(dir.sys("big.csv")), YUB_X()}, true},
      {"Util::readFile", {YUB_X(dir.sys("big.bin")), YUB_X()}, true},
      {"Util::mergeToString", {list, YUB_X(",")}, false},
      {"Util::gbToBig5", {longText}, false},
      {"Util::gbjtToGbft", {longText}, false},
      {"Util::compress", {pointer, bufferSize, YUB_X()}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.service);
    YUB_X result(-1);
    std::vector<YUB_X*> args;
    for (YUB_X& a : c.args) args.push_back(&a);
    uint8_t answer = 9;
    EXPECT_EQ(stoppedAtTheThirdQuestion([&] {
                YUB_CallRecord record{};
                record.name = c.service;
                record.result = &result;
                record.argc = static_cast<uint16_t>(args.size());
                for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = args[i];
                answer = kernel->entry(&record);
              }),
              3);
    if (c.targetFilled) {
      EXPECT_EQ(answer, 1);
      EXPECT_EQ(intOf(result), 0);
      EXPECT_LE(sizeOf(c.args.back()), 0);  // an empty container, or no container at all
    } else {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(intOf(result), -1);  // untouched
    }
  }
  objmodel::sendCall(list.getObject(), "clear", nullptr);
}

}  // namespace
}  // namespace runtime_test
