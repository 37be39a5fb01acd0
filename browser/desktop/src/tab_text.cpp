// The tab-text rule over the object model's shortening and padding.
#include "desktop/tab_text.h"

#include "objmodel/text.h"

namespace browser {

std::string tabText(const std::string& text) {
  std::string shortened, padded;
  objmodel::shortenText(text.c_str(), shortened);
  objmodel::padRight(kTabTextBytes, padded, shortened.c_str());
  return padded;
}

}  // namespace browser
