// A test host: loads the real yubRuntime.so by path as the programs do, binds its two
// exports, creates the kernel and points this program's runtime pointer at it. The
// kernel is freed and the library closed after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "named_calls.h"
#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"

namespace runtime_test {

class RuntimeHost : public NamedCallTest {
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

  void* library = nullptr;
  YUB_FreeRuntimeFn freeRuntime = nullptr;
};

}  // namespace runtime_test
