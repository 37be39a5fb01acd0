// The editor's slow-script question.
#include "pageeditor/slow_page.h"

#include <QEventLoop>
#include <QPointer>
#include <chrono>
#include <map>
#include <vector>

#include "gui/slow_script.h"
#include "platform/script_watch.h"

namespace pageeditor {
namespace {

using platform::ScriptWatch;
using Clock = std::chrono::steady_clock;

int gStops = 0;
bool gSameRunaway = false;
bool gWatching = false;

// How long after the user stopped a runaway its copy in the other pane is still taken for
// the same run: the copy's timers run as soon as the thread is free, so it is asked about
// a limit later; the rest is room for a machine under load. A run of the same text after
// that is a new one, asked about again.
constexpr std::chrono::seconds kCopyWithin{30};

// A question that is open (questions nest: a script the box's loop runs may be asked about
// over it), with the user's answer once given.
struct OpenQuestion {
  std::string runaway;
  bool answered = false;
  ScriptWatch::Answer answer = ScriptWatch::Answer::Wait;
  bool copyServed = false;  // the runaway's copy took this answer while the box was open
  std::vector<QEventLoop*> waiting;  // copies waiting for the answer
};
std::vector<OpenQuestion*> gOpen;

// Runaways the user stopped whose copy has not come yet: when the stop was given.
std::map<std::string, Clock::time_point> gCopyOwed;

// The run as the question names it, without the line it was at: the two copies of a page's
// runaway may be caught at different lines of the same loop. The line is named as
// "，第 n 行" (GBK).
std::string runawayOf(const std::string& what) {
  static const std::string lineOpen = "\xa3\xac\xb5\xda ";  // ，第
  static const std::string lineClose = " \xd0\xd0";         // 行
  std::string key = what;
  const std::size_t at = key.find(lineOpen);
  if (at == std::string::npos) return key;
  std::size_t digits = at + lineOpen.size();
  while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
  if (key.compare(digits, lineClose.size(), lineClose) != 0) return key;
  key.erase(at, digits + lineClose.size() - at);
  return key;
}

ScriptWatch::Answer stopped() {
  ++gStops;
  return ScriptWatch::Answer::Stop;
}

// The copy of a runaway whose question is open (it ran in that box's loop): it asks nothing
// and takes the user's answer to that question, waiting for it.
ScriptWatch::Answer takeAnswerOf(OpenQuestion& open) {
  if (!open.answered) {
    QEventLoop loop;
    open.waiting.push_back(&loop);
    loop.exec();
    std::erase(open.waiting, &loop);
  }
  open.copyServed = true;
  return open.answer == ScriptWatch::Answer::Stop ? stopped() : ScriptWatch::Answer::Wait;
}

// The host's question (its title, text and buttons), asked once for a runaway and its copy in
// the other pane; Stop at once within a SameRunaway.
ScriptWatch::Answer ask(const std::string& what) {
  if (gSameRunaway) return stopped();
  const std::string runaway = runawayOf(what);
  for (OpenQuestion* open : gOpen)
    if (open->runaway == runaway && !open->copyServed) return takeAnswerOf(*open);
  if (auto owed = gCopyOwed.find(runaway); owed != gCopyOwed.end()) {
    const bool recent = Clock::now() - owed->second <= kCopyWithin;
    gCopyOwed.erase(owed);
    if (recent) return stopped();
  }
  OpenQuestion open;
  open.runaway = runaway;
  gOpen.push_back(&open);
  const ScriptWatch::Answer answer = gui::askAboutSlowScript(what, [&open](ScriptWatch::Answer a) {
    open.answered = true;
    open.answer = a;
    for (QEventLoop* loop : open.waiting) loop->quit();
  });
  std::erase(gOpen, &open);
  if (answer != ScriptWatch::Answer::Stop) return answer;
  if (!open.copyServed) gCopyOwed[runaway] = Clock::now();
  return stopped();
}

}  // namespace

void watchSlowScripts() {
  gui::watchSlowScripts();
  ScriptWatch::instance().watchCallingThread(&ask, ScriptWatch::limitFromEnvironment());
  gWatching = true;
}

int slowScriptStops() { return gStops; }

void forgetStoppedRunaways() { gCopyOwed.clear(); }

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
