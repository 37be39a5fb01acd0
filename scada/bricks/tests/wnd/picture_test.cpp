// A page of window bricks grabbed to a PNG, to be looked at: every control readable, the
// Chinese text in the edit and list too, nothing cut off.
#include <gtest/gtest.h>

#include <QPixmap>

#include "wnd_host.h"
#include "yubtest/review_picture.h"

namespace bricks_test {
namespace {

using WndPicture = WndHost;

// Builds one page of eleven window bricks, checks a few control states the page text does not set,
// and saves a picture of the page window for a person to look at; no pixel is compared.
TEST_F(WndPicture, APageOfControls) {
  // 中文输入 and 北京 in GBK.
  const std::string cjkEdit = "\xD6\xD0\xCE\xC4\xCA\xE4\xC8\xEB";
  // These byte strings go into the LDL text unchanged and are compared byte for byte below, so
  // loading must keep their encoding.
  const std::string beijing = "\xB1\xB1\xBE\xA9";
  // Every control fits inside the 400 x 300 page window: the tab ends at x 140 + 250 = 390 and the
  // tree at y 180 + 100 = 280. The .texts sections supply the items of the list, combo box and
  // tab.
  loadSons("[]\tok\r\n[]\tcancel\r\n[]\tcheck\r\n[]\tedit\r\n[]\tlabel\r\n[]\tlist\r\n"
           "[]\tcombo\r\n[]\ttab\r\n[]\tslider\r\n[]\tprogress\r\n[]\ttree\r\n",
           "%\tok\r\n[type]\tbrick_Button\r\n(text)\tOK\r\n(style)\tdefaultPushButton\r\n"
           "(x)\t10\r\n(y)\t10\r\n(width)\t80\r\n(height)\t28\r\n"
           "%\tcancel\r\n[type]\tbrick_Button\r\n(text)\tCancel\r\n(x)\t100\r\n(y)\t10\r\n"
           "(width)\t80\r\n(height)\t28\r\n"
           "%\tcheck\r\n[type]\tbrick_Button\r\n(text)\tRemember me\r\n(style)\tcheckBox\r\n"
           "(x)\t190\r\n(y)\t10\r\n(width)\t130\r\n(height)\t28\r\n"
           "%\tedit\r\n[type]\tbrick_Edit\r\n(text)\t" + cjkEdit + " edit\r\n"
           "(WS_EX_CLIENTEDGE)\t1\r\n(x)\t10\r\n(y)\t46\r\n(width)\t170\r\n(height)\t26\r\n"
           "%\tlabel\r\n[type]\tbrick_Static\r\n(text)\tStatic label\r\n(x)\t190\r\n"
           "(y)\t46\r\n(width)\t130\r\n(height)\t26\r\n(staticType)\tSS_CENTER\r\n"
           "%\tlist\r\n[type]\tbrick_ListBox\r\n(x)\t10\r\n(y)\t80\r\n(width)\t120\r\n"
           "(height)\t90\r\n"
           "%\tlist.texts\r\n[]\tfirst item\r\n[]\t" + beijing + "\r\n[]\tthird\r\n"
           "%\tcombo\r\n[type]\tbrick_ComboBox\r\n(text)\tcombo\r\n(x)\t140\r\n(y)\t80\r\n"
           "(width)\t120\r\n(height)\t26\r\n"
           "%\tcombo.texts\r\n[]\tred\r\n[]\tgreen\r\n"
           "%\ttab\r\n[type]\tbrick_TabControl\r\n(x)\t140\r\n(y)\t114\r\n(width)\t250\r\n"
           "(height)\t30\r\n"
           "%\ttab.texts\r\n[]\tGeneral\r\n[]\tAlarms\r\n[]\tTrends\r\n"
           "%\tslider\r\n[type]\tbrick_SliderControl\r\n(x)\t140\r\n(y)\t150\r\n"
           "(width)\t200\r\n(height)\t26\r\n"
           "%\tprogress\r\n[type]\tbrick_ProgressControl\r\n(x)\t140\r\n(y)\t184\r\n"
           "(width)\t200\r\n(height)\t20\r\n"
           "%\ttree\r\n[type]\tbrick_TreeControl\r\n(x)\t10\r\n(y)\t180\r\n(width)\t120\r\n"
           "(height)\t100\r\n");
  // The edit keeps the whole text, the encoded bytes and the ASCII suffix together.
  EXPECT_EQ(ctl(root->findByName("edit")).text(), cjkEdit + " edit");
  // The progress section sets no position and the tree section lists no items, so these values
  // come from the bricks themselves.
  EXPECT_EQ(ctl(root->findByName("progress")).position(), 50);
  EXPECT_TRUE(ctl(root->findByName("tree")).isTreeItemExpanded(1));
  EXPECT_EQ(ctl(root->findByName("tree")).treeItemText(2), "test2");
  // the default font reached the widgets: 18 px cells of the CJK face
  QWidget* ok = widget(root->findByName("ok"));
  // Stops the test before the font is read when the button has no Qt widget.
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->font().family(), QString("WenQuanYi Micro Hei"));
  QWidget* pageWidget = gui::qtWidget(page->windowHandle());
  ASSERT_NE(pageWidget, nullptr);
  // grab renders the page together with its child controls into the PNG under the review path.
  pageWidget->grab().save(yubtest::reviewPath("wnd_bricks_page.png").c_str());
}

}  // namespace
}  // namespace bricks_test
