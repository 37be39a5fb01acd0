// The metadata probe, through libavformat: synchronous, headless, no decoder opened.
#include "media_meta.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <limits>
#include <mutex>
#include <vector>

#include "platform/codec.h"
#include "platform/ospath.h"

namespace media {
namespace {

// A tag's text in GBK. Tags arrive as UTF-8, except where a container stores plain bytes
// (a WAV file's RIFF INFO chunk, written by Windows programs in the local code page): text
// that is not UTF-8 is kept as its bytes rather than turned into replacement marks.
std::string gbkTag(const char* text) {
  std::u16string wide;
  if (!platform::toUtf16(text, platform::CodePage::Utf8, wide)) return text;
  return platform::fromUtf16Lossy(wide, platform::CodePage::Gbk);
}

// The first of the keys found in the container's tags, else in its streams' tags (Ogg keeps
// its comments on the stream); "" when none has it. Keys match without regard to case.
std::string findTag(const AVFormatContext* format, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (const AVDictionaryEntry* tag = av_dict_get(format->metadata, key, nullptr, 0))
      return gbkTag(tag->value);
  for (unsigned i = 0; i < format->nb_streams; ++i)
    for (const char* key : keys)
      if (const AVDictionaryEntry* tag = av_dict_get(format->streams[i]->metadata, key, nullptr, 0))
        return gbkTag(tag->value);
  return {};
}

// A file that does not read is answered by the result alone; the library's own warnings
// ("format detected only with low score", "could not seek") would otherwise reach the
// standard error of every console script that asks about an odd file.
void silenceLibraryLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Closes the input on every path.
struct InputCloser {
  AVFormatContext* format = nullptr;
  ~InputCloser() { avformat_close_input(&format); }
};

}  // namespace

int32_t declaredBitRate(std::span<const int64_t> streamRates, int64_t containerRate) noexcept {
  int64_t sum = 0;
  for (int64_t rate : streamRates)
    if (rate > 0) sum = std::min<int64_t>(sum + rate, std::numeric_limits<int32_t>::max());
  if (sum == 0 && containerRate > 0) sum = std::min<int64_t>(containerRate, std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(sum);
}

bool readMediaMeta(std::string_view systemPath, MediaMeta& meta) noexcept {
  try {
    std::optional<std::string> osPath = platform::osPathFor(systemPath);
    if (!osPath || osPath->empty()) return false;
    silenceLibraryLog();
    // "file:" and a protocol list of "file" alone keep a script's text from naming a network
    // address or another protocol ("http://…", "pipe:", "concat:") for the library to open,
    // also from inside a playlist-like container.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    InputCloser input;
    int opened = avformat_open_input(&input.format, ("file:" + *osPath).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return false;
    if (avformat_find_stream_info(input.format, nullptr) < 0) return false;

    MediaMeta read;
    read.title = findTag(input.format, {"title"});
    read.author = findTag(input.format, {"artist", "author"});
    read.albumTitle = findTag(input.format, {"album"});
    std::vector<int64_t> streamRates;
    for (unsigned i = 0; i < input.format->nb_streams; ++i)
      streamRates.push_back(input.format->streams[i]->codecpar->bit_rate);
    read.bitrate = declaredBitRate(streamRates, input.format->bit_rate);
    const int64_t micros = input.format->duration;
    read.duration = micros != AV_NOPTS_VALUE && micros > 0 ? micros * 10 : 0;
    meta = std::move(read);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace media
