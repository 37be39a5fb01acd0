// Runs one script file with the engine: loads the runtime library, makes a runner, loads and
// runs the file. The benchmark script times this program as a whole.
#include <cstdio>
#include <string>

#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "platform/dylib.h"
#include "platform/ospath.h"
#include "script/runner.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: yub_bench_run SCRIPT\n");
    return 2;
  }
  void* library = platform::openLibrary(YUB_RUNTIME_LIBRARY);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s\n", YUB_RUNTIME_LIBRARY);
    return 1;
  }
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  if (create == nullptr || freeRuntime == nullptr) return 1;
  objmodel::setRuntimeEntry(create());

  std::string path;
  objmodel::getFullPath(platform::fromOsPath(argv[1]).c_str(), path);
  auto* runner = new script::MyScriptRunner();
  int status = 0;
  if (!runner->loadFile(path)) {
    std::fprintf(stderr, "cannot load or compile %s\n", argv[1]);
    status = 1;
  } else {
    runner->runMain(nullptr, nullptr);
  }
  objmodel::sendCall(runner, "delete", nullptr);
  std::fflush(stdout);
  objmodel::setRuntimeEntry(nullptr);
  freeRuntime();
  platform::closeLibrary(library);
  return status;
}
