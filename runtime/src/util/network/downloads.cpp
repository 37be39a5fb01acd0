// The download services: a URL's resource into a file, in binary or in text form.
#include <cstdint>
#include <string>

#include "platform/blocking_region.h"
#include "platform/folders.h"
#include "platform/ospath.h"
#include "util/family.h"
#include "util/files/path_args.h"
#include "util/handler.h"
#include "services/services.h"
#include "util/network/download.h"
#include "util/text/gbk_text.h"
#include "util/text/os_text.h"

namespace util {
namespace {

// The URL as libcurl takes it: UTF-8; a file URL naming a path in drive form
// ("file:///Z:/home/a.txt") names the operating system's path instead.
std::optional<std::string> curlUrl(const std::string& gbkUrl) {
  constexpr std::string_view kFileScheme = "file:";
  std::string scheme = text::toLower(std::string_view(gbkUrl).substr(0, kFileScheme.size()));
  if (scheme == kFileScheme) {
    std::string_view rest = std::string_view(gbkUrl).substr(kFileScheme.size());
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    if (rest.size() >= 2 && rest[1] == ':') {
      std::optional<std::string> os = platform::toOsPath(std::string(rest));
      if (!os) return std::nullopt;
      return "file://" + *os;
    }
  }
  return ostext::toOs(gbkUrl);
}

// The transfer itself is done by the services library (curl); without it nothing downloads.
bool downloadToFile(const std::string& url, const std::string& osPath,
                    download::Mode mode) noexcept {
  const runtime::services::Table* services = runtime::services::table();
  return services != nullptr && services->downloadToFile(url, osPath, mode);
}

// (url, target path under the path rule): result 1 when the whole resource is in the
// file, 0 otherwise (the target then is as it was). The transfer lets go of the thread's
// script lock, as every wait does.
template <download::Mode Mode>
uint8_t downloadTo(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 2)) return 0;
  std::string url, target;
  if (!textArg(r->argv[0], url) || !textArg(r->argv[1], target)) return 0;
  return guarded([&]() -> uint8_t {
    std::string path = pageRulePath(target);
    platform::createPathFolders(path.c_str());
    std::optional<std::string> os = platform::osPathFor(path);
    std::optional<std::string> address = curlUrl(url);
    bool done = false;
    if (os && address) {
      platform::BlockingRegion region;
      done = downloadToFile(*address, *os, Mode);
    }
    return answerBool(r, done);
  });
}

constexpr Row kRows[] = {
    {"Util::downloadFile", &downloadTo<download::Mode::Binary>},
    {"Util::downloadURL", &downloadTo<download::Mode::Text>},
};

}  // namespace

std::span<const Row> downloadRows() { return kRows; }

}  // namespace util
