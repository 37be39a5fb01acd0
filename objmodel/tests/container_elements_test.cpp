// The element methods of the container, driven purely through named calls.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// a:1, then the nameless 'x', then b:2.
std::vector<Item> abx() { return {{"a", I(1)}, {"", S("x")}, {"b", I(2)}}; }
std::vector<Item> letters() {
  return {{"", S("A")}, {"", S("B")}, {"", S("C")}, {"", S("D")}, {"", S("E")}};
}

struct Case {
  const char* what;
  std::vector<Item> start;
  const char* method;
  std::vector<YUB_X> args;
  uint8_t answer;
  std::string result;  // repr of the result value; it starts as 'untouched'
  std::string after;   // the elements afterwards
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = new YUB_Container();
    fill(box, c.start);
    YUB_X result("untouched");
    EXPECT_EQ(call(box, c.method, &result, c.args), c.answer);
    EXPECT_EQ(show(result), c.result);
    EXPECT_EQ(tree(box), c.after);
    box->destroy();
  }
}

TEST(ContainerElements, ReadingByKey) {
  const YUB_X nullName(static_cast<const char*>(nullptr));
  runCases({
      {"get without key", abx(), "get", {}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get with three args", abx(), "get", {I(0), None(), None()}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get real key", abx(), "get", {R(1.0)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get none key", abx(), "get", {None()}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get index", abx(), "get", {I(1)}, 1, "'x'", "{a:1 'x' b:2}"},
      {"get index too large", abx(), "get", {I(99)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get negative index", abx(), "get", {I(-1)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get name", abx(), "get", {S("b")}, 1, "2", "{a:1 'x' b:2}"},
      {"get missing name clears", abx(), "get", {S("zz")}, 0, "none", "{a:1 'x' b:2}"},
      {"get null name is the empty name", abx(), "get", {nullName}, 0, "none", "{a:1 'x' b:2}"},
      {"get index, name-out needs an int", abx(), "get", {S("a"), None()}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"get index, name-out out of range", abx(), "get", {I(3), None()}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"getPropName", abx(), "getPropName", {I(0)}, 1, "'a'", "{a:1 'x' b:2}"},
      {"getPropName nameless", abx(), "getPropName", {I(1)}, 1, "''", "{a:1 'x' b:2}"},
      {"getPropName out of range", abx(), "getPropName", {I(5)}, 0, "''", "{a:1 'x' b:2}"},
      {"getPropName by name", abx(), "getPropName", {S("a")}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"have index", abx(), "have", {I(2)}, 1, "1", "{a:1 'x' b:2}"},
      {"have index past end", abx(), "have", {I(3)}, 1, "0", "{a:1 'x' b:2}"},
      {"have name", abx(), "have", {S("a")}, 1, "1", "{a:1 'x' b:2}"},
      {"have missing name", abx(), "have", {S("q")}, 1, "0", "{a:1 'x' b:2}"},
      {"have real", abx(), "have", {R(1)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"getSize", abx(), "getSize", {}, 1, "3", "{a:1 'x' b:2}"},
      {"getSize with an argument", abx(), "getSize", {I(1)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"isEmpty", abx(), "isEmpty", {}, 1, "0", "{a:1 'x' b:2}"},
      {"isEmpty of nothing", {}, "isEmpty", {}, 1, "1", "{}"},
  });
}

TEST(ContainerElements, Writing) {
  runCases({
      {"set one arg", abx(), "set", {I(0)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"set index past end grows", {}, "set", {I(5), I(7)}, 1, "'untouched'", "{none none none none none 7}"},
      {"set index keeps name", abx(), "set", {I(0), S("y")}, 1, "'untouched'", "{a:'y' 'x' b:2}"},
      {"set existing name keeps place", abx(), "set", {S("a"), I(9)}, 1, "'untouched'", "{a:9 'x' b:2}"},
      {"set new name appends", abx(), "set", {S("c"), I(3)}, 1, "'untouched'", "{a:1 'x' b:2 c:3}"},
      {"set empty name appends nameless", abx(), "set", {S(""), I(5)}, 1, "'untouched'", "{a:1 'x' b:2 5}"},
      {"set negative index", abx(), "set", {I(-1), I(5)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"set real key", abx(), "set", {R(0), I(5)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"set huge index", abx(), "set", {I(2147483647), I(5)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"setPropName", abx(), "setPropName", {I(1), S("c")}, 1, "'untouched'", "{a:1 c:'x' b:2}"},
      {"setPropName to a taken name", abx(), "setPropName", {I(0), S("b")}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"setPropName to its own name", abx(), "setPropName", {I(0), S("a")}, 1, "'untouched'", "{a:1 'x' b:2}"},
      {"setPropName to nameless", abx(), "setPropName", {I(0), S("")}, 1, "'untouched'", "{1 'x' b:2}"},
      {"setPropName out of range", abx(), "setPropName", {I(3), S("z")}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"setPropName by name", abx(), "setPropName", {S("a"), S("z")}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"push", abx(), "push", {I(4)}, 1, "'untouched'", "{a:1 'x' b:2 4}"},
      {"add", abx(), "add", {S("y")}, 1, "'untouched'", "{a:1 'x' b:2 'y'}"},
      {"pushRandom appends", abx(), "pushRandom", {I(4)}, 1, "'untouched'", "{a:1 'x' b:2 4}"},
      {"push without value", abx(), "push", {}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"pushFirst", abx(), "pushFirst", {I(0)}, 1, "'untouched'", "{0 a:1 'x' b:2}"},
      {"addEmpty adds nothing", abx(), "addEmpty", {}, 1, "'untouched'", "{a:1 'x' b:2}"},
      {"insertAt front", abx(), "insertAt", {I(0), I(9)}, 1, "1", "{9 a:1 'x' b:2}"},
      {"insertAt size appends", abx(), "insertAt", {I(3), I(9)}, 1, "1", "{a:1 'x' b:2 9}"},
      {"insertAt negative appends", abx(), "insertAt", {I(-1), I(9)}, 1, "1", "{a:1 'x' b:2 9}"},
      {"insertAt before a name", abx(), "insertAt", {S("b"), I(9)}, 1, "1", "{a:1 'x' 9 b:2}"},
      {"insertAt unknown name appends", abx(), "insertAt", {S("q"), I(9)}, 1, "1", "{a:1 'x' b:2 9}"},
      {"insertAt real key", abx(), "insertAt", {R(1), I(9)}, 1, "0", "{a:1 'x' b:2}"},
      {"moveUnit 1 to 3", letters(), "moveUnit", {I(1), I(3)}, 1, "1", "{'A' 'C' 'B' 'D' 'E'}"},
      {"moveUnit 3 to 1", letters(), "moveUnit", {I(3), I(1)}, 1, "1", "{'A' 'D' 'B' 'C' 'E'}"},
      {"moveUnit 0 to 5", letters(), "moveUnit", {I(0), I(5)}, 1, "1", "{'B' 'C' 'D' 'E' 'A'}"},
      {"moveUnit 4 to -1", letters(), "moveUnit", {I(4), I(-1)}, 1, "1", "{'A' 'B' 'C' 'D' 'E'}"},
      {"moveUnit in place", letters(), "moveUnit", {I(2), I(2)}, 1, "1", "{'A' 'B' 'C' 'D' 'E'}"},
      {"moveUnit from out of range", letters(), "moveUnit", {I(5), I(0)}, 1, "0", "{'A' 'B' 'C' 'D' 'E'}"},
      {"moveUnit real", letters(), "moveUnit", {R(1), I(0)}, 0, "'untouched'", "{'A' 'B' 'C' 'D' 'E'}"},
      {"moveUnit keeps names", abx(), "moveUnit", {I(0), I(3)}, 1, "1", "{'x' b:2 a:1}"},
  });
}

TEST(ContainerElements, Removing) {
  std::vector<Item> gaps = {{"", I(1)}, {"", None()}, {"", I(2)}, {"", None()}};
  runCases({
      {"pop", abx(), "pop", {}, 1, "2", "{a:1 'x'}"},
      {"pop with an argument", abx(), "pop", {I(0)}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"pop empty", {}, "pop", {}, 0, "'untouched'", "{}"},
      {"pop last one", {{"", I(7)}}, "pop", {}, 1, "7", "{}"},
      {"popRandom takes the last", abx(), "popRandom", {}, 1, "2", "{a:1 'x'}"},
      {"popFirst", abx(), "popFirst", {}, 1, "1", "{'x' b:2}"},
      {"popFirst empty", {}, "popFirst", {}, 0, "'untouched'", "{}"},
      {"erase name", abx(), "erase", {S("a")}, 1, "1", "{'x' b:2}"},
      {"erase missing name counts as removed", abx(), "erase", {S("zz")}, 1, "1", "{a:1 'x' b:2}"},
      {"erase index", abx(), "erase", {I(1)}, 1, "1", "{a:1 b:2}"},
      {"erase index -1", abx(), "erase", {I(-1)}, 1, "0", "{a:1 'x' b:2}"},
      {"erase index past end", abx(), "erase", {I(3)}, 1, "0", "{a:1 'x' b:2}"},
      {"erase real", abx(), "erase", {R(0)}, 1, "0", "{a:1 'x' b:2}"},
      {"removeAt is erase", abx(), "removeAt", {I(0)}, 1, "1", "{'x' b:2}"},
      {"clear", abx(), "clear", {}, 1, "'untouched'", "{}"},
      {"clearEmptys", gaps, "clearEmptys", {}, 1, "'untouched'", "{1 2}"},
      {"clearNameless", abx(), "clearNameless", {}, 1, "'untouched'", "{a:1 b:2}"},
      {"setSize grows", abx(), "setSize", {I(5)}, 1, "'untouched'", "{a:1 'x' b:2 none none}"},
      {"setSize shrinks", abx(), "setSize", {I(1)}, 1, "'untouched'", "{a:1}"},
      {"setSize zero", abx(), "setSize", {I(0)}, 1, "'untouched'", "{}"},
      {"setSize negative", abx(), "setSize", {I(-3)}, 1, "'untouched'", "{}"},
      {"setSize converts text", abx(), "setSize", {S("2")}, 1, "'untouched'", "{a:1 'x'}"},
      {"setSize needs a number", abx(), "setSize", {None()}, 0, "'untouched'", "{a:1 'x' b:2}"},
      {"setSize huge", abx(), "setSize", {I(2147483647)}, 0, "'untouched'", "{a:1 'x' b:2}"},
  });
}

// A removed name leaves the index with its element; a renamed element is found by its
// new name only.
TEST(ContainerElements, NameIndexFollowsRemovalAndRenaming) {
  auto* box = new YUB_Container();
  fill(box, abx());
  YUB_X r;
  call(box, "popFirst", &r);
  EXPECT_EQ(call(box, "get", &r, {S("a")}), 0);
  call(box, "setPropName", nullptr, {I(1), S("c")});
  EXPECT_EQ(call(box, "get", &r, {S("b")}), 0);
  EXPECT_EQ(call(box, "get", &r, {S("c")}), 1);
  EXPECT_EQ(show(r), "2");
  call(box, "set", nullptr, {S("b"), I(5)});
  EXPECT_EQ(tree(box), "{'x' c:2 b:5}");
  box->destroy();
}

TEST(ContainerElements, GetWithNameOut) {
  auto* box = new YUB_Container();
  fill(box, abx());
  for (int i = 0; i < 3; ++i) {
    YUB_X index(i), name(7), value;
    YUB_CallRecord record{"get", &value, 2, {&index, &name}};
    EXPECT_EQ(box->entry(&record), 1);
    EXPECT_EQ(show(name), i == 0 ? "'a'" : i == 1 ? "''" : "'b'");
  }
  box->destroy();
}

// A reference from "getPtr" reaches the element itself, and stays valid while the list
// grows and moves around it.
TEST(ContainerElements, GetPtrGivesALiveReference) {
  auto* box = new YUB_Container();
  fill(box, abx());
  YUB_X ref("untouched");
  EXPECT_EQ(call(box, "getPtr", &ref, {S("n")}), 1);
  ASSERT_TRUE(ref.isRef());
  ref.getRef()->setInt(42);
  for (int i = 0; i < 100; ++i) call(box, "pushFirst", nullptr, {I(i)});
  ref.getRef()->setString("moved");
  YUB_X v;
  call(box, "get", &v, {S("n")});
  EXPECT_EQ(show(v), "'moved'");

  EXPECT_EQ(call(box, "getPtr", &ref, {I(200)}), 1);
  EXPECT_EQ(call(box, "getSize", &v), 1);
  EXPECT_EQ(show(v), "201");

  struct Bad {
    const char* what;
    YUB_X key;
    std::string result;
  } bad[] = {
      {"empty name keeps a null reference", S(""), "null ref"},
      {"negative index", I(-1), "null ref"},
      {"real key leaves the result", R(1), "'untouched'"},
  };
  for (Bad& b : bad) {
    SCOPED_TRACE(b.what);
    YUB_X out("untouched");
    EXPECT_EQ(call(box, "getPtr", &out, {b.key}), 0);
    EXPECT_EQ(show(out), b.result);
    if (out.isRef()) {
      EXPECT_EQ(out.getRef(), nullptr);
    }
  }
  box->destroy();
}

// Methods whose only purpose is their result answer 1 at once without one; the others
// do their work regardless.
TEST(ContainerElements, NoResultWanted) {
  struct {
    const char* method;
    std::vector<YUB_X> args;
    std::string after;
  } cases[] = {
      {"get", {S("missing")}, "{a:1 'x' b:2}"},
      {"getPropName", {I(9)}, "{a:1 'x' b:2}"},
      {"getPtr", {S("new")}, "{a:1 'x' b:2}"},
      {"have", {I(0)}, "{a:1 'x' b:2}"},
      {"pop", {}, "{a:1 'x'}"},
      {"erase", {S("a")}, "{'x' b:2}"},
      {"insertAt", {I(0), I(9)}, "{9 a:1 'x' b:2}"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.method);
    auto* box = new YUB_Container();
    fill(box, abx());
    EXPECT_EQ(call(box, c.method, nullptr, c.args), 1);
    EXPECT_EQ(tree(box), c.after);
    box->destroy();
  }
}

TEST(ContainerElements, NullArgumentPointerIsRefused) {
  auto* box = new YUB_Container();
  fill(box, abx());
  YUB_X result("untouched");
  for (const char* method : {"get", "set", "push", "erase", "have", "getPtr", "insertAt", "moveUnit"}) {
    SCOPED_TRACE(method);
    YUB_X one(0);
    bool two = std::string(method) == "set" || std::string(method) == "insertAt" ||
               std::string(method) == "moveUnit";
    YUB_CallRecord record{method, &result, static_cast<uint16_t>(two ? 2 : 1), {two ? &one : nullptr, nullptr}};
    EXPECT_EQ(box->entry(&record), 0);
  }
  EXPECT_EQ(show(result), "'untouched'");
  EXPECT_EQ(tree(box), "{a:1 'x' b:2}");
  box->destroy();
}

// Element values are copies: a string is not shared with the value it was set from, and
// an object value is counted once more for each element holding it.
TEST(ContainerElements, ElementsHoldCopies) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  {
    YUB_X box = newObject(rt);
    YUB_X inner = newObject(rt);
    YUB_X text("abc");
    call(box.getObject(), "push", nullptr, {text});
    call(box.getObject(), "set", nullptr, {S("o"), inner});
    call(box.getObject(), "push", nullptr, {inner});
    EXPECT_EQ(rt.countOf(inner.getObject()), 3);
    YUB_X back;
    call(box.getObject(), "get", &back, {I(0)});
    EXPECT_NE(back.getCStr(), text.getCStr());
    call(box.getObject(), "erase", nullptr, {S("o")});
    EXPECT_EQ(rt.countOf(inner.getObject()), 2);
  }
  EXPECT_TRUE(rt.counts.empty());
  EXPECT_EQ(rt.deleted, 2);
}

}  // namespace

namespace {

// The script engine's direct paths: the container they accept and what they answer, which
// must be exactly what "getPtr" answers for the same key.
TEST(ContainerElements, DirectPathsMatchGetPtr) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  {
    YUB_X plainBox = newObject(rt), ended = newObject(rt), bytes = newObject(rt);
    call(ended.getObject(), "delete", nullptr);
    call(bytes.getObject(), "newByteBuffer", nullptr, {I(4)});
    struct Which {
      const char* what;
      YUB_IEntry* object;
      bool plain;
    } which[] = {
        {"null", nullptr, false},
        {"another kind of object", &rt, false},
        {"a container", plainBox.getObject(), true},
        {"an ended container", ended.getObject(), false},
        {"a byte buffer", bytes.getObject(), false},
    };
    for (const Which& w : which) {
      SCOPED_TRACE(w.what);
      EXPECT_EQ(YUB_Container::plain(w.object) != nullptr, w.plain);
    }

    struct Key {
      const char* what;
      YUB_X key;
    } keys[] = {
        {"existing index", I(1)},  {"index past the end", I(6)}, {"negative index", I(-1)},
        {"existing name", S("a")}, {"new name", S("fresh")},     {"empty name", S("")},
    };
    for (const Key& k : keys) {
      SCOPED_TRACE(k.what);
      auto* byCall = new YUB_Container();
      auto* direct = new YUB_Container();
      fill(byCall, abx());
      fill(direct, abx());
      YUB_X ref;
      const uint8_t answer = call(byCall, "getPtr", &ref, {k.key});
      YUB_X* element = k.key.isInt() ? direct->elementAt(([&] {
        int32_t i = 0;
        k.key.getInt(i);
        return i;
      })())
                                     : direct->memberNamed(k.key.getCStr());
      EXPECT_EQ(element != nullptr, answer == 1);
      EXPECT_EQ(tree(direct), tree(byCall));
      if (element != nullptr) {
        element->setInt(7);
        ref.getRef()->setInt(7);
        EXPECT_EQ(tree(direct), tree(byCall));
      }
      byCall->destroy();
      direct->destroy();
    }
  }
  EXPECT_TRUE(rt.counts.empty());
}

// A reference to an element (what a script function's parameter holds) stays readable
// whatever takes the element out while the container lives: it then reads none.
TEST(ContainerElements, ReferencesOutliveRemovedElements) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  struct Removal {
    const char* what;
    const char* method;
    std::vector<YUB_X> args;
    bool firstGone, secondGone;  // the elements 0 (the sub-container) and 1 ('x')
  } removals[] = {
      {"clear", "clear", {}, true, true},
      {"erase by index", "erase", {I(0)}, true, false},
      {"erase by name", "erase", {S("a")}, true, false},
      {"popFirst", "popFirst", {}, true, false},
      {"pop", "pop", {}, false, false},
      {"setSize 0", "setSize", {I(0)}, true, true},
      {"setSize 1", "setSize", {I(1)}, false, true},
      {"clearNameless", "clearNameless", {}, false, true},
      {"a byte buffer replaces the elements", "newByteBuffer", {I(8)}, true, true},
      {"delete ends it", "delete", {}, true, true},
  };
  for (const Removal& r : removals) {
    SCOPED_TRACE(r.what);
    {
      YUB_X box = newObject(rt), sub = newObject(rt);
      fill(box.getObject(), {{"a", sub}, {"", S("x")}, {"b", I(2)}});
      sub = YUB_X();  // the element holds the sub-container alone
      YUB_X first, second;
      ASSERT_EQ(call(box.getObject(), "getPtr", &first, {I(0)}), 1);
      ASSERT_EQ(call(box.getObject(), "getPtr", &second, {I(1)}), 1);
      call(box.getObject(), r.method, nullptr, r.args);
      EXPECT_EQ(first.getRef()->isNone() != 0, r.firstGone);
      EXPECT_EQ(first.getRef()->isObject() != 0, !r.firstGone);
      EXPECT_EQ(second.getRef()->isNone() != 0, r.secondGone);
      // New elements may take the places of the old ones; the references stay readable.
      call(box.getObject(), "push", nullptr, {I(5)});
      call(box.getObject(), "push", nullptr, {I(6)});
      (void)first.getRef()->isNone();
      (void)second.getRef()->isNone();
    }
    EXPECT_TRUE(rt.counts.empty());
  }
}

// Taking out an element whose value holds the container's last count: the container dies
// during the removal, after its last touch.
TEST(ContainerElements, RemovalMayReleaseTheContainerItself) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  for (const char* method : {"erase", "clear", "pop", "setSize"}) {
    SCOPED_TRACE(method);
    const int before = rt.deleted;
    {
      YUB_X box = newObject(rt);
      YUB_IEntry* raw = box.getObject();
      fill(raw, {{"n", I(1)}, {"me", box}, {"o", newObject(rt)}, {"", I(3)}});
      if (std::string(method) == "pop") call(raw, "erase", nullptr, {I(3)});
      if (std::string(method) == "pop") call(raw, "erase", nullptr, {S("o")});
      box = YUB_X();  // the container now holds itself alone
      if (std::string(method) == "erase") call(raw, "erase", nullptr, {S("me")});
      if (std::string(method) == "clear") call(raw, "clear", nullptr);
      if (std::string(method) == "pop") call(raw, "pop", nullptr);
      if (std::string(method) == "setSize") call(raw, "setSize", nullptr, {I(1)});
    }
    EXPECT_GE(rt.deleted - before, 1);
    EXPECT_TRUE(rt.counts.empty());
  }
}

}  // namespace

namespace {

// Whether the unit was carved from the room an owner lent its pool.
template <class Room>
bool within(const ContainerUnit* unit, const Room& room) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(unit);
  return bytes > room.bytes && bytes < room.bytes + sizeof room.bytes;
}

// The pool finds the k-th unit it made at once, across the doubling chunks and the fixed
// ones after them, whether its first chunks are its own or lent by its owner.
TEST(ContainerElements, PoolFindsUnitsInTheOrderMade) {
  enum Lent { None, First, FirstAndSecond };
  for (Lent lent : {None, First, FirstAndSecond}) {
    SCOPED_TRACE(lent == None ? "own chunks" : lent == First ? "lent first chunk" : "two lent");
    UnitPool::FirstChunk first;
    UnitPool::SecondChunk second;
    std::optional<UnitPool> pool;
    if (lent == None) pool.emplace();
    else pool.emplace(first, lent == FirstAndSecond ? &second : nullptr);
    std::vector<ContainerUnit*> made;
    for (int i = 0; i < 3 * static_cast<int>(UnitPool::kMaxChunk) + 4100; ++i)
      made.push_back(pool->take());
    ASSERT_TRUE(pool->inOrder());
    ASSERT_EQ(pool->madeCount(), made.size());
    for (uint32_t k = 0; k < made.size(); ++k) ASSERT_EQ(pool->made(k), made[k]) << k;
    EXPECT_EQ(within(made[0], first), lent != None);
    const uint32_t firstCount = UnitPool::kFirstChunk;
    EXPECT_EQ(within(made[firstCount], second), lent == FirstAndSecond);
    EXPECT_EQ(within(made[3 * firstCount - 1], second), lent == FirstAndSecond);
    EXPECT_FALSE(within(made[3 * firstCount], second));
    pool->unmakeLast();
    EXPECT_EQ(pool->madeCount(), made.size() - 1);
    EXPECT_EQ(pool->take(), made.back());
    pool->give(made[5]);
    EXPECT_FALSE(pool->inOrder());
    EXPECT_EQ(pool->take(), made[5]);
  }
}

// A lent first chunk stays with its pool: emptied, it is carved again (the sanitizer would
// stop a free of it), and no other pool adopts it.
TEST(ContainerElements, LentFirstChunkStaysWithItsPool) {
  UnitPool::FirstChunk first;
  UnitPool pool(first);
  ContainerUnit* unit = pool.take();
  pool.unmakeLast();
  EXPECT_EQ(pool.madeCount(), 0u);
  EXPECT_EQ(pool.take(), unit);
  UnitPool other;
  EXPECT_FALSE(other.adopt(pool));
  EXPECT_EQ(pool.madeCount(), 1u);
  EXPECT_EQ(pool.made(0), unit);
  EXPECT_TRUE(pool.adopt(other));  // an empty pool gives nothing, lent or not
}

// A lent second chunk is carved once the first is full, and again after its units were
// unmade; a pool that adopts another's chunks before it was carved goes on without it. None
// of it is ever freed (the sanitizer would stop a free of it).
TEST(ContainerElements, LentSecondChunkStaysWithItsPool) {
  UnitPool::FirstChunk first;
  UnitPool::SecondChunk second;
  {
    UnitPool pool(first, &second);
    for (uint32_t i = 0; i < UnitPool::kFirstChunk; ++i) pool.take();
    ContainerUnit* unit = pool.take();
    EXPECT_TRUE(within(unit, second));
    pool.unmakeLast();
    EXPECT_EQ(pool.take(), unit);
  }
  {
    UnitPool pool(first, &second);
    ContainerUnit* unit = pool.take();
    UnitPool other;
    other.take();
    ASSERT_TRUE(pool.adopt(other));
    for (uint32_t i = 0; i < 4 * UnitPool::kFirstChunk; ++i) EXPECT_FALSE(within(pool.take(), second));
    EXPECT_TRUE(within(unit, first));
  }
}

// A member's name as the instruction loop passes it (memberNamed, a C text, wherever it
// lies): the member found or made, in place at the end of the container while it only grew
// there, is the one of exactly that name, whatever follows its closing zero, in the small
// index, a full one and the hash table.
TEST(ContainerElements, MemberNamesEndAtTheirZero) {
  const std::vector<std::string> names = {"a",       "vx",       "hits",     "abcdef",
                                          "abcdefg", "abcdefgh", "\xB0\xA1", "\x7F\xFF"};
  for (std::size_t others : {0, 5, 20}) {
    for (const std::string& name : names) {
      for (std::size_t offset : {0, 1, 5, 8}) {
        SCOPED_TRACE(name + " at " + std::to_string(offset) + ", " + std::to_string(others));
        alignas(16) char buffer[32];
        std::memset(buffer, 'z', sizeof buffer);
        std::memcpy(buffer + offset, name.c_str(), name.size() + 1);
        const char* text = buffer + offset;
        auto* box = new YUB_Container();
        for (std::size_t i = 0; i < others; ++i)
          box->memberNamed(("o" + std::to_string(i)).c_str())->setInt(1);
        // The name with what follows its zero, and the name less its last byte: others.
        box->memberNamed((name + "z").c_str())->setInt(2);
        if (name.size() > 1) box->memberNamed(name.substr(0, name.size() - 1).c_str())->setInt(3);
        const int32_t before = box->unitCount();
        YUB_X* made = box->memberNamed(text);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->isNone());
        ASSERT_EQ(box->unitCount(), before + 1);
        EXPECT_EQ(box->unitAt(before)->name.view(), name);
        EXPECT_EQ(box->memberNamed(text), made);
        EXPECT_EQ(&box->findUnit(name.c_str())->value, made);
        box->destroy();
      }
    }
  }
}

// An array that only grew keeps no element list; the first insertion makes one. Elements,
// names and references read the same before and after.
TEST(ContainerElements, GrowingArraysAndTheirFirstInsertion) {
  auto* box = new YUB_Container();
  const int32_t n = 10000;
  for (int32_t i = 0; i < n / 2; ++i) call(box, "push", nullptr, {I(i)});
  YUB_X ref;
  ASSERT_EQ(call(box, "getPtr", &ref, {I(n - 1)}), 1);  // grows to n
  ref.getRef()->setInt(n - 1);
  for (int32_t i = n / 2; i < n - 1; ++i) box->elementAt(i)->setInt(i);
  call(box, "set", nullptr, {S("named"), S("m")});
  YUB_X early, late;
  call(box, "getPtr", &early, {I(4092)});
  call(box, "getPtr", &late, {I(n - 1)});
  auto check = [&](int32_t shift) {
    YUB_X size, v;
    call(box, "getSize", &size);
    EXPECT_EQ(show(size), std::to_string(n + 1 + shift));
    for (int32_t i : {0, 3, 4, 11, 12, 4091, 4092, 4093, 6139, 6140, n - 1}) {
      call(box, "get", &v, {I(i + shift)});
      ASSERT_EQ(show(v), std::to_string(i)) << i;
    }
    call(box, "get", &v, {S("named")});
    EXPECT_EQ(show(v), "'m'");
  };
  check(0);
  EXPECT_EQ(call(box, "pushFirst", nullptr, {S("front")}), 1);
  check(1);
  early.getRef()->setInt(-1);
  late.getRef()->setInt(-2);
  YUB_X v;
  call(box, "get", &v, {I(4093)});
  EXPECT_EQ(show(v), "-1");
  call(box, "get", &v, {I(n)});
  EXPECT_EQ(show(v), "-2");
  box->destroy();
}

}  // namespace
