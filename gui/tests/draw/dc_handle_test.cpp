// DC handles reach scripts as ints: live for one paint, unknown, stale, forged and other-kind
// ids draw nothing. The Qt painter behind a painting DC, for the graphics objects. And the
// recording DC's log, which the brick tests read.
#include "gui/dc_handle.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "draw_test_util.h"
#include "gui/image_dc.h"
#include "gui/qt_interop.h"
#include "gui/recording_dc.h"
#include "platform/handles.h"

using namespace gui;
using namespace drawtest;

TEST(DrawDcHandle, OnlyALiveHandleDraws) {
  ImageDc dc(10, 10);
  paintWhite(dc);
  auto fillRed = [](Dc& d) { d.fillArgb({0, 0, 10, 10}, 0xFFFF0000); };
  int dummy = 0;
  int32_t windowId = platform::registerHandle(platform::HandleKind::Window, &dummy);
  int32_t stale;
  {
    ScopedDcHandle handle(dc);
    stale = handle.id();
    ASSERT_GT(stale, 0);
    EXPECT_EQ(dcFromHandle(stale), &dc);
    const std::vector<int32_t> forged = {0, -1, stale + 1000, INT32_MAX, windowId};
    for (int32_t id : forged) {
      SCOPED_TRACE(id);
      EXPECT_EQ(dcFromHandle(id), nullptr);
      EXPECT_FALSE(withDc(id, fillRed));
    }
    EXPECT_EQ(at(dc, 5, 5), kWhite);
  }
  EXPECT_EQ(dcFromHandle(stale), nullptr);
  EXPECT_FALSE(withDc(stale, fillRed));
  EXPECT_EQ(at(dc, 5, 5), kWhite);
  {
    ScopedDcHandle again(dc);  // a new paint gets a new id; the old one stays dead
    EXPECT_NE(again.id(), stale);
    EXPECT_TRUE(withDc(again.id(), fillRed));
    EXPECT_EQ(dcFromHandle(stale), nullptr);
  }
  EXPECT_EQ(at(dc, 5, 5), kRed);
  platform::releaseHandle(windowId, platform::HandleKind::Window);
}

TEST(DrawQtPainter, HasTheDcsOriginAndClipAndLeavesTheDcAsItWas) {
  ImageDc dc(20, 20);
  paintWhite(dc);
  dc.setWindowOrg({5, 5});
  dc.pushClip(Region::rect({0, 0, 10, 10}));
  EXPECT_TRUE(withQtPainter(dc, [](QPainter& p) {
    p.fillRect(5, 5, 20, 20, Qt::red);  // logical: from device (0, 0), cut at the clip
    p.translate(100, 100);              // the DC must not keep what the user changed
    p.setClipping(false);
  }));
  EXPECT_EQ(inkBox(dc), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(at(dc, 0, 0), kRed);
  dc.removeClip();
  dc.fillArgb({20, 20, 1, 1}, 0xFF0000FF);
  EXPECT_EQ(at(dc, 15, 15), kBlue);
  EXPECT_EQ(countColor(dc, kBlue), 1);

  RecordingDc recording;  // draws nothing: no painter behind it
  bool ran = false;
  EXPECT_FALSE(withQtPainter(recording, [&](QPainter&) { ran = true; }));
  EXPECT_FALSE(ran);
}

TEST(DrawRecordingDc, LogsEveryCallWithTheStateItUses) {
  RecordingDc dc;
  dc.selectPen({PS_DASH, 1, 0x0000FF});
  dc.selectBrush(Brush::solid(0x00FF00));
  dc.rectangle({1, 2, 30, 40});
  dc.moveTo({0, 0});
  dc.lineTo({5, 5});
  Region clip = Region::rect({0, 0, 10, 10});
  dc.pushClip(clip);
  dc.setWindowOrg({3, 4});
  dc.setBkMode(TRANSPARENT);
  dc.textOut({1, 1}, "ab");
  dc.drawText("&Go", {0, 0, 100, 20}, DT_SINGLELINE);
  dc.popClip();
  dc.setWindowOrg({0, 0});
  dc.fillTexture({0, 0, 4, 4}, Image(2, 1), WrapMode::TileFlipX);
  dc.fillArgb({0.5, 0, 4, 4}, 0x80FF0000);
  dc.selectBrush(Brush::null());
  dc.patBlt({0, 0, 2, 2}, PatRop::PatInvert);
  const std::string font = " font=16/400/\xCB\xCE\xCC\xE5";
  const std::vector<std::string> expected = {
      "rectangle 1,2,30,40 pen=1/1/0x0000FF brush=0x00FF00",
      "line 0,0 5,5 pen=1/1/0x0000FF",
      "textOut 1,1 \"ab\" text=0x000000 bk=transparent/0xFFFFFF" + font + " clip=0,0,10,10 org=3,4",
      "drawText 0,0 \"Go\" underline=0 in 0,0,100,20 text=0x000000 bk=transparent/0xFFFFFF" + font +
          " clip=0,0,10,10 org=3,4",
      "fillTexture 0,0,4,4 2x1 tileFlipX",
      "fillArgb 0.5,0,4,4 0x80FF0000",
      "patBlt 0,0,2,2 invert brush=null",
  };
  EXPECT_EQ(dc.calls(), expected);
}
