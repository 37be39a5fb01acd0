// Reading .cur and .ani files down to one image and its hot spot.
#include "util/desktop/cursor_file.h"

#include <vector>

#include "util/desktop/little_endian.h"

namespace util {
namespace {

using le::has;
using le::put16;
using le::put32;
using le::u16;
using le::u32;

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr uint32_t kBitmapInfoHeaderSize = 40;

// The first image of an icon-directory file (.cur type 2, .ico type 1).
std::optional<CursorImage> readIconDirectory(std::string_view b) {
  if (!has(b, 0, kDirectorySize + kEntrySize)) return std::nullopt;
  uint32_t type = u16(b, 2);
  if (u16(b, 0) != 0 || (type != 1 && type != 2) || u16(b, 4) == 0) return std::nullopt;
  const std::size_t e = kDirectorySize;
  uint32_t width = static_cast<unsigned char>(b[e]), height = static_cast<unsigned char>(b[e + 1]);
  uint32_t size = u32(b, e + 8), offset = u32(b, e + 12);
  if (size == 0 || !has(b, offset, size)) return std::nullopt;
  std::string_view image = b.substr(offset, size);

  CursorImage out;
  if (type == 2) {
    out.hotX = static_cast<int>(u16(b, e + 4));
    out.hotY = static_cast<int>(u16(b, e + 6));
  } else {  // an icon used as a cursor points with its centre
    out.hotX = static_cast<int>(width == 0 ? 256 : width) / 2;
    out.hotY = static_cast<int>(height == 0 ? 256 : height) / 2;
  }
  uint32_t bits = 32;
  if (has(image, 0, kBitmapInfoHeaderSize) && u32(image, 0) == kBitmapInfoHeaderSize)
    bits = u16(image, 14);
  std::string& ico = out.iconFile;
  put16(ico, 0);
  put16(ico, 1);  // icon: readers that know no cursor type still read it
  put16(ico, 1);
  ico += b.substr(e, 4);  // width, height, colour count, reserved
  put16(ico, 1);          // planes
  put16(ico, bits);
  put32(ico, size);
  put32(ico, kDirectorySize + kEntrySize);
  ico += image;
  return out;
}

// The frame an animated cursor shows first.
std::optional<CursorImage> readAnimated(std::string_view b) {
  if (!has(b, 0, 12) || b.substr(8, 4) != "ACON") return std::nullopt;
  std::vector<std::string_view> frames;
  std::optional<uint32_t> firstStep;
  // Chunks at top level, and inside a "LIST" of type "fram" (one level: frames are not
  // nested deeper, and a crafted file must not recurse without end).
  auto walk = [&](auto&& self, std::string_view chunks, int depth) -> void {
    for (std::size_t at = 0; has(chunks, at, 8);) {
      std::string_view id = chunks.substr(at, 4);
      uint32_t size = u32(chunks, at + 4);
      if (!has(chunks, at + 8, size)) return;
      std::string_view data = chunks.substr(at + 8, size);
      if (id == "icon") frames.push_back(data);
      else if (id == "seq " && size >= 4 && !firstStep) firstStep = u32(data, 0);
      else if (id == "LIST" && depth == 0 && size >= 4 && data.substr(0, 4) == "fram")
        self(self, data.substr(4), depth + 1);
      at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
  };
  walk(walk, b.substr(12), 0);
  if (frames.empty()) return std::nullopt;
  std::size_t first = firstStep && *firstStep < frames.size() ? *firstStep : 0;
  return readIconDirectory(frames[first]);
}

}  // namespace

std::optional<CursorImage> readCursorFile(std::string_view bytes) {
  if (has(bytes, 0, 4) && bytes.substr(0, 4) == "RIFF") return readAnimated(bytes);
  return readIconDirectory(bytes);
}

}  // namespace util
