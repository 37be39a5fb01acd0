// ZIP archives of one file: packing a file as one deflated entry named by its file name,
// and unpacking an archive's first entry to a named file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace util::archive {

// Makes a new archive at archivePath (an existing file there is replaced) holding the file
// as one deflated entry named by its name and extension. False, with no archive left
// behind, when the file is missing, a folder or unreadable, the archive cannot be written,
// or the calling thread is stopped while packing (the packing goes in chunks with the script
// lock let go, platform/long_work.h: the slow-script question comes between them).
bool packFile(std::string_view filePath, std::string_view archivePath) noexcept;

// Writes the archive's first entry to targetPath, making the missing folders of its folder
// part; a first entry that is a folder makes targetPath a folder. False for a missing or
// read-only archive (it is opened for writing too), an empty or damaged one, an encrypted
// entry, a target that cannot be written (a half-written target is removed), an entry that
// does not fit its target's file system (entryFitsOnDisk; nothing is written then) or whose
// stream ends before the size it declares, or a stop of the calling thread while writing (in chunks, as
// packing goes; the target is left as it was).
bool unpackFirst(std::string_view archivePath, std::string_view targetPath) noexcept;

// Whether an entry that declares `size` bytes fits the file system of the operating-system
// path's folder with 256 MiB to spare (what unpackFirst asks before writing a byte). The
// declared size bounds what an entry writes (minizip inflates no further, and a stream that
// ends before it fails); this bounds the size a header may declare, since a few megabytes of
// deflated zeros legitimately stand for gigabytes and no ratio tells a bomb from a sparse
// disk image. True when the file system cannot say.
bool entryFitsOnDisk(const std::string& osTarget, uint64_t size) noexcept;

}  // namespace util::archive
