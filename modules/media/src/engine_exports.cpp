// The exports of yubMediaEngine.so that the module library looks up (engine_on_demand.cpp).
#include <cstddef>
#include <string_view>

#include "media_engine.h"

extern "C" __attribute__((visibility("default"))) bool YUB_mediaReadMeta(
    const char* path, std::size_t size, media::MediaMeta* meta) noexcept {
  return path != nullptr && meta != nullptr &&
         media::engineReadMeta(std::string_view(path, size), *meta);
}

// A new backend, owned by the caller (deleted through its virtual destructor); null when
// memory ran out.
extern "C" __attribute__((visibility("default"))) media::MediaBackend* YUB_mediaNewBackend() noexcept {
  try {
    return media::engineQtBackend().release();
  } catch (...) {
    return nullptr;
  }
}
