// Downloads through libcurl's easy interface.
#include "util/network/download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/file_replace.h"
#include "platform/thread_stop.h"
#include "platform/whole_file.h"

namespace util::download {
namespace {

void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  int fd = -1;
  Mode mode = Mode::Binary;
  bool prevCR = false;
  bool writeFailed = false;
  std::size_t received = 0;
  std::size_t limit = 0;  // most bytes taken
};

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// libcurl's write callback (C code calls it: nothing may throw out of it).
std::size_t receive(char* data, std::size_t, std::size_t size, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  if (size > t->limit - t->received) return 0;  // past the budget: ends the transfer
  t->received += size;
  bool ok;
  try {
    if (t->mode == Mode::Text) {
      std::string text = textLineEnds(std::string_view(data, size), t->prevCR);
      ok = writeAll(t->fd, text.data(), text.size());
    } else {
      ok = writeAll(t->fd, data, size);
    }
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    t->writeFailed = true;
    return 0;  // ends the transfer with a write error
  }
  return size;
}

// Bytes outside printable ASCII (a GBK or UTF-8 name, a blank) percent-encoded, as a
// browser sends them; everything else as given.
std::string escapeUrl(const std::string& url) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// libcurl's progress callback, called on the calling thread about once a second and at every
// piece: the wait check (platform::stopRequestedInWait: the slow-script question on the GUI
// thread); a stop request of the thread ends the transfer.
int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  return platform::stopRequestedInWait() ? 1 : 0;
}

// A local file a transfer reads, closed when the transfer is over.
struct LocalFile {
  int fd = -1;
  LocalFile() = default;
  LocalFile(const LocalFile&) = delete;
  LocalFile& operator=(const LocalFile&) = delete;
  ~LocalFile() {
    if (fd >= 0) ::close(fd);
  }
};

// A "file:" URL must name a regular file: a device would never end ("/dev/zero") and a FIFO
// might never start. The file is opened here, once and without waiting, and libcurl reads
// that open file through its descriptor's name, so a name swapped for a FIFO after the check
// is never opened. Any other URL passes (libcurl judges it). False when a local file cannot
// be taken; `escaped` then is unchanged.
bool takeLocalFile(std::string& escaped, LocalFile& file) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, escaped.c_str(), 0) != CURLUE_OK) return true;
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return true;
  const bool isFile = strcasecmp(scheme, "file") == 0;
  curl_free(scheme);
  if (!isFile) return true;
  char* path = nullptr;
  if (curl_url_get(url.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) return false;
  file.fd = platform::openRegularFile(path, nullptr);
  curl_free(path);
  if (file.fd < 0) return false;
  escaped = "file:///proc/self/fd/" + std::to_string(file.fd);
  return true;
}

bool transfer(const std::string& url, Transfer& t, const Budget& budget) {
  initialiseCurl();
  std::string escaped = escapeUrl(url);
  LocalFile local;
  if (!takeLocalFile(escaped, local)) return false;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;
  curl_easy_setopt(curl, CURLOPT_URL, escaped.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,file");
  // A redirect may lead to another web or ftp server, never to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);  // an HTTP status of 400 or more fails
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);     // safe on any thread
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Bounds: a resource announced larger than the budget is refused before it comes (one that
  // does not announce its size is cut off in receive), and less than one byte a second for
  // the stall time ends the transfer.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, budget.connectSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, budget.stallSeconds);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result == CURLE_OK && !t.writeFailed;
}

}  // namespace

std::string textLineEnds(std::string_view piece, bool& prevCR) {
  std::string out;
  out.reserve(piece.size() + piece.size() / 16);
  for (char c : piece) {
    if (c == '\n' && !prevCR) out += '\r';
    out += c;
    prevCR = c == '\r';
  }
  return out;
}

bool toFile(const std::string& url, const std::string& target, Mode mode,
            const Budget& budget) noexcept {
  try {
    // By the replace rule every writer keeps: the resource goes to a new file that takes the
    // target's name only once the whole transfer succeeded (a failure never leaves a partial
    // file nor touches the user's), only a regular file is replaced (a FIFO or device is
    // refused, not replaced), a read-only one is refused, an existing one keeps its mode and
    // owner.
    return platform::replaceFileWith(target, [&](int fd) {
      Transfer t;
      t.mode = mode;
      t.fd = fd;
      t.limit = budget.bytes < 0 ? 0 : static_cast<std::size_t>(budget.bytes);
      if (!transfer(url, t, budget)) return EIO;
      if (mode == Mode::Binary && t.received == 0) return ENODATA;
      return 0;
    }, false).ok();
  } catch (...) {
    return false;
  }
}

bool toFile(const std::string& url, const std::string& target, Mode mode) noexcept {
  return toFile(url, target, mode, Budget{});
}

}  // namespace util::download
