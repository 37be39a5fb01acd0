// Handing the script lock over inside a long call: a worker thread whose statement stores
// a script function's result into a container lets other threads in while the function
// runs (the reference into the container is taken again after the call), as it does
// between statements.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine_host.h"
#include "platform/script_lock.h"

namespace script::test {
namespace {

class Handover : public EngineHost {};

// spin() runs until another thread sets $$box.stop, or gives up after a bound that is
// only a safety net: it answers 1 when it was stopped, 0 when it gave up. The other thread
// counts its turns with the lock while spin() runs and stops it after 20.
TEST_F(Handover, StatementsStoringACallsResultLetOtherThreadsInDuringTheCall) {
  const std::string spin =
      "function spin() { extern $$box; $$box.spinning = 1; $i = 0;"
      "  while ($$box.stop == 0 && $i < 100000000) { $i++; }"
      "  return $$box.stop; } ";
  struct Case {
    const char* what;
    const char* statement;
    const char* check;  // prints 1 when the result landed where the statement put it
  } cases[] = {
      {"member assignment", "$$box.r = spin();", "printLn $$box.r;"},
      {"nested member assignment", "$$box.inner.r = spin();", "printLn $$box.inner.r;"},
      {"push onto a member", "$$box.list->push(spin());", "printLn $$box.list[0];"},
      {"compound assignment", "$$box.n += spin();", "printLn $$box.n;"},
      {"two calls", "$$box.r = spin() + spin();", "printLn $$box.r;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* runner = new MyScriptRunner();
    YUB_X vars = newObject();
    run(*runner,
        "$$box = newObject(); $$box.list = newArray(); $$box.inner = newObject();"
        "$$box.n = 0; $$box.stop = 0; $$box.spinning = 0; $$box.done = 0;",
        &vars);
    const YUB_X box = member(vars, "$$box");
    ASSERT_TRUE(box.isObject());
    YUB_X source(spin + c.statement + " $$box.done = 1;"), loaded;
    ASSERT_EQ(call(runner, "loadScript", &loaded, {&source}), 1);
    ASSERT_EQ(intOf(loaded), 1);

    std::thread worker([&] {
      platform::ScriptLock::Hold hold;
      call(runner, "run", nullptr, {&vars});
    });
    int ticks = 0;
    for (;;) {
      platform::ScriptLock::Hold hold;
      if (intOf(member(box, "done")) == 1) break;
      if (intOf(member(box, "spinning")) != 1 || intOf(member(box, "stop")) == 1) continue;
      if (++ticks == 20) {
        YUB_X name("stop"), one(1);
        call(box.getObject(), "set", nullptr, {&name, &one});  // a second spin() ends at once
      }
    }
    worker.join();
    EXPECT_EQ(ticks, 20);
    EXPECT_EQ(run(*runner, c.check, &vars), std::string(c.what) == "two calls" ? "2\n" : "1\n");
    destroy(runner);
  }
}

// A function whose parameter is bound to a container's element keeps the lock while it
// runs (another thread could free the element meanwhile), whether its frame was made the
// general way (the first call) or directly by the caller's step (the calls after): the other
// thread never sees it running, however long it loops, and gets its turns between calls.
TEST_F(Handover, AParameterBoundToAnElementKeepsTheLockForTheCall) {
  auto* runner = new MyScriptRunner();
  YUB_X vars = newObject();
  run(*runner,
      "$$box = newObject(); $$box.list = newArray(5); $$box.running = 0; $$box.done = 0;",
      &vars);
  const YUB_X box = member(vars, "$$box");
  ASSERT_TRUE(box.isObject());
  YUB_X source(
      "function hold($x) { extern $$box; $$box.running = 1; $i = 0;"
      "  while ($i < 1000000) { $i++; }"
      "  $$box.running = 0; return $x; } "
      "$k = 0; while ($k < 3) { $$box.r = hold($$box.list[0]); $k++; } $$box.done = 1;"),
      loaded;
  ASSERT_EQ(call(runner, "loadScript", &loaded, {&source}), 1);
  ASSERT_EQ(intOf(loaded), 1);
  std::thread worker([&] {
    platform::ScriptLock::Hold hold;
    call(runner, "run", nullptr, {&vars});
  });
  int turns = 0, sawRunning = 0;
  for (;;) {
    platform::ScriptLock::Hold hold;
    ++turns;
    if (intOf(member(box, "running")) == 1) ++sawRunning;
    if (intOf(member(box, "done")) == 1) break;
  }
  worker.join();
  EXPECT_GT(turns, 0);
  EXPECT_EQ(sawRunning, 0);
  EXPECT_EQ(run(*runner, "printLn $$box.r;", &vars), "5\n");
  destroy(runner);
}

}  // namespace
}  // namespace script::test
