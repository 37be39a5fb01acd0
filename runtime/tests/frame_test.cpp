// The utility module frame through the real library: its entry, the namespace answer,
// "Util::injectAPI" and "Util::enumAPIs".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "family.h"
#include "objmodel/container.h"
#include "objmodel/stubs.h"
#include "platform/debug.h"
#include "platform/limits.h"
#include "platform/running_script.h"
#include "platform/thread_stop.h"
#include "yubtest/runtime_host.h"

namespace runtime_test {
namespace {

uint8_t answerH1(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->result) r->result->setString("h1");
  return 1;
}
uint8_t answerH2(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (r->result) r->result->setString("h2");
  return 1;
}

using Listing = std::vector<std::pair<std::string, YUB_Handler>>;

class FrameTest : public RuntimeHost {
protected:
  uint8_t inject(const char* name, YUB_Handler handler) {
    YUB_X n(name), h;
    h.setMethod(handler);
    return call("Util::injectAPI", nullptr, {&n, &h});
  }

  // "Util::enumAPIs" read back through the container's own methods.
  Listing listing() {
    YUB_X list(5);
    EXPECT_EQ(call("Util::enumAPIs", &list), 1);
    Listing out;
    YUB_X size;
    int32_t n = 0;
    if (objmodel::sendCall(list.getObject(), "getSize", &size) != 1 || !size.getInt(n)) {
      ADD_FAILURE() << "no container";
      return out;
    }
    for (int32_t i = 0; i < n; ++i) {
      YUB_X index(i), name, value;
      objmodel::sendCall(list.getObject(), "get", &value, {&index, &name});
      out.emplace_back(name.getCStr() ? name.getCStr() : "", value.getMethod());
    }
    return out;
  }

  // The handler a name reaches through the kernel: "h1", "h2" or "".
  std::string reach(const char* name) { return text(name); }

  YUB_IEntry* utilityModule() {
    YUB_X name("Util::enumAPIs"), entry, handler, found;
    call("Runtime::getDirectCallInfo", &found, {&name, &entry, &handler});
    return entry.getObject();
  }
};

TEST_F(FrameTest, UnknownNameWritesTheErrorLine) {
  platform::DebugCapture debug;
  YUB_X result("untouched");
  EXPECT_EQ(call("Util::Trim", &result), 0);
  EXPECT_EQ(debug.text(), "YUB Call Err-- no find func: Util::Trim");
  EXPECT_STREQ(result.getCStr(), "untouched");

  debug.clear();
  YUB_X extra(1);
  EXPECT_EQ(call("Util::enumAPIs", &result, {&extra}), 0);  // a refusal writes nothing
  EXPECT_EQ(debug.text(), "");

  std::string longName = "Util::" + std::string(20000, 'x');  // longer than any buffer
  EXPECT_EQ(call(longName.c_str(), nullptr), 0);
  EXPECT_EQ(debug.text(), "YUB Call Err-- no find func: " + longName);
}

TEST_F(FrameTest, AnswersItsNamespaceIntoTheKernelsList) {
  YUB_IEntry* module = utilityModule();
  ASSERT_NE(module, nullptr);
  const char* query = "PhyModule::queryLogicModules";
  EXPECT_EQ(objmodel::sendCall(module, query, nullptr), 1);
  YUB_X number(3), arg(1);
  EXPECT_EQ(objmodel::sendCall(module, query, &number), 0);
  EXPECT_EQ(objmodel::sendCall(module, query, nullptr, {&arg}), 0);

  auto* list = new YUB_Container();
  YUB_X result(static_cast<YUB_IEntry*>(list)), junk("junk");
  objmodel::sendRuntime_putObjIntoLC(&result);
  list->appendUnit(&junk);
  ASSERT_EQ(objmodel::sendCall(module, query, &result), 1);
  ASSERT_EQ(list->unitCount(), 1);
  EXPECT_STREQ(list->unitAt(0)->value.getCStr(), "Util");
  EXPECT_EQ(objmodel::sendCall(module, query, &result, {&arg}), 0);
}

TEST_F(FrameTest, InjectAppendsNewNamesAndReplacesExistingOnesInPlace) {
  const Listing before = listing();
  ASSERT_GE(before.size(), 4u);

  YUB_X name("Util::testNew"), empty(""), number(5), method, nullMethod;
  method.setMethod(&answerH1);
  nullMethod.setMethod(nullptr);
  struct Bad {
    const char* label;
    uint16_t argc;
    YUB_X* args[3];
  } bad[] = {
      {"empty name", 2, {&empty, &method}},
      {"name not a string", 2, {&number, &method}},
      {"handler not a method", 2, {&name, &number}},
      {"null handler", 2, {&name, &nullMethod}},
      {"missing argument", 2, {&name, nullptr}},
      {"one argument", 1, {&name}},
      {"three arguments", 3, {&name, &method, &method}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.label);
    YUB_CallRecord r{"Util::injectAPI", nullptr, b.argc, {}};
    for (int i = 0; i < b.argc; ++i) r.argv[i] = b.args[i];
    EXPECT_EQ(kernel->entry(&r), 0);
  }
  EXPECT_EQ(listing(), before);

  // A new name goes last and is reached through the kernel.
  ASSERT_EQ(inject("Util::testNew", &answerH1), 1);
  Listing after = listing();
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back(), std::make_pair(std::string("Util::testNew"), &answerH1));
  EXPECT_EQ(reach("Util::testNew"), "h1");

  // Replacing keeps size and place; a call bound earlier keeps its old handler.
  YUB_X asked("Util::testNew"), entry, bound, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &entry, &bound}), 1);
  ASSERT_EQ(inject("Util::testNew", &answerH2), 1);
  ASSERT_EQ(inject("PhyModule::queryLogicModules", &answerH2), 1);
  Listing replaced = listing();
  ASSERT_EQ(replaced.size(), after.size());
  EXPECT_EQ(replaced.back(), std::make_pair(std::string("Util::testNew"), &answerH2));
  EXPECT_EQ(replaced.front(),
            std::make_pair(std::string("PhyModule::queryLogicModules"), &answerH2));
  EXPECT_EQ(reach("Util::testNew"), "h2");
  YUB_X result;
  YUB_CallRecord direct{"Util::testNew", &result, 0, {}};
  EXPECT_EQ(bound.getMethod()(entry.getObject(), &direct), 1);
  EXPECT_STREQ(result.getCStr(), "h1");

  // Names are bytes: a GBK name ("Util::打印行") is injected and called like any other.
  ASSERT_EQ(inject("Util::\xB4\xF2\xD3\xA1\xD0\xD0", &answerH1), 1);
  EXPECT_EQ(reach("Util::\xB4\xF2\xD3\xA1\xD0\xD0"), "h1");
}

// The kernel's names are bound to a handler that hands the record on to the object it is
// called with. Injected under a name, it would be called with this module and hand the call
// back to the table for ever: it is refused. Held by the table anyway, the record coming back
// is refused with one line, and the call answers 0 instead of overflowing the stack.
TEST_F(FrameTest, AForwardingHandlerIsNeitherInjectedNorFollowedRoundForEver) {
  YUB_X asked("Runtime::putObjIntoLC"), entry, forwarder, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &entry, &forwarder}), 1);
  ASSERT_TRUE(forwarder.isMethod());
  const Listing before = listing();
  EXPECT_EQ(inject("Util::loop", forwarder.getMethod()), 0);
  EXPECT_EQ(inject("Util::enumAPIs", forwarder.getMethod()), 0);  // nor replaces a name
  EXPECT_EQ(listing(), before);

  // What a table holding it would do: an entry that runs the handler with itself.
  struct Table final : YUB_IEntry {
    YUB_Handler handler = nullptr;
    int entered = 0;
    uint8_t entry(YUB_CallRecord* r) noexcept override {
      ++entered;
      return handler(this, r);
    }
  } table;
  table.handler = forwarder.getMethod();
  platform::DebugCapture debug;
  YUB_X result("untouched");
  YUB_CallRecord loop{"Util::loop", &result, 0, {}};
  EXPECT_EQ(forwarder.getMethod()(&table, &loop), 0);
  EXPECT_EQ(table.entered, 1);
  EXPECT_EQ(debug.text(), "YUB Call Err-- call handed back to itself, not run: Util::loop\n");
  EXPECT_STREQ(result.getCStr(), "untouched");
  // A call made anew inside a forwarded one is another record: the kernel's own names still
  // answer through the handler.
  YUB_X again, againEntry, againHandler;
  YUB_CallRecord r{"Runtime::getDirectCallInfo", &again, 3, {&asked, &againEntry, &againHandler}};
  EXPECT_EQ(forwarder.getMethod()(entry.getObject(), &r), 1);
  EXPECT_EQ(againHandler.getMethod(), forwarder.getMethod());
}

TEST_F(FrameTest, EnumListsTheTableInRegistrationOrder) {
  // A result holding an int becomes a container of the whole table.
  Listing names = listing();
  ASSERT_GE(names.size(), 4u);
  // Every listed name is in the registration order, in that order, with a handler.
  std::span<const char* const> order = util::utilNameOrder();
  size_t next = 0;
  for (const auto& [name, handler] : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(handler, nullptr);
    while (next < order.size() && name != order[next]) ++next;
    ASSERT_LT(next, order.size()) << "listed out of order or not a utility name";
    ++next;
  }
  for (const char* frameName : {"PhyModule::queryLogicModules", "Runtime::getDirectCallInfo",
                                "Util::injectAPI", "Util::enumAPIs"})
    EXPECT_NE(std::find_if(names.begin(), names.end(),
                           [&](const auto& row) { return row.first == frameName; }),
              names.end())
        << frameName;

  // Without a result it does nothing and still answers 1; a container result is emptied first.
  EXPECT_EQ(call("Util::enumAPIs", nullptr), 1);
  auto* list = new YUB_Container();
  YUB_X result(static_cast<YUB_IEntry*>(list)), junk("junk");
  objmodel::sendRuntime_putObjIntoLC(&result);
  list->appendUnit(&junk);
  ASSERT_EQ(call("Util::enumAPIs", &result), 1);
  EXPECT_EQ(result.getObject(), list);
  EXPECT_EQ(static_cast<size_t>(list->unitCount()), names.size());
  EXPECT_EQ(list->unitAt(0)->name, "PhyModule::queryLogicModules");
}

// What the kernel hands "Util::toString" in the tests below: the merge service, through a
// counter of calls and of how deeply they nest, which can stop the thread or give up.
struct FanOut {
  YUB_Handler merge = nullptr;
  int64_t calls = 0;
  int64_t depth = 0;
  int64_t deepest = 0;
  int64_t giveUpAfter = 0;  // 0: not yet known
  int64_t stopAfter = 0;    // 0: never
  platform::ThreadStop* stop = nullptr;
};
FanOut* g_fanOut = nullptr;

uint8_t countedMerge(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  FanOut& f = *g_fanOut;
  // The first branch goes straight down to the short stack, which gives the depth. Without a
  // bound on the tree its calls would go on for ever: once a second branch starts, at most
  // 16 times the depth more are run, and the count shows the rest refused here.
  if (f.giveUpAfter == 0 && f.depth < f.deepest) f.giveUpAfter = f.calls + 16 * f.deepest;
  ++f.calls;
  if (f.stopAfter != 0 && f.calls == f.stopAfter) f.stop->request();
  if (f.giveUpAfter != 0 && f.calls > f.giveUpAfter) return 0;
  f.deepest = std::max(f.deepest, ++f.depth);
  const uint8_t answer = f.merge(self, r);
  --f.depth;
  return answer;
}

// The merge service put in as "Util::toString" (the module's own handler, which a script may
// inject) and asked to merge a list that holds itself twice: each element's text is the merge
// of the same list, a tree of calls by name with two branches at every level. Once the stack
// runs short the refusal holds until the outermost call by name has returned, so the calls
// are a few times the depth, not two to the power of it; the run writes one line, and one
// with the count at its end.
TEST_F(FrameTest, AServiceThatBranchesIntoItselfIsCutWhole) {
  FanOut fanOut;
  g_fanOut = &fanOut;
  YUB_X asked("Util::mergeToString"), entry, merge, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &entry, &merge}), 1);
  fanOut.merge = merge.getMethod();
  YUB_X askedText("Util::toString"), toString;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&askedText, &entry, &toString}), 1);
  ASSERT_EQ(inject("Util::toString", &countedMerge), 1);

  auto* list = new YUB_Container();
  YUB_X self(static_cast<YUB_IEntry*>(list));
  objmodel::sendRuntime_putObjIntoLC(&self);
  list->appendUnit(&self);
  list->appendUnit(&self);

  platform::DebugCapture debug;
  {
    int runner = 0;
    platform::RunningScriptScope run(&runner);
    YUB_X merged;
    EXPECT_EQ(call("Util::mergeToString", &merged, {&self}), 1);
    const std::string& lines = debug.text();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1);
    EXPECT_EQ(lines.substr(0, lines.find('\n') + 1),
              "YUB Call Err-- service calls nested too deep, not run\n");
    debug.clear();
  }
  g_fanOut = nullptr;
  EXPECT_GT(fanOut.deepest, 16);  // it did nest until the stack ran short
  EXPECT_LE(fanOut.calls, 4 * fanOut.deepest + 4) << "deepest " << fanOut.deepest;
  // One refusal for each element of the outermost merge.
  EXPECT_EQ(debug.text(),
            "YUB Call Err-- service calls nested too deep, not run (2 times in this run)\n");

  // The refusal ended with the call that met it: services call services again.
  ASSERT_EQ(inject("Util::toString", toString.getMethod()), 1);
  YUB_X a("a"), b("b"), text;
  list->removeAll();
  list->appendUnit(&a);
  list->appendUnit(&b);
  EXPECT_EQ(call("Util::mergeToString", &text, {&self}), 1);
  EXPECT_STREQ(text.getCStr(), "ab");
}

// A list that holds itself many times makes each level of the same tree as wide as the list:
// cut whole at the short stack, each element of the outermost merge still goes down once, and
// the refused calls at each level are as many as the elements. A stop ends it: once the
// thread's stop is set, no more calls by name are made.
TEST_F(FrameTest, AStopEndsAWideLoopOfServiceCalls) {
  FanOut fanOut;
  g_fanOut = &fanOut;
  YUB_X asked("Util::mergeToString"), entry, merge, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &entry, &merge}), 1);
  fanOut.merge = merge.getMethod();
  ASSERT_EQ(inject("Util::toString", &countedMerge), 1);
  auto* list = new YUB_Container();
  YUB_X self(static_cast<YUB_IEntry*>(list));
  objmodel::sendRuntime_putObjIntoLC(&self);
  for (int i = 0; i < 16; ++i) list->appendUnit(&self);

  // Stopped after 100 calls; without the stop the tree would take many more, and is given up
  // at 100 000.
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope installed(stop);
  fanOut.giveUpAfter = 100000;
  fanOut.stopAfter = 100;
  fanOut.stop = stop.get();
  platform::DebugCapture debug;
  YUB_X merged;
  call("Util::mergeToString", &merged, {&self});
  g_fanOut = nullptr;
  EXPECT_EQ(fanOut.calls, 100);
  stop->withdraw();
}

// Every diagnostic line a script can make the runtime repeat without bound: written the first
// time in a run, then counted, the count written when the run ends; outside a run each is
// written.
TEST_F(FrameTest, RepeatedDiagnosticsAreCountedPerSiteAndRun) {
  YUB_X lock, event;
  ASSERT_EQ(call("Util::newLock", &lock), 1);
  ASSERT_EQ(call("Util::newEvent", &event), 1);
  // A table that holds the kernel names' forwarding handler hands a call back to itself.
  YUB_X askedLife("Runtime::putObjIntoLC"), lifeEntry, forwarder, found;
  ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&askedLife, &lifeEntry, &forwarder}), 1);
  struct Table final : YUB_IEntry {
    YUB_Handler handler = nullptr;
    uint8_t entry(YUB_CallRecord* r) noexcept override { return handler(this, r); }
  } table;
  table.handler = forwarder.getMethod();
  const std::string longText(platform::limits::kTextBytes / 2 + 1, 'x');
  YUB_X half(longText);
  struct Row {
    const char* label;
    std::function<void()> once;
    std::string line;
    int times = 1000;
  } rows[] = {
      {"unknown name", [&] { call("Util::Trim", nullptr); },
       "YUB Call Err-- no find func: Util::Trim"},
      {"lock method", [&] { objmodel::sendCall(lock.getObject(), "Lock", nullptr); },
       "ERR:: RT_Lock::entry(), no find function:Lock"},
      {"event method", [&] { objmodel::sendCall(event.getObject(), "wait", nullptr); },
       "ERR:: RT_Event::entry(), no find function:wait"},
      {"handed back",
       [&] {
         YUB_CallRecord loop{"Util::loop", nullptr, 0, {}};
         table.handler(&table, &loop);
       },
       "YUB Call Err-- call handed back to itself, not run: Util::loop\n"},
      {"text limit", [&] { YUB_X sum; call("Util::add", &sum, {&half, &half}); },
       "YUB Call Err-- Util::add: a text of " + std::to_string(2 * longText.size()) +
           " bytes would pass the " + std::to_string(platform::limits::kTextBytes) +
           " a text may have, refused\n",
       20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    platform::DebugCapture debug;
    {
      int runner = 0;
      platform::RunningScriptScope run(&runner);
      for (int i = 0; i < row.times; ++i) row.once();
      EXPECT_EQ(debug.text(), row.line);
      debug.clear();
    }
    std::string summary = row.line;
    const bool ended = summary.back() == '\n';
    if (ended) summary.pop_back();
    summary += " (" + std::to_string(row.times) + " times in this run)";
    if (ended) summary += '\n';
    EXPECT_EQ(debug.text(), summary);
    debug.clear();
    row.once();
    row.once();
    EXPECT_EQ(debug.text(), row.line + row.line);
  }
}

}  // namespace
}  // namespace runtime_test
