// The brick tree a design section describes: listed sons resolved to their own sections,
// member sections under a group's ".sons" path, both in the order a load appends them.
#include <gtest/gtest.h>

#include "pageeditor/brick_tree.h"

namespace pageeditor {
namespace {

// Renders each node as "parent>name:kind " so that a whole tree compares as one string. The root's
// parent is empty, so the string begins with ">".
std::string describe(const std::vector<BrickNode>& nodes) {
  std::string out;
  for (const BrickNode& node : nodes) out += node.parent + ">" + node.name + ":" + node.kind + " ";
  return out;
}

TEST(BrickTree, SectionsToBricks) {
  // Most cases start from this root section of type brick_combination.
  const std::string head = "<LDL>\r\n%\t$$I\r\n[type]\tbrick_combination\r\n";
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"no root", "%\t$a\r\n[type]\tbrick\r\n", ""},
      {"root alone", head, ">$$I:brick_combination "},
      {"listed sons resolve to their sections",
       head + "%\t$$I.sons\r\n[]\t$a\r\n[]\t$b\r\n\r\n%\t$a\r\n[type]\tbrick_text\r\n"
              "%\t$b\r\n[type]\tbrick_line\r\n",
       ">$$I:brick_combination $$I>$a:brick_text $$I>$b:brick_line "},
      {"a listed son without a section is not built",
       head + "%\t$$I.sons\r\n[]\t$a\r\n[]\tbanner\r\n%\t$a\r\n[type]\tbrick\r\n"
              "%\tbanner\r\n[type]\tbrick\r\n",
       // "banner" has a section, so the text describes it; a load is what drops it.
       ">$$I:brick_combination $$I>$a:brick $$I>banner:brick "},
      {"member sections in order with listed sons around them",
       head + "%\t$$I.sons\r\n[]\t$a\r\n%\t$$I.sons.banner\r\n[type]\tbrick_text\r\n"
              "%\t$$I.sons\r\n[]\t$b\r\n%\t$a\r\n[type]\tbrick\r\n%\t$b\r\n[type]\tbrick\r\n",
       ">$$I:brick_combination $$I>$a:brick $$I>banner:brick_text $$I>$b:brick "},
      {"a member section opened twice is one son",
       head + "%\t$$I.sons.x\r\n[type]\tbrick\r\n%\t$$I.sons.x\r\n(x)\t1\r\n",
       ">$$I:brick_combination $$I>x:brick "},
      {"nested groups, both forms",
       head + "%\t$$I.sons.g\r\n[type]\tbrick_combination\r\n%\t$$I.sons.g.sons\r\n"
              "[]\t$c\r\n%\t$$I.sons.g.sons.d\r\n[type]\tbrick_text\r\n%\t$c\r\n[type]\tbrick\r\n",
       ">$$I:brick_combination $$I>g:brick_combination g>$c:brick g>d:brick_text "},
      {"a son listing its own ancestor stops there",
       head + "%\t$$I.sons\r\n[]\t$g\r\n%\t$g\r\n[type]\tbrick_combination\r\n%\t$g.sons\r\n"
              "[]\t$g\r\n",
       ">$$I:brick_combination $$I>$g:brick_combination $g>$g:brick_combination "},
      {"template root", "%\t$$Template\r\n[type]\tbrick_combination\r\n%\t$$Template.sons\r\n"
                        "[]\t$t\r\n%\t$t\r\n[type]\tbrick\r\n",
       ">$$Template:brick_combination $$Template>$t:brick "},
  };
  // Each case's trace names it in any failure message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describe(bricksOfSection(c.text)), c.expected);
  }
}

// missingBricks matches by name, kind and parent, and counts duplicates. Of two equal "a" sons,
// losing one reports one. A changed kind or parent reports the shown brick, and an empty reread
// reports every shown brick.
TEST(BrickTree, MissingBricksByNameKindAndParent) {
  // The two equal sons check that matching counts each copy rather than the name alone.
  const std::vector<BrickNode> shown = {
      {"$$I", "brick_combination", ""}, {"a", "brick", "$$I"}, {"a", "brick", "$$I"},
      {"$t", "brick_text", "$$I"}};
  struct Case {
    const char* name;
    std::vector<BrickNode> reread;
    std::string missing;
  } cases[] = {
      {"same tree", shown, ""},
      {"one of two equal sons lost", {shown[0], shown[1], shown[3]}, "$$I>a:brick "},
      {"another kind", {shown[0], shown[1], shown[2], {"$t", "brick", "$$I"}},
       "$$I>$t:brick_text "},
      {"another parent", {shown[0], shown[1], shown[2], {"$t", "brick_text", "a"}},
       "$$I>$t:brick_text "},
      {"nothing read back", {}, describe(shown)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Results are compared as described text, so their order matters too.
    EXPECT_EQ(describe(missingBricks(shown, c.reread)), c.missing);
  }
}

}  // namespace
}  // namespace pageeditor
