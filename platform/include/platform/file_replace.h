// Replacing a file's whole content so that a failure never destroys it. Every writer that
// replaces a file the user made (text pages, the page editor, the script tool, ini files,
// "Util::writeTextFile") goes through replaceFile:
//  - only a regular file is written: a FIFO, device, socket or folder is refused without
//    waiting (a FIFO that nobody reads never holds the caller);
//  - a read-only file (no write bit at all, or not writable by this process) is refused, even
//    for root, as the system it came from refuses it;
//  - normally the text goes to a new file in the same folder, which takes the old file's mode
//    and owner and is then renamed over it: a full disk or any other failure leaves the old
//    file whole and the temporary file removed;
//  - a file that renaming would change or may not replace (hard-linked, in a folder this
//    process cannot add to or that lets only the file's owner replace it, or whose owner
//    cannot be kept) is written in place, but only after the room for the new content has
//    been reserved; when the file system cannot reserve it, nothing is written;
//  - a link is followed: the file it leads to is replaced, the link stays.
#pragma once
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

// Why, in a sentence for the user (GBK), ending in what became of the old file.
PLATFORM_API std::string writeProblemText(const WriteOutcome& outcome);

}  // namespace platform
