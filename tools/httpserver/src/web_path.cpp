// Request targets, their decoding and their place in the web root.
#include "httpserver/web_path.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/codec.h"
#include "platform/ospath.h"

namespace httpserver {
namespace {

// The value of one hex digit of either case, or -1 for any other character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

enum class Kind { None, File, Folder };

// stat follows symbolic links, and anything that is neither a regular file nor a folder (a socket,
// a device) counts as None.
Kind kindOf(const std::string& osPath) {
  struct stat st;
  if (::stat(osPath.c_str(), &st) != 0) return Kind::None;
  if (S_ISREG(st.st_mode)) return Kind::File;
  return S_ISDIR(st.st_mode) ? Kind::Folder : Kind::None;
}

constexpr const char* kIndexPages[] = {"index.html", "index.htm", "index.yubx"};

// The path with every symbolic link, "." and ".." resolved; "" when it does not resolve.
std::string realPath(const std::string& osPath) {
  // realpath allocates the result itself when given nullptr, and unique_ptr frees it.
  std::unique_ptr<char, decltype(&::free)> real(::realpath(osPath.c_str(), nullptr), &::free);
  return real ? std::string(real.get()) : std::string();
}

// The file, when what it really is (its links followed) lies inside the root's real folder.
// A link inside the root may lead anywhere else on the machine; it is refused then.
std::optional<std::string> insideRoot(const std::string& root, std::string file) {
  const std::string realRoot = realPath(root), realFile = realPath(file);
  if (realRoot.empty() || realFile.empty()) return std::nullopt;
  // A real root of "/" holds every resolved file.
  if (realRoot == "/") return file;
  // The prefix must be followed by '/': root "/srv/www" refuses "/srv/www2/x", and the root itself
  // is refused because it is no longer than the root.
  if (realFile.size() <= realRoot.size() || realFile.compare(0, realRoot.size(), realRoot) != 0 ||
      realFile[realRoot.size()] != '/')
    return std::nullopt;
  // The path as built is returned, not its resolved form.
  return file;
}

}  // namespace

// Only the first '?' splits: "/a?b?c" gives path "/a" and query "b?c". With no '?', the query is
// empty.
RequestTarget splitTarget(std::string_view target) {
  const std::size_t mark = target.find('?');
  if (mark == std::string_view::npos) return {std::string(target), {}};
  return {std::string(target.substr(0, mark)), std::string(target.substr(mark + 1))};
}

std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both hex digits must be present and valid: "%41" becomes 'A', while "%4" at the end and
    // "%zz" are copied unchanged. A '+' stays a '+'.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string systemText(std::string_view decoded) {
  std::string gbk;
  // When the conversion fails, the decoded bytes are kept as they are.
  if (platform::convert(decoded, platform::CodePage::Utf8, platform::CodePage::Gbk, gbk))
    return gbk;
  return std::string(decoded);
}

std::string absoluteRoot(const std::string& root) {
  if (root.empty()) return root;
  std::error_code failed;
  std::filesystem::path made = std::filesystem::absolute(root, failed);
  if (failed) return root;
  made = made.lexically_normal();
  // "/srv/www/" normalizes to a path with an empty filename, and dropping it gives "/srv/www". "/"
  // has no relative part and stays "/".
  if (!made.has_filename() && made.has_relative_path()) made = made.parent_path();
  return made.string();
}

std::optional<std::string> fileInRoot(const std::string& root, std::string_view decodedPath) {
  // A zero byte, such as one decoded from "%00", would cut the path short at the system call.
  if (decodedPath.find('\0') != std::string_view::npos) return std::nullopt;
  std::string path = root;
  std::size_t start = 0;
  // The test uses <= so the segment after the last separator is handled; start then passes the
  // size and the loop ends.
  while (start <= decodedPath.size()) {
    std::size_t end = decodedPath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = decodedPath.size();
    std::string_view segment = decodedPath.substr(start, end - start);
    if (segment == "..") return std::nullopt;
    // Both '/' and '\' separate segments. Empty segments from doubled separators and "." are
    // dropped, while ".." anywhere refuses the whole path.
    if (!segment.empty() && segment != ".") path.append("/").append(segment);
    start = end + 1;
  }
  path = platform::resolveCase(path);
  switch (kindOf(path)) {
    case Kind::File:
      return insideRoot(root, path);
    case Kind::Folder:
      // The index names are tried in order and the first regular file wins. A folder with none of
      // them gives no file.
      for (const char* index : kIndexPages) {
        std::string page = platform::resolveCase(path + "/" + index);
        if (kindOf(page) == Kind::File) return insideRoot(root, page);
      }
      return std::nullopt;
    case Kind::None:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace httpserver
