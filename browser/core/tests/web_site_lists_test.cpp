// Which files of a user folder are site lists, in a private temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/core/web_site_lists.h"
#include "yubtest/temp_folder.h"

namespace browser_test {
namespace {

// A name matches when it starts with "webSites" and ends with ".lst", in any letter case, with any
// bytes between. "webSite.lst" fails the prefix, "webSites.lst.bak" fails the suffix, and the
// empty name fails both.
TEST(WebSiteLists, NamesOfTheFormWebSitesStarDotLstInAnyLetterCase) {
  const struct {
    const char* name;
    bool list;
  } cases[] = {
      {"webSites.lst", true},
      {"WEBSITES.LST", true},
      {"webSites2.lst", true},
      {"websites_a.Lst", true},
      {"webSites\xd6\xd0.lst", true},  // a GBK name between
      {"webSites.txt", false},
      {"mySites.lst", false},
      {"webSites.lst.bak", false},
      {"webSite.lst", false},
      {"webSiteslst", false},
      {"", false},
  };
  // The name is printed with each failure, so the failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(browser::isWebSiteList(c.name), c.list) << c.name;
}

// The expected order is byte order: "WEBSITES.LST" comes before "webSites2.lst" because uppercase
// sorts first, and '2' sorts before '_'.
TEST(WebSiteLists, TheListsOfAFolderSortedFoldersLeftOut) {
  yubtest::TempFolder temp;
  EXPECT_TRUE(browser::webSiteListsIn(temp.sys()).empty());

  for (const char* name : {"webSites2.lst", "WEBSITES.LST", "webSites_a.lst", "webSites.txt",
                           "mySites.lst", "webSites.lst.bak"})
    temp.write(name, "x");
  // A folder whose name matches the pattern is still left out.
  std::filesystem::create_directory(std::filesystem::path(temp.path()) / "webSitesDir.lst");
  EXPECT_EQ(browser::webSiteListsIn(temp.sys()),
            (std::vector<std::string>{"WEBSITES.LST", "webSites2.lst", "webSites_a.lst"}));
  // A folder that does not exist gives an empty list, not a failure.
  EXPECT_TRUE(browser::webSiteListsIn(temp.sys() + "/missing").empty());
}

}  // namespace
}  // namespace browser_test
