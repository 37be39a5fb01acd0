// Reading the API documentation folder and its subset lists.
#include "api_catalog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "platform/ospath.h"

namespace scripttool {
namespace {

// Lowercases only the ASCII letters A to Z; every other byte, including bytes above 0x7F, passes
// through unchanged.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool lessIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // Compares the folded bytes as unsigned char, so names with bytes above 0x7F sort after plain
  // ASCII names even where char is signed; "B.yub" and "a.yub" fold to 'b' and 'a', so "a.yub"
  // comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(foldAscii(x)) < static_cast<unsigned char>(foldAscii(y));
  });
}

bool hasYubExtension(const std::string& name) {
  // The guard keeps name.size() - 4 from wrapping; a name of exactly ".yub" still counts.
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), foldAscii);
  return tail == ".yub";
}

// Element `index` of a row value as a string; nullopt when the row holds no object or the
// element is not a string.
std::optional<std::string> rowElement(YUB_X& row, int32_t index) {
  YUB_IEntry* object = row.isObject() ? row.getObject() : nullptr;
  if (object == nullptr) return std::nullopt;
  YUB_X position(index), element;
  std::string text;
  // Only a return of 1 from sendCall counts as success; any other result, or an element that is
  // not a string, gives nullopt.
  if (objmodel::sendCall(object, "get", &element, {&position}) != 1 || !element.isString() ||
      !element.getString(text))
    return std::nullopt;
  return text;
}

}  // namespace

std::string apiDocFolder(const std::string& programFolder) {
  std::string parent;
  // When the parent cannot be found the result starts at the root, as "/doc/yubScript/APIs".
  if (!objmodel::getParentFolder(parent, programFolder.c_str())) parent.clear();
  return parent + "/doc/yubScript/APIs";
}

std::vector<std::string> listApiScripts(const std::string& folder) {
  std::vector<std::string> names;
  std::optional<std::string> os = platform::osPathFor(folder);
  // A folder with no OS form lists nothing.
  if (!os) return names;
  std::error_code error;
  // The error_code overload leaves the loop empty, without throwing, when the folder cannot be
  // opened.
  for (const auto& entry : std::filesystem::directory_iterator(*os, error)) {
    std::error_code kind;
    // Directories and entries whose kind cannot be read are skipped.
    if (!entry.is_regular_file(kind)) continue;
    std::string name = platform::fromOsPath(entry.path().filename().string());
    if (hasYubExtension(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), lessIgnoringAsciiCase);
  return names;
}

std::vector<std::string> ApiCatalog::fill(int subset) {
  // Entry 0 and no selection (-1) read the folder directly and leave apiList_ as it was, which is
  // why currentFile uses the row text for them.
  if (subset <= 0) return listApiScripts(folder_);
  // Subsets 14 and above get an empty path rather than indexing past the table.
  const bool listed = subset < static_cast<int>(kApiSubsets.size());
  YUB_X path(listed ? folder_ + kApiSubsets[static_cast<std::size_t>(subset)].listFile
                    : std::string());
  apiList_.clear();  // a list file that cannot be read leaves the list empty, not stale
  objmodel::sendRuntime("Util::loadLISTFile", &apiList_, {&path});

  std::vector<std::string> names;
  YUB_IEntry* list = apiList_.isObject() ? apiList_.getObject() : nullptr;
  YUB_X size;
  int32_t count = 0;
  // When the list is missing or its size cannot be read, no names are returned, though apiList_
  // keeps whatever the load produced.
  if (list == nullptr || objmodel::sendCall(list, "getSize", &size) != 1 || !size.getInt(count))
    return names;
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), row;
    // The call's result is not checked here; rowElement rejects any row that is not an object.
    objmodel::sendCall(list, "get", &row, {&index});
    if (std::optional<std::string> name = rowElement(row, 0)) names.push_back(std::move(*name));
  }
  return names;
}

std::optional<std::string> ApiCatalog::currentFile(int subset, int row,
                                                   const std::string& rowText) const {
  if (row < 0) return std::nullopt;
  // For folder "F" and row text "a.yub" this gives "F/a.yub".
  if (subset < 1) return folder_ + "/" + rowText;
  YUB_IEntry* list = apiList_.isObject() ? apiList_.getObject() : nullptr;
  if (list == nullptr) return std::nullopt;
  YUB_X index(static_cast<int32_t>(row)), value;
  objmodel::sendCall(list, "get", &value, {&index});
  std::optional<std::string> file = rowElement(value, 1);
  if (!file) return std::nullopt;
  return folder_ + "/" + *file;
}

bool ApiCatalog::addApi(const std::string& name) const {
  if (name.empty()) return false;
  std::optional<std::string> os = platform::osPathFor(folder_ + "/" + name + ".yub");
  if (!os) return false;
  struct stat st;
  // Any existing entry at that path, of any kind, means nothing is made.
  if (::stat(os->c_str(), &st) == 0) return false;
  // Only a new file is made: nothing that appeared meanwhile (a file, a FIFO) is opened.
  int fd = ::open(os->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666);
  // Also false when O_EXCL finds that a file appeared after the stat check.
  if (fd < 0) return false;
  // True only if the new descriptor also closes without error.
  return ::close(fd) == 0;
}

}  // namespace scripttool
