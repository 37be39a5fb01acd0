// Choosing the reader by the file's content: .xlsx files are ZIP archives, .xls files OLE2
// compound files; anything else is a workbook that cannot be opened.
#include <unistd.h>

#include "platform/whole_file.h"
#include "services/services.h"
#include "util/workbooks/workbook.h"

namespace util::workbook {

std::optional<Workbook> read(const std::string& osPath) {
  char magic[8] = {};
  {
    const int fd = platform::openRegularFile(osPath, nullptr);  // no FIFO, device or folder
    if (fd < 0) return std::nullopt;
    const bool read = ::read(fd, magic, sizeof magic) == static_cast<ssize_t>(sizeof magic);
    ::close(fd);
    if (!read) return std::nullopt;
  }
  const std::string head(magic, sizeof magic);
  const runtime::services::Table* services = runtime::services::table();
  if (services == nullptr) return std::nullopt;
  if (head.compare(0, 4, "PK\x03\x04") == 0) return services->readXlsx(osPath);
  if (head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return services->readXls(osPath);
  return std::nullopt;
}

}  // namespace util::workbook
