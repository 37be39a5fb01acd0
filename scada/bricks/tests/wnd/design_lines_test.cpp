// The window bricks' own design lines, exactly, and what comes back when they are read
// again.
#include <gtest/gtest.h>

#include <functional>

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
       "(text)\tline one\r\n(ES_MULTILINE)\t1\r\n(ES_READONLY)\t1\r\n(WS_VISIBLE)\t1\r\n" +
           kDefaultFontLines},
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
      {"list", "[type]\tbrick_ListBox\r\n%\tlist.texts\r\n[]\ta\r\n[]\t12\r\n",
       "(text)\t\r\n(LBS_NOINTEGRALHEIGHT)\t1\r\n(WS_VISIBLE)\t1\r\n[texts[0]]\ta\r\n"
       "[texts[1]]\t12\r\n"},
      {"checkList",
       "[type]\tbrick_ListBox\r\n(checkListBox)\t1\r\n(text)\tmenu\r\n(LBS_SORT)\t1\r\n",
       "(text)\tmenu\r\n(checkListBox)\t1\r\n(LBS_NOINTEGRALHEIGHT)\t1\r\n(LBS_SORT)\t1\r\n"
       "(WS_VISIBLE)\t1\r\n"},
      {"combo", "[type]\tbrick_ComboBox\r\n(text)\t7\r\n%\tcombo.texts\r\n[]\ta\r\n[]\tb\r\n",
       "(text)\t\r\n(WS_VISIBLE)\t1\r\n[texts[0]]\ta\r\n[texts[1]]\tb\r\n"},
      {"tab", "[type]\tbrick_TabControl\r\n%\ttab.texts\r\n[]\tfirst\r\n[]\t7\r\n[]\tsecond\r\n",
       "[texts[0]]\tfirst\r\n[texts[1]]\t7\r\n[texts[2]]\tsecond\r\n"},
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

// What a page holds comes back from its design text: a list's items and their commands (an
// item that reads as a number stays a text), a combo box's items, an edit's text of several
// lines, and a brick the page hides; the reloaded page writes the same design text.
TEST_F(WndDesign, ItemsTextsCommandsAndHiddenBricksSurviveAReload) {
  loadSons("[]\tlist\r\n[]\tcombo\r\n[]\tm\r\n[]\ts\r\n[]\thidden\r\n[]\tcloak\r\n",
           "%\tlist\r\n[type]\tbrick_ListBox\r\n[texts[0]]\tone\r\n[texts[1]]\t12\r\n"
           "%\tlist.cmds\r\n[]\tgo one\r\n[]\tgo 12\r\n"
           "%\tcombo\r\n[type]\tbrick_ComboBox\r\n%\tcombo.texts\r\n[]\tred\r\n[]\tblue\r\n"
           "%\tm\r\n[type]\tbrick_Edit\r\n(ES_MULTILINE)\t1\r\n"
           "%\ts\r\n[type]\tbrick_Edit\r\n"
           "%\thidden\r\n[type]\tbrick_Rect\r\n(visible)\t0\r\n"
           "%\tcloak\r\n[type]\tbrick_Edit\r\n(visible)\t0\r\n(text)\tsecret\r\n");
  YUB_X lines("one\r\ntwo\r\n(x)\t9"), line("kept");
  ASSERT_EQ(call(root->findByName("m"), "setText", nullptr, {&lines}), 1);
  ASSERT_EQ(call(root->findByName("s"), "setText", nullptr, {&line}), 1);
  YUB_X got;
  call(root->findByName("m"), "getText", &got);
  EXPECT_EQ(text(got), "one\r\ntwo\r\n(x)\t9");  // CR LF between the lines
  const std::string saved = design();

  freshPage(saved);
  EXPECT_EQ(design(), saved);
  EXPECT_EQ(ctl(root->findByName("m")).text(), "one\r\ntwo\r\n(x)\t9") << saved;
  EXPECT_EQ(ctl(root->findByName("s")).text(), "kept");
  ScadaBrick* list = root->findByName("list");
  ASSERT_NE(list, nullptr);
  YUB_X count, item, command, index(1);
  ASSERT_EQ(call(list, "getCount", &count), 1);
  int32_t items = 0;
  EXPECT_TRUE(count.getInt(items));
  EXPECT_EQ(items, 2) << saved;
  call(list, "getItemText", &item, {&index});
  EXPECT_EQ(text(item), "12");
  call(list, "getCmd", &command, {&index});
  EXPECT_EQ(text(command), "go 12") << saved;
  EXPECT_EQ(ctl(root->findByName("combo")).itemCount(), 2) << saved;
  EXPECT_EQ(root->findByName("hidden")->visible, 0) << saved;
  EXPECT_EQ(root->findByName("cloak")->visible, 0) << saved;
  EXPECT_FALSE(widget(root->findByName("cloak"))->isVisible());
}

// Items are items whatever their values: those the LDL reader makes numbers ("[]\t12" is the
// number 12) and those a script made objects (or emptied) before the bricks were built. A
// list, a combo box and a tab strip show each as its text in its place (a number as written,
// an object as "Util::toString" gives it, an empty value as nothing), a list's commands stay
// with their items, and a save writes them as texts, so the page loads back the same.
TEST_F(WndDesign, ItemsOfAnyValueAreShownSavedAndKeepTheirCommands) {
  YUB_X shownObject = ldlObject("%\tx\r\n[]\tx\r\n[]\t3\r\n"), shownText;
  ASSERT_EQ(objmodel::sendRuntime("Util::toString", &shownText, {&shownObject}), 1);
  const std::string objectText = text(shownText);
  ASSERT_FALSE(objectText.empty());

  // The page's items as the LDL reader reads them.
  const auto numbersFromText = [&] {
    loadSons("[]\tlist\r\n[]\tcombo\r\n[]\ttab\r\n",
             "%\tlist\r\n[type]\tbrick_ListBox\r\n"
             "%\tlist.texts\r\n[]\talpha\r\n[]\t12\r\n[]\tgamma\r\n[]\t1.5000\r\n"
             "%\tlist.cmds\r\n[]\tcmd-0\r\n[]\tcmd-1\r\n[]\tcmd-2\r\n[]\tcmd-3\r\n"
             "%\tcombo\r\n[type]\tbrick_ComboBox\r\n"
             "%\tcombo.texts\r\n[]\t\xBA\xEC\xC9\xAB\r\n[]\t12\r\n"
             "%\ttab\r\n[type]\tbrick_TabControl\r\n%\ttab.texts\r\n[]\tfirst\r\n[]\t-7\r\n"
             "[]\tlast\r\n");
  };
  // The page's objects as its design section makes them, changed as a script changes them
  // before the bricks are built.
  const auto objectsFromAScript = [&] {
    root.reset();
    objmodel::sendCall(page->pageContext(), "clear", nullptr);
    const std::string ldl =
        "%\t$$I\r\n[type]\tbrick_combination\r\n%\t$$I.sons\r\n[]\tlist\r\n[]\tcombo\r\n"
        "[]\ttab\r\n"
        "%\tlist\r\n[type]\tbrick_ListBox\r\n"
        "%\tlist.texts\r\n[]\talpha\r\n[]\tbeta\r\n[]\tgamma\r\n[]\tdelta\r\n"
        "%\tlist.cmds\r\n[]\tcmd-0\r\n[]\tcmd-1\r\n[]\tcmd-2\r\n[]\tcmd-3\r\n"
        "%\tcombo\r\n[type]\tbrick_ComboBox\r\n%\tcombo.texts\r\n[]\ta\r\n[]\tb\r\n"
        "%\ttab\r\n[type]\tbrick_TabControl\r\n%\ttab.texts\r\n[]\tfirst\r\n[]\tsecond\r\n"
        "[]\tthird\r\n";
    YUB_X source(ldl), context(static_cast<YUB_IEntry*>(page->pageContext()));
    ASSERT_EQ(objmodel::sendRuntime("Util::loadLDLString", nullptr, {&source, &context}), 1);
    const auto put = [&](const char* brick, int32_t index, const YUB_X& value) {
      YUB_X texts = member(member(context, brick), "texts"), at(index), copy(value);
      ASSERT_EQ(objmodel::sendCall(texts.getObject(), "set", nullptr, {&at, &copy}), 1);
    };
    put("list", 1, ldlObject("%\tx\r\n[]\tx\r\n[]\t3\r\n"));
    put("list", 3, YUB_X());
    put("combo", 0, ldlObject(""));
    put("tab", 1, ldlObject("%\tt\r\n[]\tt\r\n"));
    buildRoot(context);
  };

  using Rows = std::vector<std::pair<std::string, std::string>>;  // item text, its command
  using Item = std::pair<int, std::string>;                       // index, text
  const struct {
    const char* name;
    std::function<void()> make;
    Rows list;
    int comboCount;
    Item comboItem;
    int tabCount;
    Item tabItem;
    std::vector<std::string> savedLines;
  } cases[] = {
      {"numbers read from the design text", numbersFromText,
       {{"alpha", "cmd-0"}, {"12", "cmd-1"}, {"gamma", "cmd-2"}, {"1.5000", "cmd-3"}}, 2,
       {1, "12"}, 3, {1, "-7"},
       {"[texts[1]]\t12\r\n[texts[2]]\tgamma\r\n[texts[3]]\t1.5000\r\n",
        "[texts[0]]\t\xBA\xEC\xC9\xAB\r\n[texts[1]]\t12\r\n",
        "[texts[0]]\tfirst\r\n[texts[1]]\t-7\r\n[texts[2]]\tlast\r\n"}},
      {"objects and an empty value a script put", objectsFromAScript,
       {{"alpha", "cmd-0"}, {objectText, "cmd-1"}, {"gamma", "cmd-2"}, {"", "cmd-3"}}, 2,
       {1, "b"}, 3, {2, "third"},
       {"[texts[1]]\t" + objectText + "\r\n[texts[2]]\tgamma\r\n[texts[3]]\t\r\n",
        "[texts[1]]\tb\r\n", "[texts[2]]\tthird\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const auto check = [&](const std::string& saved) {
      ScadaBrick* list = root->findByName("list");
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(ctl(list).itemCount(), int(c.list.size())) << saved;
      for (int32_t i = 0; i < int32_t(c.list.size()); ++i) {
        YUB_X index(i), item, command;
        call(list, "getItemText", &item, {&index});
        EXPECT_EQ(text(item), c.list[std::size_t(i)].first) << saved;
        // The user's choice runs its own command.
        ctl(list).setCurrentIndex(i);
        EXPECT_EQ(call(list, "getCurCmd", &command), 1);
        EXPECT_EQ(text(command), c.list[std::size_t(i)].second) << saved;
      }
      gui::Control combo = ctl(root->findByName("combo"));
      ASSERT_EQ(combo.itemCount(), c.comboCount) << saved;
      EXPECT_EQ(combo.itemText(c.comboItem.first), c.comboItem.second);
      gui::Control tab = ctl(root->findByName("tab"));
      ASSERT_EQ(tab.itemCount(), c.tabCount) << saved;
      EXPECT_EQ(tab.itemText(c.tabItem.first), c.tabItem.second);
    };
    check("");
    const std::string saved = design();
    for (const std::string& line : c.savedLines)
      EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    freshPage(saved);
    check(saved);
    EXPECT_EQ(design(), saved);
  }
}

// A page window that has no native controls (one a console script loads and never shows)
// writes what its bricks' objects hold, the same design text as a page window with controls:
// a list's text, style flags, items and commands, a combo box's text and items, the texts of
// a single- and a multi-line edit, a tab strip's tabs, a vertical slider, a radio button, a
// centred static, a hidden brick, and the geometry as written when nothing was laid out.
TEST_F(WndDesign, APageWithoutControlsWritesWhatItsBricksHold) {
  const std::string sons =
      "[]\tlist\r\n[]\tcombo\r\n[]\tmemo\r\n[]\tline\r\n[]\ttab\r\n[]\tslider\r\n"
      "[]\tradio\r\n[]\tlabel\r\n[]\thidden\r\n[]\tcloak\r\n";
  const std::string sections =
      "%\tlist\r\n[type]\tbrick_ListBox\r\n(x)\t25.0000%\r\n(y)\t10\r\n(width)\t120\r\n"
      "(height)\t50.0000%\r\n(text)\tmenu\r\n(LBS_SORT)\t1\r\n"
      "%\tlist.texts\r\n[]\tone\r\n[]\t12\r\n%\tlist.cmds\r\n[]\tgo one\r\n[]\tgo 12\r\n"
      "%\tcombo\r\n[type]\tbrick_ComboBox\r\n(x)\t140\r\n(y)\t10\r\n(width)\t100\r\n"
      "(height)\t80\r\n(text)\tred\r\n%\tcombo.texts\r\n[]\tred\r\n[]\tblue\r\n"
      "%\tmemo\r\n[type]\tbrick_Edit\r\n(x)\t10\r\n(y)\t100\r\n(width)\t120\r\n"
      "(height)\t60\r\n(ES_MULTILINE)\t1\r\n(ES_READONLY)\t1\r\n(text)\tline one\r\n\tline two\r\n"
      "%\tline\r\n[type]\tbrick_Edit\r\n(text)\tsingle\r\n(WS_EX_CLIENTEDGE)\t1\r\n"
      "%\ttab\r\n[type]\tbrick_TabControl\r\n%\ttab.texts\r\n[]\tfirst\r\n[]\t7\r\n"
      "%\tslider\r\n[type]\tbrick_SliderControl\r\n(style)\tvertical\r\n"
      "%\tradio\r\n[type]\tbrick_Button\r\n(text)\tOK\r\n(style)\tradioButton\r\n"
      "%\tlabel\r\n[type]\tbrick_Static\r\n(text)\tT\r\n(staticType)\tSS_CENTER\r\n"
      "%\thidden\r\n[type]\tbrick\r\n(x)\t50.0000%\r\n(width)\t10\r\n[bgn.color]\tRed\r\n"
      "(visible)\t0\r\n"
      "%\tcloak\r\n[type]\tbrick_Edit\r\n(x)\t5\r\n(visible)\t0\r\n(text)\tsecret\r\n";
  loadSons(sons, sections);
  const std::string shown = design();
  for (const char* line : {"[texts[1]]\t12\r\n", "(text)\tline one\r\n\tline two\r\n",
                           "(x)\t25.0000%\r\n", "(text)\tmenu\r\n(LBS_NOINTEGRALHEIGHT)\t1\r\n"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;

  // The same page in a page window without a window, never laid out.
  root.reset();
  page = std::make_unique<scada::testing::FakePageWindow>(false);
  ASSERT_EQ(page->windowHandle(), 0);
  loadSons(sons, sections);
  root->width = 0;
  root->height = 0;
  root->afterMove();
  EXPECT_FALSE(ctl(root->findByName("list")).alive());
  EXPECT_EQ(design(), shown);
}

}  // namespace
}  // namespace bricks_test
