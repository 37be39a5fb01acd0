// Every diagnostic line of the tree goes through the counted debug output: a sweep of the
// source files (tests, benchmarks and fuzzers aside) for writes to standard error and for
// uncounted debug writes, each allowed only where it is listed with its reason. A new
// `fprintf(stderr, ...)` or `debugOutputAsCounted` elsewhere fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Allowed {
  const char* file;  // relative to the source root
  const char* why;
};

// Writes straight to standard error: a program's last word before it ends, its usage, or a
// message box shown there because no one can see it.
const Allowed kStandardErrorWriters[] = {
    {"browser/main.cpp", "the usage line of a program started wrongly"},
    {"tools/console/src/main.cpp", "the console's own refusals and usage, once per start"},
    {"tools/console/golden/main.cpp", "the golden driver's report"},
    {"tools/httpserver/src/main.cpp", "the server's own refusals and usage, once per start"},
    {"objmodel/include/objmodel/script_lock_assert.h", "a broken rule, just before the program aborts"},
    {"platform/src/script_lock.cpp", "a broken rule of the GUI thread, just before the program aborts"},
    {"gui/src/host_setup.cpp", "no window system, or Qt's fatal message: the program ends"},
    {"script/src/compiler.cpp", "a compiler report, beside its counted debug line"},
    {"runtime/src/util/desktop/system_dialogs.cpp", "a script's message box with nobody to see it: its own words"},
    {"tools/scripttool/src/widget_prompts.cpp", "the script tool's message box with nobody to see it"},
};

// Uncounted debug writes: bytes their writer bounds itself or that were counted when first
// written and are passed on.
const Allowed kUncountedWriters[] = {
    {"platform/src/debug.cpp", "the writer itself"},
    {"platform/src/repeated_lines.cpp", "the counted lines' own writes and counts"},
    {"platform/include/platform/debug.h", "its declaration"},
    {"script/src/frame.cpp", "refusals counted per call of the script, told at the run's end"},
    {"tools/scripttool/src/script_tool.cpp", "the engine's lines held back while a script compiled"},
    {"tools/pageeditor/src/save_check.cpp", "the engine's lines held back while a page loaded"},
    {"browser/pages/src/scada_page.cpp", "a page load's lines held back while it loaded"},
};

bool skipped(const fs::path& relative) {
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    if (name == "tests" || name == "bench" || name == "fuzz" || name == "build" || name == "testsupport" ||
        (!name.empty() && name[0] == '.'))
      return true;
  }
  return false;
}

// The files of the tree whose text holds any of the words, by path relative to the root.
std::map<std::string, std::string> filesHolding(const std::vector<std::string>& words) {
  std::map<std::string, std::string> found;
  const fs::path root = YUB_SOURCE_ROOT;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), root);
    if (it->is_directory()) {
      if (skipped(relative)) it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& word : words)
      if (text.str().find(word) != std::string::npos) found.emplace(relative.generic_string(), word);
  }
  return found;
}

struct Sweep {
  const char* name;
  std::vector<std::string> words;
  const Allowed* allowed;
  std::size_t count;
};

TEST(DiagnosticSites, EveryDiagnosticWriteOfTheTreeIsCounted) {
  const Sweep sweeps[] = {
      {"standard error", {"fprintf(stderr", ", stderr)", "std::cerr", "std::clog", "perror("},
       kStandardErrorWriters, std::size(kStandardErrorWriters)},
      {"uncounted debug writes", {"debugOutputAsCounted("}, kUncountedWriters, std::size(kUncountedWriters)},
  };
  for (const Sweep& sweep : sweeps) {
    SCOPED_TRACE(sweep.name);
    std::set<std::string> allowed;
    for (std::size_t i = 0; i < sweep.count; ++i) allowed.insert(sweep.allowed[i].file);
    const std::map<std::string, std::string> found = filesHolding(sweep.words);
    for (const auto& [file, word] : found)
      EXPECT_TRUE(allowed.count(file)) << file << " writes with " << word
                                       << ": write through platform::debugOutput, which counts its site";
    // A listed file that no longer writes so is taken off the list.
    for (const std::string& file : allowed) EXPECT_TRUE(found.count(file)) << file << " is listed but writes no more";
  }
}

}  // namespace
