// The editor's slow-script question.
#include "pageeditor/slow_page.h"

#include "gui/slow_script.h"
#include "platform/script_watch.h"

namespace pageeditor {
namespace {

using platform::ScriptWatch;

int gStops = 0;
bool gSameRunaway = false;
bool gWatching = false;

// The host's question (its title, text and buttons), or Stop at once within a SameRunaway.
ScriptWatch::Answer ask(const std::string& what) {
  if (gSameRunaway) {
    ++gStops;
    return ScriptWatch::Answer::Stop;
  }
  const ScriptWatch::Answer answer = gui::askAboutSlowScript(what);
  if (answer == ScriptWatch::Answer::Stop) ++gStops;
  return answer;
}

}  // namespace

void watchSlowScripts() {
  gui::watchSlowScripts();
  ScriptWatch::instance().watchCallingThread(&ask, ScriptWatch::limitFromEnvironment());
  gWatching = true;
}

int slowScriptStops() { return gStops; }

SameRunaway::SameRunaway(bool active) : active_(active && gWatching && !gSameRunaway) {
  if (!active_) return;
  gSameRunaway = true;
  ScriptWatch::instance().watchCallingThread(&ask, platform::kSlowScriptLimitFloor);
}

SameRunaway::~SameRunaway() {
  if (!active_) return;
  gSameRunaway = false;
  ScriptWatch::instance().watchCallingThread(&ask, ScriptWatch::limitFromEnvironment());
}

}  // namespace pageeditor
