// What a media file's header tells without playing it: its tags, bit rate and duration.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace media {

// Texts are GBK, as the system holds them.
struct MediaMeta {
  std::string title;
  std::string author;
  std::string albumTitle;
  int32_t bitrate = 0;   // bit/s of the whole file; 0 when the container does not tell
  int64_t duration = 0;  // 100-ns units; 0 when unknown
};

// Reads the header of the file at the system path (GBK, drive form or relative). Succeeds when
// the file opened as a media container and its stream information was read; otherwise `meta`
// is left as it was. Only local files are read: the path is never taken as a URL.
bool readMediaMeta(std::string_view systemPath, MediaMeta& meta) noexcept;

}  // namespace media
