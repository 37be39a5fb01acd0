// A test host: loads the real yubRuntime.so by path as the programs do, binds its two
// exports, creates the kernel and points this program's runtime pointer at it. The
// kernel is freed and the library closed after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "yubtest/named_calls.h"
#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "yubtest/loaded_runtime.h"

namespace runtime_test {

class RuntimeHost : public NamedCallTest, protected yubtest::LoadedRuntime {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel));
  }

  void TearDown() override { unloadRuntime(kernel); }

  // YUB_freeRuntime, as a host calls it at shut-down.
  void freeKernel() { LoadedRuntime::freeKernel(kernel); }

  // "Runtime::amountModule" with a path; the id, or -1 when refused (the result stays -1).
  int32_t mount(const std::string& path) {
    YUB_X path_(path), id(-1);
    int32_t out = -1;
    if (call("Runtime::amountModule", &id, {&path_}) != 1) return -1;
    id.getInt(out);
    return out;
  }

  bool unmount(int32_t id) {
    YUB_X id_(id);
    return call("Runtime::unAmountModule", nullptr, {&id_}) == 1;
  }
};

}  // namespace runtime_test
