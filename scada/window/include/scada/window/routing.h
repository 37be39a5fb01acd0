// Where a page window sends what its controls and web views report: control ids folded to
// the base id of their kind, and the decision on a web view's request for a new window.
// Plain functions, so the routing is checked without windows.
#pragma once
#include <string_view>

namespace scada {

// The id a control notification is routed by: 1000-1999 (web views), 2000-2999 (tabs),
// 3000-3999 (buttons), 4000-4999 (edits) and 6000-6999 (lists) fold to their base; every
// other id stays. The handler finds the brick by the real id.
int foldCtrlId(int id);

// A web view's new-window request: the address and the flags (5 when the browser control
// may open the window itself: an "http..." address; 6 when a user's click asked for it,
// else 4).
struct NewWindowDecision {
  bool cancel = false;   // the web view opens nothing itself
  bool forward = false;  // the address goes to the host's "onCmd" as data
};
NewWindowDecision decideNewWindow(std::string_view address, int flags);

// The flags a request carries: user-initiated or not (never 5, so every request from a
// page's web view is cancelled and routed by its scheme).
constexpr int newWindowFlags(bool userInitiated) { return userInitiated ? 6 : 4; }

}  // namespace scada
