// yub_golden: the golden-script test driver. Runs the console host on one script and checks
// its standard output, its standard error where the script states it, and its exit status
// against the expectations written in the script.
//
//   yub_golden CONSOLE SCRIPT
//
// Exit status 0 when the run matches; 1, with every difference and the host's standard
// error on standard error, when it does not; 2 on bad usage or an unreadable script.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/testing/expectations.h"
#include "console/testing/process.h"

namespace {

// The host names files of the script's folder by their full path, in the system's drive
// form ("Z:/...") or as given; expectations name them relative to that folder.
std::string relativeToFolder(std::string text, const std::string& folder) {
  for (const std::string& prefix : {"Z:" + folder + "/", folder + "/"})
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;)
      text.erase(at, prefix.size());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: yub_golden CONSOLE SCRIPT\n");
    return 2;
  }
  const std::filesystem::path script = std::filesystem::absolute(argv[2]);
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "yub_golden: cannot read %s\n", script.c_str());
    return 2;
  }
  const std::string source(std::istreambuf_iterator<char>(in), {});
  const golden::Expectations expected = golden::readExpectations(source);
  if (!expected.malformed.empty()) {
    for (const std::string& message : expected.malformed)
      std::fprintf(stderr, "yub_golden: %s: %s\n", script.filename().c_str(), message.c_str());
    return 2;
  }

  // The script's own folder is the current one, so relative paths it names are its siblings.
  golden::ProcessResult run =
      golden::runProgram(argv[1], {script.string()}, script.parent_path().string());
  if (run.status < 0) {
    std::fprintf(stderr, "yub_golden: cannot start %s\n", argv[1]);
    return 1;
  }
  run.err = relativeToFolder(run.err, script.parent_path().string());
  const auto failures =
      golden::compareRun(expected, run.out, run.err, run.status, script.filename().string());
  if (failures.empty()) return 0;
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  if (!run.err.empty())
    std::fprintf(stderr, "--- standard error of the host:\n%s", run.err.c_str());
  return 1;
}
