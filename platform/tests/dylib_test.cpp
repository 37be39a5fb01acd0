/*
 * Checks that `openLibrary`, `findSymbol` and `closeLibrary` accept program-side paths. Those are
 * paths converted by `fromOsPath`, with either separator, any letter case and GBK-encoded names.
 * `lastLibraryError` is empty after each successful call and non-empty after each failure.
 */
#include "platform/dylib.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ospath.h"
#include "yubtest/temp_folder.h"

namespace fs = std::filesystem;

// The fixture library's file, written by the build beside the tests.
static const char* const kFixture = PLATFORM_FIXTURE_LIBRARY;

TEST(DynamicLibrary, OpensByDriveFormGbkAndCaseInsensitivePath) {
  yubtest::TempFolder tmp;
  ASSERT_FALSE(tmp.path().empty());
  // Two copies of the fixture library, one with a mixed-case ASCII name and one with a non-ASCII
  // name, let the same symbol be reached through each path form.
  fs::copy_file(kFixture, tmp.path() + "/Fixture.so");
  fs::copy_file(kFixture, tmp.path() + "/中.so");
  const std::string folder = platform::fromOsPath(tmp.path());
  const std::string paths[] = {folder + "/Fixture.so", folder + "\\FIXTURE.SO",
                               folder + "/\xD6\xD0.so"};  // 中.so
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    void* library = platform::openLibrary(path);
    ASSERT_NE(library, nullptr) << platform::lastLibraryError();
    EXPECT_EQ(platform::lastLibraryError(), "");
    auto answer = reinterpret_cast<int (*)()>(platform::findSymbol(library, "yubFixtureAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // A missing symbol gives null and sets the error; the successful close that follows clears it
    // again.
    EXPECT_EQ(platform::findSymbol(library, "noSuchSymbol"), nullptr);
    EXPECT_NE(platform::lastLibraryError(), "");
    EXPECT_TRUE(platform::closeLibrary(library));
    EXPECT_EQ(platform::lastLibraryError(), "");
  }
}

// Every path here must fail to open, and so must a null handle. The bare system library name must
// fail too, because a name is taken as a file and the loader's search list is never tried.
TEST(DynamicLibrary, FailuresAreReported) {
  yubtest::TempFolder tmp;
  const char* const paths[] = {
      "",
      "\xFF.so",         // not GBK
      "libc.so.6",       // a bare name is a file here, never a search of the loader's list
      "Z:/no/such/library.so",
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(platform::openLibrary(path), nullptr);
    EXPECT_NE(platform::lastLibraryError(), "");
  }
  EXPECT_EQ(platform::findSymbol(nullptr, "x"), nullptr);
  EXPECT_FALSE(platform::closeLibrary(nullptr));
  EXPECT_NE(platform::lastLibraryError(), "");
}
