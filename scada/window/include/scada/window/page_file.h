// What the page window reads from a page file's name.
#pragma once
#include <cstdint>
#include <string>

namespace scada {

// True when the file name's extension (from the last "." of the name, folders left out)
// is ".scat" in any case: a template page, whose bricks stand under "$$Template".
bool isTemplatePage(const char* file);

// Why a page file cannot be loaded as a page, or fine. The browser turns the code into the
// reason its failure note shows; the page window writes a debug line for it.
enum class PageFileReason {
  fine,        // a readable regular file within the budget, or no file at all (an empty page)
  unnamed,     // no file of the system names it (the path does not map to one)
  missing,     // no such file
  folder,
  fifo,
  device,      // a character or block device ("/dev/zero")
  socket,
  tooLarge,    // more than the longest text the system reads (platform::limits::kReaderBytes)
  unreadable,  // there, but it cannot be opened (`error` says why)
};

// What one look at the disk found of a page file: the named call ("loadScadaFile") makes it
// once and hands it to the load, so the file is resolved, mapped and classified once.
struct PageFileProbe {
  enum class Kind { none, missing, regular, folder, fifo, device, socket, other };
  bool given = false;    // a file was named (false: an empty page)
  std::string path;      // as the caller wrote it
  std::string osPath;    // resolved and mapped; empty when it does not map
  Kind kind = Kind::none;
  int64_t size = 0;      // of a regular file
  PageFileReason reason = PageFileReason::fine;
  int error = 0;         // errno of a failed stat or open
};

// Resolves, maps and classifies the page file (null: no file) with one stat and, for a
// regular file, one non-blocking open. Never waits on a FIFO or reads a device.
PageFileProbe probePageFile(const char* file);
// How many probes ran in this process: a test counts a load's looks at the disk by it.
uint64_t pageFileProbeCount();
// The English words for the debug line of a page file that was not loaded; empty for fine.
std::string pageFileReasonWords(const PageFileProbe& probe);
// False, with one debug-output line naming the file, when the probe found the file past the
// budget of a page text: such a page is refused before anything of the window changes.
bool pageFileWithinBudget(const PageFileProbe& probe);

}  // namespace scada
