// The address decision's facts of this host: page paths, files and the program folder.
#include <filesystem>
#include <optional>

#include <unistd.h>

#include "objmodel/paths.h"
#include "platform/ospath.h"
#include "browser/view/address_decision.h"

namespace browser {

// The base facts report nothing blacklisted and no search engines; ViewFacts overrides both with
// the frame's lists.
bool HostFacts::isBlacklisted(const std::string&) { return false; }

std::vector<std::string> HostFacts::searchEngines() { return {}; }

std::string HostFacts::resolvePagePath(const std::string& pagePath) {
  std::string resolved;
  // resolved starts empty, so the result stays empty if objmodel::resolvePagePath writes nothing.
  objmodel::resolvePagePath(pagePath.c_str(), resolved);
  return resolved;
}

PathKind HostFacts::pathKind(const std::string& path) {
  const std::optional<std::string> os = platform::osPathFor(path);
  std::error_code error;
  // A path with no OS form is None. An error from status leaves the type not_found or none, which
  // also give None.
  if (!os) return PathKind::None;
  const std::filesystem::file_status status = std::filesystem::status(*os, error);
  switch (status.type()) {
  case std::filesystem::file_type::regular: return PathKind::File;
  case std::filesystem::file_type::directory: return PathKind::Folder;
  case std::filesystem::file_type::not_found:
  case std::filesystem::file_type::none:
  case std::filesystem::file_type::unknown: return PathKind::None;
  default: return PathKind::Other;  // a FIFO, a socket, a device
  }
}

bool HostFacts::isProgram(const std::string& path) {
  const std::optional<std::string> os = platform::osPathFor(path);
  std::error_code error;
  // A program is a regular file the process may execute; a path with no OS form, or any error,
  // gives false.
  return os && std::filesystem::is_regular_file(*os, error) && ::access(os->c_str(), X_OK) == 0;
}

std::string HostFacts::programFolder() {
  std::string folder;
  objmodel::getExeFolder(folder);
  return folder;
}

}  // namespace browser
