// The life-cycle list through the real library: reference counts, deletion at zero and
// life bindings, watched through objects that log their deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "objmodel/script_object.h"
#include "objmodel/stubs.h"
#include "yubtest/runtime_host.h"

namespace runtime_test {
namespace {

// Logs its name when it is sent "delete", runs an optional hook, then destroys itself.
class LogObject final : public YUB_IEntry {
public:
  LogObject(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::string(r->name) != "delete" || r->argc != 0) return 0;
    log.push_back(name);
    if (onDelete) onDelete();
    delete this;
    return 1;
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onDelete;
};

// Values made here are plain arguments: this program's runtime pointer stays null, so they
// hold objects without counting them and only the calls below change the counts.
class LifeCycleTest : public RuntimeHost {
protected:
  void SetUp() override {
    RuntimeHost::SetUp();
    objmodel::setRuntimeEntry(nullptr);
  }
  void TearDown() override {
    for (auto& [name, object] : objects)
      if (!deleted(name)) sendDelete(object);  // the ones the test left alive
    RuntimeHost::TearDown();
  }

  LogObject* make(const std::string& name) {
    auto* object = new LogObject(name, log);
    objects[name] = object;
    return object;
  }
  bool deleted(const std::string& name) const {
    return std::find(log.begin(), log.end(), name) != log.end();
  }
  static void sendDelete(YUB_IEntry* object) { objmodel::sendCall(object, "delete", nullptr); }

  // One "Runtime::" call on objects; the answer and the int result (-1: not written).
  std::pair<int, int> op(const char* name, std::initializer_list<YUB_IEntry*> objs) {
    std::vector<YUB_X> values;
    values.reserve(objs.size());
    for (YUB_IEntry* o : objs) values.emplace_back(o);
    YUB_X result(-1);
    YUB_CallRecord r{name, &result, static_cast<uint16_t>(values.size()), {}};
    for (size_t i = 0; i < values.size(); ++i) r.argv[i] = &values[i];
    int answer = kernel->entry(&r);
    int32_t out = -1;
    result.getInt(out);
    return {answer, out};
  }

  std::vector<std::string> log;
  std::map<std::string, YUB_IEntry*> objects;
};

TEST_F(LifeCycleTest, CountsAndDeletesAtZero) {
  YUB_IEntry* a = make("a");
  YUB_IEntry* never = make("never");
  YUB_IEntry* null = nullptr;
  struct Step {
    const char* name;
    YUB_IEntry* object;
    int answer, result;
    std::vector<std::string> logAfter;
  } steps[] = {
      {"Runtime::putObjIntoLC", null, 1, 0, {}},
      {"Runtime::incReferCount", never, 1, 0, {}},
      {"Runtime::decReferCount", never, 1, 0, {}},
      {"Runtime::decReferCountTo0", never, 1, 0, {}},
      {"Runtime::removeObjFromLC", never, 1, 0, {}},
      {"Runtime::putObjIntoLC", a, 1, 1, {}},
      {"Runtime::putObjIntoLC", a, 1, 0, {}},   // twice: the count stays 1
      {"Runtime::incReferCount", a, 1, 1, {}},  // 2
      {"Runtime::decReferCount", a, 1, 1, {}},  // 1
      {"Runtime::decReferCount", a, 1, 1, {"a"}},
      {"Runtime::decReferCount", a, 1, 0, {"a"}},  // gone: nothing deleted twice
      {"Runtime::incReferCount", a, 1, 0, {"a"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + (s.object == a ? " a" : s.object ? " never" : " null"));
    EXPECT_EQ(op(s.name, {s.object}), std::make_pair(s.answer, s.result));
    EXPECT_EQ(log, s.logAfter);
  }

  // Refusals: no answer, no result, no change.
  YUB_X text("a"), none, obj(never);
  struct Bad {
    const char* name;
    uint16_t argc;
    YUB_X* args[3];
  } bad[] = {
      {"Runtime::putObjIntoLC", 1, {&text}},
      {"Runtime::putObjIntoLC", 1, {&none}},
      {"Runtime::putObjIntoLC", 1, {nullptr}},
      {"Runtime::putObjIntoLC", 0, {}},
      {"Runtime::putObjIntoLC", 2, {&obj, &obj}},
      {"Runtime::decReferCount", 1, {&text}},
      {"Runtime::bindingLife", 1, {&obj}},
      {"Runtime::bindingLife", 2, {&obj, &text}},
      {"Runtime::unbindingLife", 3, {&obj, &obj, &obj}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    YUB_X result(-1);
    YUB_CallRecord r{b.name, &result, b.argc, {}};
    for (int i = 0; i < b.argc; ++i) r.argv[i] = b.args[i];
    EXPECT_EQ(kernel->entry(&r), 0);
    EXPECT_EQ(intOf(result), -1);
  }
  EXPECT_EQ(op("Runtime::incReferCount", {never}), std::make_pair(1, 0));  // never listed
}

TEST_F(LifeCycleTest, DeleteNowAndRemoveIgnoreTheCount) {
  YUB_IEntry* a = make("a");
  YUB_IEntry* b = make("b");
  op("Runtime::putObjIntoLC", {a});
  op("Runtime::incReferCount", {a});
  op("Runtime::incReferCount", {a});  // 3
  EXPECT_EQ(op("Runtime::decReferCountTo0", {a}), std::make_pair(1, 1));
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_EQ(op("Runtime::decReferCount", {a}), std::make_pair(1, 0));

  op("Runtime::putObjIntoLC", {b});
  EXPECT_EQ(op("Runtime::removeObjFromLC", {b}), std::make_pair(1, 1));
  EXPECT_EQ(op("Runtime::removeObjFromLC", {b}), std::make_pair(1, 0));
  EXPECT_EQ(op("Runtime::decReferCount", {b}), std::make_pair(1, 0));
  EXPECT_EQ(log, std::vector<std::string>{"a"});  // b is the caller's now
}

TEST_F(LifeCycleTest, OwnerDiesFirstThenItsDependentsInBindingOrder) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, const char*>> unbind;
    std::vector<std::string> expected;
  } cases[] = {
      {"all bound", {}, {"o", "b", "c", "d"}},
      {"middle unbound", {{"o", "c"}}, {"o", "b", "d"}},
      {"never bound pair unbound", {{"b", "c"}, {"o", "x"}}, {"o", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    log.clear();
    objects.clear();
    YUB_IEntry* o = make("o");
    for (const char* name : {"b", "c", "d", "x"}) make(name);
    op("Runtime::putObjIntoLC", {o});
    for (const char* name : {"b", "c", "d", "b"})  // b twice: bound once
      EXPECT_EQ(op("Runtime::bindingLife", {o, objects[name]}), std::make_pair(1, -1));
    op("Runtime::bindingLife", {o, o});  // bound to itself: still deleted once
    op("Runtime::bindingLife", {o, nullptr});
    for (auto [owner, dependent] : c.unbind)
      EXPECT_EQ(op("Runtime::unbindingLife", {objects[owner], objects[dependent]}),
                std::make_pair(1, -1));
    op("Runtime::decReferCount", {o});
    EXPECT_EQ(log, c.expected);
    for (auto& [name, object] : objects)
      if (!deleted(name)) sendDelete(object);
  }
  objects.clear();
}

// A dependent's "delete" may change the owner's bindings; a registered dependent leaves the
// list before it is deleted, so a later release of it deletes nothing.
TEST_F(LifeCycleTest, DependentsMayRebindWhileTheOwnerDies) {
  auto* o = make("o");
  auto* b = make("b");
  YUB_IEntry* c = make("c");
  YUB_IEntry* d = make("d");
  YUB_IEntry* e = make("e");
  op("Runtime::putObjIntoLC", {o});
  op("Runtime::putObjIntoLC", {c});
  for (YUB_IEntry* dependent : {static_cast<YUB_IEntry*>(b), c, d})
    op("Runtime::bindingLife", {o, dependent});
  std::pair<int, int> selfRelease;
  o->onDelete = [&] { selfRelease = op("Runtime::decReferCount", {o}); };
  b->onDelete = [&] {
    op("Runtime::unbindingLife", {o, d});
    op("Runtime::bindingLife", {o, e});
  };
  EXPECT_EQ(op("Runtime::decReferCount", {o}), std::make_pair(1, 1));
  EXPECT_EQ(selfRelease, std::make_pair(1, 0));  // the dying owner is no longer listed
  EXPECT_EQ(log, (std::vector<std::string>{"o", "b", "c", "e"}));
  EXPECT_EQ(op("Runtime::decReferCount", {c}), std::make_pair(1, 0));
  EXPECT_FALSE(deleted("d"));
}

// Each release of a long chain brings the next count to zero from inside the previous
// "delete": the deletions queue up instead of nesting, so the chain's length is not bounded
// by the native stack, and the order stays the chain's.
TEST_F(LifeCycleTest, LongReleaseChainsDoNotNest) {
  constexpr int kLength = 100000;
  std::vector<LogObject*> chain;
  for (int i = 0; i < kLength; ++i) {
    chain.push_back(new LogObject(std::to_string(i), log));
    op("Runtime::putObjIntoLC", {chain.back()});
  }
  for (int i = 0; i + 1 < kLength; ++i)
    chain[i]->onDelete = [this, next = chain[i + 1]] { op("Runtime::decReferCount", {next}); };
  EXPECT_EQ(op("Runtime::decReferCount", {chain[0]}), std::make_pair(1, 1));
  ASSERT_EQ(log.size(), static_cast<size_t>(kLength));
  EXPECT_EQ(log.front(), "0");
  EXPECT_EQ(log.back(), std::to_string(kLength - 1));
}

// Releases that fan out are deleted in the order they fell to zero, wave after wave, and a
// later wave still runs after an earlier one has been taken whole: a root releasing two
// children, each releasing two grandchildren, the first grandchild releasing one more.
TEST_F(LifeCycleTest, FanOutReleasesGoInTheOrderTheyFellToZero) {
  const std::vector<std::string> names = {"r", "a", "b", "a1", "a2", "b1", "b2", "a1x"};
  const std::map<std::string, std::vector<std::string>> releases = {
      {"r", {"a", "b"}}, {"a", {"a1", "a2"}}, {"b", {"b1", "b2"}}, {"a1", {"a1x"}}};
  for (const std::string& name : names) op("Runtime::putObjIntoLC", {make(name)});
  for (const auto& [owner, released] : releases)
    static_cast<LogObject*>(objects[owner])->onDelete = [this, released = released] {
      for (const std::string& name : released) op("Runtime::decReferCount", {objects[name]});
    };
  EXPECT_EQ(op("Runtime::decReferCount", {objects["r"]}), std::make_pair(1, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"r", "a", "b", "a1", "a2", "b1", "b2", "a1x"}));
  // The queue is gone with its outermost release: the next release starts afresh.
  op("Runtime::putObjIntoLC", {make("later")});
  EXPECT_EQ(op("Runtime::decReferCount", {objects["later"]}), std::make_pair(1, 1));
  EXPECT_EQ(log.back(), "later");
}

// An object with the shared end: it logs its end and its destruction.
class EndingObject final : public objmodel::ScriptObject {
public:
  EndingObject(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (ended()) return answerEnded(r);
    if (std::string(r->name) == "delete") return answerDelete(r);
    return std::string(r->name) == "ping" ? 1 : 0;
  }

private:
  void endContent() noexcept override { log.push_back("end " + name); }
  void destroy() noexcept override {
    log.push_back("free " + name);
    delete this;
  }
  std::string name;
  std::vector<std::string>& log;
};

// "delete" and "Runtime::decReferCountTo0" end a listed object once; its memory goes with the
// last count. An unlisted object is destroyed by "delete" at once.
TEST_F(LifeCycleTest, ListedObjectsEndAtDeleteAndGoWithTheirLastValue) {
  objmodel::setRuntimeEntry(kernel);  // values count from here on
  using Log = std::vector<std::string>;
  auto* o = new EndingObject("o", log);
  YUB_X first(static_cast<YUB_IEntry*>(o));
  objmodel::sendRuntime("Runtime::putObjIntoLC", nullptr, {&first});
  YUB_X second = first;
  EXPECT_EQ(objmodel::sendCall(o, "delete", nullptr, {&second}), 0);  // an argument: refused
  EXPECT_EQ(objmodel::sendCall(o, "ping", nullptr), 1);
  EXPECT_EQ(objmodel::sendCall(o, "delete", nullptr), 1);
  EXPECT_EQ(log, Log{"end o"});
  EXPECT_EQ(objmodel::sendCall(o, "ping", nullptr), 0);
  EXPECT_EQ(objmodel::sendCall(o, "delete", nullptr), 0);  // nothing ends twice
  first.clear();
  EXPECT_EQ(log, Log{"end o"});
  second.clear();
  EXPECT_EQ(log, (Log{"end o", "free o"}));

  log.clear();
  auto* p = new EndingObject("p", log);
  YUB_X a(static_cast<YUB_IEntry*>(p));
  objmodel::sendRuntime("Runtime::putObjIntoLC", nullptr, {&a});
  YUB_X b = a, c = a;
  EXPECT_EQ(op("Runtime::decReferCountTo0", {p}), std::make_pair(1, 1));
  EXPECT_EQ(op("Runtime::decReferCountTo0", {p}), std::make_pair(1, 1));
  EXPECT_EQ(log, Log{"end p"});
  a.clear();
  b.clear();
  EXPECT_EQ(log, Log{"end p"});
  c.clear();
  EXPECT_EQ(log, (Log{"end p", "free p"}));

  log.clear();
  auto* q = new EndingObject("q", log);
  EXPECT_EQ(objmodel::sendCall(q, "delete", nullptr), 1);
  EXPECT_EQ(log, Log{"free q"});

  // "Util::deleteObject" ends the object and clears its argument; a kind without the shared
  // end is destroyed and unlisted, so the values left holding it free nothing twice.
  log.clear();
  auto* u = new EndingObject("u", log);
  YUB_X x(static_cast<YUB_IEntry*>(u));
  objmodel::sendRuntime("Runtime::putObjIntoLC", nullptr, {&x});
  YUB_X y = x;
  EXPECT_EQ(objmodel::sendCall(kernel, "Util::deleteObject", nullptr, {&x}), 1);
  EXPECT_TRUE(x.isNone());
  EXPECT_EQ(log, Log{"end u"});
  y.clear();
  EXPECT_EQ(log, (Log{"end u", "free u"}));

  log.clear();
  auto* legacy = new LogObject("legacy", log);
  YUB_X held(static_cast<YUB_IEntry*>(legacy));
  objmodel::sendRuntime("Runtime::putObjIntoLC", nullptr, {&held});
  YUB_X other = held;
  EXPECT_EQ(objmodel::sendCall(kernel, "Util::deleteObject", nullptr, {&held}), 1);
  EXPECT_EQ(log, Log{"legacy"});
  other.clear();
  EXPECT_EQ(log, Log{"legacy"});
  objmodel::setRuntimeEntry(nullptr);
}

// The life-cycle names as a script sends them (bound through the direct-call lookup, as the
// script engine binds them): nothing a value holds is freed and nothing is deleted twice.
TEST_F(LifeCycleTest, ScriptsCannotFreeWhatAValueHolds) {
  objmodel::setRuntimeEntry(kernel);  // values count from here on
  using Log = std::vector<std::string>;
  YUB_X asked("Runtime::decReferCount"), faceValue, handler;
  ASSERT_EQ(objmodel::sendCall(kernel, "Runtime::getDirectCallInfo", nullptr,
                               {&asked, &faceValue, &handler}), 1);
  YUB_IEntry* face = faceValue.getObject();
  ASSERT_NE(face, nullptr);
  auto listed = [&](const char* name) {
    YUB_X value(static_cast<YUB_IEntry*>(new EndingObject(name, log)));
    objmodel::sendRuntime_putObjIntoLC(&value);
    return value;
  };
  YUB_X a = listed("a"), a2 = a;  // two values hold a
  YUB_X o = listed("o"), d = listed("d"), o2 = listed("o2"), d2 = listed("d2");
  auto* loose = new EndingObject("loose", log);  // never listed: its holders do not count
  YUB_X l(static_cast<YUB_IEntry*>(loose));
  auto send = [&](const char* name, const std::vector<YUB_X*>& args) {
    YUB_X result(-1);
    YUB_CallRecord r{name, &result, static_cast<uint16_t>(args.size()), {}};
    for (size_t i = 0; i < args.size(); ++i) r.argv[i] = args[i];
    EXPECT_EQ(face->entry(&r), 1);
    int32_t out = -1;
    result.getInt(out);
    return out;
  };
  struct Step {
    const char* name;
    std::vector<YUB_X*> args;
    int result;  // -1: none written
    Log logAfter;
  } steps[] = {
      {"Runtime::decReferCount", {&a}, 0, {}},  // the values' counts are not the script's
      {"Runtime::incReferCount", {&a}, 1, {}},
      {"Runtime::decReferCount", {&a}, 1, {}},  // gives back only what it took
      {"Runtime::decReferCount", {&a}, 0, {}},
      {"Runtime::removeObjFromLC", {&a}, 0, {}},
      {"Runtime::putObjIntoLC", {&a}, 0, {}},
      {"Runtime::putObjIntoLC", {&l}, 0, {}},  // held already without counts
      {"Runtime::decReferCountTo0", {&a}, 1, {"end a"}},  // ended, its memory kept
      {"Runtime::bindingLife", {&o, &l}, -1, {"end a"}},  // an unlisted dependent: refused
      {"Runtime::bindingLife", {&o, &d}, -1, {"end a"}},
      {"Runtime::bindingLife", {&o2, &d2}, -1, {"end a"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(send(step.name, step.args), step.result);
    EXPECT_EQ(log, step.logAfter);
  }
  EXPECT_EQ(op("Runtime::incReferCount", {loose}), std::make_pair(1, 0));  // still unlisted
  a.clear();
  a2.clear();
  EXPECT_EQ(log, (Log{"end a", "free a"}));

  // The owner goes first: its dependent ends and lives on in its value.
  log.clear();
  o.clear();
  EXPECT_EQ(log, (Log{"free o", "end d"}));
  d.clear();
  EXPECT_EQ(log, (Log{"free o", "end d", "free d"}));

  // The dependent's value goes first: the binding keeps it until its owner ends it.
  log.clear();
  d2.clear();
  EXPECT_EQ(log, Log{});
  o2.clear();
  EXPECT_EQ(log, (Log{"free o2", "end d2", "free d2"}));
  l.clear();
  objmodel::setRuntimeEntry(nullptr);
  objmodel::sendCall(loose, "delete", nullptr);
}

// A binding a script made and left standing at shut-down: each object is deleted once,
// whichever the kernel takes first.
TEST_F(LifeCycleTest, ScriptBindingsLeftAtShutDownDeleteNothingTwice) {
  YUB_IEntry* owner = make("owner");
  YUB_IEntry* dependent = make("dependent");
  op("Runtime::putObjIntoLC", {owner});
  op("Runtime::putObjIntoLC", {dependent});
  YUB_X asked("Runtime::bindingLife"), face, handler;
  ASSERT_EQ(objmodel::sendCall(kernel, "Runtime::getDirectCallInfo", nullptr,
                               {&asked, &face, &handler}), 1);
  YUB_X a(owner), b(dependent);
  EXPECT_EQ(objmodel::sendCall(face.getObject(), "Runtime::bindingLife", nullptr, {&a, &b}), 1);
  EXPECT_EQ(op("Runtime::decReferCount", {dependent}), std::make_pair(1, 1));  // bound: kept
  EXPECT_EQ(log, std::vector<std::string>{});
  freeKernel();
  std::vector<std::string> sorted = log;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"dependent", "owner"}));
}

TEST_F(LifeCycleTest, ShutDownDeletesWhatIsStillListed) {
  YUB_IEntry* a = make("a");
  YUB_IEntry* b = make("b");
  op("Runtime::putObjIntoLC", {a});
  op("Runtime::incReferCount", {a});
  op("Runtime::bindingLife", {a, b});
  freeKernel();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace runtime_test
