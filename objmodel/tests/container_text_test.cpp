// Text methods of the container ("toString", "trace", "traceLine"), its method list
// ("enumAPIs") and member scripts ("setProps").
#include <gtest/gtest.h>

#include <cstdio>

#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

// A method value whose handler does nothing and reports success, so a container can hold a member
// that is a method.
uint8_t noop(YUB_IEntry*, YUB_CallRecord*) noexcept { return 1; }
YUB_X M() {
  YUB_X v;
  v.setMethod(&noop);
  return v;
}

// A call that does not answer 1 gives "(refused)", so a refusal cannot be mistaken for empty text;
// successful text goes through show, which is why the expected strings below are single-quoted.
std::string textOf(YUB_IEntry* box) {
  YUB_X text;
  if (call(box, "toString", &text) != 1) return "(refused)";
  return show(text);
}

TEST(ContainerText, ToString) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_X inner = newObject(rt);
  // Reals print with four decimals, so 0.5 appears as "0.5000" in the nested case.
  fill(inner.getObject(), {{"", I(2)}, {"k", R(0.5)}});
  struct {
    const char* what;
    std::vector<Item> items;
    std::string text;
  } cases[] = {
      {"empty", {}, "'[]'"},
      {"named and nameless", {{"a", I(1)}, {"", S("x")}}, "'[a: 1, x]'"},
      {"none and a method give no text", {{"", None()}, {"m", M()}}, "'[, m: ]'"},
      {"nested", {{"", I(1)}, {"in", inner}}, "'[1, in: [2, k: 0.5000]]'"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh container, so items from one case never leak into the next.
    YUB_X box = newObject(rt);
    fill(box.getObject(), c.items);
    EXPECT_EQ(textOf(box.getObject()), c.text);
  }
  YUB_X box = newObject(rt);
  // "toString" takes no argument and still succeeds without a result value; given one argument it
  // refuses with 0.
  EXPECT_EQ(call(box.getObject(), "toString", nullptr), 1);
  EXPECT_EQ(call(box.getObject(), "toString", nullptr, {I(1)}), 0);
}

// The sort example and its printed form.
TEST(ContainerText, SortedValuesPrinted) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_X box = newObject(rt);
  fill(box.getObject(), {{"", R(2.5)}, {"", I(1)}, {"", S("b")}, {"", None()}, {"", I(3)}, {"", S("A")}});
  call(box.getObject(), "sort", nullptr);
  // Expected order after "sort": none first, then ints, reals, and strings, with "A" before "b".
  EXPECT_EQ(textOf(box.getObject()), "'[, 1, 3, 2.5000, A, b]'");
}

// Once the text passes 10240 characters, "..." ends it and no further element is taken.
TEST(ContainerText, ToStringStopsPastItsLimit) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_X box = newObject(rt);
  char item[16];
  for (int i = 0; i < 2000; ++i) {
    std::snprintf(item, sizeof item, "e%08d", i);  // 9 characters, 11 with ", "
    call(box.getObject(), "push", nullptr, {S(item)});
  }
  YUB_X text;
  ASSERT_EQ(call(box.getObject(), "toString", &text), 1);
  std::string s = text.getCStr();
  // "[" and 931 elements of 11 characters make 10242: past the limit after e00000930.
  EXPECT_EQ(s.size(), 10242u + 4u);
  EXPECT_EQ(s.substr(s.size() - 15), "e00000930, ...]");
  EXPECT_EQ(s.find("e00000931"), std::string::npos);

  // Without a runtime every value's text is empty.
  objmodel::setRuntimeEntry(nullptr);
  // Created with new rather than through the runtime, so it is not in any life-cycle list and is
  // destroyed by hand below.
  auto* plain = new YUB_Container();
  fill(plain, {{"a", I(1)}, {"", I(2)}});
  EXPECT_EQ(textOf(plain), "'[a: , ]'");
  plain->destroy();
  // The runtime pointer is put back before the scope ends.
  objmodel::setRuntimeEntry(&rt);
}

// A container met again while it is printed contributes "[...]".
TEST(ContainerText, ContainersThatHoldThemselves) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_X a = newObject(rt), b = newObject(rt);
  fill(a.getObject(), {{"", I(1)}, {"me", a}});
  EXPECT_EQ(textOf(a.getObject()), "'[1, me: [...]]'");
  EXPECT_EQ(call(a.getObject(), "traceLine", nullptr), 1);
  // Each element is written as its name, a tab, its text and CRLF, with a nameless element
  // starting at the comma; "traceLine" then adds one more CRLF.
  EXPECT_EQ(rt.traced, ",\t1\r\nme,\t[...]\r\n\r\n");

  fill(b.getObject(), {{"a", a}});
  // Replacing "me" with b makes a hold b and b hold a, so each print marks the first container it
  // meets again.
  call(a.getObject(), "set", nullptr, {S("me"), b});
  EXPECT_EQ(textOf(a.getObject()), "'[1, me: [a: [...]]]'");
  EXPECT_EQ(textOf(b.getObject()), "'[a: [1, me: [...]]]'");

  // A long chain is cut at a fixed depth instead of exhausting the stack.
  YUB_X chain = newObject(rt);
  // Wraps the chain 400 times, each outer container pushing the previous one as its only element.
  for (int i = 0; i < 400; ++i) {
    YUB_X outer = newObject(rt);
    call(outer.getObject(), "push", nullptr, {chain});
    chain = outer;
  }
  YUB_X text;
  ASSERT_EQ(call(chain.getObject(), "toString", &text), 1);
  EXPECT_NE(std::string(text.getCStr()).find("[[[...]]]"), std::string::npos);

  call(a.getObject(), "clear", nullptr);  // break the cycles so everything can die
  call(b.getObject(), "clear", nullptr);
}

TEST(ContainerText, Trace) {
  FakeRuntime rt;
  auto* box = new YUB_Container();
  fill(box, {{"a", I(1)}, {"", S("x")}});
  EXPECT_EQ(call(box, "trace", nullptr), 1);  // no runtime: nothing written
  {
    RuntimeScope scope(&rt);
    EXPECT_EQ(call(box, "trace", nullptr), 1);
    EXPECT_EQ(rt.traced, "a,\t1\r\n,\tx\r\n");
    rt.traced.clear();
    // "traceLn" is answered too, with the same output as "traceLine".
    EXPECT_EQ(call(box, "traceLn", nullptr), 1);
    EXPECT_EQ(rt.traced, "a,\t1\r\n,\tx\r\n\r\n");
    rt.traced.clear();
    // With an argument, tracing is refused.
    EXPECT_EQ(call(box, "traceLine", nullptr, {I(1)}), 0);
    call(box, "clear", nullptr);
    EXPECT_EQ(call(box, "trace", nullptr), 1);
    EXPECT_EQ(rt.traced, "");
  }
  box->destroy();
}

TEST(ContainerText, EnumAPIs) {
  FakeRuntime rt;
  auto* box = new YUB_Container();
  // Preset so the check can see that "enumAPIs" leaves the result alone without a runtime.
  YUB_X list("untouched");
  EXPECT_EQ(call(box, "enumAPIs", &list), 1);  // no runtime: nothing made
  EXPECT_EQ(show(list), "'untouched'");
  {
    RuntimeScope scope(&rt);
    ASSERT_EQ(call(box, "enumAPIs", &list), 1);
    YUB_IEntry* names = list.getObject();
    ASSERT_NE(names, nullptr);
    YUB_Container& table = YUB_Container::callTable();
    YUB_X size;
    call(names, "getSize", &size);
    EXPECT_EQ(show(size), "62");
    for (int32_t i = 0; i < table.unitCount(); ++i) {
      YUB_X index(i), name, handler;
      // Asks for entry i by index; the name arrives in the second argument and the handler in the
      // result.
      YUB_CallRecord get{"get", &handler, 2, {&index, &name}};
      ASSERT_EQ(names->entry(&get), 1);
      EXPECT_EQ(std::string(name.getCStr()), table.unitAt(i)->name);
      EXPECT_EQ(handler.getMethod(), table.findMethod(name.getCStr()));
    }
    // Releases the list while the runtime that counts it is still in scope.
    list.clear();
  }
  box->destroy();
}

TEST(ContainerText, SetPropsBuildsAndRunsAScript) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_IEntry* box = nullptr;
  {
    YUB_X holder = newObject(rt);
    box = holder.getObject();
    // "setProps" refuses a non-string argument and a missing one.
    EXPECT_EQ(call(box, "setProps", nullptr, {I(1)}), 0);
    EXPECT_EQ(call(box, "setProps", nullptr), 0);
    // Statements are split on ';', trimmed, empty ones dropped, and each is prefixed with "$$me."
    // before being compiled.
    EXPECT_EQ(call(box, "setProps", nullptr, {S(" x=1;; \t y=2 ;\r\n")}), 1);
    ASSERT_EQ(rt.scripts.size(), 1u);
    EXPECT_EQ(rt.scripts[0], "$$me.x=1;$$me.y=2;");
    EXPECT_EQ(tree(box), "{x:1 y:2}");
    // An empty text is still compiled, as an empty script, and succeeds.
    EXPECT_EQ(call(box, "setProps", nullptr, {S("")}), 1);
    EXPECT_EQ(rt.scripts.back(), "");
    // The container stays counted: its holder's value is its one count.
    EXPECT_EQ(rt.countOf(box), 1);
  }
  EXPECT_TRUE(rt.counts.empty());  // the last value deleted it, with the temporary containers

  objmodel::setRuntimeEntry(nullptr);
  auto* plain = new YUB_Container();
  // Without a runtime there is nothing to compile with, so the call refuses.
  EXPECT_EQ(call(plain, "setProps", nullptr, {S("x=1")}), 0);
  plain->destroy();
}

}  // namespace
