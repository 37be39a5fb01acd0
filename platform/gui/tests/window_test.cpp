// Window handles: creation under a parent, ids, geometry, flags, and dead handles.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <limits>

#include "window_fixture.h"

using namespace gui;
using namespace guitest;

TEST(Window, DeadForgedAndForeignHandlesFailSoftly) {
  int notAWidget = 0;
  // A live handle of another kind, pointing at a plain int: window calls must refuse it by its
  // kind, not just because it is registered.
  int32_t cursorKind = platform::registerHandle(platform::HandleKind::Cursor, &notAWidget);
  int32_t bad[] = {0, -1, std::numeric_limits<int32_t>::max(), cursorKind};
  for (int32_t handle : bad) {
    SCOPED_TRACE(handle);
    Control control(handle);
    EXPECT_FALSE(control.alive());
    EXPECT_FALSE(control.show(true));
    EXPECT_FALSE(control.move({0, 0, 5, 5}));
    EXPECT_FALSE(control.destroy());
    EXPECT_EQ(control.style(), 0u);
    EXPECT_EQ(control.id(), 0);
    EXPECT_FALSE(control.clientToScreen({1, 1}).has_value());
    EXPECT_EQ(control.text(), "");
    EXPECT_FALSE(control.kind().has_value());
    EXPECT_EQ(control.addItem("x"), -1);
    if (handle != 0) {  // 0 is no parent: a top-level window
      EXPECT_FALSE(Window::create(handle, 1, {}, 0, nullptr).alive());
    }
    // Even with parent 0 no control is made, since a control needs a live window as its parent.
    EXPECT_FALSE(Control::create(ControlKind::Button, 0, 0, 1, handle).alive());
  }
  // Gives back the cursor handle this test registered.
  platform::releaseHandle(cursorKind, platform::HandleKind::Cursor);
}

TEST(Window, IdsAndDirectChildrenOnly) {
  PageFixture fixture;
  // Arguments are parent handle, id, rect, style and events.
  Window inner = Window::create(fixture.page.handle(), 13000, {0, 0, 100, 100},
                                win::WS_VISIBLE, nullptr);
  Control button = Control::create(ControlKind::Button, win::WS_VISIBLE, 0, 3000, inner.handle());
  ASSERT_TRUE(inner.alive());
  ASSERT_TRUE(button.alive());
  EXPECT_EQ(inner.id(), 13000);
  EXPECT_EQ(button.id(), 3000);
  EXPECT_EQ(button.parent(), inner.handle());
  EXPECT_EQ(inner.parent(), fixture.page.handle());
  EXPECT_EQ(fixture.page.parent(), 0);
  EXPECT_TRUE(fixture.page.hasChildWithId(13000));
  EXPECT_FALSE(fixture.page.hasChildWithId(3000));  // a grandchild does not count
  EXPECT_TRUE(inner.hasChildWithId(3000));
  EXPECT_FALSE(inner.hasChildWithId(3001));

  // Destroying a window kills every handle below it at once.
  EXPECT_TRUE(inner.destroy());
  EXPECT_FALSE(inner.alive());
  // The button, a child of inner, dies with it without a destroy call of its own.
  EXPECT_FALSE(button.alive());
  // inner is also gone from the page's children.
  EXPECT_FALSE(fixture.page.hasChildWithId(13000));
}

TEST(Window, GeometryFlagsAndScreenPoints) {
  PageFixture fixture({30, 40, 300, 200});
  // Style 0 leaves the child hidden, and WS_CHILD is set because it has a parent, as the style
  // checks below expect.
  Window child = Window::create(fixture.page.handle(), 7, {5, 6, 50, 60}, 0, nullptr);
  ASSERT_TRUE(child.alive());
  EXPECT_FALSE(child.isVisible());
  EXPECT_EQ(child.style() & win::WS_VISIBLE, 0u);
  EXPECT_NE(child.style() & win::WS_CHILD, 0u);
  EXPECT_TRUE(child.show(true));
  EXPECT_NE(child.style() & win::WS_VISIBLE, 0u);
  EXPECT_TRUE(child.enable(false));
  EXPECT_NE(child.style() & win::WS_DISABLED, 0u);
  EXPECT_TRUE(child.enable(true));
  EXPECT_EQ(child.style() & win::WS_DISABLED, 0u);

  EXPECT_TRUE(child.move({7, 8, 20, 30}));
  std::optional<WindowRect> rect = child.rect();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->x, 7);
  EXPECT_EQ(rect->height, 30);
  std::optional<WindowPoint> top = fixture.page.clientToScreen({0, 0});
  std::optional<WindowPoint> inner = child.clientToScreen({1, 2});
  ASSERT_TRUE(top && inner);
  // The child sits at (7, 8) in the page, so its client point (1, 2) lies 7 + 1 = 8 to the right
  // of and 8 + 2 = 10 below the page's client origin.
  EXPECT_EQ(inner->x - top->x, 8);
  EXPECT_EQ(inner->y - top->y, 10);
  std::optional<WindowPoint> back = child.screenToClient(*inner);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, 1);
  EXPECT_EQ(back->y, 2);
  // Size reports can arrive after the call, so the test waits for one; the last one is the page's
  // 300 by 200.
  EXPECT_TRUE(waitFor([&] { return !fixture.events.sizes.empty(); }));
  EXPECT_EQ(fixture.events.sizes.back(), std::make_pair(300, 200));
}

TEST(Window, PostedMessagesReachLiveWindowsOnly) {
  PageFixture fixture;
  EXPECT_TRUE(postWindowMessage(fixture.page.handle(), 0x400, 1, -2));
  EXPECT_TRUE(fixture.events.messages.empty());  // posted: not during the call
  EXPECT_TRUE(waitFor([&] { return !fixture.events.messages.empty(); }));
  EXPECT_EQ(fixture.events.messages[0].message, 0x400u);
  EXPECT_EQ(fixture.events.messages[0].lParam, -2);

  RecordingEvents goneEvents;
  // A top-level window with its own events, destroyed while a message to it is still queued.
  Window gone = Window::create(0, 0, {0, 0, 10, 10}, 0, &goneEvents);
  postWindowMessage(gone.handle(), 0x401, 0, 0);
  gone.destroy();
  postWindowMessage(fixture.page.handle(), 0x402, 0, 0);  // a marker behind it
  // Posted messages are handled in order, so once the marker has arrived, the post to the
  // destroyed window has had its turn and must not have reached goneEvents.
  EXPECT_TRUE(waitFor([&] { return fixture.events.messages.size() == 2; }));
  EXPECT_TRUE(goneEvents.messages.empty());
  // Handle 0 names no window, so the post fails at once.
  EXPECT_FALSE(postWindowMessage(0, 0x400, 0, 0));
}
