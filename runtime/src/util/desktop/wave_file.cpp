// Decoding wave files.
#include "util/desktop/wave_file.h"

#include <algorithm>
#include <cstring>

#include "util/desktop/little_endian.h"

namespace util {
namespace {

using le::has;
using le::u16;
using le::u32;

// Format codes read from the "fmt " chunk: 1 is integer PCM, 3 is IEEE float, and 0xFFFE is the
// extensible form, whose real code is taken from the start of its sub-format.
constexpr uint32_t kPcm = 1;
constexpr uint32_t kFloat = 3;
constexpr uint32_t kExtensible = 0xFFFE;
// Channels a wave file may declare (the extensible format's speaker mask has 18).
constexpr uint32_t kMaxChannels = 18;

// Reads one little-endian sample from the start of data and scales it into -1..1. The caller must
// supply at least bits/8 bytes and a format and width that decodeWave has already accepted.
float sampleAt(std::string_view data, uint32_t format, uint32_t bits) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  if (format == kFloat) {
    if (bits == 32) {
      uint32_t raw = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
      float v;
      std::memcpy(&v, &raw, sizeof v);
      return v;
    }
    uint64_t raw = 0;
    // Builds the 64-bit pattern from byte 7 down to byte 0, so byte 0 lands lowest, as
    // little-endian requires.
    for (int i = 7; i >= 0; --i) raw = raw << 8 | p[i];
    double v;
    std::memcpy(&v, &raw, sizeof v);
    return static_cast<float>(v);
  }
  switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit samples are unsigned
    case 16: return static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0f;
    case 24: {
      // Puts the three bytes in the top of a 32-bit word, then shifts right by 8 so the sign
      // extends. For example, FF FF FF becomes 0xFFFFFF00, then -1, giving -1/8388608.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | p[1] << 16 |
                                       static_cast<uint32_t>(p[2]) << 24) >> 8;
      return static_cast<float>(v) / 8388608.0f;
    }
    // Only 32-bit PCM reaches this case. It divides in double so that 0x80000000 maps to exactly
    // -1.0.
    default: {
      int32_t v = static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 |
                                       static_cast<uint32_t>(p[3]) << 24);
      return static_cast<float>(v / 2147483648.0);
    }
  }
}

}  // namespace

// Walks the chunks from offset 12. A "fmt " chunk must come before the first "data" chunk, and
// that first data chunk decides the result. A data chunk met before any fmt chunk is skipped.
std::optional<WaveSound> decodeWave(std::string_view b) {
  if (!has(b, 0, 12) || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
  uint32_t format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  bool haveFormat = false;
  for (std::size_t at = 12; has(b, at, 8);) {
    std::string_view id = b.substr(at, 4);
    std::size_t size = u32(b, at + 4);
    std::size_t body = at + 8;
    // An fmt chunk shorter than 16 bytes is skipped like an unknown chunk.
    if (id == "fmt " && has(b, body, 16) && size >= 16) {
      format = u16(b, body);
      channels = u16(b, body + 2);
      rate = u32(b, body + 4);
      blockAlign = u16(b, body + 12);
      bits = u16(b, body + 14);
      if (format == kExtensible && size >= 40 && has(b, body, 40))
        format = u16(b, body + 24);  // the sub-format GUID starts with the format code
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      bool real = format == kFloat && (bits == 32 || bits == 64);
      // blockAlign must equal the packed frame size, for example 2 channels × 2 bytes = 4. This
      // also keeps it nonzero for the division below.
      if (!(pcm || real) || channels == 0 || channels > kMaxChannels || rate == 0 ||
          blockAlign != channels * (bits / 8))
        return std::nullopt;
      // A declared size that runs past the end is cut to the bytes present. A trailing partial
      // frame is then dropped by the division.
      std::string_view data = b.substr(body, std::min(size, b.size() - body));
      WaveSound sound;
      sound.sampleRate = static_cast<int32_t>(rate);
      sound.channels = static_cast<int32_t>(channels);
      const std::size_t frames = data.size() / blockAlign;
      sound.samples.reserve(frames * channels);
      for (std::size_t f = 0; f < frames; ++f)
        for (uint32_t c = 0; c < channels; ++c)
          sound.samples.push_back(
              sampleAt(data.substr(f * blockAlign + c * (bits / 8)), format, bits));
      return sound;
    }
    // Chunk bodies are padded to an even length, so a 5-byte body moves the cursor on by 6.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace util
