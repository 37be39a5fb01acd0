// Ordering and dealing methods of the container: sorts, reverse, shuffle, "splite" and
// "polling".
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "platform/thread_stop.h"

#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// Wraps an entry pointer, or null, as an object value, so the case tables can list objects next to
// I, R, S and None.
YUB_X O(YUB_IEntry* e) { return YUB_X(e); }

// One table row: a label for the failure trace, the starting elements, the method and its
// arguments, the expected return and the printed contents left behind.
struct Case {
  const char* what;
  std::vector<Item> start;
  const char* method;
  std::vector<YUB_X> args;
  uint8_t answer;
  std::string after;
};

// Each case gets a fresh container, so no case sees another's elements; the container is destroyed
// only after both checks.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = new YUB_Container();
    fill(box, c.start);
    // No result slot is passed, so only the return value and the resulting order are checked.
    EXPECT_EQ(call(box, c.method, nullptr, c.args), c.answer);
    EXPECT_EQ(tree(box), c.after);
    box->destroy();
  }
}

TEST(ContainerOrder, SortsByValueAndName) {
  // NaN is built at run time so the table can hold two of them; both print alike, so their
  // relative order cannot show in the expected text.
  const double nan = std::nan("");
  // The expected strings spell out the ranking: none first, then every int before every real
  // whatever its value (5 before 1.5), NaN after all reals, text compared without case, other
  // object kinds last in their original order; a sort given an argument is refused with 0.
  runCases({
      {"sort with an argument", {{"", I(2)}, {"", I(1)}}, "sort", {I(1)}, 0, "{2 1}"},
      {"sort: kinds, then numbers, then text without case",
       {{"", R(2.5)}, {"", I(1)}, {"", S("b")}, {"", None()}, {"", I(3)}, {"", S("A")}},
       "sort", {}, 1, "{none 1 3 2.5 'A' 'b'}"},
      {"an int is below every real", {{"", R(1.5)}, {"", I(5)}}, "sortingByPropVal", {}, 1, "{5 1.5}"},
      {"NaN after every real, equal to NaN",
       {{"", R(2)}, {"", R(nan)}, {"", R(1)}, {"", R(nan)}, {"", R(-1)}, {"", S("s")}},
       "sort", {}, 1, "{-1.0 1.0 2.0 nan nan 's'}"},
      {"strings by the sign of their difference",
       {{"", S("ccc")}, {"", S("a")}, {"", S("B")}, {"", S("abc")}, {"", S("bb")}},
       "sort", {}, 1, "{'a' 'abc' 'B' 'bb' 'ccc'}"},
      {"other kinds last, in their order", {{"m", O(nullptr)}, {"", I(1)}, {"", None()}}, "sort", {}, 1,
       "{none 1 m:null object}"},
      {"by name: bytes, nameless first", {{"a", I(1)}, {"B", I(2)}, {"", I(3)}, {"\xB0\xA1", I(4)}},
       "sortingByPropName", {}, 1, "{3 B:2 a:1 \xB0\xA1:4}"},
      {"by name without case", {{"a", I(1)}, {"B", I(2)}, {"", I(3)}}, "sortingByPropNameNoCase", {}, 1,
       "{3 a:1 B:2}"},
      {"reverse", {{"a", I(1)}, {"", I(2)}, {"c", I(3)}}, "reverse", {}, 1, "{c:3 2 a:1}"},
  });
}

// Sorting moves elements only: names still find their elements afterwards.
TEST(ContainerOrder, SortKeepsTheNameIndex) {
  auto* box = new YUB_Container();
  fill(box, {{"z", I(1)}, {"y", I(3)}, {"x", I(2)}});
  // The return is not checked here, only the order it leaves.
  call(box, "sortingByPropName", nullptr);
  EXPECT_EQ(tree(box), "{x:2 y:3 z:1}");
  YUB_X r;
  // "z" moved from first to last, so finding it checks that the name lookup follows the element
  // rather than its old position.
  EXPECT_EQ(call(box, "get", &r, {S("z")}), 1);
  EXPECT_EQ(show(r), "1");
  // Erasing "y" after the sort must remove the element that now sits last, not whatever sits where
  // "y" started.
  call(box, "erase", nullptr, {S("y")});
  EXPECT_EQ(tree(box), "{x:2 z:1}");
  box->destroy();
}

// Answers "get" with a count of how often it was asked: a different value every time.
struct Fickle final : YUB_IEntry {
  // Counts every "get" this entry has answered.
  int asked = 0;
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    // Any other method is refused with 0; the name is compared as text, not as a pointer.
    if (std::string(r->name) != "get") return 0;
    // Calls 1 and 2 answer 7 and 14, call 3 answers -3, call 4 answers 28, so a sort that asked
    // one element twice would see two different keys.
    if (r->result) r->result->setInt(++asked % 3 == 0 ? -asked : asked * 7);
    return 1;
  }
};

TEST(ContainerOrder, SortsBySubObjectProperty) {
  std::vector<YUB_Container*> rows;
  // Each row is a heap container kept in rows, so it can be destroyed after all cases; the lambda
  // hands the row back as an object value.
  auto row = [&](std::vector<Item> items) {
    rows.push_back(new YUB_Container());
    fill(rows.back(), items);
    return O(rows.back());
  };
  // Rows with p as an int, with p as text, rows lacking p, a null object and plain values, so
  // every ranking group of the sub-object sort appears.
  std::vector<Item> start = {{"p3", row({{"p", I(3)}, {"", S("third")}})},
                             {"n", I(5)},
                             {"lack", row({{"q", I(0)}})},
                             {"p1", row({{"p", I(1)}, {"", S("first")}})},
                             {"null", O(nullptr)},
                             {"s", S("text")},
                             {"pA", row({{"p", S("A")}})}};
  // By name, plain values come first in their own order, then rows lacking the key with the null
  // object, then rows by the key's value, ints before text; by index 1 the key is each row's
  // second element, so pA, having only one, joins the lacking group and 'first' precedes 'third';
  // a real key is refused with 0, and a negative index answers 1 with the order unchanged.
  runCases({
      {"key of another kind", start, "sortingBySubObjPropVal", {R(1)}, 0, "{p3:{p:3 'third'} n:5 lack:{q:0} p1:{p:1 'first'} null:null object s:'text' pA:{p:'A'}}"},
      {"by name: plain, lacking, then by value", start, "sortingBySubObjPropVal", {S("p")}, 1,
       "{n:5 s:'text' lack:{q:0} null:null object p1:{p:1 'first'} p3:{p:3 'third'} pA:{p:'A'}}"},
      {"by index", start, "sortingBySubObjPropVal", {I(1)}, 1,
       "{n:5 s:'text' lack:{q:0} null:null object pA:{p:'A'} p1:{p:1 'first'} p3:{p:3 'third'}}"},
      {"a negative index keeps the order", start, "sortingBySubObjPropVal", {I(-1)}, 1,
       "{p3:{p:3 'third'} n:5 lack:{q:0} p1:{p:1 'first'} null:null object s:'text' pA:{p:'A'}}"},
  });
  // The rows are destroyed only here, after every case container that held them is gone.
  for (auto* r : rows) r->destroy();

  // Each object is asked once, so answers that change from call to call cannot upset it.
  std::vector<Fickle> fickle(200);
  auto* box = new YUB_Container();
  // The vector outlives the container, which is destroyed before the Fickle objects go away.
  for (Fickle& f : fickle) call(box, "push", nullptr, {O(&f)});
  EXPECT_EQ(call(box, "sortingBySubObjPropVal", nullptr, {S("p")}), 1);
  // Exactly one "get" per element is allowed, whatever the 200 answers were.
  for (const Fickle& f : fickle) EXPECT_EQ(f.asked, 1);
  box->destroy();
}

// An element whose "get" empties the container: the sort leaves the container alone.
struct Clearer final : YUB_IEntry {
  YUB_Container* target = nullptr;
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    // Clearing from inside "get" changes the container while the sort is still reading keys;
    // returning 0 reports the property as not found.
    if (std::string(r->name) == "get") call(target, "clear", nullptr);
    return 0;
  }
};

TEST(ContainerOrder, SortSurvivesAPropertyThatChangesTheContainer) {
  auto* box = new YUB_Container();
  Clearer clearer;
  clearer.target = box;
  fill(box, {{"", I(1)}, {"", O(&clearer)}, {"", I(0)}});
  // The sort answers 0, and the container shows only the clear, not a reordered or restored list.
  EXPECT_EQ(call(box, "sortingBySubObjPropVal", nullptr, {S("p")}), 0);
  EXPECT_EQ(tree(box), "{}");
  box->destroy();
}

TEST(ContainerOrder, Shuffle) {
  struct {
    const char* what;
    int elements;
    std::vector<YUB_X> randoms;
    // Whether the fake runtime, with its queued randoms, is installed for this case.
    bool runtime;
    uint8_t answer;
    std::string after;
  } cases[] = {
      {"without runtime", 3, {}, false, 0, "{'A' 'B' 'C'}"},
      {"empty needs no random", 0, {}, false, 1, "{}"},
      {"one element", 1, {I(7)}, true, 1, "{'A'}"},
      // INT_MIN has no 32-bit magnitude: 2147483648 % 3 is 2.
      {"any int, the smallest too", 3, {I(INT_MIN), I(-5), I(3)}, true, 1, "{'B' 'A' 'C'}"},
      {"runs out: swaps so far stay", 3, {I(1)}, true, 0, "{'B' 'A' 'C'}"},
      {"a random that is not an int", 3, {R(1.0)}, true, 0, "{'A' 'B' 'C'}"},
  };
  // With three elements and one random, one swap happens before the queue runs dry: the answer is
  // 0, yet B and A stay swapped; a real where an int is expected is refused before any swap.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeRuntime rt;
    for (YUB_X& v : c.randoms) rt.randoms.push_back(v);
    // The runtime is set per case and cleared at the end, so a case without one really has none.
    objmodel::setRuntimeEntry(c.runtime ? &rt : nullptr);
    auto* box = new YUB_Container();
    const char* letters[] = {"A", "B", "C"};
    for (int i = 0; i < c.elements; ++i) call(box, "push", nullptr, {S(letters[i])});
    EXPECT_EQ(call(box, "shuffle", nullptr), c.answer);
    EXPECT_EQ(tree(box), c.after);
    box->destroy();
    objmodel::setRuntimeEntry(nullptr);
  }
}

TEST(ContainerOrder, SpliteAndPolling) {
  auto* box = new YUB_Container();
  auto* t1 = new YUB_Container();
  auto* t2 = new YUB_Container();
  auto* t3 = new YUB_Container();

  fill(box, {{"x", I(1)}, {"", I(2)}});
  fill(t1, {{"old", I(0)}});
  fill(t2, {{"", I(0)}});
  // splite writes each element's name into the first target and its value into the second,
  // replacing what they held; a nameless element gives ''.
  EXPECT_EQ(call(box, "splite", nullptr, {O(t1), O(t2)}), 1);
  EXPECT_EQ(tree(t1), "{'x' ''}");
  EXPECT_EQ(tree(t2), "{1 2}");
  // A non-object second target, or a missing one, is refused.
  EXPECT_EQ(call(box, "splite", nullptr, {O(t1), I(2)}), 0);
  EXPECT_EQ(call(box, "splite", nullptr, {O(t1)}), 0);

  call(box, "clear", nullptr);
  // Seven pushed ints plus the named n:8 make eight elements to deal.
  for (int i = 1; i <= 7; ++i) call(box, "push", nullptr, {I(i)});
  call(box, "set", nullptr, {S("n"), I(8)});
  // Dealt in turn: positions 0, 2, 4, 6 go to t1 and 1, 3, 5, 7 to t2, names kept, after each
  // target is emptied.
  EXPECT_EQ(call(box, "polling", nullptr, {O(t1), O(t2)}), 1);
  EXPECT_EQ(tree(t1), "{1 3 5 7}");
  EXPECT_EQ(tree(t2), "{2 4 6 n:8}");
  // With three targets t1 gets positions 0, 3, 6 (1 4 7), t2 gets 2 5 n:8 and t3 gets 3 6.
  EXPECT_EQ(call(box, "polling", nullptr, {O(t1), O(t2), O(t3)}), 1);
  EXPECT_EQ(tree(t1), "{1 4 7}");
  EXPECT_EQ(tree(t3), "{3 6}");

  // t3 gains an element, so the refused call below can be seen to change no target.
  call(t3, "push", nullptr, {I(9)});
  EXPECT_EQ(call(box, "polling", nullptr, {O(t1), O(t2), I(3)}), 0);  // refused before any change
  EXPECT_EQ(tree(t1), "{1 4 7}");
  EXPECT_EQ(call(box, "polling", nullptr, {O(t1)}), 0);
  // Seven targets are refused, while two and three are accepted above.
  std::vector<YUB_X> seven(7, O(t1));
  EXPECT_EQ(call(box, "polling", nullptr, seven), 0);
  // Dealing into itself: the target is emptied first, so nothing is left to deal.
  EXPECT_EQ(call(box, "polling", nullptr, {O(box), O(t2)}), 1);
  EXPECT_EQ(tree(box), "{}");
  EXPECT_EQ(tree(t2), "{}");
  for (auto* c : {box, t1, t2, t3}) c->destroy();
}

}  // namespace

// Sorts and deep copies grow with the container, so they check for a stop as they go
// (every few thousand comparisons or elements), without letting the script lock go: on a stop
// the call answers 0 and the container is as it was. A stop already requested shows it.
TEST(ContainerOrder, AStopEndsSortsAndDeepCopiesWithTheContainerAsItWas) {
  // The scope makes this stop the one the container calls in this test see; each case requests and
  // withdraws it.
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope scope(stop);
  auto* source = new YUB_Container();  // descending ints: every sort has to move them
  // 40000 elements is far beyond the check interval of a few thousand, so a check is reached long
  // before any call could finish.
  for (int32_t i = 0; i < 40000; ++i) call(source, "push", nullptr, {I(40000 - i)});
  struct Case {
    const char* method;
    std::vector<YUB_X> args;
    bool stopped;
    uint8_t answer;
  } cases[] = {
      {"sort", {}, true, 0},
      {"sortingByPropVal", {}, true, 0},
      {"sortingByPropName", {}, true, 0},
      {"sortingByPropNameNoCase", {}, true, 0},
      {"sortingBySubObjPropVal", {S("p")}, true, 0},
      {"cloneTree", {O(source)}, true, 0},
      {"sort", {}, false, 1},  // the same work without a stop is done
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.stopped ? " stopped" : ""));
    auto* box = new YUB_Container();
    // For cloneTree the box holds one other element, which a stopped copy must leave; every sort
    // case starts from a copy of source.
    if (c.method == std::string("cloneTree")) fill(box, {{"kept", I(1)}});
    else call(box, "cloneTree", nullptr, {O(source)});
    const std::string before = tree(box);
    // Requested before the call, so the first check already finds it.
    if (c.stopped) stop->request();
    EXPECT_EQ(call(box, c.method, nullptr, c.args), c.answer);
    // Withdrawn after each case, so the next case, and the last unstopped sort, run to the end.
    stop->withdraw();
    // A completed sort must change the printed order, since descending ints are never already
    // sorted.
    if (c.answer == 0) {
      EXPECT_EQ(tree(box), before);
    } else {
      EXPECT_NE(tree(box), before);
    }
    box->destroy();
  }
  source->destroy();
}
