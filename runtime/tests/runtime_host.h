// A test host: loads the real yubRuntime.so by path as the programs do, binds its two
// exports, creates the kernel and points this program's runtime pointer at it. The
// kernel is freed and the library closed after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"

namespace runtime_test {

class RuntimeHost : public ::testing::Test {
protected:
  void SetUp() override {
    library = platform::openLibrary(YUB_RUNTIME_LIBRARY);
    ASSERT_NE(library, nullptr) << platform::lastLibraryError();
    auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
        platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
    freeRuntime =
        reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
    ASSERT_TRUE(create && freeRuntime);
    kernel = create();
    ASSERT_NE(kernel, nullptr);
    objmodel::setRuntimeEntry(kernel);
  }

  void TearDown() override {
    freeKernel();
    if (library) platform::closeLibrary(library);
  }

  // YUB_freeRuntime, as a host calls it at shut-down.
  void freeKernel() {
    if (kernel == nullptr) return;
    EXPECT_EQ(freeRuntime(), 1);
    kernel = nullptr;
    objmodel::setRuntimeEntry(nullptr);
  }

  uint8_t call(const char* name, YUB_X* result, std::initializer_list<YUB_X*> args = {}) {
    return objmodel::sendCall(kernel, name, result, args);
  }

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

  // The string result of name (empty when refused or not a string).
  std::string text(const char* name) {
    YUB_X result;
    std::string out;
    if (call(name, &result) == 1) result.getString(out);
    return out;
  }

  void* library = nullptr;
  YUB_FreeRuntimeFn freeRuntime = nullptr;
  YUB_IEntry* kernel = nullptr;
};

// The int a value holds; -999 when it holds none.
inline int32_t intOf(const YUB_X& value) {
  int32_t out = -999;
  return value.getInt(out) ? out : -999;
}

}  // namespace runtime_test
