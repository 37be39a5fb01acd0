// Replays the stored fuzz inputs (seeds and every find) under the sanitizers.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../fuzz/readers_fuzz_one.h"

TEST(FuzzReplay, StoredInputsRunClean) {
  int replayed = 0;
  // DATASTORE_FUZZ_CORPUS names the stored inputs' folder; each entry is read whole in binary
  // mode, so no line-end translation changes the bytes.
  for (const auto& file : std::filesystem::directory_iterator(DATASTORE_FUZZ_CORPUS)) {
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream in(file.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SCOPED_TRACE names the file in any failure gtest reports.
    datastore_fuzz::runReaders(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  // Guards against an empty or wrong folder passing with nothing replayed.
  EXPECT_GT(replayed, 0);
}
