// Downloads through libcurl's easy interface.
#include "util/network/download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>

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

bool transfer(const std::string& url, Transfer& t) {
  initialiseCurl();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return false;
  std::string escaped = escapeUrl(url);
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
  CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result == CURLE_OK && !t.writeFailed;
}

// The temporary file beside the target; removed unless it was renamed over the target.
class TemporaryFile {
public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) { fd_ = ::mkstemp(path_.data()); }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  bool renameTo(const std::string& target) {
    kept_ = ::rename(path_.c_str(), target.c_str()) == 0;
    return kept_;
  }

private:
  std::string path_;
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

bool toFile(const std::string& url, const std::string& target, Mode mode) noexcept {
  try {
    std::string::size_type slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    TemporaryFile temporary(folder + ".yub-download-XXXXXX");
    if (temporary.fd() < 0) return false;
    Transfer t;
    t.mode = mode;
    t.fd = temporary.fd();
    if (!transfer(url, t)) return false;
    if (mode == Mode::Binary && t.received == 0) return false;
    struct stat existing;
    mode_t bits = ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    if (::fchmod(t.fd, bits) != 0 || !temporary.close()) return false;
    return temporary.renameTo(target);
  } catch (...) {
    return false;
  }
}

}  // namespace util::download
