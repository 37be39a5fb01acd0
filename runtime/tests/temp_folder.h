// A temporary folder per test, with the program folder moved inside it (app/bin), so the
// path rule's "%", "/" and relative forms land in the test's own folder. Removed, and the
// real program folder restored, when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ospath.h"

namespace runtime_test {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yub-files-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root = pattern;
    std::filesystem::create_directories(root + "/app/bin");
    platform::setProgramFolder(system("app/bin"));
  }
  ~TempFolder() {
    platform::setProgramFolder("");
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The operating system's path of a name inside the folder ("" for the folder itself).
  std::string os(const std::string& relative = "") const {
    return relative.empty() ? root : root + "/" + relative;
  }
  // The same in the system's drive form ("Z:/tmp/yub-files-.../relative").
  std::string system(const std::string& relative = "") const {
    return platform::fromOsPath(os(relative));
  }

  void write(const std::string& relative, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(os(relative)).parent_path());
    std::ofstream(os(relative), std::ios::binary) << bytes;
  }
  // The file's bytes; "<missing>" when it cannot be opened.
  std::string read(const std::string& relative) const {
    std::ifstream in(os(relative), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& relative) const {
    struct stat st;
    return ::stat(os(relative).c_str(), &st) == 0;
  }
  bool isFolder(const std::string& relative) const {
    struct stat st;
    return ::stat(os(relative).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  std::string root;
};

// Runs the test body with the current folder moved into a folder and moved back after.
class CurrentFolder {
public:
  explicit CurrentFolder(const std::string& osFolder) : saved(std::filesystem::current_path()) {
    std::filesystem::current_path(osFolder);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved); }

private:
  std::filesystem::path saved;
};

}  // namespace runtime_test
