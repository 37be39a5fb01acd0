// A private temporary folder for one test, removed with everything in it afterwards, and
// small file helpers on it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ospath.h"

namespace datastore_test {

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "yub-datastore-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The POSIX path of a file in the folder.
  std::string os(const std::string& name) const { return path_ + "/" + name; }
  // The same path as the system writes it ("Z:/tmp/...").
  std::string sys(const std::string& name) const { return platform::fromOsPath(os(name)); }

  void write(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(os(name)).parent_path());
    std::ofstream(os(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(os(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(os(name)); }

  const std::string& path() const { return path_; }

private:
  std::string path_;
};

}  // namespace datastore_test
