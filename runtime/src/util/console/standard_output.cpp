// Standard output through C stdio, converted only when a terminal shows it.
#include "util/console/standard_output.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "util/text/os_text.h"

namespace util {

void writeStandardOutput(std::string_view bytes) noexcept {
  if (bytes.empty()) return;
  // Asked per write: a host or test may redirect the descriptor at any time.
  if (isatty(fileno(stdout)) == 1) {
    try {
      std::string shown = ostext::toOsLossy(bytes);
      std::fwrite(shown.data(), 1, shown.size(), stdout);
      return;
    } catch (...) {
      // Out of memory for the conversion: the bytes as they are beat nothing.
    }
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

}  // namespace util
