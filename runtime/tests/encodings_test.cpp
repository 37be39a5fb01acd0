// Text encodings on fixed bytes, called by name through the kernel.
#include <gtest/gtest.h>

#include "system_services_host.h"

namespace runtime_test {
namespace {

class Encodings : public KernelHost {};

// GBK 汉字, its UTF-8 form, its traditional form 漢字 in Big5, GBK and UTF-8.
constexpr const char* kGbkHanzi = "\xBA\xBA\xD7\xD6";
constexpr const char* kUtf8Hanzi = "\xE6\xB1\x89\xE5\xAD\x97";
constexpr const char* kBig5Trad = "\xBA\x7E\xA6\x72";
constexpr const char* kGbkTrad = "\x9D\x68\xD7\xD6";
constexpr const char* kUtf8Trad = "\xE6\xBC\xA2\xE5\xAD\x97";
// 国马门书 in GBK, and 國馬門書 (each with one traditional form) in GBK and Big5.
constexpr const char* kGbkSimple4 = "\xB9\xFA\xC2\xED\xC3\xC5\xCA\xE9";
constexpr const char* kGbkTrad4 = "\x87\xF8\xF1\x52\xE9\x54\x95\xF8";
constexpr const char* kBig5Trad4 = "\xB0\xEA\xB0\xA8\xAA\xF9\xAE\xD1";

TEST_F(Encodings, ConvertFixedBytes) {
  struct Case {
    const char* name;
    std::string in;
    std::string expect;
  };
  const Case cases[] = {
      {"Util::gbToUtf8", kGbkHanzi, kUtf8Hanzi},
      {"Util::utf8ToGb", kUtf8Hanzi, kGbkHanzi},
      {"Util::gbToBig5", kGbkHanzi, kBig5Trad},
      {"Util::big5ToGb", kBig5Trad, kGbkHanzi},
      {"Util::big5ToUtf8", kBig5Trad, kUtf8Trad},
      {"Util::utf8ToBig5", kUtf8Hanzi, kBig5Trad},
      {"Util::gbjtToGbft", kGbkHanzi, kGbkTrad},
      {"Util::gbftToGbjt", kGbkTrad, kGbkHanzi},
      {"Util::gbjtToGbft", kGbkSimple4, kGbkTrad4},
      {"Util::gbftToGbjt", kGbkTrad4, kGbkSimple4},
      {"Util::gbToBig5", kGbkSimple4, kBig5Trad4},
      {"Util::big5ToGb", kBig5Trad4, kGbkSimple4},
      // Characters the target lacks: "?" from UTF-8 into GBK, a blank into Big5.
      {"Util::utf8ToGb", "a\xD8\xA7" "b", "a?b"},       // an Arabic letter
      {"Util::utf8ToBig5", "a\xD8\xA7" "b", "a?b"},
      {"Util::gbToBig5", "a\xA8\xA1" "b", "a b"},       // ā
      // Invalid bytes in the source are replaced one by one and the rest converts.
      {"Util::gbToUtf8", "a\x81", "a\xEF\xBF\xBD"},
      {"Util::utf8ToGb", "\xFF" "a", "?a"},
      {"Util::big5ToUtf8", "\xFF" "a", "\xEF\xBF\xBD" "a"},
      // Traditional text stays traditional; ASCII passes every service.
      {"Util::gbjtToGbft", kGbkTrad, kGbkTrad},
      {"Util::gbftToGbjt", "Plain ASCII 1+1", "Plain ASCII 1+1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X in(c.in), out(7);
    ASSERT_EQ(call(c.name, &out, {&in}), 1);
    EXPECT_EQ(textOf(out), c.expect);
  }
}

TEST_F(Encodings, EveryServiceKeepsEmptyAndAsciiTextAndRefusesOtherKinds) {
  for (const char* name : {"Util::gbjtToGbft", "Util::gbftToGbjt", "Util::gbToBig5",
                           "Util::gbToUtf8", "Util::big5ToGb", "Util::big5ToUtf8",
                           "Util::utf8ToGb", "Util::utf8ToBig5"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(run(name, {YUB_X("")}), "''");
    EXPECT_EQ(run(name, {YUB_X("Hello, world! ~")}), "'Hello, world! ~'");
    EXPECT_EQ(run(name, {YUB_X(5)}), "refused");
    EXPECT_EQ(run(name, {}), "refused");
    EXPECT_EQ(run(name, {YUB_X(5)}, false), "'<untouched>'");  // no result: answered before the kind
  }
}

}  // namespace
}  // namespace runtime_test
