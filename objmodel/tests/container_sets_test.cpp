// Set and range methods of the container, and its table view ("getRow", "getColumn",
// "getCell").
#include <gtest/gtest.h>

#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// Wraps an entry pointer as an object value for the argument lists.
YUB_X O(YUB_IEntry* e) { return YUB_X(e); }

// Three containers: this one, a and b; "self" stands for this container as an argument.
struct SetCase {
  const char* what;
  std::vector<Item> self, a, b;
  const char* method;
  // "int" becomes I(1), a non-object argument that the methods tested here refuse.
  std::vector<const char*> args;  // "a", "b", "self" or "int"
  uint8_t answer;
  std::string after;
};

TEST(ContainerSets, BuildFromSources) {
  const std::vector<Item> ab = {{"a", I(1)}, {"b", I(2)}};
  const std::vector<Item> mixed = {{"a", I(1)}, {"b", None()}, {"", I(5)}};
  const std::vector<Item> bc = {{"b", I(2)}, {"c", I(3)}};
  // append replaces same-named elements in place (a:1 becomes a:9) and adds new names and nameless
  // ones at the end, so appending itself repeats 5; merge, union, intersection and sub replace
  // this container's old content, as the dropped z:0 shows, and with itself as second source only
  // c:3 from a is left.
  const SetCase cases[] = {
      {"append: int refused", ab, {}, {}, "append", {"int"}, 0, "{a:1 b:2}"},
      {"append: two arguments refused", ab, bc, {}, "append", {"a", "a"}, 0, "{a:1 b:2}"},
      {"append: names replace, nameless append", mixed, {{"a", I(9)}, {"", I(6)}, {"d", I(4)}}, {},
       "append", {"a"}, 1, "{a:9 b:none 5 6 d:4}"},
      {"append: itself once", mixed, {}, {}, "append", {"self"}, 1, "{a:1 b:none 5 5}"},
      {"merge", {{"z", I(0)}}, {{"a", I(1)}, {"", I(5)}}, {{"a", I(2)}, {"", I(6)}}, "merge", {"a", "b"}, 1,
       "{a:2 5 6}"},
      {"merge: second source is this one", ab, {{"c", I(3)}}, {}, "merge", {"a", "self"}, 1, "{c:3}"},
      {"merge: int refused", ab, bc, {}, "merge", {"a", "int"}, 0, "{a:1 b:2}"},
      {"union", {}, mixed, bc, "union", {"a", "b"}, 1, "{a:1 b:2 c:3}"},
      {"union: second source is this one", {}, mixed, {}, "union", {"a", "self"}, 1, "{a:1}"},
      {"intersection", {{"z", I(0)}}, ab, {{"b", I(9)}}, "intersection", {"a", "b"}, 1, "{b:2}"},
      {"sub", {{"z", I(0)}}, ab, {{"b", I(9)}}, "sub", {"a", "b"}, 1, "{a:1}"},
      {"sub drops nameless elements", {}, mixed, {}, "sub", {"a", "b"}, 1, "{a:1 b:none}"},
      {"intersection: int refused", ab, ab, {}, "intersection", {"int", "a"}, 0, "{a:1 b:2}"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto* self = new YUB_Container();
    auto* a = new YUB_Container();
    auto* b = new YUB_Container();
    fill(self, c.self);
    fill(a, c.a);
    fill(b, c.b);
    std::vector<YUB_X> args;
    // The "int" entry becomes I(1); each other label picks its container.
    for (std::string arg : c.args)
      args.push_back(arg == "int" ? I(1) : O(arg == "a" ? a : arg == "b" ? b : self));
    EXPECT_EQ(call(self, c.method, nullptr, args), c.answer);
    EXPECT_EQ(tree(self), c.after);
    // All three containers are destroyed each round, whatever the call did.
    for (auto* box : {self, a, b}) box->destroy();
  }
}

// Five elements 0..4, the middle three named.
std::vector<Item> five() { return {{"", I(0)}, {"b", I(1)}, {"c", I(2)}, {"d", I(3)}, {"", I(4)}}; }

TEST(ContainerSets, Ranges) {
  FakeRuntime rt;
  // Result containers are made through rt, whose counts must be empty once all results are gone.
  RuntimeScope scope(&rt);
  struct {
    const char* what;
    std::vector<Item> start;
    const char* method;
    std::vector<YUB_X> args;
    uint8_t answer;
    std::string result;
  } cases[] = {
      {"real position refused", five(), "getLeft", {R(2)}, 0, "'untouched'"},
      {"missing name refused", five(), "getLeft", {S("zz")}, 0, "'untouched'"},
      {"getSubset needs two", five(), "getSubset", {I(1)}, 0, "'untouched'"},
      {"getSubset(1, -1)", five(), "getSubset", {I(1), I(-1)}, 1, "{b:1 c:2 d:3}"},
      {"getSubset by names", five(), "getSubset", {S("c"), S("d")}, 1, "{c:2}"},
      {"getSubset from past the end", five(), "getSubset", {I(5), I(9)}, 1, "{}"},
      {"getSubset to before from", five(), "getSubset", {I(3), I(1)}, 1, "{}"},
      {"getSubset clamps", five(), "getSubset", {I(-9), I(99)}, 1, "{0 b:1 c:2 d:3 4}"},
      {"getLeft(-1): all but the last", five(), "getLeft", {I(-1)}, 1, "{0 b:1 c:2 d:3}"},
      {"getLeft(2)", five(), "getLeft", {I(2)}, 1, "{0 b:1}"},
      {"getRightFrom(3)", five(), "getRightFrom", {I(3)}, 1, "{d:3 4}"},
      {"getRightFrom(-1)", five(), "getRightFrom", {I(-1)}, 1, "{4}"},
      {"getRight(2)", five(), "getRight", {I(2)}, 1, "{d:3 4}"},
      {"getRight(5): all", five(), "getRight", {I(5)}, 1, "{0 b:1 c:2 d:3 4}"},
      {"getRight(8): all, not too few", five(), "getRight", {I(8)}, 1, "{0 b:1 c:2 d:3 4}"},
      {"getRight(-1): none", five(), "getRight", {I(-1)}, 1, "{}"},
      {"getRight of empty", {}, "getRight", {I(3)}, 1, "{}"},
      {"getRight(INT_MIN)", five(), "getRight", {I(INT32_MIN)}, 1, "{}"},
  };
  // getSubset(from, to) stops before to and clamps both ends, so (1, -1) keeps 1..3 and (-9, 99)
  // keeps all; names stand for their positions; getRight(n) keeps the last n, capped at the size,
  // and none for any negative n.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* box = new YUB_Container();
    fill(box, c.start);
    // The result starts as text, so a refused call can be seen leaving it unchanged.
    YUB_X result("untouched");
    EXPECT_EQ(call(box, c.method, &result, c.args), c.answer);
    EXPECT_EQ(tree(result), c.result);
    box->destroy();
  }
  EXPECT_TRUE(rt.counts.empty());  // every result container died with its value
}

TEST(ContainerSets, RangeResults) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  // box is the runtime-made object held by holder, filled with the five elements.
  YUB_X holder = newObject(rt);
  YUB_IEntry* box = holder.getObject();
  fill(box, five());

  // Without a result nothing happens, not even the return from byte-buffer mode.
  auto* bytes = new YUB_Container();
  // Four bytes, so a changed size would show that a range call without a result touched the
  // buffer.
  call(bytes, "newByteBuffer", nullptr, {I(4)});
  for (const char* method : {"getRightFrom", "getRight", "getLeft"}) {
    EXPECT_EQ(call(bytes, method, nullptr, {I(1)}), 1) << method;
    YUB_X size;
    call(bytes, "getByteBufferSize", &size);
    EXPECT_EQ(show(size), "4") << method;
  }
  bytes->destroy();

  // A result that holds an object keeps it: emptied, then filled.
  YUB_X result = newObject(rt);
  YUB_IEntry* kept = result.getObject();
  fill(kept, {{"old", I(1)}});
  // getLeft(1) keeps only element 0, replacing old:1 inside the same object.
  EXPECT_EQ(call(box, "getLeft", &result, {I(1)}), 1);
  EXPECT_EQ(result.getObject(), kept);
  EXPECT_EQ(tree(kept), "{0}");

  // The result may hold this very container: it receives its own range.
  EXPECT_EQ(call(box, "getRightFrom", &holder, {I(3)}), 1);
  EXPECT_EQ(holder.getObject(), box);
  EXPECT_EQ(tree(box), "{d:3 4}");

  // Without a runtime and with an empty result, no result container can be made, so getLeft
  // answers 0; the runtime is restored afterwards for the scope.
  objmodel::setRuntimeEntry(nullptr);
  YUB_X none;
  EXPECT_EQ(call(box, "getLeft", &none, {I(1)}), 0);
  objmodel::setRuntimeEntry(&rt);
}

TEST(ContainerSets, TableView) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  // Three rows are runtime objects stored as table's values; the fourth element is the plain int
  // 7.
  YUB_X r1 = newObject(rt), r2 = newObject(rt), r3 = newObject(rt), table = newObject(rt);
  fill(r1.getObject(), {{"", I(10)}, {"", I(11)}});
  fill(r2.getObject(), {{"", I(20)}});
  fill(r3.getObject(), {{"", I(30)}, {"k", I(31)}, {"", I(32)}});
  fill(table.getObject(), {{"", r1}, {"", r2}, {"", r3}, {"", I(7)}});
  struct {
    const char* what;
    const char* method;
    std::vector<YUB_X> args;
    uint8_t answer;
    std::string result;
  } cases[] = {
      {"getRow: real index refused", "getRow", {R(0)}, 0, "'untouched'"},
      {"getRow copies a row", "getRow", {I(2)}, 1, "{30 k:31 32}"},
      {"getRow of a number", "getRow", {I(3)}, 1, "{7}"},
      {"getRow out of range: empty object", "getRow", {I(4)}, 0, "{}"},
      {"getColumn(1): one value per element", "getColumn", {I(1)}, 1, "{11 none 31 none}"},
      {"getColumn(-1)", "getColumn", {I(-1)}, 0, "{}"},
      {"getCell", "getCell", {I(2), I(1)}, 1, "31"},
      {"getCell out of range clears", "getCell", {I(9), I(0)}, 0, "none"},
      {"getCell of a number", "getCell", {I(3), I(0)}, 0, "none"},
      {"getCell needs ints", "getCell", {I(0), S("k")}, 0, "'untouched'"},
  };
  // getRow copies the row, or wraps a plain value as {7}; past the end it answers 0 yet leaves an
  // empty object; getColumn(1) gives none for rows too short and for 7; a getCell out of range
  // clears the result to none.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X result("untouched");
    EXPECT_EQ(call(table.getObject(), c.method, &result, c.args), c.answer);
    EXPECT_EQ(tree(result), c.result);
  }
  // Without a runtime getRow cannot build a container and answers 0, while getCell, which returns
  // a stored value, still reads row 0, column 1 as 11.
  objmodel::setRuntimeEntry(nullptr);
  YUB_X result;
  EXPECT_EQ(call(table.getObject(), "getRow", &result, {I(0)}), 0);
  EXPECT_EQ(call(table.getObject(), "getCell", &result, {I(0), I(1)}), 1);
  EXPECT_EQ(show(result), "11");
  objmodel::setRuntimeEntry(&rt);
}

}  // namespace
