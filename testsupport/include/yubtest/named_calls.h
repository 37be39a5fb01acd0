// What every runtime test host shares: sending records by name to a kernel and reading what
// came back as short texts, so that case tables hold the expected outcome beside the input;
// reading lists and records back through the container's own methods; and redirecting the
// standard streams. The hosts differ only in where the kernel comes from: runtime_host.h
// loads the real yubRuntime.so, system_services_host.h makes one in the test program.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "yubtest/values.h"

namespace runtime_test {

// A value as tables write it: none, an int "3", a real always with a point or an exponent
// ("3.0", "1e+300", "nan" for any NaN), a string in single quotes, and the other kinds by
// name ("object", "null object", "method", "ref", "data").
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

using yubtest::intOf;
using yubtest::textOf;

// Element count of a list value ("getSize"); -1 when it holds no object or gives no count.
inline int32_t sizeOf(const YUB_X& list) {
  YUB_X size;
  int32_t n = -1;
  if (!list.isObject() || objmodel::sendCall(list.getObject(), "getSize", &size) != 1) return -1;
  size.getInt(n);
  return n;
}

// Element k of a list, or member `name` of a record ("get" with an index or a key).
inline YUB_X at(const YUB_X& list, int32_t k) {
  YUB_X index(k), element;
  objmodel::sendCall(list.getObject(), "get", &element, {&index});
  return element;
}
inline YUB_X member(const YUB_X& record, const char* name) {
  YUB_X key(name), value;
  objmodel::sendCall(record.getObject(), "get", &value, {&key});
  return value;
}

// The elements of a list value as show() writes them, a named one as "name=value";
// {"<not a container>"} when it gives no count.
inline std::vector<std::string> elementsOf(const YUB_X& list) {
  const int32_t n = sizeOf(list);
  if (n < 0) return {"<not a container>"};
  std::vector<std::string> out;
  for (int32_t i = 0; i < n; ++i) {
    YUB_X index(i), name, value;
    objmodel::sendCall(list.getObject(), "get", &value, {&index, &name});
    const std::string shown = show(value);
    out.push_back(name.getCStr() && *name.getCStr() ? name.getCStr() + ("=" + shown) : shown);
  }
  return out;
}

// A value with everything it holds, for comparing whole trees in one expectation: a
// container (an object that answers "getSize") as {name:value value ...}, its elements in
// order, a nameless one as its value alone, each element written the same way; every other
// value as show() writes it. Deeper than 16 levels reads "{...}"; an element that cannot be
// read ends the container with " !}".
inline std::string tree(YUB_IEntry* object, int depth = 0);
inline std::string tree(const YUB_IX& v, int depth = 0) {
  if (!v.isObject() || v.getObject() == nullptr) return show(v);
  return tree(v.getObject(), depth);
}
// An object by its entry: "object" when it gives no count.
inline std::string tree(YUB_IEntry* object, int depth) {
  YUB_X size;
  int32_t n = 0;
  if (object == nullptr) return "null object";
  if (objmodel::sendCall(object, "getSize", &size) != 1 || !size.getInt(n)) return "object";
  if (depth >= 16) return "{...}";
  std::string out = "{";
  for (int32_t k = 0; k < n; ++k) {
    YUB_X index(k), name, value;
    if (objmodel::sendCall(object, "get", &value, {&index, &name}) != 1) return out + " !}";
    if (k) out += ' ';
    if (name.getCStr() && *name.getCStr()) out += std::string(name.getCStr()) + ":";
    out += tree(value, depth + 1);
  }
  return out + "}";
}

// One row of an outcome table: a service, its arguments and the expected outcome().
struct Case {
  const char* name;
  std::vector<YUB_X> args;
  const char* expect;
};

// The result every call of outcome() starts with, so a refusal that leaves it can be told
// apart.
inline const char* const kUntouched = "<untouched>";

// A test that sends named calls to `kernel`, which the host's SetUp sets.
class NamedCallTest : public ::testing::Test {
protected:
  uint8_t call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(kernel, name, result, args);
  }

  // Sends one record straight to the kernel's entry with the arguments by pointer (so a
  // test can look at them afterwards); its count is the number given, so more than ten
  // reach the kernel's own check. The kernel's answer.
  uint8_t send(const char* name, YUB_X* result, const std::vector<YUB_X*>& args) {
    YUB_CallRecord record{};
    record.name = name;
    record.result = result;
    record.argc = static_cast<uint16_t>(args.size());
    for (std::size_t i = 0; i < args.size() && i < YUB_MAX_ARGS; ++i) record.argv[i] = args[i];
    return kernel->entry(&record);
  }
  uint8_t send(const char* name, YUB_X* result, std::vector<YUB_X>& args) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    return send(name, result, pointers);
  }

  // The outcome of a call as one short text: the result as show() writes it when the call
  // answered 1; "refused" when it answered 0 and left the result; "cleared" when it answered
  // 0 with the result none; otherwise the answer, a colon and the result. Without a result
  // wanted nothing is written, so an answer of 1 reads "'<untouched>'".
  std::string outcome(const char* name, const std::vector<YUB_X*>& args, bool wantResult = true) {
    YUB_X result(kUntouched);
    const uint8_t answer = send(name, wantResult ? &result : nullptr, args);
    const std::string shown = show(result);
    if (answer == 1) return shown;
    if (shown == "'" + std::string(kUntouched) + "'") return "refused";
    if (result.isNone()) return "cleared";
    return std::to_string(answer) + ":" + shown;
  }

  // The same with arguments given by value (copies live for the call).
  std::string run(const char* name, std::vector<YUB_X> args, bool wantResult = true) {
    std::vector<YUB_X*> pointers;
    for (YUB_X& a : args) pointers.push_back(&a);
    return outcome(name, pointers, wantResult);
  }

  void runTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string args;
      for (const YUB_X& a : c.args) args += (args.empty() ? "" : ", ") + show(a);
      SCOPED_TRACE(std::string(c.name) + "(" + args + ")");
      EXPECT_EQ(run(c.name, c.args), c.expect);
    }
  }

  // The string result of name (empty when refused or not a string).
  std::string text(const char* name) {
    YUB_X result;
    std::string out;
    if (call(name, &result) == 1) result.getString(out);
    return out;
  }

  // A new registered container from "Util::newObject" holding copies of the elements.
  YUB_X newObject(std::vector<YUB_X> elements = {}) {
    YUB_X object;
    EXPECT_EQ(send("Util::newObject", &object, elements), 1);
    return object;
  }

  // The handler the utility module registered under name; null when it has none.
  YUB_Handler handlerOf(const char* name) {
    YUB_X asked(name), entry, handler, found;
    return call("Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}) == 1
               ? handler.getMethod()
               : nullptr;
  }

  YUB_IEntry* kernel = nullptr;
};

// Redirects one standard descriptor (0, 1 or 2) to another descriptor (closed when that is
// negative) until restore() or the end of its life.
class Redirect {
public:
  Redirect(int fd, int replacement) : fd_(fd), saved_(dup(fd)) {
    flush();
    if (replacement >= 0) dup2(replacement, fd);
    else close(fd);
  }
  ~Redirect() { restore(); }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

  void restore() {
    if (saved_ < 0) return;
    flush();
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
  }

private:
  void flush() {
    if (fd_ == STDOUT_FILENO) std::fflush(stdout);
    if (fd_ == STDERR_FILENO) std::fflush(stderr);
  }
  int fd_;
  int saved_;
};

// Collects what is written to standard output or standard error while it lives.
class Capture {
public:
  explicit Capture(int fd) : file_(std::tmpfile()), redirect_(fd, fileno(file_)) {}
  ~Capture() {
    redirect_.restore();
    std::fclose(file_);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  // Everything written so far; the descriptor goes back to where it was (so what a failed
  // expectation prints afterwards is seen).
  std::string text() {
    redirect_.restore();
    std::string out;
    std::rewind(file_);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) out.append(buf, n);
    return out;
  }

private:
  std::FILE* file_;
  Redirect redirect_;
};

}  // namespace runtime_test
