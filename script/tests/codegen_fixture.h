// Compiles texts with the real compiler under a stand-in runtime (which makes the containers
// of "->" callee constants) and lists the result.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dump.h"
#include "script/compiler.h"
#include "yubtest/fake_runtime.h"

namespace script::test {

using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

struct ListingCase {
  const char* text;
  std::string listing;
};

class Codegen : public testing::Test {
protected:
  // Declared first, destroyed last: a compiler made in a test dies before it, so the callee
  // constants it holds are released through it.
  FakeRuntime runtime;
  RuntimeScope scope{&runtime};

  // The main function's listing of a text that must compile.
  static std::string listing(std::string_view text) {
    MyScriptCompiler c;
    EXPECT_TRUE(c.compile(text)) << text;
    return dumpCode(*c.mainFunction());
  }

  static void expectListings(std::initializer_list<ListingCase> cases) {
    for (const ListingCase& c : cases) {
      SCOPED_TRACE(c.text);
      EXPECT_EQ(listing(c.text), c.listing);
    }
  }
};

}  // namespace script::test
