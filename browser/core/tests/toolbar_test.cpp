// The SCADA toolbar bar's script face and window, without a SCADA window object.
#include "browser_fixture.h"
#include "gui/window.h"
#include "gui/window_styles.h"
#include "objmodel/named_call.h"
#include "toolbar_scada.h"

namespace browser_test {
namespace {

namespace win = gui::win;

// Sends a method to the bar: its answer, and the result's int (or -1 without one).
struct Answer {
  int handled;
  int32_t result;
  bool operator==(const Answer&) const = default;
};
Answer call(browser::ToolbarSCADA& bar, const char* name, std::initializer_list<YUB_X*> args) {
  YUB_X result;
  int handled = objmodel::sendCall(&bar, name, &result, args);
  int32_t value = -1;
  if (!result.isInt() || !result.getInt(value)) value = -1;
  return {handled, value};
}

class ToolbarTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame = gui::Window::create(0, 0, {0, 0, 400, 300}, 0, nullptr);
    ASSERT_TRUE(frame.alive());
  }
  void TearDown() override { frame.destroy(); }
  gui::Window frame;
};

TEST_F(ToolbarTest, ScriptFaceRefusesWhatItDoesNotKnow) {
  browser::ToolbarSCADA bar;
  EXPECT_TRUE(bar.scadaWindow().isNone()) << "no runtime, no window object";
  YUB_X one(1), text("x");
  struct {
    const char* name;
    std::vector<YUB_X*> args;
    Answer answer;
  } cases[] = {
      {"delete", {}, {0, -1}},
      {"CreateWnd", {}, {0, -1}},
      {"createWnd", {&one, &one}, {0, -1}},
      {"createWnd", {&one, &text, &one}, {0, -1}},
      {"getWndHandle", {&one}, {0, -1}},
      {"modifyStyle", {&one}, {0, -1}},
      {"loadScadaFile", {}, {0, -1}},
      {"loadScadaFile", {&one}, {0, -1}},
      {"getWndHandle", {}, {1, 0}},
      {"loadScadaFile", {&text}, {1, 0}},  // no window object: nothing loaded
      {"redrawWnd", {&one, &text}, {1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    YUB_X result;
    YUB_CallRecord record{};
    record.name = c.name;
    record.result = &result;
    record.argc = static_cast<uint16_t>(c.args.size());
    for (std::size_t i = 0; i < c.args.size(); ++i) record.argv[i] = c.args[i];
    Answer got{bar.entry(&record), -1};
    if (result.isInt()) result.getInt(got.result);
    EXPECT_EQ(got, c.answer);
  }
  EXPECT_EQ(bar.entry(nullptr), 0);
}

TEST_F(ToolbarTest, CreateWndTakesOnlyALiveParentAndMakesOneWindow) {
  browser::ToolbarSCADA bar;
  YUB_X unknown(987654321), zero(0), style(static_cast<int32_t>(0x4)), id(59393);
  EXPECT_EQ(call(bar, "createWnd", {&unknown, &style, &id}), (Answer{1, 0}));
  EXPECT_EQ(call(bar, "createWnd", {&zero, &style, &id}), (Answer{1, 0}));
  EXPECT_EQ(bar.windowHandle(), 0) << "nothing made";

  YUB_X parent(frame.handle());
  EXPECT_EQ(call(bar, "createWnd", {&parent, &style, &id}), (Answer{1, 1}));
  const int32_t handle = bar.windowHandle();
  ASSERT_NE(handle, 0);
  gui::Window window(handle);
  EXPECT_EQ(window.parent(), frame.handle());
  EXPECT_EQ(window.id(), 59393);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(call(bar, "getWndHandle", {}), (Answer{1, handle}));
  // An existing window is kept: 1, nothing new.
  YUB_X otherId(7);
  EXPECT_EQ(call(bar, "createWnd", {&parent, &style, &otherId}), (Answer{1, 1}));
  EXPECT_EQ(bar.windowHandle(), handle);
  EXPECT_EQ(window.id(), 59393);
}

TEST_F(ToolbarTest, ModifyStyleActsOnVisibleAndDisabledAndKeepsTheRest) {
  browser::ToolbarSCADA bar;
  ASSERT_TRUE(bar.create(frame.handle(), 0x4, 1));
  gui::Window window(bar.windowHandle());
  const uint32_t start = bar.style();
  EXPECT_EQ(start, win::WS_CHILD | win::WS_VISIBLE | 0x4);

  YUB_X text("WS_VISIBLE"), visible(static_cast<int32_t>(win::WS_VISIBLE)), none(0),
      disabled(static_cast<int32_t>(win::WS_DISABLED)), bits(static_cast<int32_t>(0x30));
  EXPECT_EQ(call(bar, "modifyStyle", {&text, &none}), (Answer{1, -1})) << "handled";
  EXPECT_EQ(bar.style(), start) << "but nothing changed";
  EXPECT_EQ(call(bar, "modifyStyle", {&visible}), (Answer{0, -1})) << "one argument";

  EXPECT_EQ(call(bar, "modifyStyle", {&visible, &disabled}), (Answer{1, -1}));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isEnabled());
  EXPECT_EQ(call(bar, "modifyStyle", {&disabled, &visible}), (Answer{1, -1}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isEnabled());
  EXPECT_EQ(call(bar, "modifyStyle", {&none, &bits}), (Answer{1, -1}));
  EXPECT_EQ(bar.style(), start | 0x30);
}

}  // namespace
}  // namespace browser_test
