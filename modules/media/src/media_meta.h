// What a media file's header tells without playing it: its tags, bit rate and duration.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace media {

// Texts are GBK, as the system holds them.
struct MediaMeta {
  std::string title;
  std::string author;
  std::string albumTitle;
  int32_t bitrate = 0;   // bit/s the streams declare (see declaredBitRate); 0 when unknown
  int64_t duration = 0;  // 100-ns units; 0 when unknown
};

// Reads the header of the file at the system path (GBK, drive form or relative). Succeeds when
// the file opened as a media container and its stream information was read; otherwise `meta`
// is left as it was. Only local files are read: the path is never taken as a URL.
bool readMediaMeta(std::string_view systemPath, MediaMeta& meta) noexcept;

// The bit rate a file declares: the sum of its streams' declared rates (a WAV of 8,000 bytes a
// second gives 64000, whatever its tags and header weigh), or, when no stream declares one,
// the container's own rate (its size over its duration); 0 when neither is known. Rates of 0
// or below count as undeclared; the sum stops at the largest int32.
int32_t declaredBitRate(std::span<const int64_t> streamRates, int64_t containerRate) noexcept;

}  // namespace media
