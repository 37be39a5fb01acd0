// The metadata probe, through libavformat: synchronous, headless, no decoder opened.
#include "media_meta.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/codec.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"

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

// The file the probe reads, opened here (without waiting, and only a regular file: a FIFO
// would hold the caller in the library's own open for ever), read by the library through
// callbacks on the descriptor. Closes the input, the reader and the file on every path.
class ProbeInput {
public:
  static constexpr int kBufferBytes = 64 * 1024;

  explicit ProbeInput(const std::string& osPath) : fd_(platform::openRegularFile(osPath, nullptr)) {
    if (fd_ < 0) return;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer == nullptr) return;
    io_ = avio_alloc_context(buffer, kBufferBytes, 0, &fd_, &readPacket, nullptr, &seekTo);
    if (io_ == nullptr) {
      av_free(buffer);
      return;
    }
    format = avformat_alloc_context();
    if (format != nullptr) {
      format->pb = io_;
      format->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
  }
  ~ProbeInput() {
    avformat_close_input(&format);  // leaves a custom reader alone
    if (io_ != nullptr) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  ProbeInput(const ProbeInput&) = delete;
  ProbeInput& operator=(const ProbeInput&) = delete;

  // Null when the file is no regular file or could not be opened.
  AVFormatContext* format = nullptr;

private:
  static int readPacket(void* opaque, uint8_t* into, int size) {
    for (;;) {
      const ssize_t got = ::read(*static_cast<int*>(opaque), into, static_cast<size_t>(size));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return AVERROR(errno);
      return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }
  }
  static int64_t seekTo(void* opaque, int64_t offset, int whence) {
    const int fd = *static_cast<int*>(opaque);
    if (whence == AVSEEK_SIZE) {
      struct stat st {};
      return ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
  }

  int fd_;
  AVIOContext* io_ = nullptr;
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
    // The library opens nothing itself: the file comes through the reader, and a protocol
    // list that names no protocol keeps a playlist-like container from opening anything
    // more (a network address, another protocol, a FIFO among the local files).
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "none", 0);
    ProbeInput input(*osPath);
    if (input.format == nullptr) {
      av_dict_free(&options);
      return false;
    }
    // The name is only a hint for the probe (its extension); the bytes come from the reader.
    int opened = avformat_open_input(&input.format, osPath->c_str(), nullptr, &options);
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
