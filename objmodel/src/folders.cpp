// The site lists of a user folder, over the platform's folder listing.
#include "objmodel/folders.h"

#include <algorithm>
#include <string_view>

#include "platform/folders.h"

namespace objmodel {

namespace {

// Lengths must match first. Only A to Z are folded, so every other byte must match exactly.
bool foldAsciiEqual(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

// "webSites*.lst" without regard to ASCII case.
bool isWebSiteList(std::string_view name) {
  // A name needs at least the twelve characters of head and tail together, so the two checks never
  // overlap: "WebSites.LST" matches, "websites" alone does not.
  constexpr std::string_view kHead = "websites", kTail = ".lst";
  return name.size() >= kHead.size() + kTail.size() &&
         foldAsciiEqual(name.substr(0, kHead.size()), kHead) &&
         foldAsciiEqual(name.substr(name.size() - kTail.size()), kTail);
}

}  // namespace

bool listWebSiteLists(const std::string& folder, std::vector<std::string>& list) noexcept {
  // Cleared first, so on false the list is empty. False covers a failed listing, a folder with no
  // matching name, and any thrown exception.
  list.clear();
  try {
    std::vector<std::string> files;
    if (!platform::listFiles(folder, files)) return false;
    for (std::string& file : files)
      if (isWebSiteList(file)) list.push_back(std::move(file));
    return !list.empty();
  } catch (...) {
    return false;
  }
}

}  // namespace objmodel
