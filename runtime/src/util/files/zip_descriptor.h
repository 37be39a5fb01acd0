// minizip's reading functions over a descriptor the caller opened and checked (a regular
// file, opened once without waiting): the archive read is the file that was checked, never
// one the library opens again by a name that may since name something else.
#pragma once
#include <ioapi.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace util::zipfd {

// One stream over the descriptor: minizip keeps its own position, read with pread so the
// descriptor's offset is left alone.
struct Stream {
  int fd;
  uint64_t position = 0;
  bool failed = false;
};

inline voidpf ZCALLBACK open(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new (std::nothrow) Stream{*static_cast<const int*>(opaque)};
}

inline uLong ZCALLBACK read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  uLong done = 0;
  while (done < size) {
    const ssize_t n = ::pread(s->fd, static_cast<char*>(buffer) + done, size - done,
                              static_cast<off_t>(s->position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) s->failed = true;
    if (n <= 0) break;
    done += static_cast<uLong>(n);
  }
  s->position += done;
  return done;
}

inline uLong ZCALLBACK write(voidpf, voidpf, const void*, uLong) { return 0; }

inline ZPOS64_T ZCALLBACK tell(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->position; }

inline long ZCALLBACK seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->position; break;
    case ZLIB_FILEFUNC_SEEK_END: {
      struct stat st {};
      if (::fstat(s->fd, &st) != 0) return -1;
      base = static_cast<uint64_t>(st.st_size);
      break;
    }
    default: return -1;
  }
  s->position = base + offset;
  return 0;
}

inline int ZCALLBACK close(voidpf, voidpf stream) {
  delete static_cast<Stream*>(stream);
  return 0;
}

inline int ZCALLBACK error(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->failed ? 1 : 0; }

// The archive in the open regular file; null when it is none. *fd must outlive the archive,
// which reads it but never closes it.
inline unzFile openArchive(const int* fd) {
  zlib_filefunc64_def functions{&open, &read, &write, &tell, &seek, &close, &error,
                                const_cast<int*>(fd)};
  return unzOpen2_64("archive", &functions);
}

}  // namespace util::zipfd
