// What a page window's widget shows when its page cannot paint (the page's scripts are kept
// by a worker's native call): the page's own last picture, white where it has none; never
// what the window showed there before, the page of another tab. Two page widgets share one
// top-level window as a desktop's tabs do, and the test reads the window's backing store as
// the screen shows it.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "gui/dc.h"
#include "gui/qt_interop.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "qt_adapter.h"
#include "scada/window/painted_page.h"

namespace {

constexpr int kWaitMs = 20000;
constexpr uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;

// A page that paints itself in one colour, or answers that it cannot paint now.
class ColourPage final : public scada::PaintedPage {
public:
  explicit ColourPage(uint32_t colour) : colour_(colour) {}
  bool paintPage(gui::Dc& dc, int width, int height) override {
    ++asked;
    if (!canPaint) return false;
    dc.fillArgb(gui::RectF{0, 0, double(width), double(height)}, colour_);
    return true;
  }
  void windowGone() override {}
  bool canPaint = true;
  int asked = 0;

private:
  uint32_t colour_;
};

// One tab: a child window of the top-level one with its page's adapter.
struct Tab {
  Tab(int32_t top, int id, uint32_t colour) : page(colour) {
    window = gui::Window::create(top, id, {0, 0, 120, 80}, gui::win::WS_CHILD, &page);
    adapter = scada::PageWidgetAdapter::attach(window.handle(), &page);
  }
  ~Tab() {
    adapter.reset();
    window.destroy();
  }
  // Shown, and once it has been asked to paint (whether it could or not).
  void showAndWaitForPaint() {
    const int before = page.asked;
    window.show(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.asked > before; }, kWaitMs));
    QApplication::processEvents();
  }
  ColourPage page;
  gui::Window window;
  std::unique_ptr<scada::PageWidgetAdapter> adapter;
};

// The colour the top-level window shows at the point, as the screen holds it.
uint32_t shownAt(int32_t top, int x, int y) {
  QWidget* widget = gui::qtWidget(top);
  const QImage shown = widget->screen()->grabWindow(widget->winId()).toImage();
  return shown.pixel(x, y);
}

TEST(PagePicture, APageThatCannotPaintShowsItsOwnPictureNeverAnotherTabs) {
  const struct {
    const char* what;
    bool paintedBefore;  // the page showed a picture of its own before it could not paint
    uint32_t shown;
  } cases[] = {
      {"a page never painted shows white", false, kWhite},
      {"a page painted before shows its last picture", true, kRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gui::Window top = gui::Window::create(0, 0, {0, 0, 160, 120}, gui::win::WS_VISIBLE, nullptr);
    ASSERT_TRUE(top.alive());
    Tab other(top.handle(), 1, kBlue), busy(top.handle(), 2, kRed);
    ASSERT_NE(busy.adapter, nullptr);
    if (c.paintedBefore) {
      busy.showAndWaitForPaint();
      ASSERT_EQ(shownAt(top.handle(), 60, 40), kRed);
      busy.window.show(false);
    }
    // The other tab is shown, then this one in its place while its page cannot paint.
    other.showAndWaitForPaint();
    ASSERT_EQ(shownAt(top.handle(), 60, 40), kBlue);
    other.window.show(false);
    busy.page.canPaint = false;
    busy.showAndWaitForPaint();
    EXPECT_EQ(shownAt(top.handle(), 60, 40), c.shown);
    // Once the page can paint again its picture comes by itself (the widget asks again).
    busy.page.canPaint = true;
    const int asked = busy.page.asked;
    EXPECT_TRUE(QTest::qWaitFor([&] { return busy.page.asked > asked; }, kWaitMs));
    QApplication::processEvents();
    EXPECT_EQ(shownAt(top.handle(), 60, 40), kRed);
    top.destroy();
  }
}

}  // namespace
