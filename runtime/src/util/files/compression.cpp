// "Util::compress" and "Util::uncompress": zlib streams into a target's byte buffer.
#include "util/files/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "platform/long_work.h"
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

namespace {

// Bytes of input a chunk feeds zlib, and bytes of output it may make, between two checks.
constexpr std::size_t kChunk = platform::kChunkBytes;

// One zlib stream made (pack) or read, a chunk at a time, into out (room bytes, not
// cleared); produced is what was written. Before every chunk after the first, between()
// answers the input to read on (the same bytes, looked up again) or nullopt to give up.
template <typename Between>
bool runStream(bool pack, std::string_view in, uint8_t* out, std::size_t room,
               std::size_t& produced, Between between) noexcept {
  z_stream z{};
  if ((pack ? deflateInit(&z, Z_DEFAULT_COMPRESSION) : inflateInit(&z)) != Z_OK) return false;
  std::size_t consumed = 0;
  produced = 0;
  bool ok = false;
  for (bool first = true;; first = false) {
    if (!first) {
      std::optional<std::string_view> again = between();
      if (!again || again->size() != in.size()) break;
      in = *again;
    }
    const std::size_t feed = std::min(kChunk, in.size() - consumed);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + consumed));
    z.avail_in = static_cast<uInt>(feed);
    Bytef spare = 0;  // zlib wants a non-null output pointer even for no room
    const std::size_t space = std::min(kChunk, room - produced);
    z.next_out = space ? out + produced : &spare;
    z.avail_out = static_cast<uInt>(space);
    const bool last = consumed + feed == in.size();
    const int step = pack ? deflate(&z, last ? Z_FINISH : Z_NO_FLUSH) : inflate(&z, Z_NO_FLUSH);
    consumed += feed - z.avail_in;
    produced += space - z.avail_out;
    if (step == Z_STREAM_END) {
      ok = true;
      break;
    }
    if (step != Z_OK && step != Z_BUF_ERROR) break;
    // No progress possible: the room is full, or (reading) the input ended mid-stream.
    if (produced == room && z.avail_out == 0 && space == 0) break;
    if (!pack && consumed == in.size() && z.avail_in == 0 && space != 0 && z.avail_out != 0) break;
  }
  pack ? deflateEnd(&z) : inflateEnd(&z);
  return ok;
}

bool intoVector(bool pack, std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept {
  try {
    out.resize(room);
  } catch (...) {
    return false;
  }
  std::size_t produced = 0;
  if (!runStream(pack, in, out.data(), room, produced,
                 [&]() -> std::optional<std::string_view> { return in; }))
    return false;
  out.resize(produced);
  return true;
}

}  // namespace

bool compress(std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept {
  return intoVector(true, in, out, room);
}

bool uncompress(std::string_view in, std::vector<uint8_t>& out, std::size_t room) noexcept {
  return intoVector(false, in, out, room);
}

namespace {

// (data, length, target) for both directions, as long work under the script lock
// (LongWork::Lock::HandOver): the input is a script's byte buffer read in place, a chunk at
// a time; between two chunks the stop is checked and the lock may be handed over, so the
// input's range is looked up again before the next chunk reads it (a buffer let go
// meanwhile fails the call). The output is the call's own until the end, so the target
// changes only then, and a target whose own buffer is the input is safe. On success the
// target holds exactly the output; when zlib fails it holds room zero bytes and the result
// is 0; a stop, or an input let go, leaves the target as it was and answers 0. Works also
// when the call wants no result: its effect is the target.
uint8_t transformInto(YUB_CallRecord* r, bool pack, int64_t (*roomFor)(int64_t) noexcept) noexcept {
  if (!argsAre(r, 3)) return 0;
  bytes::Source source;
  if (!bytes::readSource(r->argv[0], r->argv[1], source)) return 0;
  std::optional<std::string_view> in = bytes::liveBytes(source);
  if (!in) return 0;  // a negative length, or a range outside every live buffer
  int64_t room = roomFor(source.length);
  if (room < 0) return answerInt(r, 0);
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[room == 0 ? 1 : room]);
  if (!out) return answerInt(r, 0);
  platform::LongWork work(platform::LongWork::Lock::HandOver);
  if (work.step()) return answerInt(r, 0);
  bool interrupted = false;
  std::size_t produced = 0;
  const bool done = runStream(pack, *in, out.get(), static_cast<std::size_t>(room), produced,
                              [&]() -> std::optional<std::string_view> {
                                std::optional<std::string_view> again;
                                if (!work.step()) again = bytes::liveBytes(source);
                                interrupted = !again;
                                return again;
                              });
  if (interrupted) return answerInt(r, 0);
  int32_t size = done ? static_cast<int32_t>(produced) : static_cast<int32_t>(room);
  std::optional<bytes::Target> target = bytes::makeBuffer(r->argv[2], size);
  if (!target) return answerInt(r, 0);
  if (done) {
    if (size > 0) std::memcpy(target->data, out.get(), produced);
  } else if (size > 0) {
    std::memset(target->data, 0, static_cast<std::size_t>(size));
  }
  return answerInt(r, done ? 1 : 0);
}

uint8_t compressHandler(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return transformInto(r, true, &compressRoom);
}

uint8_t uncompressHandler(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return transformInto(r, false, &uncompressRoom);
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
