// The order of a brick's paint on a recording device context.
#include <gtest/gtest.h>

#include "gui/recording_dc.h"
#include "scada/bricks/combination.h"

namespace {

// Draws its box as content and an ellipse as handles, so the log shows both.
class Probe : public ScadaBrick {
public:
  Probe(int32_t px, int32_t py) {
    x = px;
    y = py;
    width = height = 10;
  }
  void drawContent(gui::Dc& dc) override { dc.rectangle({x, y, x + width, y + height}); }
  void drawHandles(gui::Dc& dc) override { dc.ellipse({x, y, x + 2, y + 2}); }
};

TEST(BrickPaint, SonsInOrderHandlesLastHiddenSkipped) {
  ScadaBrick_Combination root;
  root.width = root.height = 100;
  auto* first = new Probe(0, 0);
  auto* second = new Probe(20, 0);
  auto* hidden = new Probe(40, 0);
  auto* group = new ScadaBrick_Combination;
  auto* inside = new Probe(60, 0);
  root.addBrick(first);
  root.addBrick(second);
  root.addBrick(hidden);
  root.addBrick(group);
  group->addBrick(inside);
  first->setSelected(1);
  hidden->showBrick(0);
  gui::RecordingDc dc;
  root.paint(dc);
  std::vector<std::string> shapes;
  for (const std::string& call : dc.calls()) shapes.push_back(call.substr(0, call.find(" pen")));
  EXPECT_EQ(shapes, (std::vector<std::string>{"rectangle 0,0,10,10", "ellipse 0,0,2,2",
                                              "rectangle 20,0,30,10", "rectangle 60,0,70,10"}));
  group->visible = 0;
  dc.clear();
  root.paint(dc);
  EXPECT_EQ(dc.calls().size(), 3u);
  root.visible = 0;
  dc.clear();
  second->paint(dc);  // an ancestor is hidden
  EXPECT_TRUE(dc.calls().empty());
}

}  // namespace
