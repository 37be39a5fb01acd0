// The editor's question about a script that holds it. The editor loads a page into two
// windows (the preview and the design), and a page whose load script never ends loops in
// each: once the user has stopped the page's runaway load in one window, its copy in the next
// window is stopped without a second question (it is the same run of the same text); a
// question comes again only for a new run (a timer, an event, the page loaded again); a
// save's check, which loads the page it writes in a scratch window, stops it at once too.
#pragma once

namespace pageeditor {

// Puts the editor's question in place of the host's (after gui::watchSlowScripts, which keeps
// the event-loop beat the watch needs). The question is the host's own box; only while a
// SameRunaway scope is in force is Stop answered without asking.
void watchSlowScripts();

// How many times the user (or a SameRunaway scope) has stopped a script so far.
int slowScriptStops();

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
