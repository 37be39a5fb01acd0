// The window bricks' own design lines, exactly, and what comes back when they are read
// again.
#include <gtest/gtest.h>

#include "gui/window_styles.h"
#include "wnd_host.h"

namespace bricks_test {
namespace {

using WndDesign = WndHost;

TEST_F(WndDesign, OwnLinesOfEachKind) {
  const struct {
    const char* name;
    std::string section;  // the brick's LDL after its name line
    std::string expected;
  } cases[] = {
      {"multiLineEdit",
       "[type]\tbrick_Edit\r\n(text)\tline one\r\n(ES_MULTILINE)\t1\r\n(ES_READONLY)\t7\r\n"
       "(ES_LEFT)\t1\r\n",
       "(ES_MULTILINE)\t1\r\n(ES_READONLY)\t1\r\n(WS_VISIBLE)\t1\r\n" + kDefaultFontLines},
      {"singleLineEdit", "[type]\tbrick_Edit\r\n(text)\thello\r\n(ES_MULTILINE)\t0\r\n",
       "(text)\thello\r\n(WS_VISIBLE)\t1\r\n" + kDefaultFontLines},
      {"edgedEdit", "[type]\tbrick_Edit\r\n(WS_EX_CLIENTEDGE)\t1\r\n",
       "(text)\t\r\n(WS_VISIBLE)\t1\r\n(WS_EX_CLIENTEDGE)\t1\r\n" + kDefaultFontLines},
      {"pushButton", "[type]\tbrick_Button\r\n(text)\tOK\r\n",
       "(text)\tOK\r\n(WS_VISIBLE)\t1\r\n" + kDefaultFontLines},
      {"radio", "[type]\tbrick_Button\r\n(style)\tRADIOBUTTON\r\n",
       "(text)\t\r\n(style)\tradioButton\r\n(BS_AUTORADIOBUTTON)\t1\r\n(WS_VISIBLE)\t1\r\n" +
           kDefaultFontLines},
      {"defaultPush", "[type]\tbrick_Button\r\n(BS_DEFPUSHBUTTON)\t1\r\n",
       "(text)\t\r\n(style)\tdefaultPushButton\r\n(BS_DEFPUSHBUTTON)\t1\r\n(WS_VISIBLE)\t1\r\n" +
           kDefaultFontLines},
      {"fontButton",
       "[type]\tbrick_Button\r\n(text)\tGo\r\n(font.name)\tArial\r\n(font.size)\t20\r\n",
       "(text)\tGo\r\n(WS_VISIBLE)\t1\r\n(font.name)\tArial\r\n(font.size)\t20\r\n"
       "(font.weight)\t400\r\n"},
      {"centred", "[type]\tbrick_Static\r\n(text)\tT\r\n(staticType)\tss_center\r\n",
       // shown whatever its style, so the window holds WS_VISIBLE
       "(text)\tT\r\n(WS_VISIBLE)\t1\r\n" + kDefaultFontLines + "(staticType)\tSS_CENTER\r\n"},
      {"ellipsis",
       "[type]\tbrick_Static\r\n(SS_ENDELLIPSIS)\t1\r\n(WS_VISIBLE)\t1\r\n(staticType)\tnone\r\n",
       "(text)\t\r\n(SS_ENDELLIPSIS)\t1\r\n(WS_VISIBLE)\t1\r\n" + kDefaultFontLines +
           "(staticType)\tSS_LEFT\r\n"},
      {"list", "[type]\tbrick_ListBox\r\n%\tlist.texts\r\n[]\ta\r\n",
       "(text)\t\r\n(LBS_NOINTEGRALHEIGHT)\t1\r\n(WS_VISIBLE)\t1\r\n"},
      {"checkList",
       "[type]\tbrick_ListBox\r\n(checkListBox)\t1\r\n(text)\tmenu\r\n(LBS_SORT)\t1\r\n",
       "(text)\tmenu\r\n(checkListBox)\t1\r\n(LBS_NOINTEGRALHEIGHT)\t1\r\n(LBS_SORT)\t1\r\n"
       "(WS_VISIBLE)\t1\r\n"},
      {"combo", "[type]\tbrick_ComboBox\r\n(text)\t7\r\n%\tcombo.texts\r\n[]\ta\r\n",
       "(text)\t\r\n(WS_VISIBLE)\t1\r\n"},
      {"tab", "[type]\tbrick_TabControl\r\n%\ttab.texts\r\n[]\tfirst\r\n[]\t7\r\n[]\tsecond\r\n",
       "(texts[0])\tfirst\r\n(texts[1])\tsecond\r\n"},
      {"slider", "[type]\tbrick_SliderControl\r\n(style)\tVERTICAL\r\n",
       "(style)\tvertical\r\n"},
      {"flatSlider", "[type]\tbrick_SliderControl\r\n(style)\tupright\r\n", ""},
      {"progress", "[type]\tbrick_ProgressControl\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadSons(std::string("[]\t") + c.name + "\r\n",
             std::string("%\t") + c.name + "\r\n" + c.section);
    ScadaBrick* b = root->findByName(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(own(b), c.expected);
  }
}

TEST_F(WndDesign, ButtonAndStaticFieldsReadBackAsTheyWere) {
  const struct {
    const char* name;
    const char* section;
    uint32_t mask, value;
  } cases[] = {
      {"check", "[type]\tbrick_Button\r\n(style)\tcheckBox\r\n", 0xF, gui::win::BS_AUTOCHECKBOX},
      {"tri", "[type]\tbrick_Button\r\n(BS_AUTO3STATE)\t1\r\n", 0xF, gui::win::BS_AUTO3STATE},
      {"ellipsis", "[type]\tbrick_Static\r\n(SS_ENDELLIPSIS)\t1\r\n", 0xC000,
       gui::win::SS_ENDELLIPSIS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    loadSons(std::string("[]\t") + c.name + "\r\n",
             std::string("%\t") + c.name + "\r\n" + c.section);
    EXPECT_EQ(ctl(root->findByName(c.name)).style() & c.mask, c.value);
    const std::string saved = design();
    freshPage(saved);
    ScadaBrick* again = root->findByName(c.name);
    ASSERT_NE(again, nullptr) << saved;
    EXPECT_EQ(ctl(again).style() & c.mask, c.value) << saved;
    EXPECT_EQ(design(), saved);
  }
}

TEST_F(WndDesign, AMultiLineEditLosesItsTextOnReloadASingleLineOneKeepsIt) {
  loadSons("[]\tm\r\n[]\ts\r\n",
           "%\tm\r\n[type]\tbrick_Edit\r\n(ES_MULTILINE)\t1\r\n"
           "%\ts\r\n[type]\tbrick_Edit\r\n");
  YUB_X lines("one\r\ntwo"), line("kept");
  ASSERT_EQ(call(root->findByName("m"), "setText", nullptr, {&lines}), 1);
  ASSERT_EQ(call(root->findByName("s"), "setText", nullptr, {&line}), 1);
  YUB_X got;
  call(root->findByName("m"), "getText", &got);
  EXPECT_EQ(text(got), "one\r\ntwo");  // CR LF between the lines
  freshPage(design());
  EXPECT_EQ(ctl(root->findByName("m")).text(), "");
  EXPECT_EQ(ctl(root->findByName("s")).text(), "kept");
}

}  // namespace
}  // namespace bricks_test
