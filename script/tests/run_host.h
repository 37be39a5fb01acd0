// A test host for running scripts: loads the real yubRuntime.so by path as the programs do,
// points this program's runtime pointer at its kernel, and captures standard output and the
// debugger output. The kernel is freed and the library closed after each test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/debug.h"
#include "script/runner.h"
#include "yubtest/loaded_runtime.h"
#include "yubtest/values.h"

namespace script::test {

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

class RunHost : public ::testing::Test, protected yubtest::LoadedRuntime {
public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel));
  }

  void TearDown() override {
    unloadRuntime(kernel);
  }

  uint8_t call(YUB_IEntry* target, const char* name, YUB_X* result,
               std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(target, name, result, args);
  }

  // A new empty container from the runtime, held by the returned value.
  YUB_X newObject() {
    YUB_X object;
    EXPECT_EQ(objmodel::sendRuntime("Util::newObject", &object), 1);
    return object;
  }

  // The member's value of a container (none when missing).
  YUB_X member(const YUB_X& object, const char* name) {
    YUB_X key(name), out;
    call(object.getObject(), "get", &out, {&key});
    return out;
  }

  // Loads the text into the runner and runs it once with the variables object (may be
  // none); returns what the script printed.
  std::string run(MyScriptRunner& runner, const std::string& text, YUB_X* variables = nullptr,
                  YUB_X* result = nullptr) {
    YUB_X source(text), loaded;
    StdoutCapture out;
    EXPECT_EQ(call(&runner, "loadScript", &loaded, {&source}), 1);
    int32_t ok = 0;
    loaded.getInt(ok);
    EXPECT_EQ(ok, 1) << "does not compile: " << text;
    if (variables) {
      EXPECT_EQ(call(&runner, "run", result, {variables}), 1);
    } else {
      EXPECT_EQ(call(&runner, "run", result), 1);
    }
    return out.text();
  }

  // Compiles and runs the text in a runner of its own; returns what it printed.
  std::string runText(const std::string& text) {
    auto* runner = new MyScriptRunner();
    std::string printed = run(*runner, text);
    destroy(runner);
    return printed;
  }

  // "delete", as the runtime sends it.
  void destroy(MyScriptRunner* runner) {
    EXPECT_EQ(call(runner, "delete", nullptr), 1);
  }

  YUB_IEntry* kernel = nullptr;
};

using yubtest::intOf;

}  // namespace script::test
