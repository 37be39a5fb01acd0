// The engine's two calls made directly, for programs that link the engine (the tests).
#include "media_engine.h"
#include "qt_backend.h"

namespace media {

bool engineReadMeta(std::string_view systemPath, MediaMeta& meta) noexcept {
  return readMediaMeta(systemPath, meta);
}

std::unique_ptr<MediaBackend> engineQtBackend() { return std::make_unique<QtMediaBackend>(); }

}  // namespace media
