// The module-export macro, through a fixture module loaded as the runtime loads modules.
#include <gtest/gtest.h>

#include "objmodel/module_export.h"
#include "platform/dylib.h"
#include "recording_entry.h"

using namespace objmodel_test;

namespace {

bool runtimeIs(YUB_IEntry* module, YUB_IEntry* runtime) {
  YUB_X pointer, answer;
  pointer.setData(runtime);
  int32_t flag = 0;
  return objmodel::sendCall(module, "runtimeIs", &answer, {&pointer}) == 1 && answer.getInt(flag) &&
         flag == 1;
}

TEST(ModuleExport, SingletonAndRuntimePointer) {
  void* library = platform::openLibrary(OBJMODEL_FIXTURE_MODULE);
  ASSERT_NE(library, nullptr) << platform::lastLibraryError();
  auto acquire = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(
      platform::findSymbol(library, "YUB_getIEntryPtr_Module"));
  auto release = reinterpret_cast<YUB_FreeModuleFn>(platform::findSymbol(library, "YUB_freeModule"));
  ASSERT_NE(acquire, nullptr);
  ASSERT_NE(release, nullptr);
  // Only the two exports leave the library.
  EXPECT_EQ(platform::findSymbol(library, "_ZN8objmodel12runtimeEntryEv"), nullptr);

  RecordingEntry first, second;
  YUB_IEntry* module = acquire(&first);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(first.only(), "Fixture::constructed()");  // the pointer was set before construction
  EXPECT_TRUE(runtimeIs(module, &first));

  // A second call returns the same object and keeps the pointer.
  EXPECT_EQ(acquire(&second), module);
  EXPECT_TRUE(second.calls.empty());
  EXPECT_TRUE(runtimeIs(module, &first));

  EXPECT_EQ(release(), 1);
  EXPECT_EQ(release(), 0);  // a second free is harmless

  // After a free the next call makes a new object and takes its runtime.
  YUB_IEntry* again = acquire(&second);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(second.only(), "Fixture::constructed()");
  EXPECT_TRUE(runtimeIs(again, &second));
  EXPECT_EQ(release(), 1);
  EXPECT_TRUE(platform::closeLibrary(library));
}

}  // namespace
