// Page files on disk.
#include "pageeditor/page_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "host/files/data_files.h"
#include "objmodel/paths.h"
#include "pageeditor/page_document.h"
#include "platform/gbk.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace pageeditor {
namespace {

std::optional<std::string> osPathOfPage(const std::string& path) {
  std::string resolved;
  // The path is resolved by the page-path rules and then given its operating-system form. The
  // result is empty when the resolved path has none.
  objmodel::resolvePagePath(path.c_str(), resolved);
  return platform::osPathFor(resolved);
}

}  // namespace

PageFile readPage(const std::string& path, std::string& text) {
  if (hostfiles::readFileToString(path, text)) return PageFile::read;
  std::optional<std::string> os = osPathOfPage(path);
  std::error_code error;
  // symlink_status does not follow links, so even a dangling link counts as a file that is there.
  // No OS path, a status error or "not found" all count as missing.
  if (os && std::filesystem::symlink_status(*os, error).type() !=
                std::filesystem::file_type::not_found &&
      !error)
    return PageFile::unreadable;
  return PageFile::missing;
}

bool writePage(const std::string& path, const std::string& text, platform::WriteOutcome* why) {
  // The page-path rules the browser's writer follows, with the reason kept.
  std::string resolved;
  // These are the same resolution rules that reading uses, and the reason for a failure goes back
  // through `why`.
  objmodel::resolvePagePath(path.c_str(), resolved);
  return platform::writeStringToFile(resolved, text, why);
}

bool backupPage(const std::string& path) {
  std::optional<std::string> from = osPathOfPage(path);
  std::optional<std::string> to = osPathOfPage(path + ".bak");
  std::error_code error;
  // A failed existence check also counts as nothing to back up. A source with no backup path does
  // not.
  if (!from || !std::filesystem::exists(*from, error)) return true;
  if (!to) return false;
  return std::filesystem::copy_file(*from, *to,
                                    std::filesystem::copy_options::overwrite_existing, error) &&
         !error;
}

bool isDefaultPage(const std::string& path) {
  std::optional<std::string> page = osPathOfPage(path);
  std::optional<std::string> shared = osPathOfPage(kDefaultPage);
  if (!page || !shared) return false;
  std::error_code error;
  // `equivalent` needs both files to exist. When it fails, the weakly canonical paths are compared
  // instead, so a page not yet written still matches the default page's location.
  if (std::filesystem::equivalent(*page, *shared, error) && !error) return true;
  error.clear();
  const std::filesystem::path a = std::filesystem::weakly_canonical(*page, error);
  if (error) return false;
  const std::filesystem::path b = std::filesystem::weakly_canonical(*shared, error);
  return !error && a == b;
}

std::string titleOfPath(const std::string& path) {
  // The title is what follows the last separator: "dir\a.sca" gives "a.sca", a path without one is
  // its own title, and a trailing separator gives an empty title.
  const std::size_t cut = platform::gbk::lastSeparator(path);
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace pageeditor
