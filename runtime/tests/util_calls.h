// Calling utility services through the real kernel and reading their outcome as one short
// text, so that case tables can hold the expected outcome beside the input.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime_host.h"

namespace runtime_test {

// A value as tables write it: none, an int "3", a real always with a point or an
// exponent ("3.0", "1e+300", "nan" for any NaN), a string in single quotes, and the other kinds by name.
inline std::string show(const YUB_IX& v) {
  if (v.isNone()) return "none";
  if (v.isInt()) {
    int32_t i = 0;
    v.getInt(i);
    return std::to_string(i);
  }
  if (v.isReal()) {
    double d = 0;
    v.getReal(d);
    if (std::isnan(d)) return "nan";  // whatever its sign bit
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
    std::string text(buf, end);
    if (text.find_first_of(".ein") == std::string::npos) text += ".0";
    return text;
  }
  if (v.isString()) return v.getCStr() ? "'" + std::string(v.getCStr()) + "'" : "null string";
  if (v.isObject()) return v.getObject() ? "object" : "null object";
  if (v.isMethod()) return v.getMethod() ? "method" : "null method";
  if (v.isRef()) return v.getRef() ? "ref" : "null ref";
  return "data";
}

inline YUB_X I(int32_t v) { return YUB_X(v); }
inline YUB_X R(double v) { return YUB_X(v); }
inline YUB_X S(const char* v) { return YUB_X(v); }
inline YUB_X N() { return YUB_X(); }

// One row of a case table: a service, its arguments and the expected outcome().
struct Case {
  const char* name;
  std::vector<YUB_X> args;
  const char* expect;
};

// The result every call starts with, so a refusal that leaves it can be told apart.
inline const char* const kUntouched = "<untouched>";

class UtilTest : public RuntimeHost {
protected:
  // Sends name with the arguments (given by pointer, so tests can check them afterwards)
  // and answers: the result as show() writes it when the call answered 1; "refused" when
  // it answered 0 and left the result; "cleared" when it answered 0 with the result none;
  // otherwise the answer, a colon and the result.
  std::string outcome(const char* name, const std::vector<YUB_X*>& args, bool wantResult = true) {
    YUB_X result(kUntouched);
    YUB_CallRecord record{};
    record.name = name;
    record.result = wantResult ? &result : nullptr;
    record.argc = static_cast<uint16_t>(args.size());
    for (std::size_t i = 0; i < args.size() && i < YUB_MAX_ARGS; ++i) record.argv[i] = args[i];
    uint8_t answer = kernel->entry(&record);
    std::string shown = show(result);
    if (answer == 1) return shown;
    if (shown == "'" + std::string(kUntouched) + "'") return "refused";
    if (result.isNone()) return "cleared";
    return std::to_string(answer) + ":" + shown;
  }

  // The same with arguments given by value (copies live for the call).
  std::string run(const char* name, std::vector<YUB_X> args) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    return outcome(name, pointers);
  }

  void runTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string args;
      for (const YUB_X& a : c.args) args += (args.empty() ? "" : ", ") + show(a);
      SCOPED_TRACE(std::string(c.name) + "(" + args + ")");
      EXPECT_EQ(run(c.name, c.args), c.expect);
    }
  }

  // A new empty container from "Util::newObject", held by the returned value.
  YUB_X newObject() {
    YUB_X object;
    EXPECT_EQ(call("Util::newObject", &object), 1);
    return object;
  }
};

// Collects what is written to standard output (descriptor 1) while it lives.
class StdoutCapture {
public:
  StdoutCapture() {
    std::fflush(stdout);
    file_ = std::tmpfile();
    saved_ = dup(1);
    dup2(fileno(file_), 1);
  }
  ~StdoutCapture() {
    restore();
    std::fclose(file_);
  }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Everything written so far; standard output goes back to where it was.
  std::string text() {
    restore();
    std::string out;
    std::rewind(file_);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) out.append(buf, n);
    return out;
  }

private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
  }
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

}  // namespace runtime_test
