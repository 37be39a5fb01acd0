// The site lists of a folder, in a private temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "objmodel/folders.h"
#include "yubtest/current_folder.h"
#include "yubtest/temp_folder.h"

using namespace objmodel;
namespace fs = std::filesystem;

namespace {

// A temporary folder made the current one while the test runs; both undone afterwards.
class FolderTest : public ::testing::Test {
protected:
  // The temporary folder in the system's drive form.
  std::string systemRoot() const { return temp.sys(); }
  void touch(const char* name) { temp.write(name, "x"); }

  yubtest::TempFolder temp;
  const fs::path root{temp.path()};
  yubtest::CurrentFolder here{temp.path()};  // left before the folder is removed
};

TEST_F(FolderTest, ListWebSiteLists) {
  std::vector<std::string> list = {"stale"};
  EXPECT_FALSE(listWebSiteLists(systemRoot(), list));
  EXPECT_TRUE(list.empty());

  for (const char* name : {"webSites2.lst", "WEBSITES.LST", "webSites_a.lst", "webSites.txt",
                           "mySites.lst", "webSites.lst.bak"})
    touch(name);
  fs::create_directory(root / "webSitesDir.lst");
  EXPECT_TRUE(listWebSiteLists(systemRoot(), list));
  EXPECT_EQ(list, (std::vector<std::string>{"WEBSITES.LST", "webSites2.lst", "webSites_a.lst"}));
  EXPECT_FALSE(listWebSiteLists(systemRoot() + "/missing", list));
}

}  // namespace
