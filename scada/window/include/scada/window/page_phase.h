// A page window's loads and closes as the calls other threads hand to the GUI thread see
// them. A load or a close waits (for the old page's workers, for the script lock), and its
// waits run the calls the window's workers hand over meanwhile. Were one of those calls to
// load the window there, that load's waits would run the next worker's call, which loads it
// again: loads nested without end, and the event loop, with the user's keys and the frame's
// close, never reached again. So a call handed over inside the window's own load or close
// never starts a page of that window in place:
//
//   asked for by such a call     | while loading                    | while closing
//   -----------------------------+----------------------------------+--------------
//   a load ("loadScadaFile", any | queued: the window's next tick   | refused
//   load of the window)          | carries it out once no load or   |
//                                | close is under way; a load that  |
//                                | lets the asking page go drops it |
//   a reload ("reloadScadaFile") | pending for the tick, as always  | refused
//   the window (createWnd)       | made                             | refused
//   a worker thread              | refused while the old threads    | refused
//                                | are being stopped                |
//
// While closing the window takes none of these from anyone: its widget, its page and its
// threads are going. While its threads are being stopped (at a load, at the close) it starts
// none, whoever asks: the stop took the list as it was, and a thread started meanwhile would
// outlive it. Everything else a handed call may do (events, values, "delete", which waits for
// the outermost run of the window) is left as it is.
//
// The page's own calls are told apart from handed ones by the depth of handed calls
// (gui::handedCallDepth) at which the outermost load or close began: the page's own script
// (a load from inside its load, which takes over from it) runs at that depth, a worker's call
// served in one of the waits deeper. Plain logic; the window keeps one, GUI thread only.
#pragma once

namespace scada {

class PagePhase {
public:
  enum class Kind { Load, Close };
  // What becomes of a load asked for now.
  enum class LoadAnswer { Run, Queue, Refuse };

  // A load or a close under way from construction to destruction; `depth` is the handed-call
  // depth of the calling code.
  class Scope {
  public:
    Scope(PagePhase& phase, Kind kind, int depth);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    PagePhase& phase_;
    Kind kind_;
  };
  // The window's threads being stopped, from construction to destruction.
  class Stopping {
  public:
    explicit Stopping(PagePhase& phase) : phase_(phase) { ++phase_.stops_; }
    ~Stopping() { --phase_.stops_; }
    Stopping(const Stopping&) = delete;
    Stopping& operator=(const Stopping&) = delete;

  private:
    PagePhase& phase_;
  };

  // A load asked for by code at that handed-call depth (the table above).
  LoadAnswer load(int depth) const;
  // Whether the window may be made, a reload asked for, a worker thread started.
  bool mayCreateWindow() const { return closes_ == 0; }
  bool mayAskReload() const { return closes_ == 0; }
  bool mayStartThread() const { return closes_ == 0 && stops_ == 0; }

  // Whether a load or a close is under way (a queued load waits meanwhile).
  bool busy() const { return loads_ > 0 || closes_ > 0; }
  bool closing() const { return closes_ > 0; }
  // Loads of the window under way, one inside another (a page's script loading its own
  // window runs inside the load that ran it).
  int loads() const { return loads_; }

private:
  int loads_ = 0;
  int closes_ = 0;
  int stops_ = 0;
  int depth_ = 0;  // the handed-call depth the outermost load or close began at
};

}  // namespace scada
