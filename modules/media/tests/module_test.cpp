// The media module's frame: its exports, its namespace and its direct-call answers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "media_module.h"
#include "meta_text.h"
#include "objmodel/container.h"
#include "yubtest/call.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace media_test;
using yubtest::call;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

// The fake runtime stands in for the kernel, and the module is driven only through named calls, as
// a script would reach it.
TEST(MediaModule, AnswersTheNamespaceMediaAndItsDirectCalls) {
  FakeRuntime rt;
  RuntimeScope scope{&rt};
  YUB_Module_Media module;
  YUB_X list;
  call(&rt, "Util::assureObject", nullptr, {&list});
  YUB_X old("old");
  call(list.getObject(), "add", nullptr, {&old});
  // The list already holds "old"; the answer replaces its members instead of appending, leaving
  // one unnamed member, Media.
  EXPECT_EQ(call(&module, "PhyModule::queryLogicModules", &list), 1);
  EXPECT_EQ(membersText(list), "=Media;");
  // Any argument makes the query refuse with 0.
  EXPECT_EQ(call(&module, "PhyModule::queryLogicModules", &list, {&old}), 0);

  for (const char* name : {"Media::getMetaFileInfo", "Media::newMediaPlayer",
                           "PhyModule::queryLogicModules", "Runtime::getDirectCallInfo"}) {
    SCOPED_TRACE(name);
    YUB_X asked(name), entry, handler, found;
    // Each direct call resolves to this module as its entry and to the same method its table finds
    // by name.
    ASSERT_EQ(call(&module, "Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 1);
    EXPECT_EQ(entry.getObject(), &module);
    EXPECT_EQ(handler.getMethod(), module.table()->findMethod(name));
    EXPECT_NE(handler.getMethod(), nullptr);
  }
  YUB_X unknown("Media::stop"), entry, handler, found;
  // A name the table lacks, and a method the module lacks, both answer 0.
  EXPECT_EQ(call(&module, "Runtime::getDirectCallInfo", &found, {&unknown, &entry, &handler}), 0);
  EXPECT_EQ(call(&module, "Media::nothing", nullptr), 0);
  // A zero-initialized call record is refused with 0.
  YUB_CallRecord unsound{};
  EXPECT_EQ(module.entry(&unsound), 0);
}

// The library as the runtime loads it: both exports, one module object until it is freed.
TEST(MediaModule, LibraryExportsMakeAndFreeTheModule) {
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's text.
  void* library = dlopen(YUB_MEDIA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto get = reinterpret_cast<YUB_GetIEntryPtrModuleFn>(dlsym(library, "YUB_getIEntryPtr_Module"));
  auto release = reinterpret_cast<YUB_FreeModuleFn>(dlsym(library, "YUB_freeModule"));
  ASSERT_NE(get, nullptr);
  ASSERT_NE(release, nullptr);
  FakeRuntime rt;
  YUB_IEntry* module = get(&rt);
  ASSERT_NE(module, nullptr);
  // The library keeps one module object, so a second request returns the same one.
  EXPECT_EQ(get(&rt), module);
  YUB_X asked("Media::getMetaFileInfo"), entry, handler, found;
  EXPECT_EQ(call(module, "Runtime::getDirectCallInfo", &found, {&asked, &entry, &handler}), 1);
  // entry was set to the module; it is cleared before the module is freed.
  entry.clear();
  // The first release frees the module and answers 1; a second finds none and answers 0.
  EXPECT_EQ(release(), 1);
  EXPECT_EQ(release(), 0);
  dlclose(library);
}

}  // namespace
