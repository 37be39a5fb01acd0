// Replacing a file's whole content so that a failure never destroys it. Every writer that
// replaces a file the user made (text pages, the page editor, the script tool, ini files,
// "Util::writeTextFile") goes through replaceFile:
//  - only a regular file is written: a FIFO, device, socket or folder is refused without
//    waiting (a FIFO that nobody reads never holds the caller);
//  - a read-only file (no write bit at all, or not writable by this process) is refused, even
//    for root, as the system it came from refuses it;
//  - normally the text goes to a new file in the same folder (without a name until it is
//    whole, where the file system allows), which takes the old file's owner, is readable by
//    that owner alone while it is written, takes the old file's mode and is then renamed over
//    it: a full disk or any other failure leaves the old file whole and the temporary file
//    removed, and nobody the old file's mode shuts out can read the new content;
//  - a file that renaming would change or may not replace (hard-linked, in a folder this
//    process cannot add to or that lets only the file's owner replace it, or whose owner
//    cannot be kept) is written in place, but only after the room for the new content has
//    been reserved; when the file system cannot reserve it, nothing is written;
//  - a link is followed: the file it leads to is replaced, the link stays.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// Why a replace wrote nothing.
enum class WriteProblem {
  None,
  BadPath,      // no usable path
  NoFolder,     // a folder of the path is missing and could not be made
  NotRegular,   // the path names a folder, FIFO, device or socket
  ReadOnly,     // the file is read-only
  Denied,       // the system refused access to the file or its folder
  DiskFull,     // no room on the disk (or over the quota or the size limit)
  CannotReserve,  // it must be written in place and its room cannot be reserved
  Failed,       // another system failure (a read-only file system, an input/output error)
};

struct WriteOutcome {
  WriteProblem problem = WriteProblem::None;
  int error = 0;  // the system's error number behind it, 0 when none
  bool ok() const { return problem == WriteProblem::None; }
};

// Replaces the content of the file at the operating-system path with exactly the bytes
// (creating the file, and with makeFolders its missing folders first), by the rules above.
PLATFORM_API WriteOutcome replaceFile(const std::string& osPath, std::string_view bytes,
                                      bool makeFolders) noexcept;

// Writes a content as it is produced: the producer writes every byte to the descriptor (a new
// regular file, open for reading and writing, at its start) and answers 0, or the error
// number of its failure (EIO when it has none of its own); nothing it wrote is kept then.
using ContentFill = std::function<int(int fd)>;

// Replaces the file's content with what `fill` produces, by the same rules as replaceFile
// (a file that must be written in place gets the content staged first, so that its room can
// be reserved). Copies, archives, extracted entries and downloads go through it. A file made
// new gets newMode (a copy: its source's permission bits), or with -1 the mode any new file
// gets (0666 under the umask); an existing one keeps its own.
PLATFORM_API WriteOutcome replaceFileWith(const std::string& osPath, const ContentFill& fill,
                                          bool makeFolders, int newMode = -1) noexcept;

// Appends the bytes at the end of the file at the operating-system path (made when missing,
// no folders made), whole or not at all: only a regular file (a FIFO or device is refused
// without waiting), a read-only file refused as replaceFile refuses it, the room reserved
// before a byte is added where the file system can, and a write that fails part way cut back
// to the old length. No bytes: nothing is added, the file is still made.
PLATFORM_API WriteOutcome appendToFile(const std::string& osPath, std::string_view bytes) noexcept;

// Why, in a sentence for the user (GBK), ending in what became of the old file.
PLATFORM_API std::string writeProblemText(const WriteOutcome& outcome);

}  // namespace platform
