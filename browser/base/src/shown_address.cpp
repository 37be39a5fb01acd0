// Addresses as a person reads them.
#include "browser/base/shown_address.h"

#include "platform/ospath.h"

namespace browser {
namespace {

bool isDrive(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

std::string shownAddress(std::string_view address) {
  // The scheme is letters before "://"; a one-letter scheme is a drive ("Z://x").
  const std::size_t colon = address.find("://");
  if (colon == std::string_view::npos || colon < 2) return std::string(address);
  for (const char c : address.substr(0, colon))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::string(address);
  const std::string_view path = address.substr(colon + 3);
  if (!isDrive(path)) return std::string(address);
  return std::string(address.substr(0, colon + 3)) + platform::shownPath(path);
}

}  // namespace browser
