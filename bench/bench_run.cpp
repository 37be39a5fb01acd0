// Runs one script file with the engine: loads the runtime library, mounts the script engine
// library and no other module, and compiles and runs the file through it, as the console
// host does. The benchmark script times this program as a whole.
#include <cstdio>
#include <memory>
#include <string>

#include "host/scripts/host.h"
#include "objmodel/paths.h"
#include "objmodel/value.h"
#include "platform/ospath.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: yub_bench_run SCRIPT\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<hostscripts::RuntimeHost> host =
      hostscripts::RuntimeHost::open(YUB_PROGRAM_FOLDER, error);
  if (!host) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const char* const engine[] = {"yubScriptEngine.so"};
  if (!host->mountPresent(engine).empty() || !host->answers("SE::compileFile")) {
    std::fprintf(stderr, "no script engine in %s\n", YUB_PROGRAM_FOLDER);
    return 1;
  }
  std::string path;
  objmodel::getFullPath(platform::fromOsPath(argv[1]).c_str(), path);
  YUB_X pathValue(path), result;
  const int status = host->call("SE::compileFile", &result, {&pathValue}) == 1 ? 0 : 1;
  result.clear();  // a returned object is let go while its library is still loaded
  if (status != 0) std::fprintf(stderr, "cannot load or compile %s\n", argv[1]);
  std::fflush(stdout);
  return status;
}
