// Diagnostic lines counted by their site, per thread and run, and per process outside a run
// (see repeated_lines.h).
#include "platform/repeated_lines.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/debug.h"
#include "platform/running_script.h"

namespace platform {
namespace {

// One text a site wrote in the run, and how many times it was asked to.
struct Text {
  std::string line;  // as written
  uint64_t count = 0;
};

// A site in a run: a place (key "file:line") or, keyed by nothing, its one text.
struct Site {
  std::string place;        // empty for a site that is its text
  std::vector<Text> texts;  // written, in order; at most kMaxLinesPerSite
  uint64_t others = 0;      // lines of further texts, counted only
};

struct RunLines {
  std::vector<Site> sites;  // in the order they first wrote
  std::size_t bytes = 0;    // of their places and texts
  uint64_t elsewhere = 0;   // lines of sites beyond the limits
};

thread_local RunLines tRun;

std::string placeOf(const std::source_location& where) {
  return std::string(where.file_name()) + ':' + std::to_string(where.line());
}

bool roomFor(std::size_t bytes) { return bytes <= kMaxRepeatedBytes - tRun.bytes; }

// The line with a note put before the line end it brings (if any).
std::string withNote(std::string_view line, const std::string& note) {
  const bool ended = !line.empty() && line.back() == '\n';
  if (ended) line.remove_suffix(1);
  std::string out(line);
  out += " (" + note + ")";
  if (ended) out += '\n';
  return out;
}

// Counts the line of the site in the thread's run; true when it is to be written now.
bool countInRun(std::string_view line, const std::string& place) {
  Site* site = nullptr;
  for (Site& s : tRun.sites) {
    if (place.empty() ? s.place.empty() && s.texts.front().line == line : s.place == place) {
      site = &s;
      break;
    }
  }
  if (site == nullptr) {
    if (tRun.sites.size() >= kMaxRepeatedSites || !roomFor(place.size() + line.size())) {
      ++tRun.elsewhere;
      return false;
    }
    tRun.sites.push_back({place, {{std::string(line), 1}}, 0});
    tRun.bytes += place.size() + line.size();
    return true;
  }
  for (Text& text : site->texts)
    if (text.line == line) {
      ++text.count;
      return false;
    }
  if (site->texts.size() >= kMaxLinesPerSite || !roomFor(line.size())) {
    ++site->others;
    return false;
  }
  site->texts.push_back({std::string(line), 1});
  tRun.bytes += line.size();
  return true;
}

// Lines written outside any run, for the whole process, by their place ('@' and the place)
// or, for text sites while they fit, by their text ('=' and the text).
struct OutsideRuns {
  std::mutex lock;
  std::unordered_map<std::string, uint64_t> counts;
  std::size_t textBytes = 0;  // of the text keys
};
OutsideRuns& outsideRuns() {
  static OutsideRuns* kept = new OutsideRuns;  // lines may be written while the process ends
  return *kept;
}

// Writes the line outside a run as its site's count allows.
void writeOutsideRun(std::string_view line, const std::source_location& where, bool byText) {
  uint64_t n = 0;
  {
    OutsideRuns& outside = outsideRuns();
    std::lock_guard<std::mutex> hold(outside.lock);
    std::string key;
    if (byText) {
      key = '=' + std::string(line);
      if (outside.counts.find(key) == outside.counts.end()) {
        if (outside.counts.size() < kMaxOutsideSites && key.size() <= kMaxRepeatedBytes - outside.textBytes)
          outside.textBytes += key.size();
        else
          key.clear();
      }
    }
    if (key.empty()) key = '@' + placeOf(where);
    n = ++outside.counts[key];
  }
  if (n <= kMaxLinesPerSite)
    debugOutputAsCounted(line);
  else if ((n & (n - 1)) == 0)
    debugOutputAsCounted(withNote(line, "line " + std::to_string(n) + " from here; the others not shown"));
}

void writeCounted(std::string_view line, const std::source_location& where, bool byText) noexcept {
  try {
    if (runningScript() == nullptr) {
      writeOutsideRun(line, where, byText);
      return;
    }
    if (countInRun(line, byText ? std::string() : placeOf(where))) debugOutputAsCounted(line);
  } catch (...) {
  }
}

}  // namespace

void debugOutput(std::string_view bytes, std::source_location where) { writeCounted(bytes, where, false); }

void debugOutputCounted(std::string_view line, std::source_location where) noexcept {
  writeCounted(line, where, true);
}

void endRepeatedLinesRun() noexcept {
  if (tRun.sites.empty() && tRun.elsewhere == 0) [[likely]] return;
  RunLines ended = std::exchange(tRun, RunLines{});
  try {
    for (const Site& site : ended.sites) {
      for (const Text& text : site.texts)
        if (text.count > 1)
          debugOutputAsCounted(withNote(text.line, std::to_string(text.count) + " times in this run"));
      if (site.others > 0)
        debugOutputAsCounted(withNote(site.texts.front().line, "and " + std::to_string(site.others) +
                                                                   " other lines from here in this run, not shown"));
    }
    if (ended.elsewhere > 0)
      debugOutputAsCounted("YUB Call Err-- " + std::to_string(ended.elsewhere) +
                           " more lines of other sites in this run, not shown\n");
  } catch (...) {
  }
}

void forgetLinesOutsideRuns() noexcept {
  OutsideRuns& outside = outsideRuns();
  std::lock_guard<std::mutex> hold(outside.lock);
  outside.counts.clear();
  outside.textBytes = 0;
}

}  // namespace platform
