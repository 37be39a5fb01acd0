// Temporary files: atomic creation under unique names, even from many threads at once, and
// deletion by the owner only.
#include "gui/temp_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "yubtest/temp_folder.h"

using gui::TempFile;

TEST(DrawTempFile, RefusesBadExtensionsAndFolders) {
  yubtest::TempFolder dir;
  EXPECT_FALSE(TempFile::create("a/b", dir.path()));
  EXPECT_FALSE(TempFile::create(std::string_view("x\0y", 3), dir.path()));
  EXPECT_FALSE(TempFile::create(".png", dir.path("no/such/folder")));
}

// 8 threads each creating 40 files gives 320 in all; the set of their names must be just as large,
// so no two creations ever got the same name.
TEST(DrawTempFile, ConcurrentCreationGivesDistinctOwnedFiles) {
  yubtest::TempFolder dir;
  constexpr int kThreads = 8, kEach = 40;
  std::mutex lock;
  std::vector<TempFile> files;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        std::optional<TempFile> f = TempFile::create(".png", dir.path());
        // The lock covers the shared vector and also the assertion; a failing ASSERT_TRUE only
        // returns from the lambda, ending that thread's loop early, and the size check after the
        // joins then fails.
        std::lock_guard guard(lock);
        ASSERT_TRUE(f.has_value());
        files.push_back(std::move(*f));
      }
    });
  for (std::thread& t : threads) t.join();
  ASSERT_EQ(files.size(), size_t(kThreads * kEach));
  std::set<std::string> names;
  for (const TempFile& f : files) {
    std::string name = std::filesystem::path(f.osPath()).filename().string();
    EXPECT_EQ(name.rfind("yub", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 4), ".png");
    EXPECT_TRUE(std::filesystem::exists(f.osPath()));
    // Masking with perms::all leaves only the nine permission bits, which must be exactly owner
    // read and owner write.
    EXPECT_EQ(std::filesystem::status(f.osPath()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), files.size());
  // Clearing the vector destroys every TempFile, and together they must remove every file they
  // made, leaving the folder empty.
  files.clear();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(DrawTempFile, DeletesOnlyTheFileItCreated) {
  yubtest::TempFolder dir;
  std::string path;
  {
    std::optional<TempFile> f = TempFile::create(".tmp", dir.path());
    ASSERT_TRUE(f);
    path = f->osPath();
    EXPECT_EQ(f->systemPath(), "Z:" + path);
    // Someone else removes it and puts their own file under the same name.
    std::filesystem::remove(path);
    std::ofstream(path) << "theirs";
  }
  // The destructor ran at the end of the block, yet the file now under that name survives: a
  // TempFile deletes only the file it created itself, not whatever later took its name.
  EXPECT_TRUE(std::filesystem::exists(path));

  // An empty extension is accepted, unlike the ones refused in the first test.
  std::optional<TempFile> a = TempFile::create("", dir.path());
  ASSERT_TRUE(a);
  std::string aPath = a->osPath();
  TempFile moved = std::move(*a);
  a.reset();  // the moved-from object owns nothing
  EXPECT_TRUE(std::filesystem::exists(aPath));
  moved = std::move(*TempFile::create("", dir.path()));  // assignment deletes the old file
  EXPECT_FALSE(std::filesystem::exists(aPath));
}
