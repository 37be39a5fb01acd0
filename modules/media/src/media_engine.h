// The media module's heavy half: the metadata probe (FFmpeg) and the Qt Multimedia backend.
// The module library reaches them through these two calls, which in yubMedia.so load
// yubMediaEngine.so (beside it) on first use, so a program that mounts the module at start
// pays for those libraries only when a script first reads a file's tags or makes a player.
// Tests link the direct versions (engine_direct.cpp).
#pragma once
#include <memory>
#include <string_view>

#include "media_backend.h"
#include "media_meta.h"

namespace media {

// readMediaMeta of the engine; false (meta untouched) when the engine cannot be loaded.
bool engineReadMeta(std::string_view systemPath, MediaMeta& meta) noexcept;
// A new Qt Multimedia backend; null when the engine cannot be loaded (the player then loads
// nothing).
std::unique_ptr<MediaBackend> engineQtBackend();

}  // namespace media
