// Wave files (RIFF "WAVE"): PCM of 8, 16, 24 or 32 bits and IEEE floats of 32 or 64 bits,
// plain or in the extensible format, decoded to interleaved float samples in -1..1.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace util {

struct WaveSound {
  int32_t sampleRate = 0;
  int32_t channels = 0;
  std::vector<float> samples;  // frames one after another, each with one sample per channel
  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// nullopt for anything that is not such a wave file (compressed formats included) or is
// damaged; a data chunk cut short by the end of the file gives the frames it holds.
std::optional<WaveSound> decodeWave(std::string_view bytes);

}  // namespace util
