// The tab-text rule over the object model's shortening and padding.
#include "browser/desktop/tab_text.h"

#include <string_view>

#include "objmodel/text.h"
#include "platform/gbk.h"

namespace browser {
namespace {

// …: what stands for the part of a path left out.
constexpr std::string_view kLeftOut = "\xa1\xad";

std::string padded(const std::string& text) {
  std::string out;
  objmodel::padRight(kTabTextBytes, out, text.c_str());
  return out;
}

}  // namespace

std::string tabText(const std::string& text) {
  std::string shortened;
  objmodel::shortenText(text.c_str(), shortened);
  return padded(shortened);
}

std::string tabText(const ShownTitle& title) {
  const std::string whole = title.mark + title.text;
  if (!title.isPath || whole.size() <= std::size_t(kTabTextBytes) ||
      title.mark.size() + kLeftOut.size() >= std::size_t(kTabTextBytes))
    return tabText(whole);
  const std::string_view path = title.text;
  const std::size_t separator = platform::gbk::lastSeparator(path);
  const std::size_t name = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t room = kTabTextBytes - title.mark.size() - kLeftOut.size();
  // The first character from which the rest fits.
  std::size_t from = 0;
  while (from < path.size() && path.size() - from > room)
    from += platform::gbk::isScriptLeadByte(path[from]) && from + 1 < path.size() ? 2 : 1;
  if (from > name) return tabText(title.mark + std::string(path.substr(name)));
  return padded(title.mark + std::string(kLeftOut) + std::string(path.substr(from)));
}

}  // namespace browser
