// The whole utility table: every one of its 351 names registered in the fixed order, each
// reaching the handler its family gives it, through the kernel's own lookup; 300 handlers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "system_services_host.h"
#include "util/family.h"

namespace runtime_test {
namespace {

class FullTable : public KernelHost {};

TEST_F(FullTable, AllNamesInOrderEachReachingItsHandler) {
  std::map<std::string, YUB_Handler> rows;
  for (std::span<const util::Row> family : util::allFamilies())
    for (const util::Row& row : family) rows.emplace(row.name, row.handler);

  YUB_X listed;
  ASSERT_EQ(call("Util::enumAPIs", &listed), 1);
  const std::span<const char* const> order = util::utilNameOrder();
  ASSERT_EQ(order.size(), 351u);
  ASSERT_EQ(sizeOf(listed), 351);

  std::set<YUB_Handler> handlers;
  for (std::size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    YUB_X index(static_cast<int32_t>(i)), name, unit;
    objmodel::sendCall(listed.getObject(), "getPropName", &name, {&index});
    objmodel::sendCall(listed.getObject(), "get", &unit, {&index});
    EXPECT_EQ(textOf(name), order[i]);
    ASSERT_TRUE(rows.count(order[i])) << "no family answers it";
    EXPECT_EQ(unit.getMethod(), rows[order[i]]);

    handlers.insert(unit.getMethod());
    // The kernel hands the lookup of "Util::" names to the module (the two frame names
    // belong to other namespaces).
    if (std::string_view(order[i]).substr(0, 6) != "Util::") continue;
    YUB_X asked(order[i]), entry, handler, found;
    ASSERT_EQ(call("Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 1);
    EXPECT_EQ(handler.getMethod(), rows[order[i]]);
  }
  EXPECT_EQ(rows.size(), 351u);
  // Aliases share their handlers.
  EXPECT_EQ(rows["Util::\xB4\xF2\xD3\xA1\xD0\xD0"], rows["Util::printLine"]);  // "Util::打印行"
  EXPECT_EQ(rows["Util::newMap"], rows["Util::newObject"]);
  EXPECT_EQ(rows["Util::createProc"], rows["Util::winExec"]);
  EXPECT_EQ(rows["Util::stricmp"], rows["Util::compareNoCase"]);
  EXPECT_EQ(handlers.size(), 300u);  // 351 names on 300 handlers
}

}  // namespace
}  // namespace runtime_test
