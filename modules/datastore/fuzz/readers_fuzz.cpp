// libFuzzer entry for the data-store readers (built with YUB_FUZZ, run by hand).
#include <cstddef>
#include <cstdint>

#include "readers_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  datastore_fuzz::runReaders(data, size);
  return 0;
}
