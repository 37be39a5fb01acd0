// Whole files as the system reads and writes them: page and script texts, includes, data
// files, API scripts. Every whole-file read goes through readWholeFile: a file is opened
// without blocking, so that a FIFO without a writer or a device never holds the caller, only a
// regular file is taken (a FIFO, a device such as "/dev/zero" or a folder is refused), and a
// read takes at most kMaxWholeFile bytes. Files read in a stream are opened by openRegularFile.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/file_replace.h"

namespace platform {

// Most bytes one whole-file read takes: 2 GiB, the most a 32-bit size can count.
inline constexpr int64_t kMaxWholeFile = INT32_MAX;

// A descriptor (close-on-exec, blocking again once opened) of the regular file at the
// operating-system path, with its size in *size; -1 when it cannot be opened or is no
// regular file.
PLATFORM_API int openRegularFile(const std::string& osPath, int64_t* size) noexcept;

// The whole content of the regular file at the operating-system path into out. False, with
// out unchanged, when the file cannot be opened, is no regular file, cannot be read or holds
// more than maxBytes (at most kMaxWholeFile) bytes, a file that grows while it is read
// included.
PLATFORM_API bool readWholeFile(const std::string& osPath, std::string& out,
                                int64_t maxBytes = kMaxWholeFile) noexcept;

// The same for a regular file already open (openRegularFile), read from its start; the
// descriptor stays open. For readers that check a file and then read it: the file read is
// the one checked.
PLATFORM_API bool readWholeOpenFile(int fd, std::string& out, int64_t maxBytes = kMaxWholeFile) noexcept;

// Reads the whole file at a system path (readWholeFile); the text ends at the file's first
// zero byte. True only when the file was read whole (an empty file gives true and an empty
// text); false, text untouched, when the file is missing, no regular file, unreadable or too
// large. A reader with a smaller budget passes maxBytes: a file larger than that is refused
// from its size, before anything is read, and *tooLong (when given) receives that size
// (else 0), so the caller can say why.
PLATFORM_API bool readFileToString(std::string_view systemPath, std::string& text,
                                   int64_t maxBytes = kMaxWholeFile, int64_t* tooLong = nullptr);

// Makes every missing folder of the path and replaces the file's content with exactly the
// text (platform::replaceFile: a failure leaves the old file whole; only regular files, a
// read-only file refused). Files an older writer ended with a zero byte still read back
// whole through readFileToString. False when nothing was written; *why, when given, says why.
PLATFORM_API bool writeStringToFile(std::string_view systemPath, std::string_view text,
                                    WriteOutcome* why = nullptr);

}  // namespace platform
