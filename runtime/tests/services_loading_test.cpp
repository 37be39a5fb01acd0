// The runtime library starts without the large libraries its desktop, network, text-form,
// workbook and session services need: they come with yubRuntimeServices.so, loaded from
// beside the runtime library the first time a script uses one of them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "yubtest/runtime_host.h"

namespace runtime_test {
namespace {

bool loaded(const char* file) {
  void* handle = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

class ServicesLoading : public RuntimeHost {};

TEST_F(ServicesLoading, LargeLibrariesComeWithTheFirstServiceThatNeedsThem) {
  // Made and used for numbers and texts: nothing large is loaded.
  YUB_X a(2), b(3), sum;
  ASSERT_EQ(call("Util::add", &sum, {&a, &b}), 1);
  for (const char* file : {"yubRuntimeServices.so", "libQt6Core.so.6", "libcurl.so.4",
                           "libicuuc.so.72", "libfluidsynth.so.3"})
    EXPECT_FALSE(loaded(file)) << file;

  // Simplified to traditional forms need ICU: the services library is loaded then, and the
  // answer is the one the services give.
  YUB_X text("\xBA\xBA\xD7\xD6"), forms;
  ASSERT_EQ(call("Util::gbjtToGbft", &forms, {&text}), 1);
  ASSERT_TRUE(forms.isString());
  EXPECT_EQ(std::string(forms.getCStr()), "\x9D\x68\xD7\xD6");
  EXPECT_TRUE(loaded("yubRuntimeServices.so"));
  EXPECT_TRUE(loaded("libicuuc.so.72"));
}

}  // namespace
}  // namespace runtime_test
