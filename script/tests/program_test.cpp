// Program records: slot rules of a function, the function and class tables, instructions.
#include <gtest/gtest.h>

#include "script/program.h"

namespace script {
namespace {

// Slot indices follow the order of addition: $a is 0, the two sevens are 1 and 2, trim is 3, the
// empty name is 4, and the this slot comes last at 5.
TEST(Program, SlotsOfAFunction) {
  tagFUNCINFO f;
  // A variable mentioned twice keeps one slot; every constant gets its own.
  EXPECT_EQ(f.findVariable("$a"), -1);
  f.addVariable("$a", YUB_X(), VAR_EXTERN);
  EXPECT_EQ(f.findVariable("$a"), 0);
  f.addValue(YUB_X(int32_t{7}));
  f.addValue(YUB_X(int32_t{7}));
  // Three slots: $a at 0 and one per addValue at 1 and 2, because equal constants are not merged;
  // a constant is a static value slot.
  EXPECT_EQ(f.slotCount(), 3);
  EXPECT_EQ(f.slot(2)->storage, VAR_STATIC);
  EXPECT_EQ(f.slot(2)->kind, SLOT_VALUE);
  // findSlot hands back the same record that slot() gives for that index; a null name or an
  // unregistered name gives null.
  EXPECT_EQ(f.findSlot("$a"), f.slot(0));
  EXPECT_EQ(f.findSlot(nullptr), nullptr);
  EXPECT_EQ(f.findSlot("$b"), nullptr);

  // Re-adding a registered name changes that slot instead of appending.
  f.addName("trim", YUB_X());
  // The count stays at 4 (slots 0 to 2 plus trim at 3), and the slot's value becomes the later
  // "Util::trim", as copySlotName shows below.
  f.addName("trim", YUB_X("Util::trim"));
  EXPECT_EQ(f.slotCount(), 4);
  EXPECT_EQ(f.slot(3)->kind, SLOT_NAME);
  // Adding an existing variable only changes its storage in place, here from extern to static.
  f.addVariable("$a", YUB_X(int32_t{1}), VAR_STATIC);
  EXPECT_EQ(f.slotCount(), 4);
  EXPECT_EQ(f.slot(0)->storage, VAR_STATIC);

  // An empty name appends an unregistered slot.
  f.addName("", YUB_X());
  EXPECT_EQ(f.slotCount(), 5);
  // The index holds only $a and trim, so the empty-named slot at 4 can never be found by name.
  EXPECT_EQ(f.nameIndex.size(), 2u);

  YUB_X name, value;
  EXPECT_TRUE(f.copySlotName(3, name, value));
  EXPECT_STREQ(name.getCStr(), "trim");
  EXPECT_STREQ(value.getCStr(), "Util::trim");
  // With five slots (0 to 4), both 5 and -1 are out of range and copy nothing.
  EXPECT_FALSE(f.copySlotName(5, name, value));
  EXPECT_FALSE(f.copySlotName(-1, name, value));
  EXPECT_EQ(f.slot(5), nullptr);

  // The first call appends a local slot at the next free index, 5; the second call returns that
  // same index instead of adding another slot.
  const int32_t self = f.thisSlot();
  EXPECT_EQ(self, 5);
  EXPECT_EQ(f.slot(self)->storage, VAR_LOCAL);
  EXPECT_EQ(f.thisSlot(), self);
}

// Function names are unique in the table: add and rename both refuse a name that is already
// indexed.
TEST(Program, FunctionTable) {
  auto named = [](const char* n) {
    auto f = std::make_unique<tagFUNCINFO>();
    f->name = n;
    return f;
  };
  tagFUNCTABLE t;
  EXPECT_TRUE(t.add(named("Util::f")));
  EXPECT_TRUE(t.add(named("Util::m@")));
  auto again = named("Util::f");
  EXPECT_FALSE(t.add(std::move(again)));
  // A refused add leaves the moved-from pointer non-null, so the table takes ownership only on
  // success.
  ASSERT_NE(again, nullptr);  // refused: the caller still holds it
  EXPECT_EQ(t.functions.size(), 2u);
  EXPECT_EQ(t.find("Util::f"), t.functions[0].get());

  // Index 2 is past the two records and -1 is below them; a null name is refused even for a valid
  // index.
  EXPECT_FALSE(t.rename(2, "x"));
  EXPECT_FALSE(t.rename(-1, "x"));
  EXPECT_FALSE(t.rename(0, nullptr));
  // Renaming a record to its own name succeeds.
  EXPECT_TRUE(t.rename(0, "Util::f"));
  // A rename updates both the record's name and the lookup index, so the old key no longer finds
  // anything.
  EXPECT_TRUE(t.rename(1, "Util::m@C"));
  EXPECT_EQ(t.find("Util::m@"), nullptr);
  EXPECT_EQ(t.find("Util::m@C"), t.functions[1].get());
  EXPECT_EQ(t.functions[1]->name, "Util::m@C");

  // A second class's method renamed onto an existing name is refused: the first record keeps
  // its name and index entry, and the refused one can be taken out.
  EXPECT_TRUE(t.add(named("Util::m@")));
  // Both index entries survive the refused rename, and record 2 keeps its old name.
  EXPECT_FALSE(t.rename(2, "Util::m@C"));
  EXPECT_EQ(t.find("Util::m@C"), t.functions[1].get());
  EXPECT_EQ(t.find("Util::m@"), t.functions[2].get());
  // removeAt returns the owned record and drops its index entry; an index past the end returns
  // null.
  auto removed = t.removeAt(2);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->name, "Util::m@");
  EXPECT_EQ(t.find("Util::m@"), nullptr);
  EXPECT_EQ(t.functions.size(), 2u);
  EXPECT_EQ(t.removeAt(2), nullptr);
  EXPECT_TRUE(t.rename(1, "Util::old"));
  EXPECT_EQ(t.find("Util::m@C"), nullptr);
  EXPECT_EQ(t.find("Util::old"), t.functions[1].get());
}

// Class names are unique and lookup is case-sensitive, so "point" does not find "Point".
TEST(Program, ClassTable) {
  tagCLASSTABLE t;
  auto c = std::make_unique<tagCLASSINFO>();
  c->name = "Point";
  c->methods = {"Util::Point", "Util::move"};
  EXPECT_TRUE(t.add(std::move(c)));
  auto twin = std::make_unique<tagCLASSINFO>();
  twin->name = "Point";
  EXPECT_FALSE(t.add(std::move(twin)));
  EXPECT_EQ(t.classes.size(), 1u);
  EXPECT_EQ(t.find("Point")->methods.size(), 2u);
  EXPECT_EQ(t.find("point"), nullptr);
}

TEST(Program, Instructions) {
  const int32_t args[] = {1, 2};
  // The operand count comes from the two-element array, and the last argument becomes the result
  // slot 3.
  auto call = tagINSTRUCTION::makeCall(-1, "Util::add", args, 3);
  EXPECT_EQ(call->kind, INS_CALL);
  EXPECT_EQ(call->call.name, "Util::add");
  EXPECT_EQ(call->call.operandCount, 2);
  EXPECT_EQ(call->call.operands[1], 2);
  EXPECT_EQ(call->call.resultSlot, 3);
  // A fresh call carries no special kind, no direct entry and no cached function.
  EXPECT_EQ(call->call.special, SPECIAL_NONE);
  EXPECT_EQ(call->call.directEntry, nullptr);
  EXPECT_EQ(call->call.cachedFunction, nullptr);

  auto data = tagINSTRUCTION::makeDataBlock("LDL", "a=1", "body");
  EXPECT_EQ(data->kind, INS_DATABLOCK);
  EXPECT_EQ(data->data.body, "body");

  // A default-built if-else starts with zeroed ranges.
  tagINSTRUCTION ifElse(INS_IFELSE);
  EXPECT_EQ(ifElse.ifElse.elseEnd, 0);
  EXPECT_STREQ(instructionName(INS_DOWHILE), "dowhile");
  EXPECT_STREQ(instructionName(INS_DATABLOCK), "datablock");
  // A kind with no name, such as 0, gives "?".
  EXPECT_STREQ(instructionName(0), "?");
}

}  // namespace
}  // namespace script
