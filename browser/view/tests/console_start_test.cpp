// End to end: scripts the dispatcher starts reach the real console program, whose paths
// hold blanks and come in the "\" page-path form and the quoted drive form.
#include <QTest>
#include <filesystem>

#include "view_fixture.h"

namespace view_test {
namespace {

class ConsoleStartTest : public ViewTest {};

TEST_F(ConsoleStartTest, DispatchedScriptsRunInTheConsoleProgram) {
  // The console finds its web root beside its own folder: a copy stands in the fixture's.
  std::filesystem::copy_file(browser_test::buildBin() + "/yubConsole", tree.path("bin/yubConsole"));
  writeWeb("my dir/b c.yubc", "Util::writeTextFile('/ran b.txt', 'b');");
  writeWeb("a b.yubc", "Util::writeTextFile('/ran a.txt', 'a');");
  makeView();
  YUB_X file("file:///my dir/b c.yubc"), word("a b");
  bv->openCmd(file, true);
  bv->openCmd(word, true);
  for (const char* written : {"wwwroot/ran b.txt", "wwwroot/ran a.txt"})
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(tree.path(written)); }, 30000))
        << written;
  EXPECT_EQ(tree.read("wwwroot/ran b.txt"), "b");
  EXPECT_EQ(tree.read("wwwroot/ran a.txt"), "a");
}

}  // namespace
}  // namespace view_test
