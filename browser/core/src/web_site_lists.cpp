// Which files of a user folder are site lists.
#include "browser/core/web_site_lists.h"

#include "browser/base/text_match.h"
#include "platform/folders.h"

namespace browser {

bool isWebSiteList(std::string_view name) {
  constexpr std::string_view kHead = "webSites", kTail = ".lst";
  // The length check keeps head and tail from overlapping: "webSites.lst" (12 characters) is the
  // shortest match, while "webSites.ls" fails.
  return name.size() >= kHead.size() + kTail.size() && startsWithNoCase(name, kHead) &&
         equalsNoCase(name.substr(name.size() - kTail.size()), kTail);
}

std::vector<std::string> webSiteListsIn(const std::string& folder) {
  std::vector<std::string> files, lists;
  // Names keep the order listFiles gives; names that are not site lists are dropped, and a folder
  // that cannot be listed gives an empty result.
  if (!platform::listFiles(folder, files)) return lists;
  for (std::string& file : files)
    if (isWebSiteList(file)) lists.push_back(std::move(file));
  return lists;
}

}  // namespace browser
