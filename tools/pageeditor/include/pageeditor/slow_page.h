// The editor's question about a script that holds it: once per runaway of a page. The editor
// shows a page in two windows (the preview and the design), which run the same scripts: a
// page whose load script never ends, or whose timeout starts an endless loop, loops in each.
// - Once the user has stopped the page's runaway load in one window, its copy in the next
//   window is stopped without a second question (SameRunaway); a save's check, which loads
//   the page it writes in a scratch window, stops it at once too.
// - A runaway of a timer or an event is asked about once for both copies: a copy that runs
//   away while the question about its twin is open (the box's loop ran its timer) asks
//   nothing and takes the user's answer to that question; a copy that runs away after the
//   user stopped its twin (within a short while) is stopped without a question. Copies are
//   known by the run the question names (the script text and the page), whatever line
//   each was caught at.
// - A new run of the same text later on, or after the page was loaded again, is asked about.
#pragma once

namespace pageeditor {

// Puts the editor's question in place of the host's (after gui::watchSlowScripts, which keeps
// the event-loop beat the watch needs). The question is the host's own box; only while a
// SameRunaway scope is in force is Stop answered without asking.
void watchSlowScripts();

// How many times the user (or a SameRunaway scope, or a copy's twin) has stopped a script
// so far.
int slowScriptStops();

// The page is loaded again: runaways stopped before have no copy to come.
void forgetStoppedRunaways();

// While in force and `active`: a script that holds the thread for the shortest limit is
// stopped without a question (a load whose copy the user just stopped). GUI thread only.
class SameRunaway {
public:
  explicit SameRunaway(bool active);
  ~SameRunaway();
  SameRunaway(const SameRunaway&) = delete;
  SameRunaway& operator=(const SameRunaway&) = delete;

private:
  bool active_;
};

}  // namespace pageeditor
