// Loading the services library on first use.
#include <dlfcn.h>

#include <string>

#include "platform/debug.h"
#include "services/services.h"

// Present when a program links the services' code itself (the tests); null in the runtime
// library, which loads it.
extern "C" const runtime::services::Table* YUB_runtimeServices() noexcept
    __attribute__((weak));

namespace runtime::services {
namespace {

constexpr const char* kLibraryFile = "yubRuntimeServices.so";

const Table* checked(const Table* table) noexcept {
  return table != nullptr && table->size == sizeof(Table) ? table : nullptr;
}

// The services library beside the library that holds this code. It is never unloaded: the
// objects it makes (backends, their threads) may live as long as the process.
const Table* load() noexcept {
  if (&YUB_runtimeServices != nullptr) return checked(YUB_runtimeServices());
  Dl_info self{};
  if (dladdr(reinterpret_cast<void*>(&load), &self) == 0 || self.dli_fname == nullptr)
    return nullptr;
  std::string path = self.dli_fname;
  const std::size_t slash = path.rfind('/');
  path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kLibraryFile;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) {
    const char* why = dlerror();
    platform::debugOutput(std::string("YUB Runtime Err-- cannot load ") + path + ": " +
                          (why ? why : "") + "\n");
    return nullptr;
  }
  using Get = const Table* (*)() noexcept;
  auto get = reinterpret_cast<Get>(dlsym(library, "YUB_runtimeServices"));
  return get != nullptr ? checked(get()) : nullptr;
}

}  // namespace

const Table* table() noexcept {
  static const Table* const loaded = load();
  return loaded;
}

}  // namespace runtime::services
