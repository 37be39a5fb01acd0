// A private temporary folder for one test, removed with everything in it when the test ends,
// with small file helpers on it. Names inside it are given relative to it ("" for the folder).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ospath.h"

namespace yubtest {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yub-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      ADD_FAILURE() << "mkdtemp failed";
    else
      root_ = pattern;
  }
  virtual ~TempFolder() {
    if (root_.empty()) return;
    // A test may have taken the owner's rights away to see a refusal.
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The operating system's (POSIX, UTF-8) path of a name inside the folder, without a
  // trailing "/"; empty when the folder could not be made.
  std::string path(const std::string& relative = "") const {
    return relative.empty() || root_.empty() ? root_ : root_ + "/" + relative;
  }
  std::string os(const std::string& relative = "") const { return path(relative); }
  // The same path in the system's drive form ("Z:/tmp/yub-test-.../relative").
  std::string sys(const std::string& relative = "") const {
    return platform::fromOsPath(path(relative));
  }

  // Writes the bytes to a file inside the folder, making its folders first; its path.
  std::string write(const std::string& relative, const std::string& bytes) const {
    const std::string file = path(relative);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out.flush()) ADD_FAILURE() << "cannot write " << file;
    return file;
  }
  // The file's bytes; "<missing>" when it cannot be opened.
  std::string read(const std::string& relative) const {
    std::ifstream in(path(relative), std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Whether the name exists (a dangling link does not).
  bool exists(const std::string& relative) const {
    struct stat st;
    return ::stat(path(relative).c_str(), &st) == 0;
  }
  bool isFolder(const std::string& relative) const {
    struct stat st;
    return ::stat(path(relative).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

private:
  std::string root_;
};

// A temporary folder with the program folder moved inside it (at `programFolder`, made
// here), so that paths the system resolves against the program folder land in the test's
// own folder. The real program folder is restored when it goes.
class ProgramTempFolder : public TempFolder {
public:
  explicit ProgramTempFolder(const std::string& programFolder = "bin") {
    std::error_code ignored;
    std::filesystem::create_directories(path(programFolder), ignored);
    platform::setProgramFolder(sys(programFolder));
  }
  ~ProgramTempFolder() override { platform::setProgramFolder(""); }
};

}  // namespace yubtest
