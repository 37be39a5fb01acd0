// The address decision's facts of this host: page paths, files and the program folder.
#include <filesystem>
#include <optional>

#include "objmodel/paths.h"
#include "platform/ospath.h"
#include "browser/view/address_decision.h"

namespace browser {

bool HostFacts::isBlacklisted(const std::string&) { return false; }

std::vector<std::string> HostFacts::searchEngines() { return {}; }

std::string HostFacts::resolvePagePath(const std::string& pagePath) {
  std::string resolved;
  objmodel::resolvePagePath(pagePath.c_str(), resolved);
  return resolved;
}

PathKind HostFacts::pathKind(const std::string& path) {
  const std::optional<std::string> os = platform::osPathFor(path);
  std::error_code error;
  if (!os || !std::filesystem::exists(*os, error)) return PathKind::None;
  return std::filesystem::is_directory(*os, error) ? PathKind::Folder : PathKind::File;
}

std::string HostFacts::programFolder() {
  std::string folder;
  objmodel::getExeFolder(folder);
  return folder;
}

}  // namespace browser
