// The about box: its caption, first line and list as it opens.
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "browser/core/about_dialog.h"
#include "browser/core/gbk_texts.h"
#include "gui/qt_interop.h"
#include "yubtest/review_picture.h"

namespace {

TEST(AboutBox, ShowsTheNameVersionAndTheTwoListEntries) {
  browser::AboutDialog box;
  EXPECT_EQ(box.windowTitle(), gui::qtText(browser::texts::kAboutCaption));
  EXPECT_EQ(box.windowTitle(),
            QString::fromUtf8("关于 岚歌(Vantorel)浏览器( --基于佐夫文(YUB)构造-- )"));
  EXPECT_EQ(box.firstLine()->text(), QString::fromUtf8("岚歌(Vantorel)浏览器 1.0 版"));
  // Before it is shown the list is empty, because only showEvent fills it.
  EXPECT_EQ(box.list()->count(), 0) << "filled as it opens";
  // The zero-delay timer fires inside exec's event loop after the box is shown, so these checks
  // see the filled list; accept then ends exec.
  QTimer::singleShot(0, &box, [&box] {
    EXPECT_EQ(box.list()->count(), 2);
    EXPECT_EQ(box.list()->item(0)->text(), "test1");
    EXPECT_EQ(box.list()->item(1)->text(), "test2");
    // Saves a picture of the shown box to a file named by yubtest.
    box.grab().save(yubtest::reviewPath("yub_about_box.png").c_str());
    box.accept();
  });
  EXPECT_EQ(box.exec(), QDialog::Accepted);
  // The entries stay after closing; they are cleared only when the box next opens.
  EXPECT_EQ(box.list()->count(), 2);
}

}  // namespace
