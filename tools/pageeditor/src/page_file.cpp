// Page files on disk.
#include "page_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "data_files.h"
#include "objmodel/paths.h"
#include "page_document.h"
#include "platform/ospath.h"

namespace pageeditor {
namespace {

std::optional<std::string> osPathOfPage(const std::string& path) {
  std::string resolved;
  objmodel::resolvePagePath(path.c_str(), resolved);
  return platform::osPathFor(resolved);
}

}  // namespace

PageFile readPage(const std::string& path, std::string& text) {
  if (browser::readFileToString(path, text)) return PageFile::read;
  std::optional<std::string> os = osPathOfPage(path);
  std::error_code error;
  if (os && std::filesystem::symlink_status(*os, error).type() !=
                std::filesystem::file_type::not_found &&
      !error)
    return PageFile::unreadable;
  return PageFile::missing;
}

bool writePage(const std::string& path, const std::string& text) {
  return browser::writeStringToFile(path, text);
}

bool backupPage(const std::string& path) {
  std::optional<std::string> from = osPathOfPage(path);
  std::optional<std::string> to = osPathOfPage(path + ".bak");
  std::error_code error;
  if (!from || !std::filesystem::exists(*from, error)) return true;
  if (!to) return false;
  return std::filesystem::copy_file(*from, *to,
                                    std::filesystem::copy_options::overwrite_existing, error) &&
         !error;
}

std::string titleOfPath(const std::string& path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace pageeditor
