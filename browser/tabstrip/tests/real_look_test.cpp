// The look brick made by the real SCADA module: the program folder's runtime with the script
// engine, data store and SCADA module mounted, a look page read from a temporary folder, and
// the strip's grab showing the page's background behind and between the tabs.
#include <QTest>
#include <memory>

#include "host/scripts/host.h"
#include "browser/tabstrip/strip_painter.h"
#include "gui/lock_retry.h"
#include "widget_fixture.h"
#include "yubtest/lock_holder.h"
#include "yubtest/review_picture.h"

namespace tabstrip_test {
namespace {

// A look page whose "$$I" is one brick with a solid red background.
const char kLookPage[] =
    "#begin design scada\n<LDL>\n%\t$$I\n[type]\tbrick\n[bgn.color]\tRed\n</LDL>\n"
    "#end design scada\n";
constexpr gui::ColorRef kRed = 0x0000FF;

class RealLook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    host_ = hostscripts::RuntimeHost::open(YUB_BIN_FOLDER, error).release();
    ASSERT_NE(host_, nullptr) << error;
    constexpr const char* kModules[] = {"yubScriptEngine.so", "yubDataStore.so", "yubSCADA.so"};
    EXPECT_TRUE(host_->mountPresent(kModules).empty());
    ASSERT_TRUE(host_->answers("SCADA::newScadaBrick"));
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  static YUB_IEntry* kernel() { return objmodel::runtimeEntry(); }

  static hostscripts::RuntimeHost* host_;
};

hostscripts::RuntimeHost* RealLook::host_ = nullptr;

TEST_F(RealLook, ASmallLookPagePaintsTheBackgroundBehindTheTabs) {
  yubtest::TempFolder folder;
  folder.write("look.sca", kLookPage);
  ShownStrip s(kernel());
  s.useClassicStyle();  // the classic buttons' face colour below
  s.widget.loadLook(folder.sys("look.sca"));
  s.addTabs({"Home", "News", "Mail"});
  s.widget.model().setCurSel(0);
  const QImage g = s.grab();
  g.save(yubtest::reviewPath("tabstrip_real_look.png").c_str());
  const TabStripModel& m = s.widget.model();
  ASSERT_EQ(m.count(), 3);

  // The page's colour above the tabs' slanted edges, in the gaps between tabs and past the
  // last tab up to the buttons.
  EXPECT_EQ(at(g, 1, 1), kRed);
  for (int i = 1; i < 3; ++i)
    EXPECT_EQ(at(g, (m.item(i - 1).rect.right + m.item(i).rect.left) / 2, 1), kRed) << i;
  EXPECT_EQ(at(g, m.item(2).rect.right + 5, 5), kRed);
  // The tabs, the base line and the buttons are still drawn over it.
  EXPECT_EQ(at(g, m.item(1).textRect.left + 1, 3), kSystemColours.face);
  EXPECT_EQ(at(g, m.item(0).textRect.left + 1, 3), kSystemColours.window);
  EXPECT_EQ(at(g, m.item(2).rect.right + 5, 23), kSystemColours.buttonText);
  ASSERT_NE(m.buttonState(kPartClose), kBtnHidden);
  const gui::Rect close = m.buttonRect(kPartClose);
  EXPECT_EQ(at(g, close.left + 2, close.top + 2), gui::kColor3dFace);
}

// A new strip's look while a page's worker keeps the script lock (a long native call): the
// look is a page script, so it waits for the lock, never the GUI thread; the strip paints
// without it meanwhile and with it once the lock frees.
TEST_F(RealLook, ALookLoadedWhileAWorkerKeepsTheLockPaintsOnceItFrees) {
  yubtest::TempFolder folder;
  folder.write("look.sca", kLookPage);
  ShownStrip s(kernel());
  s.useClassicStyle();
  yubtest::LockHolder worker;
  s.widget.loadLook(folder.sys("look.sca"));
  EXPECT_FALSE(worker.guiThreadWaited());
  EXPECT_NE(at(s.grab(), 1, 1), kRed);
  worker.letGo();
  EXPECT_TRUE(QTest::qWaitFor([] { return gui::pendingRetries() == 0; }, 60000));
  EXPECT_EQ(at(s.grab(), 1, 1), kRed);
}

}  // namespace
}  // namespace tabstrip_test
