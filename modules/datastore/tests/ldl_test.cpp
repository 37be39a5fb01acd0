// The LDL reader: the lines the SCADA bricks write, read into containers and printed.
#include <gtest/gtest.h>

#include "../src/ldl_fill.h"
#include "../src/ldl_reader.h"
#include "../src/script_objects.h"
#include "yubtest/named_calls.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace datastore;
using runtime_test::tree;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

class LdlTest : public ::testing::Test {
protected:
  // A new target filled from the text, printed.
  std::string read(std::string_view text) {
    YUB_X target;
    newContainer(target);
    fillFromLdl(objectOf(target), parseLdl(text));
    return tree(target);
  }

  void TearDown() override { EXPECT_TRUE(rt.counts.empty()) << "objects left alive"; }

  FakeRuntime rt;
  RuntimeScope scope{&rt};
};

// A page as the page window writes it: the root group $$I with two sons, a button and a
// text brick, with geometry, dotted margin, border and background keys and style flags.
const char kPage[] =
    "<LDL>\r\n"
    "\r\n%\t$$I\r\n"
    "[type]\tbrick_combination\r\n"
    "\r\n%\t$$I.sons\r\n"
    "[]\tok\r\n"
    "[]\ttitle\r\n"
    "\r\n"
    "\r\n%\tok\r\n"
    "[type]\tbrick_Button\r\n"
    "(x)\t10\r\n"
    "(y)\t20\r\n"
    "(width)\t80\r\n"
    "(height)\t24\r\n"
    "(margin.left)\t3\r\n"
    "(margin.top)\t-2\r\n"
    "[border.color]\tRed\r\n"
    "[border.type]\tcommon\r\n"
    "(bgn.shadow.x)\t2\r\n"
    "(text)\tOK\r\n"
    "(BS_DEFPUSHBUTTON)\t1\r\n"
    "\r\n"
    "\r\n%\ttitle\r\n"
    "[type]\tbrick_text\r\n"
    "(x)\t50%\r\n"
    "(y)\t\r\n"
    "(width)\t100%-40\r\n"
    "(height)\t24\r\n"
    "(text)\tline 1\\nline 2\r\n"
    "(font.autoSizeRate)\t0.5000\r\n"
    "(alignX)\t1\r\n"
    "(alignY)\t1\r\n"
    "\r\n"
    "\r\n"
    "</LDL>\r\n";

TEST_F(LdlTest, ReadsAPageAsTheBricksWriteIt) {
  EXPECT_EQ(read(kPage),
            "{$$I:{type:'brick_combination' sons:{'ok' 'title'}}"
            " ok:{type:'brick_Button' x:10 y:20 width:80 height:24 margin:{left:3 top:-2}"
            " border:{color:'Red' type:'common'} bgn:{shadow:{x:2}} text:'OK' BS_DEFPUSHBUTTON:1}"
            " title:{type:'brick_text' x:'50%' y:'' width:'100%-40' height:24"
            " text:'line 1\\nline 2' font:{autoSizeRate:0.5} alignX:1 alignY:1}}");
}

TEST_F(LdlTest, LfLineEndsReadLikeCrLf) {
  std::string lf;
  for (char c : std::string(kPage))
    if (c != '\r') lf += c;
  EXPECT_EQ(read(lf), read(kPage));
}

TEST_F(LdlTest, FillsObjectsTheTargetAlreadyHoldsInPlace) {
  // The script runner hands over its shared variables: "$$I" is the page's own object.
  YUB_X target, page;
  newContainer(target);
  newContainer(page);
  YUB_X pageName("$$I"), keep("kept");
  objmodel::sendCall(objectOf(page), "set", nullptr, {&keep, &keep});
  objmodel::sendCall(objectOf(target), "set", nullptr, {&pageName, &page});

  fillFromLdl(objectOf(target), parseLdl("%\t$$I\r\n[type]\tbrick_combination\r\n"
                                         "%\t$$I.sons\r\n[]\ta\r\n"));
  EXPECT_EQ(tree(page), "{kept:'kept' type:'brick_combination' sons:{'a'}}");
}

TEST_F(LdlTest, ValuesAndTheirKinds) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      // bracket values are always texts
      {"[a]\t5", "{a:'5'}"},
      // parenthesis values and elements are numbers only in canonical form
      {"(a)\t5\r\n(b)\t-7\r\n(c)\t1.5000\r\n(d)\t1.000000e+006",
       "{a:5 b:-7 c:1.5 d:1e+06}"},
      {"(a)\t007\r\n(b)\t1.5\r\n(c)\t+1\r\n(d)\t#FF0000\r\n(e)\t", "{a:'007' b:'1.5' c:'+1' d:'#FF0000' e:''}"},
      {"[]\t5\r\n[]\t05\r\n[]\tx", "{5 '05' 'x'}"},
      // the value is the whole rest of the line, tabs included
      {"(a)\tx\ty", "{a:'x\ty'}"},
      // a repeated key keeps its place and takes the last value
      {"(a)\t1\r\n(b)\t2\r\n(a)\t3", "{a:3 b:2}"},
      // element keys address the elements of a member
      {"(texts[0])\tOne\r\n(texts[1])\tTwo\r\n(texts[2])\tThree",
       "{texts:{'One' 'Two' 'Three'}}"},
      {"(texts[2])\tC", "{texts:{none none 'C'}}"},
      // a member that holds no object becomes one when a dotted key needs it
      {"(margin)\t5\r\n(margin.left)\t3", "{margin:{left:3}}"},
      // lines before the first section fill the target itself
      {"(a)\t1\r\n%\tb\r\n(c)\t2", "{a:1 b:{c:2}}"},
      // a section path creates every missing object on the way
      {"%\ta.b.c\r\n(x)\t1", "{a:{b:{c:{x:1}}}}"},
      {"%\tlist[1]\r\n(x)\t1", "{list:{none {x:1}}}"},
      // double-byte names and values pass unchanged (中 D6D0, 文 CEC4)
      {"%\t\xD6\xD0\r\n[\xCE\xC4]\t\xD6\xD0\xCE\xC4", "{\xD6\xD0:{\xCE\xC4:'\xD6\xD0\xCE\xC4'}}"},
      // a second byte that looks like "]" does not end a key (\x81\x5D is one character)
      {"[k\x81]]\tv", "{k\x81]:'v'}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text), c.expected);
  }
}

TEST_F(LdlTest, ContinuationLinesJoinThePreviousValue) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"(text)\tline one\r\nline two\r\n(x)\t1", "{text:'line one\r\nline two' x:1}"},
      // a continued number is a text
      {"(n)\t5\r\nmore", "{n:'5\r\nmore'}"},
      {"[]\ta\r\nb\r\n[]\tc", "{'a\r\nb' 'c'}"},
      // blank and marker lines are skipped, not joined
      {"(t)\ta\r\n\r\nb\r\n</LDL>", "{t:'a\r\nb'}"},
      // a line that only looks like a member line (no TAB after the key) continues too
      {"(t)\ta\r\n(see below)\r\n[x]", "{t:'a\r\n(see below)\r\n[x]'}"},
      // one leading TAB marks a continuation line and is dropped, so such lines may look
      // like sections, members, markers or blank lines
      {"(t)\ta\r\n\t%\tx\r\n\t(b)\t2\r\n\t\r\n\t\tc\r\n\t</LDL>",
       "{t:'a\r\n%\tx\r\n(b)\t2\r\n\r\n\tc\r\n</LDL>'}"},
      // nothing to continue: right after a section line, or at the start
      {"stray\r\n%\ts\r\nstray\r\n(a)\t1", "{s:{a:1}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text), c.expected);
  }
}

TEST_F(LdlTest, MalformedLinesNeverCrashAndChangeNothingElse) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      // a section whose path cannot be read opens nothing: its lines are skipped
      {"%\t\r\n(a)\t1", "{}"},
      {"%\ta..b\r\n(a)\t1\r\n%\tok\r\n(b)\t2", "{ok:{b:2}}"},
      {"%\t.\r\n[]\tx", "{}"},
      {"%\t[0]\r\n(a)\t1", "{}"},
      // keys that cannot be read make continuation lines (here of nothing)
      {"()\tx", "{}"},
      {"(.a)\tx", "{}"},
      {"(a.)\tx", "{}"},
      {"(texts[4096])\tx", "{}"},
      {"(texts[99999999999999999999])\tx", "{}"},
      {"(\t", "{}"},
      {"[\t", "{}"},
      {"[]", "{}"},
      {"%", "{}"},
      {"%x", "{}"},
      {"\t\t\t", "{}"},
      {"\r", "{}"},
      {"\r\r\n\n", "{}"},
      // steps with odd brackets are plain names
      {"(a[x])\t1", "{a[x]:1}"},
      {"(a[])\t1", "{a[]:1}"},
      {"(a[0][1])\t2", "{a[0]:{none 2}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read(c.text), c.expected);
  }
  // the largest index still reads
  std::string largest = read("(texts[4095])\tx");
  EXPECT_TRUE(largest.starts_with("{texts:{none none "));
  EXPECT_TRUE(largest.ends_with(" none 'x'}}"));
}

TEST_F(LdlTest, StatementsOfTheLines) {
  std::vector<LdlStatement> s = parseLdl("%\tg.sons\r\n[]\ta\r\n(bgn.shadow.x)\t2\r\n[texts[3]]\tt\r\n");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].kind, LdlStatement::Kind::Section);
  EXPECT_EQ(s[0].path, (MemberPath{{"g", -1}, {"sons", -1}}));
  EXPECT_EQ(s[1].kind, LdlStatement::Kind::Element);
  EXPECT_EQ(s[1].value, "a");
  EXPECT_EQ(s[2].kind, LdlStatement::Kind::Value);
  EXPECT_EQ(s[2].path, (MemberPath{{"bgn", -1}, {"shadow", -1}, {"x", -1}}));
  EXPECT_EQ(s[3].kind, LdlStatement::Kind::Text);
  EXPECT_EQ(s[3].path, (MemberPath{{"texts", 3}}));
  EXPECT_EQ(s[3].value, "t");
}

TEST_F(LdlTest, ATargetThatRefusesEverythingIsLeftAlone) {
  struct Refuser final : YUB_IEntry {
    int calls = 0;
    uint8_t entry(YUB_CallRecord*) noexcept override { return ++calls, 0; }
  } refuser;
  fillFromLdl(&refuser, parseLdl("(a)\t1\r\n%\tb.c\r\n(d.e)\t2\r\n[]\tx"));
  EXPECT_GT(refuser.calls, 0);
  fillFromLdl(nullptr, parseLdl("(a)\t1"));
}

}  // namespace
