// The engine's two calls in the module library: yubMediaEngine.so, beside this library, is
// loaded by the first of them and stays loaded (its libraries keep threads and process-wide
// state that do not survive being unloaded).
#include <dlfcn.h>

#include <mutex>
#include <string>

#include "media_engine.h"
#include "platform/debug.h"

namespace media {
namespace {

using ReadMeta = bool (*)(const char* path, std::size_t size, MediaMeta* meta) noexcept;
using NewBackend = MediaBackend* (*)() noexcept;

struct Engine {
  ReadMeta readMeta = nullptr;
  NewBackend newBackend = nullptr;
};

const Engine& engine() noexcept {
  static std::once_flag once;
  static Engine loaded;
  std::call_once(once, [] {
    Dl_info self{};
    if (::dladdr(reinterpret_cast<void*>(&engine), &self) == 0 || self.dli_fname == nullptr)
      return;
    std::string path = self.dli_fname;  // the operating-system path the loader used
    const std::size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) +
           "/yubMediaEngine.so";
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library == nullptr) {
      const char* why = ::dlerror();
      platform::debugOutput("Media: cannot load " + path + ": " + (why ? why : "") + "\n");
      return;
    }
    loaded.readMeta = reinterpret_cast<ReadMeta>(::dlsym(library, "YUB_mediaReadMeta"));
    loaded.newBackend = reinterpret_cast<NewBackend>(::dlsym(library, "YUB_mediaNewBackend"));
  });
  return loaded;
}

}  // namespace

bool engineReadMeta(std::string_view systemPath, MediaMeta& meta) noexcept {
  const ReadMeta read = engine().readMeta;
  return read != nullptr && read(systemPath.data(), systemPath.size(), &meta);
}

std::unique_ptr<MediaBackend> engineQtBackend() {
  const NewBackend make = engine().newBackend;
  return std::unique_ptr<MediaBackend>(make != nullptr ? make() : nullptr);
}

}  // namespace media
