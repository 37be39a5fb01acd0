// The LIST and LISTEXT readers: text to a container of record containers.
#include <gtest/gtest.h>

#include "../src/list_build.h"
#include "../src/list_reader.h"
#include "yubtest/named_calls.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace datastore;
using runtime_test::tree;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

class ListTest : public ::testing::Test {
protected:
  std::string read(std::string_view text, bool withNames) {
    YUB_X list;
    EXPECT_TRUE(buildList(parseList(text, withNames), list));
    return tree(list);
  }

  void TearDown() override { EXPECT_TRUE(rt.counts.empty()) << "objects left alive"; }

  FakeRuntime rt;
  RuntimeScope scope{&rt};
};

struct Case {
  const char* text;
  const char* expected;
};

TEST_F(ListTest, List) {
  const Case cases[] = {
      {"", "{}"},
      {"\r\n\n\r\n", "{}"},
      {"a\tb\r\n1\t2.5000\r\n", "{{'a' 'b'} {1 2.5}}"},
      {"a\tb\nc", "{{'a' 'b'} {'c'}}"},
      {"\r\na\r\n\r\nb\r\n", "{{'a'} {'b'}}"},
      // empty fields are kept, also at the ends
      {"\ta\t\tb\t", "{{'' 'a' '' 'b' ''}}"},
      {"\t", "{{'' ''}}"},
      // fields stay texts unless written as the runtime writes numbers
      {"007\t1.5\t-3\t1.000000e+006\t50%", "{{'007' '1.5' -3 1e+06 '50%'}}"},
      // a lone CR inside a line is part of its field
      {"a\rb\r\n", "{{'a\rb'}}"},
      // double-byte text passes unchanged (首页 CAD7 D2B3)
      {"\xCA\xD7\xD2\xB3\t/index.sca", "{{'\xCA\xD7\xD2\xB3' '/index.sca'}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text, false), c.expected);
  }
}

TEST_F(ListTest, ListExt) {
  const Case cases[] = {
      {"", "{}"},
      {"note\tcmd\tkey\r\n", "{}"},
      {"note\tcmd\tkey\r\nHome\t/index.sca\thome#h\r\n",
       "{{note:'Home' cmd:'/index.sca' key:'home#h'}}"},
      // the first non-empty line is the header
      {"\r\nn\tv\r\n\r\na\t1\r\nb\t2", "{{n:'a' v:1} {n:'b' v:2}}"},
      // fields beyond the header are nameless; missing ones are simply absent
      {"n\r\na\tb\tc\r\nd", "{{n:'a' 'b' 'c'} {n:'d'}}"},
      // an empty or repeated header name leaves its column nameless, so no field is lost
      {"n\t\tn\r\na\tb\tc", "{{n:'a' 'b' 'c'}}"},
      // header names are names even when they look like numbers
      {"1\t2\r\nx\ty", "{{1:'x' 2:'y'}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text, true), c.expected);
  }
}

TEST_F(ListTest, EveryContainerIsRegisteredOnceAndFreedWithTheList) {
  {
    YUB_X list;
    ASSERT_TRUE(buildList(parseList("a\r\nb\r\nc\r\n", false), list));
    EXPECT_EQ(rt.sent("Runtime::putObjIntoLC"), 4);  // the list and three records
    EXPECT_EQ(rt.counts.size(), 4u);
    for (const auto& [object, count] : rt.counts) EXPECT_EQ(count, 1);
  }
  EXPECT_TRUE(rt.counts.empty());
}

TEST_F(ListTest, ReplacesWhatTheResultHeld) {
  YUB_X result("old");
  ASSERT_TRUE(buildList(parseList("x", false), result));
  EXPECT_EQ(tree(result), "{{'x'}}");
}

}  // namespace
