// Dynamic libraries through dlopen, with the loader's message kept per thread.
#include "platform/dylib.h"

#include <dlfcn.h>

#include "platform/ospath.h"

namespace platform {
namespace {

std::string& lastError() {
  thread_local std::string text;
  return text;
}

// Records the loader's message (dlerror clears it, so it is read once, here).
void recordFailure(const char* fallback) {
  const char* message = ::dlerror();
  lastError() = message ? message : fallback;
}

}  // namespace

void* openLibrary(std::string_view path) {
  lastError().clear();
  std::optional<std::string> osPath = osPathFor(path);
  if (!osPath || osPath->empty()) {
    lastError() = "invalid library path: " + std::string(path);
    return nullptr;
  }
  // dlopen searches its library list for a bare name; a "./" keeps it a file name.
  if (osPath->find('/') == std::string::npos) osPath->insert(0, "./");
  ::dlerror();
  void* library = ::dlopen(osPath->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) recordFailure("cannot open library");
  return library;
}

void* findSymbol(void* library, const char* name) {
  lastError().clear();
  if (!library || !name) {
    lastError() = "no library or no symbol name";
    return nullptr;
  }
  ::dlerror();
  void* address = ::dlsym(library, name);
  if (!address) recordFailure("symbol not found");
  return address;
}

bool closeLibrary(void* library) {
  lastError().clear();
  if (!library) {
    lastError() = "no library";
    return false;
  }
  ::dlerror();
  if (::dlclose(library) == 0) return true;
  recordFailure("cannot close library");
  return false;
}

std::string lastLibraryError() { return lastError(); }

}  // namespace platform
