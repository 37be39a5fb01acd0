// Themed button faces: the pure pieces (frames, nine-slice, band scan) and the answer where
// no style can draw (the classic look).
#include <gtest/gtest.h>

#include "browser/tabstrip/theme_faces.h"

namespace tabstrip {
namespace {

// Without a widget (or, here, a GUI application) there is no style to draw faces with: the
// classic look, and stale faces are dropped.
TEST(ThemeFaces, NoWidgetNoFaces) {
  ThemeUtil theme;
  EXPECT_FALSE(theme.openTheme(nullptr));
  EXPECT_FALSE(theme.isOpen());
  EXPECT_TRUE(theme.spinFace(kSpinPartBack, kFaceFrameSize).isNull());
  StripFaces faces;
  faces.back.image = QImage(8, 8, QImage::Format_ARGB32);
  EXPECT_FALSE(loadThemeFaces(faces, nullptr));
  EXPECT_FALSE(faces.loaded());
}

TEST(ThemeFaces, FrameFollowsTheLayoutFlag) {
  const QImage image(40, 80, QImage::Format_ARGB32);
  EXPECT_EQ(faceFrame(image, true, 0), QRect(0, 0, 10, 80));
  EXPECT_EQ(faceFrame(image, true, 2), QRect(20, 0, 10, 80));
  EXPECT_EQ(faceFrame(image, false, 0), QRect(0, 0, 40, 20));
  EXPECT_EQ(faceFrame(image, false, 3), QRect(0, 60, 40, 20));
}

TEST(ThemeFaces, NineSliceGeometry) {
  // A 10 x 12 frame with margins 2, 3, 4, 1 into a 30 x 20 target at (100, 50).
  const auto pieces = nineSlice(QRect(20, 0, 10, 12), Margins{2, 3, 4, 1}, QRect(100, 50, 30, 20));
  ASSERT_EQ(pieces.size(), 9u);
  const SlicePiece expect[] = {
      {{20, 0, 2, 4}, {100, 50, 2, 4}},   {{22, 0, 5, 4}, {102, 50, 25, 4}},
      {{27, 0, 3, 4}, {127, 50, 3, 4}},   {{20, 4, 2, 7}, {100, 54, 2, 15}},
      {{22, 4, 5, 7}, {102, 54, 25, 15}}, {{27, 4, 3, 7}, {127, 54, 3, 15}},
      {{20, 11, 2, 1}, {100, 69, 2, 1}},  {{22, 11, 5, 1}, {102, 69, 25, 1}},
      {{27, 11, 3, 1}, {127, 69, 3, 1}},
  };
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pieces[i].source, expect[i].source);
    EXPECT_EQ(pieces[i].target, expect[i].target);
  }
  // Corners keep their size: the four corner pieces are copied one to one.
  for (std::size_t i : {0u, 2u, 6u, 8u})
    EXPECT_EQ(pieces[i].source.size(), pieces[i].target.size());
  // No margins: only the centre, stretched both ways.
  const auto centre = nineSlice(QRect(0, 0, 4, 4), Margins{}, QRect(0, 0, 9, 7));
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(centre[0].target, QRect(0, 0, 9, 7));
}

TEST(ThemeFaces, DrawsTheChosenFrame) {
  // Four 4 x 4 frames side by side in four colours; frame 2 drawn stretched to 8 x 8.
  QImage face(16, 4, QImage::Format_ARGB32);
  const QRgb colours[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF808080};
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 4; ++y) face.setPixel(x, y, colours[x / 4]);
  QImage target(10, 10, QImage::Format_ARGB32);
  target.fill(0xFFFFFFFF);
  {
    QPainter p(&target);
    drawThemeFace(p, Margins{1, 1, 1, 1}, QRect(1, 1, 8, 8), face, true, 2);
  }
  EXPECT_EQ(target.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(target.pixel(1, 1), colours[2]);
  EXPECT_EQ(target.pixel(5, 5), colours[2]);
  EXPECT_EQ(target.pixel(8, 8), colours[2]);
  EXPECT_EQ(target.pixel(9, 9), 0xFFFFFFFFu);
}

TEST(ThemeFaces, BandScan) {
  const gui::ColorRef magenta = 0xFF00FF;
  // Rows of 2-pixel bands, transparent magenta everywhere but one pixel per band.
  QImage rows(3, 8, QImage::Format_RGB32);
  rows.fill(QColor(255, 0, 255));
  rows.setPixel(2, 0, qRgb(10, 0, 0));    // band 0, first line
  rows.setPixel(0, 3, qRgb(0, 20, 0));    // band 1, second line
  rows.setPixel(1, 4, qRgb(0, 0, 30));    // band 2
  rows.setPixel(2, 4, qRgb(99, 99, 99));  // later in the same line: not taken
  rows.setPixel(0, 7, qRgb(40, 40, 40));  // band 3
  const auto colours = scanBandColours(rows, false, magenta);
  ASSERT_TRUE(colours.has_value());
  EXPECT_EQ(*colours, (std::array<gui::ColorRef, 4>{gui::rgb(10, 0, 0), gui::rgb(0, 20, 0),
                                                    gui::rgb(0, 0, 30), gui::rgb(40, 40, 40)}));
  // Columns: the same picture read side by side leaves bands without ink.
  EXPECT_FALSE(scanBandColours(rows, true, magenta).has_value());
  QImage empty(8, 2, QImage::Format_RGB32);
  empty.fill(QColor(255, 0, 255));
  EXPECT_FALSE(scanBandColours(empty, true, magenta).has_value());
  empty.setPixel(0, 0, qRgb(1, 1, 1));
  empty.setPixel(2, 1, qRgb(2, 2, 2));
  empty.setPixel(5, 0, qRgb(3, 3, 3));
  EXPECT_FALSE(scanBandColours(empty, true, magenta).has_value());  // band 3 all transparent
  empty.setPixel(7, 1, qRgb(4, 4, 4));
  EXPECT_EQ(scanBandColours(empty, true, magenta)->at(3), gui::rgb(4, 4, 4));
}

}  // namespace
}  // namespace tabstrip
