// One look at a file the system is about to read whole (a page's file, a text page's file):
// what is there and, when it cannot be read whole, why. It lives here, once per process,
// because the one who looks and the one who tells why are often in different libraries: the
// page window in the SCADA module looks when it loads a page, and the browser that asked for
// the load tells the person why it failed. A capture (FileProbeCapture) hands the browser the
// look the module made, so the disk is looked at once per load, and every look is counted.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"
#include "platform/limits.h"

namespace platform {

// Why a file cannot be read whole, or fine. Callers turn the code into their own words: the
// page window a debug line, the browser the reason its failure note shows.
enum class FileReason {
  fine,        // a readable regular file within the budget, or no file was named
  unnamed,     // the system path names no file of the operating system (ospath.h)
  missing,     // no such file
  folder,
  fifo,
  device,      // a character or block device ("/dev/zero")
  socket,
  tooLarge,    // more bytes than the budget
  unreadable,  // there, but it cannot be opened or looked at (`error` says why)
};

struct FileProbe {
  enum class Kind { none, missing, regular, folder, fifo, device, socket, other };
  bool given = false;    // a file was named (false: nothing was looked at)
  std::string path;      // as the caller wrote it
  std::string osPath;    // the operating system's path; empty when the path does not map
  Kind kind = Kind::none;
  int64_t size = 0;      // of a regular file
  FileReason reason = FileReason::fine;
  int error = 0;         // errno of a failed stat or open
};

// Looks at the file `path` names, whose system path (drive form, resolved by the caller's
// rules) is `systemPath`: one stat and, for a regular file, one open that never waits and is
// closed again. Never waits on a FIFO or reads a device. A file past `budget` bytes is
// tooLarge. Counted, and handed to this thread's innermost capture when it holds none yet.
PLATFORM_API FileProbe probeFile(std::string_view path, std::string_view systemPath,
                                 int64_t budget = limits::kReaderBytes);

// How many probes ran in this process, in every library: a test counts a load's looks at the
// disk by it.
PLATFORM_API uint64_t fileProbeCount() noexcept;

// Keeps the first probe its thread makes while it lives, in any library: a caller that asks a
// module to load a file reads from it what the module found, instead of looking again. A
// capture made inside another hides the outer one until it goes. Lives on one thread.
class PLATFORM_API FileProbeCapture {
public:
  FileProbeCapture() noexcept;
  ~FileProbeCapture();
  FileProbeCapture(const FileProbeCapture&) = delete;
  FileProbeCapture& operator=(const FileProbeCapture&) = delete;

  // The first probe made since the capture began; none while there was none.
  const std::optional<FileProbe>& probe() const { return probe_; }

private:
  friend FileProbe probeFile(std::string_view, std::string_view, int64_t);
  std::optional<FileProbe> probe_;
  FileProbeCapture* outer_;
};

}  // namespace platform
