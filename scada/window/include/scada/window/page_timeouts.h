// A page's timer work: the one-shot timeouts its scripts queue ("setTimeout") and the reload
// one of them asked for ("reloadScadaFile"), both carried out by the window's 10 ms tick.
// The timeouts live in a list object of the page (entries "tick", "delay", "script", oldest
// first); the tick counts milliseconds in 32 bits and wraps, and an entry's age is an
// unsigned difference, so a wrap between queueing and running changes nothing. It runs no
// script itself: the window hands it the run.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "objmodel/value.h"

namespace scada {

class PageTimeouts {
public:
  using TickSource = std::function<uint32_t()>;

  // Queues a one-shot script after `delay` ms (a negative delay never comes due); false for
  // an empty script or when the list cannot be made.
  bool queue(int32_t delay, const std::string& script);
  // Runs the due entries, newest first: each is erased from the list, then `run` runs its
  // script and answers whether the scan goes on (false: the page changed under it). An entry
  // queued meanwhile stands behind the scanned range and waits for a later tick.
  void runDue(const std::function<bool(const std::string&)>& run);
  // A new page: the queued timeouts are dropped (the list object stays).
  void clear();
  // The page's end: the list goes and no reload is pending.
  void release();

  // The millisecond tick (monotonic, truncated to 32 bits); a test gives its own clock, an
  // empty one restores the real one.
  void setTickSource(TickSource source) { tickSource_ = std::move(source); }
  uint32_t now() const;

  // The reload the next tick carries out instead of any timeout; empty for none.
  void askReload(const std::string& file) { pendingReload_ = file; }
  const std::string& pendingReload() const { return pendingReload_; }
  // The pending reload's file, no reload pending afterwards.
  std::string takeReload();

  // The list object's value (none before the first timeout).
  YUB_X& list() { return list_; }

private:
  YUB_X list_;
  TickSource tickSource_;
  std::string pendingReload_;
};

}  // namespace scada
