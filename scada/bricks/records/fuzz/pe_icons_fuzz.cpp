// libFuzzer entry for the program-icon reader (built with YUB_FUZZ, run by hand).
#include <cstddef>
#include <cstdint>

#include "pe_icons_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  records_fuzz::runPeIcons(data, size);
  return 0;
}
