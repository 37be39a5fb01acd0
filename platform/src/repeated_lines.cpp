// Counted debugger-output lines, per thread and run (see repeated_lines.h).
#include "platform/repeated_lines.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/debug.h"
#include "platform/running_script.h"

namespace platform {
namespace {

struct Site {
  std::string line;  // as written
  uint64_t count = 0;
};

struct RunLines {
  std::vector<Site> sites;  // in the order they first wrote
  std::size_t bytes = 0;    // of their lines
  uint64_t elsewhere = 0;   // lines of sites beyond the limits
};

thread_local RunLines tRun;

// The site's record in this run; null when the run keeps no more sites.
Site* siteOf(std::string_view line, bool& made) {
  made = false;
  for (Site& site : tRun.sites)
    if (site.line == line) return &site;
  if (tRun.sites.size() >= kMaxRepeatedSites || line.size() > kMaxRepeatedBytes - tRun.bytes)
    return nullptr;
  tRun.sites.push_back({std::string(line), 0});
  tRun.bytes += line.size();
  made = true;
  return &tRun.sites.back();
}

// The first line with its count, before the line end it brings (if any).
std::string summaryOf(const Site& site) {
  std::string_view line = site.line;
  const bool ended = !line.empty() && line.back() == '\n';
  if (ended) line.remove_suffix(1);
  std::string summary(line);
  summary += " (" + std::to_string(site.count) + " times in this run)";
  if (ended) summary += '\n';
  return summary;
}

}  // namespace

void debugOutputCounted(std::string_view line) noexcept {
  try {
    if (runningScript() == nullptr) {
      debugOutput(line);
      return;
    }
    bool made = false;
    Site* site = siteOf(line, made);
    if (site == nullptr) {
      ++tRun.elsewhere;
      return;
    }
    ++site->count;
    if (made) debugOutput(line);
  } catch (...) {
  }
}

void endRepeatedLinesRun() noexcept {
  if (tRun.sites.empty() && tRun.elsewhere == 0) [[likely]] return;
  RunLines ended = std::exchange(tRun, RunLines{});
  try {
    for (const Site& site : ended.sites)
      if (site.count > 1) debugOutput(summaryOf(site));
    if (ended.elsewhere > 0)
      debugOutput("YUB Call Err-- " + std::to_string(ended.elsewhere) +
                  " more lines of other sites in this run, not shown\n");
  } catch (...) {
  }
}

}  // namespace platform
