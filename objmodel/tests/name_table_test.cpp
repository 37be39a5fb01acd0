// Name tables and the table-driven entry: registration, look-up, the checked gate.
#include <gtest/gtest.h>

#include "test_helpers.h"

using namespace objmodel_test;

namespace {

// Two handlers that return different bytes, so a look-up shows by address which function a name
// maps to at the moment.
uint8_t first(YUB_IEntry*, YUB_CallRecord*) noexcept { return 1; }
uint8_t second(YUB_IEntry*, YUB_CallRecord*) noexcept { return 2; }

// Records whether any call reached it.
struct Recorder final : YUB_IEntry {
  // Counts calls forwarded to it; the gate test checks it stays at 0 while the container refuses
  // records itself.
  int calls = 0;
  uint8_t entry(YUB_CallRecord*) noexcept override {
    ++calls;
    return 1;
  }
};

TEST(NameTable, RegistrationRules) {
  YUB_Container table;
  // registerMethod returns 1 for every registration here, including the repeat of "alpha" and the
  // nameless ones.
  EXPECT_EQ(table.registerMethod("alpha", &first), 1);
  EXPECT_EQ(table.registerMethod("beta", &first), 1);
  // The tree below shows "alpha" still first, so a repeated name replaces the handler in place
  // rather than adding a unit.
  EXPECT_EQ(table.registerMethod("alpha", &second), 1);  // keeps its place, new handler
  // Null and empty names still take a slot each, the two bare "method" entries in the tree, but
  // findMethod never returns them.
  EXPECT_EQ(table.registerMethod(nullptr, &first), 1);   // nameless, never found
  EXPECT_EQ(table.registerMethod("", &first), 1);
  EXPECT_EQ(tree(&table), "{alpha:method beta:method method method}");
  // The repeat registration won: "alpha" now yields second, not first.
  EXPECT_EQ(table.findMethod("alpha"), &second);
  EXPECT_EQ(table.findMethod("beta"), &first);

  struct {
    const char* what;
    const char* name;
  } missing[] = {
      {"null name", nullptr},
      {"empty name", ""},
      {"case matters", "Alpha"},
      {"whole name only", "alph"},
  };
  // Each row is traced by its label; together they show look-up is exact, case-sensitive and
  // whole-name only, and that null or empty never matches.
  for (auto& m : missing) {
    SCOPED_TRACE(m.what);
    EXPECT_EQ(table.findMethod(m.name), nullptr);
  }

  // "set" stores int 5 under "gamma" through the container's own call table; findMethod gives null
  // for a named unit whose value is not a method.
  call(&table, "set", nullptr, {S("gamma"), I(5)});  // a value that is not a method
  EXPECT_EQ(table.findMethod("gamma"), nullptr);
}

TEST(NameTable, ContainerEntryGate) {
  Recorder extension;
  // Allocated with new and released with destroy() at the end, while the extension it holds lives
  // on the stack.
  auto* box = new YUB_Container();
  // The Recorder's address goes in as an object value; injectObjectExt makes it the place the
  // container forwards calls it does not handle itself.
  YUB_X ext(static_cast<YUB_IEntry*>(&extension));
  call(box, "injectObjectExt", nullptr, {ext});

  YUB_CallRecord nameless{nullptr, nullptr, 0, {}};
  // A null call name is refused with 0 and never reaches the extension.
  EXPECT_EQ(box->entry(&nameless), 0);

  // Eleven arguments are refused before any handler or the extension looks at argv.
  YUB_X* bogus = reinterpret_cast<YUB_X*>(uintptr_t{8});
  // argc says 11 while the list fills ten slots, each pointing at address 8, so the test relies on
  // argv never being read for an oversized count.
  YUB_CallRecord tooMany{"push", nullptr, 11, {bogus, bogus, bogus, bogus, bogus, bogus, bogus, bogus, bogus, bogus}};
  EXPECT_EQ(box->entry(&tooMany), 0);
  // An unknown name with the same count is also refused, so the count check comes before
  // forwarding to the extension, not only before table handlers.
  tooMany.name = "unknownName";
  EXPECT_EQ(box->entry(&tooMany), 0);
  EXPECT_EQ(extension.calls, 0);

  YUB_CallRecord empty{"", nullptr, 0, {}};  // "" is never in a table: it is forwarded
  // The empty name is forwarded and the Recorder's 1 comes back as the container's answer.
  EXPECT_EQ(box->entry(&empty), 1);
  EXPECT_EQ(extension.calls, 1);
  box->destroy();
}

// The shared table lists the container's names in their fixed order.
TEST(NameTable, ContainerCallTableOrder) {
  // A reference to one shared table; the test only reads it.
  YUB_Container& table = YUB_Container::callTable();
  std::vector<std::string> names;
  // unitCount bounds the walk and unitAt(i)->name.view() gives each unit's name in table order.
  for (int32_t i = 0; i < table.unitCount(); ++i) names.emplace_back(table.unitAt(i)->name.view());
  const std::vector<std::string> expected = {
      "injectObjectExt", "setProps", "delete", "erase", "removeAt", "isObject", "cloneObject",
      "clone", "cloneObjectTree", "cloneTree", "isEmpty", "clear", "clearEmptys",
      "clearNameless", "setSize", "getSize", "get", "getPropName", "getPtr", "have", "set",
      "setPropName", "push", "add", "addEmpty", "pushFirst", "pushRandom", "pop", "popFirst",
      "popRandom", "reverse", "sortingByPropName", "sortingByPropNameNoCase",
      "sortingByPropVal", "sortingBySubObjPropVal", "shuffle", "splite", "polling", "append",
      "merge", "intersection", "union", "sub", "getSubset", "getLeft", "getRightFrom",
      "getRight", "trace", "traceLine", "traceLn", "toString", "getRow", "getColumn",
      "getCell", "newByteBuffer", "getByteBufferPtr", "getByteBufferSize",
      "ajustByteBufferSize", "enumAPIs", "sort", "insertAt", "moveUnit"};
  // Checks the literal list itself, so a name dropped from or added to expected fails here before
  // the order comparison.
  ASSERT_EQ(expected.size(), 62u);
  EXPECT_EQ(names, expected);
  // Each listed name must resolve to a method, not merely be present as a unit.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(table.findMethod(name.c_str()), nullptr);
  }
  // Alias and main name pairs; each alias must map to the very handler of its partner.
  const std::pair<const char*, const char*> shared[] = {
      {"add", "push"}, {"removeAt", "erase"}, {"clone", "cloneObject"},
      {"cloneTree", "cloneObjectTree"}, {"traceLn", "traceLine"}, {"sort", "sortingByPropVal"}};
  // Equal handler addresses show the alias shares its partner's function.
  for (const auto& [alias, name] : shared) EXPECT_EQ(table.findMethod(alias), table.findMethod(name)) << alias;
}

}  // namespace
