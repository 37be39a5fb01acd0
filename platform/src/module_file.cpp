// Windows module names mapped to the program folder's ".so" files.
#include "platform/module_file.h"

#include <sys/stat.h>

#include "platform/ospath.h"

namespace platform {
namespace {

constexpr std::string_view kWindowsExtension = ".dll";

bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  text.remove_prefix(text.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string libraryFileName(std::string_view windowsName) {
  // ".dll" is ASCII and no GBK trail byte is a point, so a byte-wise look at the end is safe.
  std::string name(windowsName);
  if (!endsWithIgnoringAsciiCase(name, kWindowsExtension)) return name;
  name.resize(name.size() - kWindowsExtension.size());
  return name + ".so";
}

std::optional<std::string> findModuleFile(std::string_view windowsName) {
  std::optional<std::string> os = osPathFor(libraryFileName(windowsName));
  if (!os || os->empty()) return std::nullopt;
  struct stat st;
  if (::stat(os->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return fromOsPath(*os);
}

}  // namespace platform
