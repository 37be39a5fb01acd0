// A temporary folder for tests that read script files, with the program folder moved into it
// (so that "/x" is <folder>/wwwroot/x and a relative path <folder>/bin/x). Removed, and the
// real program folder restored, when it goes.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/ospath.h"

namespace script::test {

class TempFiles {
public:
  TempFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yub_script_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    EXPECT_FALSE(root_.empty());
    std::filesystem::create_directories(root_ / "bin");
    platform::setProgramFolder(sys("bin"));
  }
  ~TempFiles() {
    platform::setProgramFolder("");
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  // The system's (drive) form of a path inside the folder: "Z:/tmp/yub_script_x/a.yub".
  std::string sys(const std::string& relative) const {
    return platform::fromOsPath((root_ / relative).string());
  }

  // Writes the bytes to the file, making its folders.
  void write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

private:
  std::filesystem::path root_;
};

}  // namespace script::test
