// "Util::compress" and "Util::uncompress": zlib streams into a target's byte buffer.
#include "util/files/compression.h"

#include <zlib.h>

#include <cstring>

#include "util/family.h"
#include "util/files/byte_args.h"
#include "util/handler.h"

namespace util::compression {

int64_t compressRoom(int64_t n) noexcept {
  int64_t room = n + n / 2 + 512;
  return room > INT32_MAX ? -1 : room;
}

int64_t uncompressRoom(int64_t n) noexcept {
  int64_t room = n * 20;
  return room > INT32_MAX ? -1 : room;
}

bool compress(std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept {
  try {
    out.resize(room);
  } catch (...) {
    return false;
  }
  uLongf produced = static_cast<uLongf>(room);
  if (::compress(out.data(), &produced, reinterpret_cast<const Bytef*>(in.data()),
                 static_cast<uLong>(in.size())) != Z_OK)
    return false;
  out.resize(produced);
  return true;
}

bool uncompress(std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept {
  try {
    out.resize(room);
  } catch (...) {
    return false;
  }
  uLongf produced = static_cast<uLongf>(room);
  // zlib wants a non-null output pointer even for no room.
  Bytef spare = 0;
  if (::uncompress(room ? out.data() : &spare, &produced,
                   reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size())) != Z_OK)
    return false;
  out.resize(produced);
  return true;
}

namespace {

using Transform = bool (*)(std::string_view, std::vector<uint8_t>&, std::size_t) noexcept;
using Room = int64_t (*)(int64_t) noexcept;

// (data, length, target) for both directions. The input is read whole before the target
// changes, so a target whose own buffer is the input is safe. On success the target holds
// exactly the output; when zlib fails it holds room zero bytes and the result is 0. Works
// also when the call wants no result: its effect is the target.
uint8_t transformInto(YUB_CallRecord* r, Transform transform, Room roomFor) noexcept {
  if (!argsAre(r, 3)) return 0;
  bytes::Source source;
  if (!bytes::readSource(r->argv[0], r->argv[1], source)) return 0;
  std::optional<std::string_view> in = bytes::liveBytes(source);
  if (!in) return 0;  // a negative length, or a range outside every live buffer
  int64_t room = roomFor(source.length);
  if (room < 0) return answerInt(r, 0);
  std::vector<uint8_t> out;
  bool done = transform(*in, out, static_cast<std::size_t>(room));
  int32_t size = done ? static_cast<int32_t>(out.size()) : static_cast<int32_t>(room);
  std::optional<bytes::Target> target = bytes::makeBuffer(r->argv[2], size);
  if (!target) return answerInt(r, 0);
  if (done) {
    if (size > 0) std::memcpy(target->data, out.data(), out.size());
  } else if (size > 0) {
    std::memset(target->data, 0, static_cast<std::size_t>(size));
  }
  return answerInt(r, done ? 1 : 0);
}

uint8_t compressHandler(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return transformInto(r, &compress, &compressRoom);
}

uint8_t uncompressHandler(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return transformInto(r, &uncompress, &uncompressRoom);
}

constexpr Row kRows[] = {
    {"Util::compress", &compressHandler},
    {"Util::uncompress", &uncompressHandler},
};

}  // namespace
}  // namespace util::compression

namespace util {
std::span<const Row> compressionRows() { return compression::kRows; }
}  // namespace util
