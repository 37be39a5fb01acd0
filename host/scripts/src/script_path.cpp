// Script paths from the command line.
#include "host/scripts/script_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "objmodel/paths.h"
#include "platform/codec.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

namespace hostscripts {
namespace {

// Turns a typed command-line path into the absolute, drive-form, GBK path the system takes. It
// also answers questions about such paths by mapping them to operating-system paths with
// platform::osPathFor and stat. The ASCII helpers work on single bytes, so GBK bytes above 0x7F
// are never taken for letters or folded.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string systemScriptPath(std::string_view typed, std::string_view currentFolder) {
  // A letter GBK lacks would become "?" inside the system: another file, or none.
  std::string gbk;
  // Converting first rejects text GBK lacks: "naïve.yub" gives an empty path, not one naming
  // another file.
  if (!platform::convert(typed, platform::CodePage::Utf8, platform::CodePage::Gbk, gbk))
    return {};
  if (!gbk.empty() && gbk[0] == '\\') {
    std::string resolved;
    objmodel::resolvePagePath(gbk.c_str(), resolved);
    return resolved;
  }
  // Drive form is returned as converted, without folding: "Z:/tmp/../f.yub" stays as typed.
  if (gbk.size() >= 2 && isAsciiLetter(gbk[0]) && gbk[1] == ':') return gbk;
  // The operating-system path is built from the UTF-8 text, not from gbk.
  std::filesystem::path os(typed);
  if (!os.is_absolute()) {
    if (currentFolder.empty()) return {};
    os = std::filesystem::path(currentFolder) / os;
  }
  const std::string whole = os.lexically_normal().string();
  // A second conversion covers the current folder too: "a.yub" under "/home/naïve" gives an empty
  // path.
  if (!platform::convert(whole, platform::CodePage::Utf8, platform::CodePage::Gbk, gbk)) return {};
  return platform::fromOsPath(whole);
}

std::string shownPath(const std::string& systemPath) {
  return platform::convertLossy(platform::shownPath(systemPath), platform::CodePage::Gbk,
                                platform::CodePage::Utf8);
}

std::string shownTyped(const std::string& typed) {
  // Only a drive-form name is reworked; any other text comes back unchanged.
  if (typed.size() < 2 || !isAsciiLetter(typed[0]) || typed[1] != ':') return typed;
  return shownPath(
      platform::convertLossy(typed, platform::CodePage::Utf8, platform::CodePage::Gbk));
}

bool isRegularFile(const std::string& systemPath) {
  if (systemPath.empty()) return false;
  std::optional<std::string> os = platform::osPathFor(systemPath);
  struct stat st;
  return os && ::stat(os->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isReadableScript(const std::string& systemPath) {
  if (systemPath.empty()) return false;
  std::optional<std::string> os = platform::osPathFor(systemPath);
  struct stat st;
  // stat follows symbolic links, so a link to a regular file within the size cap passes.
  return os && ::stat(os->c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_size <= platform::kMaxWholeFile && ::access(os->c_str(), R_OK) == 0;
}

bool isPageTemplate(std::string_view path) {
  constexpr std::string_view kTemplate = ".yubx";
  // "yubx" is shorter than the extension and "a.yubx.yub" ends otherwise, so both are false;
  // "A.YUBX" matches once folded.
  if (path.size() < kTemplate.size()) return false;
  std::string_view tail = path.substr(path.size() - kTemplate.size());
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (foldAscii(tail[i]) != kTemplate[i]) return false;
  return true;
}

}  // namespace hostscripts
