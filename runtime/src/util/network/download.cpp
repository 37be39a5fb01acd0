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
#include <fstream>
#include <memory>
#include <mutex>

#include "platform/thread_stop.h"

namespace util::download {
namespace {

void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The permission bits a newly created file gets: 0666 less the process's umask (read from
// /proc, since asking umask() changes it).
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 0644;
}

struct Transfer {
  int fd = -1;
  Mode mode = Mode::Binary;
  bool prevCR = false;
  bool writeFailed = false;
  std::size_t received = 0;
  std::size_t limit = 0;  // most bytes taken
  std::shared_ptr<platform::ThreadStop> stop;  // the calling thread's, or null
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

// libcurl's progress callback, called about once a second and at every piece: a stop
// request of the calling thread ends the transfer.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept {
  const auto* t = static_cast<const Transfer*>(user);
  return t->stop && t->stop->requested() ? 1 : 0;
}

// A "file:" URL must name a regular file: a device would never end ("/dev/zero") and a FIFO
// might never start. Any other URL passes (libcurl judges it).
bool namesRegularFileIfLocal(const std::string& escaped) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, escaped.c_str(), 0) != CURLUE_OK) return true;
  char* scheme = nullptr;
  if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return true;
  const bool isFile = strcasecmp(scheme, "file") == 0;
  curl_free(scheme);
  if (!isFile) return true;
  char* path = nullptr;
  if (curl_url_get(url.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) return false;
  struct stat st;
  const bool regular = ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
  curl_free(path);
  return regular;
}

bool transfer(const std::string& url, Transfer& t, const Budget& budget) {
  initialiseCurl();
  std::string escaped = escapeUrl(url);
  if (!namesRegularFileIfLocal(escaped)) return false;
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

// The file being downloaded, in the target's folder. Where the file system allows, it has no
// name until publish() links it under the target's (a killed process leaves nothing: the
// system frees an unnamed file); elsewhere it is a hidden named file, removed on failure.
class TemporaryFile {
public:
  explicit TemporaryFile(const std::string& folder) : folder_(folder.empty() ? "./" : folder) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
    path_ = folder_ + ".yub-download-XXXXXX";
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) path_.clear();
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty() && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }

  // Gives the complete file the target's name (replacing a file there) and closes it.
  bool publish(const std::string& target) {
    if (path_.empty()) {
      // Linked under a fresh hidden name first, then renamed over the target, so that an
      // existing target is replaced in one step.
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      static std::atomic<unsigned> serial{0};
      for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
        std::string name = folder_ + ".yub-download-" + std::to_string(::getpid()) + "-" +
                           std::to_string(serial++);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
          path_ = std::move(name);
        else if (errno != EEXIST)
          return false;
      }
      if (path_.empty()) return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return false;
    kept_ = ::rename(path_.c_str(), target.c_str()) == 0;
    return kept_;
  }

private:
  std::string folder_;
  std::string path_;  // the file's name while it has one
  int fd_ = -1;
  bool kept_ = false;
};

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
    std::string::size_type slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    TemporaryFile temporary(folder);
    if (temporary.fd() < 0) return false;
    Transfer t;
    t.mode = mode;
    t.fd = temporary.fd();
    t.limit = budget.bytes < 0 ? 0 : static_cast<std::size_t>(budget.bytes);
    t.stop = platform::currentThreadStop();
    if (!transfer(url, t, budget)) return false;
    if (mode == Mode::Binary && t.received == 0) return false;
    struct stat existing;
    mode_t bits = ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    if (::fchmod(t.fd, bits) != 0) return false;
    return temporary.publish(target);
  } catch (...) {
    return false;
  }
}

bool toFile(const std::string& url, const std::string& target, Mode mode) noexcept {
  return toFile(url, target, mode, Budget{});
}

}  // namespace util::download
