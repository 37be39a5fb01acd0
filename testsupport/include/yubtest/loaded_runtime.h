// The real yubRuntime.so loaded by path for a test, as the programs load it: its two exports
// bound, the kernel made, and this program's runtime pointer pointed at it. A host mixes
// it in beside ::testing::Test and keeps the kernel in its own member, so hosts whose base
// already has a `kernel` can use it too. The test program names yubRuntime among its
// MODULES (yub_test), which defines YUB_RUNTIME_LIBRARY.
#pragma once
#include <gtest/gtest.h>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "platform/dylib.h"

namespace yubtest {

class LoadedRuntime {
protected:
  // Opens the library and makes the kernel; a fatal failure when any step fails (the
  // caller wraps it in ASSERT_NO_FATAL_FAILURE).
  void loadRuntime(YUB_IEntry*& kernel) {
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

  // YUB_freeRuntime, as a host calls it at shut-down (expected to answer 1); nothing when
  // there is no kernel.
  void freeKernel(YUB_IEntry*& kernel) {
    if (kernel == nullptr) return;
    EXPECT_EQ(freeRuntime(), 1);
    kernel = nullptr;
    objmodel::setRuntimeEntry(nullptr);
  }

  // Frees the kernel when there is one, then closes the library.
  void unloadRuntime(YUB_IEntry*& kernel) {
    freeKernel(kernel);
    if (library != nullptr) platform::closeLibrary(library);
    library = nullptr;
  }

  void* library = nullptr;
  YUB_FreeRuntimeFn freeRuntime = nullptr;
};

}  // namespace yubtest
