// Choosing the reader by the file's content: .xlsx files are ZIP archives, .xls files OLE2
// compound files; any other file is read as text when its name ends in .csv, as the
// spreadsheet program opens it, and is otherwise a workbook that cannot be opened.
#include <unistd.h>

#include "platform/whole_file.h"
#include "services/services.h"
#include "util/workbooks/workbook.h"

namespace util::workbook {

// The file is opened once, and every reader reads that descriptor: a name checked and then
// opened again could name a FIFO by then.
std::optional<Workbook> read(const std::string& osPath) {
  const int fd = platform::openRegularFile(osPath, nullptr);  // no FIFO, device or folder
  if (fd < 0) return std::nullopt;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  char magic[8] = {};
  const ssize_t got = ::pread(fd, magic, sizeof magic, 0);
  if (got < 0) return std::nullopt;
  const std::string head(magic, static_cast<std::size_t>(got));
  const bool zip = head.compare(0, 4, "PK\x03\x04") == 0;
  const bool ole2 = head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  if (!zip && !ole2) return isCsvPath(osPath) ? readCsv(fd, osPath) : std::nullopt;
  const runtime::services::Table* services = runtime::services::table();
  if (services == nullptr) return std::nullopt;
  return zip ? services->readXlsx(fd) : services->readXls(fd);
}

}  // namespace util::workbook
