// The string and colour services' tables through the real library: each row gives the
// answer and the result apart, the result starting as the text "untouched", and results
// are written as yubtest/named_calls.h shows them (S("abc") is "'abc'", I(5) is "5").
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objmodel/value.h"
#include "yubtest/runtime_host.h"

namespace runtime_test {

// Expected results, as show() writes a string and an int.
inline std::string S(const std::string& text) { return "'" + text + "'"; }
inline std::string I(int64_t value) { return std::to_string(static_cast<int32_t>(value)); }

using Args = std::vector<YUB_X>;

// One row: a service, its arguments, the answer and the result.
struct AnswerCase {
  const char* name;
  Args args;
  uint8_t answer;
  std::string result;
};

class ServiceTest : public RuntimeHost {
protected:
  void runAnswerTable(const std::vector<AnswerCase>& cases) {
    for (const AnswerCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.args.size()) + " arguments");
      Args args = c.args;
      YUB_X result("untouched");
      EXPECT_EQ(send(c.name, &result, args), c.answer);
      EXPECT_EQ(show(result), c.result);
    }
  }
};

}  // namespace runtime_test
