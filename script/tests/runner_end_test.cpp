// A runner's end while another thread runs its code: the thread is inside a method of an
// instance of one of the runner's classes, entered from outside as a page window's worker
// enters it, with plain threads and the script lock (no windows, no event loop), so that the
// thread checker sees every access.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "engine_host.h"
#include "platform/script_lock.h"

namespace script::test {
namespace {

using Lock = std::unique_lock<platform::ScriptLock>;

class RunnerEnd : public EngineHost {
public:
  void SetUp() override {
    EngineHost::SetUp();
    ASSERT_TRUE(mount(YUB_SCRIPT_ENGINE_LIBRARY));
  }
};

// "SE::compile" runs its text in a runner that ends with the call. The text hands an instance
// of its class to another thread, waits until that thread is inside the instance's method and
// returns: the method stops at its next instruction, the runner and its program go only once
// it has, and the thread's later calls answer 0. Before, the runner was freed under the
// running method (and its class table let go without the lock).
TEST_F(RunnerEnd, WhileAnotherThreadRunsAMethodOfItsClass) {
  struct Case {
    const char* what;
    const char* method;
  } cases[] = {
      {"the method waits in a native call (the lock let go)",
       "function m() { $this.inside = 1; Util::sleep(20); return 1; }"},
      {"the method loops for good (its end is the runner's)",
       "function m() { $this.inside = 1; while (1) { Util::sleep(1); } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X vars = newObject(), box = newObject();
    setMember(vars, "$$box", box);
    std::thread worker([&] {
      YUB_X instance, result;
      Lock hold(platform::ScriptLock::instance());
      while (!instance.isObject()) {
        instance = member(box, "o");
        hold.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        hold.lock();
      }
      // Until the instance is cut off from its runner: every call answers while it lives.
      while (call(instance.getObject(), "m", &result) == 1) {
        hold.unlock();
        hold.lock();
      }
      instance.clear();
      result.clear();
    });
    YUB_X text(std::string("class C { ") + c.method +
               " } $$box.o = newClass('C'); "
               "while (isNone($$box.o.inside)) { Util::sleep(1); } $$box.returned = 1;");
    EXPECT_EQ(send("SE::compile", nullptr, {&text, &vars}), 1);
    worker.join();
    Lock hold(platform::ScriptLock::instance());
    EXPECT_EQ(intOf(member(box, "returned")), 1);
    text.clear();
    box.clear();
    vars.clear();
  }
}

}  // namespace
}  // namespace script::test
