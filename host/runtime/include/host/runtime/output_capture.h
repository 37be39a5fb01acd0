// What the scripts of the process print while a host captures it: the host replaces the
// runtime's print, echo and separator services with handlers that fill the output buffer of
// the current capture, which the host then reads (the script tool's dialog copies it into its
// output pane, the local HTTP server into its response).
//
// A capture is the process's (what any thread prints) or one thread's (what that thread
// prints, ahead of the process's: the local web server runs pages on several threads).
// Print handlers may run on any thread that runs scripts (a SCADA page's worker threads),
// also while the host's capture is being destroyed. So the current capture is reached only through
// one process-wide lock, held for every append and every separator read or write; a capture
// stops being current under that lock before it dies, and output with no current capture is
// dropped (the calls still answer handled).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "objmodel/abi.h"

namespace hostkit {

class OutputCapture {
public:
  OutputCapture() = default;
  // Stops being current first, so no handler reaches a dying capture.
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Makes this the capture the handlers fill (replacing any other); detach undoes it when
  // this is current.
  void attach();
  // Makes this the capture of what the calling thread prints, ahead of the one attach made
  // (replacing the thread's earlier one), so that several threads can each capture their
  // own script's output at once; detach undoes it too.
  void attachForThisThread();
  void detach();

  // The buffer when it changed since the last take, and the changed flag cleared; nullopt
  // when nothing changed.
  std::optional<std::string> takeChanged();
  // Empties the buffer and marks it changed.
  void clear();
  // Appends a line of the host's own (followed by CR LF, as a line print ends) and marks
  // the buffer changed; the limit does not apply to it.
  void appendLine(std::string_view text);

  std::string buffer() const;
  std::string separator() const;

  // Keeps the buffer at most `bytes` long: what would pass it is dropped, and the thread that
  // printed it is asked to stop (its stop request, when it has one), since a script printing
  // past the limit would otherwise print on until its time runs out. Unlimited by default.
  void limitTo(std::size_t bytes);
  // Whether output was dropped for the limit.
  bool overflowed() const;

private:
  friend struct CaptureAccess;
  std::string buffer_;
  std::string separator_ = " ";
  bool changed_ = false;
  std::size_t limit_ = static_cast<std::size_t>(-1);
  bool overflowed_ = false;
};

// The capturing handlers, as "Util::injectAPI" installs them.
uint8_t utilPrint(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t utilPrintLine(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t utilSetSep(YUB_IEntry* self, YUB_CallRecord* r) noexcept;
uint8_t utilGetSep(YUB_IEntry* self, YUB_CallRecord* r) noexcept;

// Installs the nine replacements through the runtime, in the order the script tool has always used:
// print, echo, printLine, printLn, 打印行, echoLine, echoLn, setSep, getSep. True when the
// runtime accepted all of them; nothing is sent without a runtime.
bool installPrintHandlers() noexcept;

}  // namespace hostkit
