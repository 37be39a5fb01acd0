// The strip's pictures, grabbed offscreen: tabs, base line, buttons and glyphs, the close
// icon, and the look brick painting the background through a device-context handle.
#include <QPainter>

#include "gui/font.h"
#include "gui/image_dc.h"
#include "gui/qt_interop.h"
#include "browser/tabstrip/glyphs.h"
#include "browser/tabstrip/strip_painter.h"
#include "widget_fixture.h"
#include "yubtest/review_picture.h"

namespace tabstrip_test {
namespace {

const gui::ColorRef kDark = kSystemColours.buttonText;

std::vector<std::string> names(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back("Page " + std::to_string(i + 1));
  return out;
}

// Every pixel of the grab with that colour.
int countColour(const QImage& image, QRgb colour, const QRect& within) {
  int n = 0;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

TEST(StripPaint, NoLookFileStillDrawsTabsButtonsAndBaseLine) {
  FakeRuntime runtime;
  ShownStrip s(&runtime);
  s.useClassicStyle();
  s.widget.loadLook("/system/missing.sca");
  s.addTabs(names(10));
  s.widget.model().setCurSel(0);
  const QImage g = s.grab();
  const TabStripModel& m = s.widget.model();
  EXPECT_EQ(runtime.brick.calls.size() >= 2, true);
  EXPECT_EQ(std::count(runtime.brick.calls.begin(), runtime.brick.calls.end(), "initByX"), 0);
  // The brick's own background shows behind the tabs, above the slanted edges.
  EXPECT_EQ(at(g, 1, 1), kBrickDefault);
  // A tab that is not selected in the face colour, the selected one in the window colour.
  EXPECT_EQ(at(g, m.item(2).textRect.left + 1, 3), kSystemColours.face);
  EXPECT_EQ(at(g, m.item(0).textRect.left + 1, 3), kSystemColours.window);
  // The base line right of the selected tab; buttons raised in the face colour.
  EXPECT_EQ(at(g, m.item(0).rect.right + 5, 23), kDark);
  ASSERT_NE(m.buttonState(kPartBack), kBtnHidden);
  const gui::Rect back = m.buttonRect(kPartBack);
  EXPECT_EQ(at(g, back.left + 2, back.top + 2), gui::kColor3dFace);
  // The dark frame around the button area.
  const gui::Rect area = m.buttonAreaRect();
  EXPECT_EQ(at(g, area.left, 5), kDark);
  EXPECT_EQ(at(g, area.right - 1, 5), kDark);
}

TEST(StripPaint, WithoutARuntimeTheBackgroundIsTheButtonTextColour) {
  ShownStrip s(nullptr);
  s.addTabs(names(2));
  const QImage g = s.grab();
  EXPECT_EQ(at(g, 1, 1), kDark);
  EXPECT_EQ(at(g, s.widget.model().item(1).textRect.left + 1, 3), kSystemColours.face);
}

TEST(StripPaint, BaseLineOpensUnderTheSelectedTabAndItsStub) {
  FakeRuntime runtime;
  ShownStrip s(&runtime);
  s.addTabs(names(10));
  TabStripModel& m = s.widget.model();
  const int H = 25, y = H - 2;
  struct {
    const char* what;
    int select;
    int forwardSteps;
  } const cases[] = {{"full tab", 2, 0}, {"stub", 2, 1}, {"no selection visible", 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m.setCurSel(c.select);
    for (int i = 0; i < c.forwardSteps; ++i) m.recalcLayout(kActForward);
    const QImage g = s.grab();
    const TabItem& sel = m.item(c.select);
    const int end = m.buttonAreaRect().left;
    if (sel.shape == kHidden) {
      for (int x = 0; x < end; ++x) ASSERT_EQ(at(g, x, y), kDark) << x;
      continue;
    }
    for (int x = 0; x < end; ++x) {
      const bool gap = x >= sel.rect.left && x < sel.rect.right;
      if (!gap) {
        ASSERT_EQ(at(g, x, y), kDark) << x;
      }
    }
    // Inside the gap the selected tab's fill reaches down over the base line's row.
    const int inside = sel.shape == kStubSelected ? 1 : sel.textRect.left + 4;
    EXPECT_EQ(at(g, inside, y), kSystemColours.window);
  }
}

TEST(StripPaint, CloseGlyphFollowsTheBitmapInTheStateColour) {
  FakeRuntime runtime;
  ShownStrip s(&runtime);
  s.useClassicStyle();
  s.addTabs(names(1));
  const QImage g = s.grab();
  const gui::Rect r = s.widget.model().buttonRect(kPartClose);
  ASSERT_FALSE(r.isEmpty());
  const int x0 = r.left + (r.width() - kGlyphWidth) / 2,
            y0 = r.top + (r.height() - kGlyphHeight) / 2;
  int ink = 0;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      ink += glyphInk(kGlyphClose, x, y);
      EXPECT_EQ(at(g, x0 + x, y0 + y), glyphInk(kGlyphClose, x, y) ? kDark : gui::kColor3dFace);
    }
  EXPECT_EQ(ink, 2 * 2 + 2 * 4 + 2 * 6 + 2);  // the cross: rows of 2, 4, 6 (twice) and 2 ink
}

TEST(StripPaint, CloseIconOnlyOnTheSelectedTabAndSwappedWhileHovered) {
  FakeRuntime runtime;
  ShownStrip s(&runtime, 500);
  s.addTabs(names(3));
  TabStripModel& m = s.widget.model();
  m.setCurSel(1);
  QImage g = s.grab();
  const gui::Rect sel = m.item(1).rect, text = m.item(1).textRect;
  const int h = sel.bottom - sel.top;
  const int left = sel.right - h / 2 - kNormalIconSize;
  const int top = text.top + (text.height() - kNormalIconSize) / 2;
  const QRect whole(0, 0, 500, 25);
  EXPECT_EQ(countColour(g, kNormalIconColour, whole), kNormalIconSize * kNormalIconSize - 1);
  EXPECT_EQ(countColour(g, kNormalIconColour, QRect(left, top, kNormalIconSize, kNormalIconSize)),
            kNormalIconSize * kNormalIconSize - 1);
  // Its half-transparent corner is blended over the white tab.
  const QRgb corner = g.pixel(left, top);
  EXPECT_NEAR(qRed(corner), (0x20 + 255) / 2, 2);
  EXPECT_NEAR(qBlue(corner), (0xC0 + 255) / 2, 2);

  QTest::mouseMove(&s.widget, QPoint(left + 3, top + 3));
  EXPECT_TRUE(QTest::qWaitFor([&] { return s.widget.isOverCloseIcon(); }));
  g = s.grab();
  EXPECT_EQ(countColour(g, kNormalIconColour, whole), 0);
  EXPECT_EQ(countColour(g, kHoverIconColour, whole), kHoverIconSize * kHoverIconSize - 1);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&s.widget, &leave);
  EXPECT_FALSE(s.widget.isOverCloseIcon());
  g = s.grab();
  EXPECT_EQ(countColour(g, kHoverIconColour, whole), 0);
}

// The selected tab's label and its close icon never overlap: the tab keeps room for the icon
// right of its label, a short CJK label (the default desktop's) included. The strip's layout
// is painted with see-through icons of the loaded sizes, so the whole label shows.
TEST(StripPaint, CloseIconKeepsClearOfTheLabel) {
  const char* const labels[] = {"\xc4\xac\xc8\xcf ", "Page 1", "index.sca   ", "W"};
  gui::FontDesc bold = TabStripWidget::defaultFont();
  bold.weight = 700;
  const CloseIcons clear{
      gui::Image::fromArgb(kNormalIconSize, kNormalIconSize,
                           std::vector<gui::Argb>(kNormalIconSize * kNormalIconSize, 0)),
      gui::Image::fromArgb(kHoverIconSize, kHoverIconSize,
                           std::vector<gui::Argb>(kHoverIconSize * kHoverIconSize, 0))};
  for (const char* label : labels) {
    SCOPED_TRACE(label);
    FakeRuntime runtime;
    ShownStrip s(&runtime, 500);
    s.addTabs({label, "other"});
    TabStripModel& m = s.widget.model();
    m.setCurSel(0);
    gui::ImageDc dc(500, 25);
    paintStrip(dc, m, PaintInputs{bold, bold, &clear, nullptr, nullptr});
    const QImage g = gui::qtImage(dc.image()).convertToFormat(QImage::Format_RGB32);
    const gui::Rect sel = m.item(0).rect;
    const int h = sel.bottom - sel.top;
    const int iconLeft = sel.right - h / 2 - std::max(kNormalIconSize, kHoverIconSize);
    // Label ink between the slanted edges, left of the icon's place and within it.
    int inkLeft = 0, inkUnder = 0;
    for (int y = sel.top + 3; y < sel.bottom - 2; ++y)
      for (int x = sel.left + h / 2 + 1; x < sel.right - h / 2; ++x)
        (x < iconLeft ? inkLeft : inkUnder) += qGray(g.pixel(x, y)) < 160;
    EXPECT_GT(inkLeft, 0);
    EXPECT_EQ(inkUnder, 0);
  }
}

TEST(StripPaint, TheLookBrickPaintsTheBackground) {
  FakeRuntime runtime;
  ShownStrip s(&runtime, 300);
  EXPECT_EQ(runtime.calls.front(), "SCADA::newScadaBrick");
  webFolder().write("wwwroot/system/tabPages.sca", "bg=" + std::to_string(0x30A050));
  s.widget.loadLook("/system/tabPages.sca");
  EXPECT_EQ(std::vector<std::string>(runtime.calls.begin() + 1, runtime.calls.end()),
            (std::vector<std::string>{"Util::readTextFile", "Util::assureObject", "SE::compile"}));
  s.addTabs(names(2));
  runtime.brick.calls.clear();
  const QImage g = s.grab();
  ASSERT_GE(runtime.brick.calls.size(), 2u);
  EXPECT_EQ(runtime.brick.calls[0], "onSize 0 0 300 25");
  EXPECT_EQ(runtime.brick.calls[1], "draw");
  // The handle lived for the draw call only.
  EXPECT_EQ(gui::dcFromHandle(runtime.brick.lastHandle), nullptr);
  EXPECT_EQ(at(g, 1, 1), gui::ColorRef(0x30A050));
  EXPECT_EQ(at(g, 200, 10), gui::ColorRef(0x30A050));  // right of the tabs
}

TEST(StripPaint, LookIsSkippedWithoutTheScadaModule) {
  FakeRuntime runtime;
  runtime.scadaMounted = false;
  ShownStrip s(&runtime);
  webFolder().write("wwwroot/system/tabDesktops.sca", "bg=255");
  s.widget.loadLook("/system/tabDesktops.sca");
  s.addTabs(names(2));
  const QImage g = s.grab();
  EXPECT_EQ(runtime.calls, std::vector<std::string>{"SCADA::newScadaBrick"});
  EXPECT_EQ(at(g, 1, 1), kDark);
}

// Painted with faces given, the buttons wear them:
// back the back face, forward and close the forward face (close the back face when only that
// one exists), frames by state, glyphs in the faces' colours.
TEST(StripPaint, ThemedFacesWhenGiven) {
  TabStripModel model(StripEnv{[](std::string_view t) { return int(t.size()) * 6; },
                               [] { return int64_t(0); }, [] { return false; }});
  model.setClientSize(400, 25);
  for (int i = 0; i < 10; ++i) model.insertItem(i, "twelve bytes");
  model.mouseMove({365, 10}, false);  // forward hot
  ASSERT_EQ(model.buttonState(kPartForward), kBtnHot);

  auto face = [](bool sideBySide, std::array<QRgb, 4> frames) {
    QImage image(sideBySide ? 16 : 4, sideBySide ? 4 : 16, QImage::Format_ARGB32);
    for (int i = 0; i < 4; ++i)
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
          image.setPixel(sideBySide ? i * 4 + a : a, sideBySide ? b : i * 4 + b,
                         frames[std::size_t(i)]);
    return ThemeFace{image, sideBySide, Margins{1, 1, 1, 1}};
  };
  StripFaces faces;
  faces.back = face(true, {0xFF102030, 0xFF112233, 0xFF123456, 0xFF000000});
  faces.forward = face(false, {0xFF405060, 0xFF445566, 0xFF456789, 0xFF000000});
  faces.glyphColours = {gui::rgb(200, 0, 0), gui::rgb(0, 200, 0), gui::rgb(0, 0, 200), 0};

  auto paint = [&] {
    gui::ImageDc dc(400, 25);
    paintStrip(dc, model,
               PaintInputs{TabStripWidget::defaultFont(), TabStripWidget::defaultFont(), nullptr,
                           nullptr, &faces});
    return gui::qtImage(dc.image()).convertToFormat(QImage::Format_RGB32);
  };
  auto centre = [&](const QImage& g, int part) {
    const gui::Rect r = model.buttonRect(part);
    return g.pixel(r.left + 3, r.top + 3) & 0xFFFFFF;  // beside the glyph
  };
  auto glyphPixel = [&](const QImage& g, int part) {
    const gui::Rect r = model.buttonRect(part);
    const int x0 = r.left + (r.width() - kGlyphWidth) / 2,
              y0 = r.top + (r.height() - kGlyphHeight) / 2;
    return at(g, x0 + 3, y0 + 3);  // the middle of every glyph is ink
  };
  QImage g = paint();
  EXPECT_EQ(centre(g, kPartBack), 0x102030u);
  EXPECT_EQ(centre(g, kPartForward), 0x445566u);
  EXPECT_EQ(centre(g, kPartClose), 0x405060u);
  EXPECT_EQ(glyphPixel(g, kPartBack), gui::rgb(200, 0, 0));
  EXPECT_EQ(glyphPixel(g, kPartForward), gui::rgb(0, 200, 0));

  faces.forward = {};
  g = paint();
  EXPECT_EQ(centre(g, kPartClose), 0x102030u);
  EXPECT_EQ(centre(g, kPartForward), 0x112233u);

  faces.back = {};  // nothing loaded: classic faces, glyphs back to the button-text colour
  g = paint();
  EXPECT_EQ(centre(g, kPartBack), gui::kColor3dFace);
  EXPECT_EQ(glyphPixel(g, kPartBack), kDark);
  EXPECT_EQ(faces.glyphColours[0], kDark);
}

// The look opens for a widget in a drawing style only; its four frames are four different
// pictures (normal, hot, pressed, disabled) and the disabled glyph colour is greyed.
TEST(ThemeUtilStyles, FacesComeFromTheWidgetsStyle) {
  QWidget fusion, classic;
  static QStyle* windows = QStyleFactory::create("Windows");
  classic.setStyle(windows);
  ThemeUtil theme;
  EXPECT_FALSE(theme.openTheme(&classic));
  ASSERT_TRUE(theme.openTheme(&fusion));
  EXPECT_FALSE(theme.openTheme(&fusion));  // already open
  struct {
    int part, size;
    bool made;
  } const cases[] = {{kSpinPartBack, 7, false}, {2, 22, false},        {kSpinPartBack, 8, true},
                     {kSpinPartBack, 22, true}, {kSpinPartForward, 30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + " " + std::to_string(c.size));
    const ThemeFace face = theme.spinFace(c.part, c.size);
    ASSERT_EQ(!face.isNull(), c.made);
    if (!c.made) continue;
    EXPECT_EQ(face.image.size(), QSize(4 * c.size, c.size));
    EXPECT_TRUE(face.sideBySide);
    EXPECT_EQ(face.margins.left, c.size / 4);
    EXPECT_EQ(face.margins.bottom, c.size / 4);
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b)
        EXPECT_NE(face.image.copy(faceFrame(face.image, true, a)),
                  face.image.copy(faceFrame(face.image, true, b)))
            << "frames " << a << " and " << b;
  }
  const auto colours = theme.glyphColours();
  EXPECT_EQ(colours[0], colours[1]);
  EXPECT_EQ(colours[0], colours[2]);
  EXPECT_NE(colours[3], colours[0]);
  theme.closeTheme();
  EXPECT_TRUE(theme.spinFace(kSpinPartBack, 22).isNull());
}

// The strip's own widget style draws the button faces: in the program's style (Fusion) the
// scroll and close buttons are its push-button panels, with the hot and pressed states of
// that style; in the classic "Windows" style (visual styles off) they are the classic raised
// buttons. A style change while shown reloads the faces. Both looks are kept for review.
TEST(StripPaint, ButtonFacesFollowTheWidgetStyle) {
  FakeRuntime runtime;
  ShownStrip s(&runtime);
  ASSERT_EQ(s.widget.style()->name().toLower(), "fusion");
  s.addTabs(names(10));
  s.widget.model().setCurSel(3);
  TabStripModel& m = s.widget.model();
  auto face = [&](const QImage& g, int part) {  // a pixel of the face, left of the glyph
    const gui::Rect r = m.buttonRect(part);
    return at(g, r.left + 4, r.top + r.height() / 2);
  };
  auto glyph = [&](const QImage& g, int part) {
    const gui::Rect r = m.buttonRect(part);
    return at(g, r.left + (r.width() - kGlyphWidth) / 2 + 3, r.top + (r.height() - kGlyphHeight) / 2 + 3);
  };
  const QImage themed = s.grab();
  const gui::ColorRef normal = face(themed, kPartBack);
  EXPECT_NE(normal, gui::kColor3dFace);
  EXPECT_EQ(face(themed, kPartForward), normal);
  EXPECT_EQ(face(themed, kPartClose), normal);
  const QColor text = s.widget.palette().color(QPalette::Active, QPalette::ButtonText);
  EXPECT_EQ(glyph(themed, kPartBack), gui::rgb(text.red(), text.green(), text.blue()));

  const gui::Rect forward = m.buttonRect(kPartForward);
  m.mouseMove({forward.left + 3, 10}, false);
  ASSERT_EQ(m.buttonState(kPartForward), kBtnHot);
  const QImage hot = s.grab();
  EXPECT_NE(face(hot, kPartForward), normal);
  EXPECT_EQ(face(hot, kPartBack), normal);
  m.leftDown({forward.left + 3, 10});
  ASSERT_EQ(m.buttonState(kPartForward), kBtnPressed);
  const QImage pressed = s.grab();
  EXPECT_NE(face(pressed, kPartForward), normal);
  EXPECT_NE(face(pressed, kPartForward), face(hot, kPartForward));
  m.leftUp({forward.left + 3, 10});
  m.mouseMove({5, 5}, false);

  s.useClassicStyle();
  const QImage classic = s.grab();
  EXPECT_EQ(face(classic, kPartBack), gui::kColor3dFace);
  EXPECT_EQ(glyph(classic, kPartBack), kDark);

  s.widget.setStyle(nullptr);  // back to the application's style
  EXPECT_EQ(face(s.grab(), kPartBack), normal);

  // For review: normal, forward hot, forward pressed, classic; twice the size.
  QImage rows(400, 4 * 29, QImage::Format_RGB32);
  rows.fill(Qt::white);
  int y = 0;
  for (const QImage* row : {&themed, &hot, &pressed, &classic}) {
    QPainter(&rows).drawImage(0, y, *row);
    y += 29;
  }
  rows.copy(200, 0, 200, rows.height())
      .scaled(800, rows.height() * 4)
      .save(yubtest::reviewPath("yub-tabstrip-button-faces.png").c_str());
}

TEST(StripPaint, TenTabsForReview) {
  FakeRuntime runtime;
  ShownStrip s(&runtime, 640);
  webFolder().write("wwwroot/system/tabPages.sca", "bg=" + std::to_string(0xE8DCD0));
  s.widget.loadLook("/system/tabPages.sca");
  std::vector<std::string> texts = names(10);
  texts[1] = "\xD6\xD0\xCE\xC4\xD2\xB3\xC3\xE6";  // 中文页面
  texts[4] = "A long title..";
  s.addTabs(texts);
  // Selected by mouse (the strip stays at its start); scrolled to the end; "Page 9" dragged
  // one tab to the left, the insertion marker before "Page 8".
  TabStripModel& m = s.widget.model();
  m.setCurSel(1, true);
  const QImage start = s.grab();
  m.setCurSel(9);
  const QImage end = s.grab();
  s.widget.setDragCursors(QCursor(Qt::SizeAllCursor), QCursor(Qt::DragCopyCursor));
  m.leftDown({m.item(8).textRect.left + 3, 10});
  m.timer(TabStripModel::kTimerDrag);
  m.mouseMove({m.item(7).textRect.left - 10, 10}, true);
  const QImage dragging = s.grab();
  EXPECT_EQ(m.dragTarget(), 7);
  m.leftUp({0, 10});
  QImage rows(640, 3 * 25 + 8, QImage::Format_RGB32);
  rows.fill(Qt::white);
  int y = 0;
  for (const QImage* row : {&start, &end, &dragging}) {
    QPainter(&rows).drawImage(0, y, *row);
    y += 29;
  }
  rows.scaled(rows.width() * 2, rows.height() * 2)
      .save(yubtest::reviewPath("yub-tabstrip-ten-tabs.png").c_str());
  EXPECT_NE(s.widget.model().buttonState(kPartForward), kBtnHidden);
}

}  // namespace
}  // namespace tabstrip_test
