// Deciding how a target is opened; starting it is startDetached's work.
#include "platform/shell_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/command_line.h"

namespace sys {
namespace {

bool isProgramFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string searchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + name;
    if (isProgramFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

}  // namespace

bool isAddress(std::string_view target) noexcept {
  const std::size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!alpha(target[0])) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = target[i];
    if (!alpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

std::string findProgram(const std::string& target) {
  if (target.empty()) return {};
  std::vector<std::string> names{target};
  if (endsWithExe(target)) names.push_back(target.substr(0, target.size() - 4));
  for (const std::string& name : names) {
    if (name.find('/') != std::string::npos) {
      if (isProgramFile(name)) return name;
    } else if (std::string found = searchPath(name); !found.empty()) {
      return found;
    }
  }
  for (const std::string& standIn : programStandIns(target))
    if (std::string found = searchPath(standIn); !found.empty()) return found;
  return {};
}

std::vector<std::string> openCommand(const std::string& target, std::string_view parameters) {
  if (!isAddress(target)) {
    if (std::string program = findProgram(target); !program.empty()) {
      // The parameters are arguments after a program token: split them behind a dummy one.
      std::vector<std::string> args = splitWindowsCommandLine(std::string("x ").append(parameters));
      args[0] = std::move(program);
      return args;
    }
    if (!programStandIns(target).empty()) return {};
  }
  // A target that starts with "-" would reach the opener as an option: it names a file
  // in the current folder, so it goes as "./-...".
  if (!target.empty() && target[0] == '-') return {"xdg-open", "./" + target};
  return {"xdg-open", target};
}

}  // namespace sys
