// The utility name table against the one registration order: the module registers, in
// that order, exactly the names some family answers.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "util/family.h"
#include "util/util_module.h"

namespace {

// The order must hold 351 names with none repeated; the set's insert returns false on a repeat,
// and the failure message names the name. Checking the front and the back pins both ends of the
// sequence.
TEST(UtilityTable, OrderHoldsEveryNameOnce) {
  std::span<const char* const> order = util::utilNameOrder();
  EXPECT_EQ(order.size(), 351u);
  std::set<std::string> seen;
  for (const char* name : order) EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
  EXPECT_EQ(order.front(), std::string("PhyModule::queryLogicModules"));
  EXPECT_EQ(order.back(), std::string("Util::replaceSubStrings"));
  // The Chinese aliases are GBK bytes: "Util::打印行" and "Util::断言".
  EXPECT_TRUE(seen.count("Util::\xB4\xF2\xD3\xA1\xD0\xD0"));
  // Both aliases are looked up by their raw bytes in the same set, so they are among the 351 names
  // counted above.
  EXPECT_TRUE(seen.count("Util::\xB6\xCF\xD1\xD4"));
}

// Each row of each family must name an entry of the order and carry a non-null handler, and no
// name may appear in two rows, whether in the same family or in different ones.
TEST(UtilityTable, EveryRowIsInTheOrderAndAnsweredByOneFamily) {
  std::set<std::string> order(util::utilNameOrder().begin(), util::utilNameOrder().end());
  std::set<std::string> rows;
  for (std::span<const util::Row> family : util::allFamilies())
    for (const util::Row& row : family) {
      SCOPED_TRACE(row.name);
      EXPECT_TRUE(order.count(row.name)) << "not in the registration order";
      EXPECT_NE(row.handler, nullptr);
      EXPECT_TRUE(rows.insert(row.name).second) << "answered twice";
    }
}

// expected is the order with the unanswered names dropped and its sequence kept; the table of a
// newly constructed module must list exactly those names, in that order.
TEST(UtilityTable, ModuleRegistersTheOrderFilteredToAnsweredNames) {
  std::set<std::string> answered;
  for (std::span<const util::Row> family : util::allFamilies())
    for (const util::Row& row : family) answered.insert(row.name);
  std::vector<std::string> expected;
  for (const char* name : util::utilNameOrder())
    if (answered.count(name)) expected.push_back(name);

  YUB_Module module;
  std::vector<std::string> registered;
  // unitCount is int32_t, so the index has the same type.
  for (int32_t i = 0; i < module.table->unitCount(); ++i)
    registered.emplace_back(module.table->unitAt(i)->name.view());
  EXPECT_EQ(registered, expected);
  EXPECT_EQ(module.separator, " ");
  EXPECT_EQ(module.lineWidth, 80);
  EXPECT_TRUE(module.app.isNone());
  EXPECT_EQ(module.midiDeviceId, 0);
}

}  // namespace
