// Pictures and documents a test keeps for a person to look at: they go into the folder that
// YUB_TEST_PICTURES names (under CTest the build's tests/pictures, see YUB_TEST_ENV in
// cmake/yub.cmake), and nowhere when it is unset. Keeping them is a courtesy to the reader:
// no test checks that a save worked.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace yubtest {

// The path to save a picture called name (e.g. "about_box.png") to, the folder made when
// missing; empty when no folder is named, so the save fails quietly and nothing is written.
inline std::string reviewPath(std::string_view name) {
  const char* folder = std::getenv("YUB_TEST_PICTURES");
  if (folder == nullptr || *folder == '\0') return {};
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace yubtest
