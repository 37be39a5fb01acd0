// What a page window's loads and closes let calls start (scada::PagePhase): the plain rule,
// case by case, before the worker-thread tests show it with real threads.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scada/window/page_phase.h"

namespace {

using scada::PagePhase;
using Answer = PagePhase::LoadAnswer;
using Kind = PagePhase::Kind;

struct Step {
  Kind kind;
  int depth;  // the handed-call depth the phase begins at
};

TEST(PagePhase, ACallHandedOverInsideALoadOrACloseStartsNothingOfTheWindowThere) {
  struct Case {
    const char* what;
    std::vector<Step> under;  // the phases under way, outermost first
    bool stopping;            // the window's threads are being stopped
    int askedAt;              // the depth of the code that asks
    Answer load;
    bool window, reload, thread;
  } cases[] = {
      {"idle, from the event loop", {}, false, 0, Answer::Run, true, true, true},
      {"idle, a worker's call", {}, false, 1, Answer::Run, true, true, true},
      {"loading: the page's own script", {{Kind::Load, 0}}, false, 0, Answer::Run, true, true, true},
      {"loading: a worker's call served in a wait", {{Kind::Load, 0}}, false, 1, Answer::Queue,
       true, true, true},
      {"loading for a worker: that worker's page script", {{Kind::Load, 1}}, false, 1,
       Answer::Run, true, true, true},
      {"loading for a worker: another worker's call", {{Kind::Load, 1}}, false, 2,
       Answer::Queue, true, true, true},
      {"loading, its old threads stopping: a worker's call", {{Kind::Load, 0}}, true, 1,
       Answer::Queue, true, true, false},
      {"loading, its old threads stopping: the window's own code", {{Kind::Load, 0}}, true, 0,
       Answer::Run, true, true, false},
      {"a load inside the page's own load: a worker's call", {{Kind::Load, 0}, {Kind::Load, 0}},
       false, 1, Answer::Queue, true, true, true},
      {"closing: the page's own event", {{Kind::Close, 0}}, false, 0, Answer::Refuse, false,
       false, false},
      {"closing: a worker's call", {{Kind::Close, 0}}, true, 1, Answer::Refuse, false, false,
       false},
      {"closing inside a load", {{Kind::Load, 0}, {Kind::Close, 1}}, false, 1, Answer::Refuse,
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PagePhase phase;
    {
      std::vector<std::optional<PagePhase::Scope>> scopes(c.under.size());
      for (std::size_t i = 0; i < c.under.size(); ++i)
        scopes[i].emplace(phase, c.under[i].kind, c.under[i].depth);
      std::optional<PagePhase::Stopping> stopping;
      if (c.stopping) stopping.emplace(phase);
      EXPECT_EQ(phase.load(c.askedAt), c.load);
      EXPECT_EQ(phase.mayCreateWindow(), c.window);
      EXPECT_EQ(phase.mayAskReload(), c.reload);
      EXPECT_EQ(phase.mayStartThread(), c.thread);
      EXPECT_EQ(phase.busy(), !c.under.empty());
      // Left innermost first, as scopes on a stack are.
      while (!scopes.empty()) scopes.pop_back();
    }
    // Every phase over: anything runs again, from anyone.
    EXPECT_EQ(phase.load(c.askedAt), Answer::Run);
    EXPECT_TRUE(phase.mayStartThread());
    EXPECT_FALSE(phase.busy());
  }
}

TEST(PagePhase, LoadsCountTheirNestingAndTheOutermostSetsTheDepth) {
  PagePhase phase;
  std::optional<PagePhase::Scope> outer(std::in_place, phase, Kind::Load, 1);
  EXPECT_EQ(phase.loads(), 1);
  {
    // A load the page's script started inside: the depth stays the outermost's.
    PagePhase::Scope inner(phase, Kind::Load, 1);
    EXPECT_EQ(phase.loads(), 2);
    EXPECT_EQ(phase.load(2), Answer::Queue);
  }
  EXPECT_EQ(phase.loads(), 1);
  outer.reset();
  // The next outermost load begins at its own depth.
  PagePhase::Scope next(phase, Kind::Load, 0);
  EXPECT_EQ(phase.load(1), Answer::Queue);
  EXPECT_EQ(phase.load(0), Answer::Run);
}

}  // namespace
