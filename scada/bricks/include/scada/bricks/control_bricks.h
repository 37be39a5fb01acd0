// Five simple window bricks without the window base: a tab strip named by "texts", a
// vertical scroll bar, a horizontal or vertical slider, a smooth progress bar at 50 of 100
// and a tree with two fixed sample items. No font, no style names, no methods of their own:
// a page places, moves, shows and saves them.
#pragma once
#include <string>

#include "scada/bricks/control_brick.h"

class ScadaBrick_TabCtrl : public ScadaBrick_ControlBrick {
public:
  int32_t getType() override { return kBrickTabCtrl; }
  // "texts[i]" with each tab's text (at most 1023 characters).
  bool writeOwnDesignCode(std::string& out) override;

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
};

class ScadaBrick_ScrollBar : public ScadaBrick_ControlBrick {
public:
  int32_t getType() override { return kBrickScrollBar; }

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
};

class ScadaBrick_SliderCtrl : public ScadaBrick_ControlBrick {
public:
  int32_t getType() override { return kBrickSliderCtrl; }
  // "style" "vertical" for a vertical slider.
  bool writeOwnDesignCode(std::string& out) override;

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
};

class ScadaBrick_ProgressCtrl : public ScadaBrick_ControlBrick {
public:
  int32_t getType() override { return kBrickProgressCtrl; }

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
};

class ScadaBrick_TreeCtrl : public ScadaBrick_ControlBrick {
public:
  int32_t getType() override { return kBrickTreeCtrl; }

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
};
