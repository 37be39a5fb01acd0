// Replays the compiler fuzz target's seeds under the sanitizers, so that the target keeps
// building and its checks of the compiled program hold for them; a broken rule traps.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzReplay, SeedsCompileAndLeaveSoundPrograms) {
  int replayed = 0;
  for (const auto& file : std::filesystem::directory_iterator(SCRIPT_FUZZ_SEEDS)) {
    SCOPED_TRACE(file.path().filename().string());
    std::ifstream in(file.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}
