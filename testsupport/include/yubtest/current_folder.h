// Moves the current folder into a folder for the lifetime of the object, and back after.
#pragma once
#include <filesystem>
#include <string>

namespace yubtest {

class CurrentFolder {
public:
  explicit CurrentFolder(const std::string& osFolder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(osFolder);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
  std::filesystem::path saved_;
};

}  // namespace yubtest
