// The container as a whole: extension forwarding, deletion, copies, and what code run
// by a release sees.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// Answers every name with 1 and remembers the last one.
struct Recorder final : YUB_IEntry {
  std::string last;
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    last = r->name;
    return 1;
  }
};

YUB_X objectValue(YUB_IEntry* e) { return YUB_X(e); }

TEST(ContainerCore, UnknownNamesGoToTheExtension) {
  Recorder ext;
  auto* box = new YUB_Container();
  YUB_X r;
  EXPECT_EQ(call(box, "frobnicate", &r), 0);
  EXPECT_EQ(call(box, "injectObjectExt", nullptr, {objectValue(&ext)}), 1);
  EXPECT_EQ(call(box, "frobnicate", &r), 1);
  EXPECT_EQ(ext.last, "frobnicate");
  EXPECT_EQ(call(box, "getSize", &r), 1);  // table names are not forwarded
  EXPECT_EQ(ext.last, "frobnicate");
  EXPECT_EQ(call(box, "injectObjectExt", nullptr, {I(1)}), 0);
  EXPECT_EQ(call(box, "injectObjectExt", nullptr, {objectValue(nullptr)}), 1);  // takes it out
  EXPECT_EQ(call(box, "frobnicate", &r), 0);
  box->destroy();
}

// Extension chains that come back around answer 0 instead of recursing without end.
TEST(ContainerCore, ExtensionLoopsEnd) {
  auto* a = new YUB_Container();
  auto* b = new YUB_Container();
  call(a, "injectObjectExt", nullptr, {objectValue(a)});
  EXPECT_EQ(call(a, "unknown", nullptr), 0);
  call(a, "injectObjectExt", nullptr, {objectValue(b)});
  call(b, "injectObjectExt", nullptr, {objectValue(a)});
  EXPECT_EQ(call(a, "unknown", nullptr), 0);
  EXPECT_EQ(call(b, "unknown", nullptr), 0);
  EXPECT_EQ(call(a, "isObject", nullptr), 1);
  a->destroy();
  b->destroy();
}

TEST(ContainerCore, DeleteAndIsObject) {
  auto* box = new YUB_Container();
  YUB_X r;
  EXPECT_EQ(call(box, "isObject", &r), 1);
  EXPECT_EQ(show(r), "1");
  EXPECT_EQ(call(box, "isObject", &r, {I(1)}), 0);
  EXPECT_EQ(call(box, "delete", nullptr, {I(1)}), 0);  // destroys nothing
  EXPECT_EQ(call(box, "getSize", &r), 1);
  EXPECT_EQ(call(box, "delete", nullptr), 1);  // the sanitizer checks it is freed once
}

// A registered container that values still hold is only ended by "delete": its elements go
// at once, every later call answers 0 (a second "delete" too), and the container itself goes
// with the last value holding it.
TEST(ContainerCore, DeleteEndsAListedContainerThatValuesStillHold) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  {
    YUB_X box = newObject(rt), element = newObject(rt);
    fill(box.getObject(), {{"e", element}, {"n", I(1)}});
    YUB_X other = box;
    YUB_IEntry* dying = element.getObject();
    element.clear();
    EXPECT_EQ(call(box.getObject(), "delete", nullptr, {I(1)}), 0);
    EXPECT_EQ(call(box.getObject(), "delete", nullptr), 1);
    EXPECT_EQ(rt.countOf(dying), 0);  // its content is released at once
    YUB_X r(7);
    for (const char* name : {"getSize", "isObject", "delete", "frobnicate"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(call(other.getObject(), name, &r), 0);
      EXPECT_EQ(show(r), "7");
    }
    EXPECT_EQ(rt.countOf(box.getObject()), 2);
    box.clear();
    EXPECT_EQ(rt.deleted, 1);  // the element
  }
  EXPECT_TRUE(rt.counts.empty());
  EXPECT_EQ(rt.deleted, 2);  // and the container, once, as the last value let go
}

TEST(ContainerCore, ShallowCopyArguments) {
  Recorder notAContainer;  // answers "isObject" without an int result
  auto* box = new YUB_Container();
  auto* other = new YUB_Container();
  fill(other, {{"a", I(1)}, {"", S("x")}});
  YUB_X ref;
  YUB_X otherValue = objectValue(other);
  ref.setRef(&otherValue);
  struct {
    const char* what;
    const char* method;
    YUB_X arg;
    uint8_t answer;
    std::string after;
  } cases[] = {
      {"int is refused, nothing changes", "cloneObject", I(1), 0, "{k:0}"},
      {"reference to an object is refused", "clone", ref, 0, "{k:0}"},
      {"null object is refused", "cloneObject", objectValue(nullptr), 0, "{k:0}"},
      {"a non-container empties and fails", "cloneObject", objectValue(&notAContainer), 0, "{}"},
      {"copies elements and names", "clone", otherValue, 1, "{a:1 'x'}"},
      {"itself: empty, success", "cloneObject", objectValue(box), 1, "{}"},
      {"deep copy of itself: empty, success", "cloneTree", objectValue(box), 1, "{}"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    call(box, "clear", nullptr);
    call(box, "set", nullptr, {S("k"), I(0)});
    EXPECT_EQ(call(box, c.method, nullptr, {c.arg}), c.answer);
    EXPECT_EQ(tree(box), c.after);
  }
  box->destroy();
  other->destroy();
}

// Containers copied shallowly share their sub-containers; deep copies own new ones.
// Every reference a value takes is given back once the values are gone.
TEST(ContainerCore, DeepAndShallowCopies) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  {
    YUB_X source = newObject(rt), sub = newObject(rt);
    fill(sub.getObject(), {{"k", I(1)}});
    fill(source.getObject(), {{"n", S("top")}, {"sub", sub}});

    YUB_X deep = newObject(rt), shallow = newObject(rt);
    EXPECT_EQ(call(deep.getObject(), "cloneObjectTree", nullptr, {source}), 1);
    EXPECT_EQ(call(shallow.getObject(), "cloneObject", nullptr, {source}), 1);

    YUB_X deepSub, shallowSub;
    call(deep.getObject(), "get", &deepSub, {S("sub")});
    call(shallow.getObject(), "get", &shallowSub, {S("sub")});
    EXPECT_EQ(shallowSub.getObject(), sub.getObject());
    ASSERT_NE(deepSub.getObject(), sub.getObject());
    EXPECT_EQ(tree(deepSub.getObject()), "{k:1}");

    call(deepSub.getObject(), "set", nullptr, {S("k"), I(2)});
    EXPECT_EQ(tree(sub.getObject()), "{k:1}");
    EXPECT_EQ(tree(deep.getObject()), "{n:'top' sub:{k:2}}");
  }
  EXPECT_TRUE(rt.counts.empty());
  EXPECT_EQ(rt.deleted, 5);
}

// A container that holds itself has no deep copy: the copy answers 0 and stops.
TEST(ContainerCore, DeepCopyOfACycleIsRefused) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  {
    YUB_X a = newObject(rt), b = newObject(rt);
    fill(a.getObject(), {{"n", I(1)}, {"me", a}});
    EXPECT_EQ(call(b.getObject(), "cloneTree", nullptr, {a}), 0);
    call(a.getObject(), "clear", nullptr);  // break the cycle so a can die
  }
  EXPECT_TRUE(rt.counts.empty());
}

// A chain of levels made by the fake runtime; each level holds the next once, or twice
// when shared (so that a deep copy doubles with every level).
YUB_X chainOf(FakeRuntime& rt, int levels, bool shared) {
  YUB_X below = newObject(rt);
  fill(below.getObject(), {{"leaf", I(1)}});
  for (int i = 1; i < levels; ++i) {
    YUB_X level = newObject(rt);
    call(level.getObject(), "push", nullptr, {below});
    if (shared) call(level.getObject(), "push", nullptr, {below});
    below = level;
  }
  return below;
}

// How many containers the runtime has made so far.
std::size_t containersMade(const FakeRuntime& rt) {
  return static_cast<std::size_t>(std::count_if(rt.calls.begin(), rt.calls.end(), [](const auto& c) {
    return c.name == "Util::assureObject";
  }));
}

// An object met again deeper down than where it was first met may pass the depth limit
// there: the copy is refused before anything is made.
TEST(ContainerCore, DeepCopyOfASharedObjectTooDeepDownIsRefused) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  {
    YUB_X deep = chainOf(rt, 200, false), path = deep;
    for (int i = 0; i < 100; ++i) {
      YUB_X level = newObject(rt);
      call(level.getObject(), "push", nullptr, {path});
      path = level;
    }
    YUB_X top = newObject(rt), target = newObject(rt);
    call(top.getObject(), "push", nullptr, {deep});
    call(top.getObject(), "push", nullptr, {path});
    const std::size_t madeBefore = containersMade(rt);
    EXPECT_EQ(call(target.getObject(), "cloneObjectTree", nullptr, {top}), 0);
    EXPECT_EQ(containersMade(rt), madeBefore);
  }
  EXPECT_TRUE(rt.counts.empty());
}

// Beyond the depth or element limit the deep copy answers 0 and leaves the target as it
// was; at the limits it copies.
TEST(ContainerCore, DeepCopyLimits) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  struct Case {
    const char* label;
    int levels;
    bool shared;
    YUB_Container::TreeCopyLimits limits;
    uint8_t answer;
  } cases[] = {
      {"shared levels far beyond the elements", 64, true, {256, 1 << 22}, 0},
      {"one level too deep", 257, false, {256, 1 << 22}, 0},
      {"four times too deep", 1024, false, {256, 1 << 22}, 0},
      {"shared levels beyond the elements", 40, true, {256, 1000}, 0},
      {"at the depth limit", 256, false, {256, 1 << 22}, 1},
      {"shared levels within the elements", 8, true, {256, 2 * 255 + 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      YUB_X source = chainOf(rt, c.levels, c.shared);
      YUB_X target = newObject(rt);
      fill(target.getObject(), {{"kept", I(1)}});
      auto* box = static_cast<YUB_Container*>(target.getObject());
      const std::size_t madeBefore = containersMade(rt);
      EXPECT_EQ(box->copyTreeFrom(source.getObject(), c.limits), c.answer);
      if (c.answer == 0) {
        EXPECT_EQ(tree(box), "{kept:1}");
        // Counted first: a copy past the limits makes no container at all.
        EXPECT_EQ(containersMade(rt), madeBefore);
      } else {
        YUB_X first;
        call(box, "get", &first, {I(0)});
        EXPECT_NE(first.getObject(), nullptr);
        EXPECT_NE(first.getObject(), source.getObject());
      }
    }
    EXPECT_TRUE(rt.counts.empty());  // nothing made by a refused copy is left behind
  }
  // The method uses the system's limits.
  YUB_X deep = chainOf(rt, 300, false), target = newObject(rt);
  EXPECT_EQ(call(target.getObject(), "cloneObjectTree", nullptr, {deep}), 0);
}

TEST(ContainerCore, DeepCopyNeedsTheRuntime) {
  auto* source = new YUB_Container();
  auto* sub = new YUB_Container();
  auto* box = new YUB_Container();
  fill(source, {{"s", objectValue(sub)}});
  EXPECT_EQ(call(box, "cloneTree", nullptr, {objectValue(source)}), 0);
  fill(source, {{"s", I(1)}});
  EXPECT_EQ(call(box, "cloneTree", nullptr, {objectValue(source)}), 1);  // no sub-objects
  EXPECT_EQ(tree(box), "{s:1}");
  for (auto* c : {source, sub, box}) c->destroy();
}

// Deleted as its last element lets it go, this object asks the container about itself.
struct Observer final : YUB_IEntry {
  YUB_Container* watched = nullptr;
  std::vector<std::string> seen;
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (std::string(r->name) == "delete") seen.push_back(tree(watched));
    return 1;
  }
};

TEST(ContainerCore, ReleasesRunAfterTheContainerIsConsistent) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_X holder = newObject(rt);
  auto* box = static_cast<YUB_Container*>(holder.getObject());
  Observer observer;
  observer.watched = box;
  struct {
    const char* method;
    std::vector<YUB_X> args;
    std::string seen;
  } cases[] = {
      {"erase", {S("o")}, "{a:1 b:2}"},
      {"removeAt", {I(1)}, "{a:1 b:2}"},
      {"pop", {}, "{a:1 b:2}"},
      {"clear", {}, "{}"},
      {"clearNameless", {}, "{a:1 b:2}"},
      {"setSize", {I(2)}, "{a:1 b:2}"},
      {"set", {S("o"), I(5)}, "{a:1 o:5 b:2}"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.method);
    call(box, "clear", nullptr);
    observer.seen.clear();
    {
      rt.put(&observer);
      YUB_X watched(static_cast<YUB_IEntry*>(&observer));
      fill(box, {{"a", I(1)}, {std::string(c.method) == "clearNameless" ? "" : "o", watched}, {"b", I(2)}});
      if (std::string(c.method) == "pop" || std::string(c.method) == "setSize") {
        call(box, "moveUnit", nullptr, {I(1), I(3)});
      }
    }
    ASSERT_EQ(rt.countOf(&observer), 2);
    rt.counts[&observer] = 1;  // as if the element were its only holder
    YUB_X result;
    call(box, c.method, std::string(c.method) == "pop" ? nullptr : &result, c.args);
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen[0], c.seen);
  }
}

}  // namespace

namespace {

// Makes every member holding the int 0 into its index plus one times ten, one at a time for "get"
// with an int key, none for "clear" and "delete", all of them for any other call; records
// what it was asked and whether it was released.
struct TensOnDemand final : objmodel::MembersOnDemand {
  std::vector<std::string>* calls;
  bool* released;
  TensOnDemand(std::vector<std::string>* c, bool* r) : calls(c), released(r) {}
  static void make(YUB_Container& c, int32_t i) {
    int32_t v = -1;
    if (ContainerUnit* unit = c.unitAt(i); unit != nullptr && unit->value.getInt(v) && v == 0)
      unit->value.setInt((i + 1) * 10);
  }
  bool beforeCall(YUB_Container& c, const YUB_CallRecord& r) noexcept override {
    calls->push_back(r.name);
    const std::string name = r.name;
    if (name == "clear" || name == "delete") return true;
    int32_t index = 0;
    if (name == "get" && r.argc == 1 && r.argv[0]->getInt(index)) {
      make(c, index);
    } else {
      for (int32_t i = 0; i < c.unitCount(); ++i) make(c, i);
    }
    for (int32_t i = 0; i < c.unitCount(); ++i) {
      int32_t v = -1;
      if (c.unitAt(i)->value.getInt(v) && v == 0) return true;
    }
    return false;  // nothing left to make
  }
  void release() noexcept override {
    *released = true;
    delete this;
  }
};

}  // namespace

// Members made on demand: the maker is asked before every call, the container is not plain
// while it is set, and it is released once nothing is left to make, or when the container
// is emptied, ended or destroyed.
TEST(ContainerCore, MembersOnDemandAreMadeBeforeTheCallThatReadsThem) {
  std::vector<std::string> calls;
  bool released = false;
  auto* box = new YUB_Container();
  const YUB_X zero(0);
  for (int i = 0; i < 3; ++i) box->appendUnit(&zero);
  box->setMembersOnDemand(new TensOnDemand(&calls, &released));
  EXPECT_EQ(YUB_Container::plain(box), nullptr);  // element paths must take the call
  YUB_X r;
  EXPECT_EQ(call(box, "get", &r, {I(2)}), 1);
  EXPECT_EQ(show(r), "30");
  EXPECT_EQ(show(box->unitAt(1)->value), "0");  // not made yet
  EXPECT_NE(box->membersOnDemand(), nullptr);
  EXPECT_EQ(call(box, "getSize", &r), 1);  // the maker decides: this one makes all
  EXPECT_EQ(calls, (std::vector<std::string>{"get", "getSize"}));
  EXPECT_TRUE(released);
  EXPECT_EQ(box->membersOnDemand(), nullptr);
  EXPECT_EQ(YUB_Container::plain(box), box);
  EXPECT_EQ(show(box->unitAt(1)->value), "20");

  // released unasked when the container is emptied, deleted or destroyed
  const struct {
    const char* how;
  } endings[] = {{"clear"}, {"delete"}, {"destroy"}};
  for (const auto& e : endings) {
    SCOPED_TRACE(e.how);
    bool gone = false;
    std::vector<std::string> asked;
    auto* other = new YUB_Container();
    other->appendUnit(&zero);
    other->setMembersOnDemand(new TensOnDemand(&asked, &gone));
    if (std::string(e.how) == "destroy") {
      other->destroy();
      EXPECT_TRUE(gone);
      continue;
    }
    // ("delete" of an unlisted container destroys it; "clear" empties it first)
    EXPECT_EQ(call(other, e.how, nullptr), 1);
    EXPECT_TRUE(gone);
    if (std::string(e.how) == "clear") {
      EXPECT_EQ(other->unitCount(), 0);
      EXPECT_EQ(other->membersOnDemand(), nullptr);
      other->destroy();
    }
  }
  box->destroy();
}
