// The colour services through the real library: which argument kinds each takes, the
// results, and the gradient list. The colour rules themselves are tabled in colour_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service_calls.h"

namespace runtime_test {
namespace {

// Each overload wraps one C++ value in a YUB_X, and the overload chosen sets the argument kind a
// service sees: X(2) is an integer, X(2.0) a real and X("2") a string, which is what separates the
// accepted rows from the refused ones below.
YUB_X X(const char* text) { return YUB_X(text); }
YUB_X X(int32_t value) { return YUB_X(value); }
YUB_X X(double value) { return YUB_X(value); }

using ColourServices = ServiceTest;

// Each row names a service, its arguments, the status it must return and what its result must then
// read as; every refused row expects status 0 with the result still reading as `untouched`, so a
// refusal writes nothing to it.
TEST_F(ColourServices, Table) {
  const std::string untouched = S("untouched");
  // Worked values: RGB(1,2,3) gives 0x030201 with red in the low byte; RGB keeps only a channel's
  // low byte, so 256 gives 0 and -1 gives 255; the empty colour text gives -16777216, which is
  // 0xFF000000 read as a signed 32-bit number.
  runAnswerTable({
      // Refused: counts and kinds.
      {"Util::RGB", {X(1), X(2)}, 0, untouched},
      {"Util::RGB", {X("1"), X(2), X(3)}, 0, untouched},
      {"Util::RGB", {X(1), X(2.0), X(3)}, 0, untouched},
      {"Util::toRGB", {X(1.0)}, 0, untouched},
      {"Util::toRGB", {YUB_X()}, 0, untouched},
      {"Util::getR", {X(2.0)}, 0, untouched},
      {"Util::toColorString", {X("Red")}, 0, untouched},
      {"Util::toColorString", {X(255.0)}, 0, untouched},
      {"Util::brightest", {}, 0, untouched},
      {"Util::ajustBright", {X(0x203040), YUB_X()}, 0, untouched},
      {"Util::ajustBright", {X(1.5), X(0.5)}, 0, untouched},
      {"Util::getColors", {X(0)}, 0, untouched},
      // Values.
      {"Util::RGB", {X(1), X(2), X(3)}, 1, I(0x030201)},
      {"Util::RGB", {X(256), X(0), X(0)}, 1, I(0)},
      {"Util::RGB", {X(-1), X(0), X(0)}, 1, I(255)},
      {"Util::toRGB", {X("#ff0000")}, 1, I(0x0000FF)},
      {"Util::toRGB", {X("")}, 1, I(-16777216)},
      {"Util::toRGB", {X("RGB(300,-5,7)")}, 1, I(0x0700FF)},
      {"Util::toRGB", {X("no such colour")}, 1, I(0)},
      {"Util::toRGB", {X(0x12345678)}, 1, I(0x12345678)},
      {"Util::getR", {X("255")}, 1, I(0)},
      {"Util::getR", {X(0x563412)}, 1, I(0x12)},
      {"Util::getG", {X("#123456")}, 1, I(0x34)},
      {"Util::getB", {X("Blue")}, 1, I(255)},
      {"Util::toColorString", {X(-16777216)}, 1, S("Transparent")},
      {"Util::toColorString", {X(0x0000FF)}, 1, S("Red")},
      {"Util::toColorString", {X(0x563412)}, 1, S("#123456")},
      {"Util::toColorString", {X(0x01000000)}, 1, S("#000000")},
      {"Util::toColorString", {X(0xFFFF00)}, 1, S("Aqua")},
      {"Util::brightest", {X(0)}, 1, I(0xFFFFFF)},
      {"Util::brightest", {X("navy")}, 1, I(0xFF0000)},
      {"Util::brightest", {X(static_cast<int32_t>(0xFF0000FF))}, 1, I(0x0000FF)},
      {"Util::ajustBright", {X(0x203040), X(0.5)}, 1, I(0x101820)},
      {"Util::ajustBright", {X(0x203040), X("0.5")}, 1, I(0x101820)},
      {"Util::ajustBright", {X(0x102030), X(2)}, 1, I(0x204060)},
      {"Util::ajustBright", {X(0x102030), X("inf")}, 1, I(0)},  // no number: 0.0
      {"Util::ajustBright", {X(0x102030), X("nan")}, 1, I(0)},
  });
}

TEST_F(ColourServices, EveryNameIsRegistered) {
  for (const char* name : {"Util::RGB", "Util::toRGB", "Util::toColorString", "Util::ajustBright",
                           "Util::brightest", "Util::getColors", "Util::getR", "Util::getG",
                           "Util::getB"})
    EXPECT_NE(handlerOf(name), nullptr) << name;
  // Util::RGB and Util::toRGB resolve to one handler, so that handler tells the three-integer form
  // from the one-argument form by what it is given.
  EXPECT_EQ(handlerOf("Util::RGB"), handlerOf("Util::toRGB"));
}

TEST_F(ColourServices, GradientListsTheSteps) {
  Args args{X(0), X(0xFFFFFF)};
  YUB_X result(3);  // not a list: a new one is made
  ASSERT_EQ(send("Util::getColors", &result, args), 1);
  std::vector<std::string> steps = elementsOf(result);
  ASSERT_EQ(steps.size(), 256u);
  EXPECT_EQ(steps.front(), I(0));
  EXPECT_EQ(steps[1], I(0x010101));
  EXPECT_EQ(steps.back(), I(0xFFFFFF));

  // A list already there keeps its elements; the colours follow them.
  YUB_X list = newObject({X("first")});
  // Both texts parse to 0x0000FF, so the gradient has a single step and adds one element after
  // "first".
  Args same{X("red"), X("#ff0000")};
  ASSERT_EQ(send("Util::getColors", &list, same), 1);
  EXPECT_EQ(elementsOf(list), (std::vector<std::string>{S("first"), I(0x0000FF)}));

  // The empty text parses to 0xFF000000, which differs from 0 only in the top byte, so the list
  // holds just the two ends.
  Args none{X(""), X(0)};
  YUB_X pair;
  ASSERT_EQ(send("Util::getColors", &pair, none), 1);
  EXPECT_EQ(elementsOf(pair), (std::vector<std::string>{I(-16777216), I(0)}));

  Args refused{X(1.0), X(0)};
  EXPECT_EQ(send("Util::getColors", nullptr, refused), 1);  // no result wanted: nothing checked
}

}  // namespace
}  // namespace runtime_test
