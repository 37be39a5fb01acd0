// The single-control window bricks: a button (push, default push, check box, radio button,
// group box), a static text and an edit field. Each is built from its property object or by
// a design tool, writes its own design lines and answers a few methods of its own after the
// window base's.
#pragma once
#include <optional>
#include <string>

#include "scada/bricks/control_brick.h"
#include "scada/bricks/wnd_component.h"

// The kinds with the window base: the window names, then the kind's own, then the brick
// base's table; property texts the same way.
class ScadaBrick_WndKind : public ScadaBrick_ControlBrick, public ScadaBrick_BasicWndComponent {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  gui::Control childControl() const override { return control.window; }
  scada_wnd::StyleWords heldWords() const override { return control.words(); }
  std::string heldText() override {
    return control.alive() ? windowText() : propText("text");
  }
  int32_t getCtrlId() override { return ScadaBrick_ControlBrick::getCtrlId(); }
  bool getPropText(const char* propName, std::string& out) override;

protected:
  // The kind's own script names; null when it has none.
  virtual const YUB_Container* ownNames() const { return nullptr; }
  // The control, the font and then the base's content go when the brick ends.
  void endContent() noexcept override;
  void copyExtras(ScadaBrick_ControlBrick& source) override;
  void afterControlMove() override;
  // The text the font is fitted to after a move; nullopt fits nothing.
  virtual std::optional<std::string> fitText() { return std::nullopt; }
  // The tools' common start: the tool frame at the point, the default font, no window.
  void beginTool(scada::PageWindow* page, int32_t x, int32_t y);
  // The tools' common end: shown, font applied, the text set.
  void endTool(const std::string& text);
};

class ScadaBrick_Button : public ScadaBrick_WndKind {
public:
  const scadaStyleTable* styleTable() const override;
  bool writeOwnDesignCode(std::string& out) override;
  int32_t getType() override { return kBrickButton; }

  // The button type of a "style" word (any case): 3, 1, 7, 9, else 0.
  static uint32_t typeOfWord(std::string_view word);
  // The word of a button style's type; empty for the types without one.
  static std::string wordOfStyle(uint32_t style);

  void createWnd(scada::PageWindow* page, int32_t x, int32_t y, const std::string& text,
                 uint32_t buttonStyle);
  void createButtonTool(scada::PageWindow* page, int32_t x, int32_t y);
  void createCheckBoxTool(scada::PageWindow* page, int32_t x, int32_t y);
  void createGroupBoxTool(scada::PageWindow* page, int32_t x, int32_t y);

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
  const YUB_Container* ownNames() const override;
  std::optional<std::string> fitText() override { return windowText(); }
};

class ScadaBrick_Static : public ScadaBrick_WndKind {
public:
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  const scadaStyleTable* styleTable() const override;
  bool writeOwnDesignCode(std::string& out) override;
  bool getPropText(const char* propName, std::string& out) override;
  int32_t getType() override { return kBrickStatic; }
  // Statics take no part in the page's control-id routing.
  int32_t getCtrlId() override { return ScadaBrick::getCtrlId(); }

  // Every static has this id.
  static constexpr int kStaticId = 65535;
  void createForTool(scada::PageWindow* page, int32_t x, int32_t y);

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
  std::optional<std::string> fitText() override { return windowText(); }
};

class ScadaBrick_Edit : public ScadaBrick_WndKind {
public:
  const scadaStyleTable* styleTable() const override;
  const scadaStyleTable* extStyleTable() const override;
  bool writeOwnDesignCode(std::string& out) override;
  int32_t getType() override { return kBrickEdit; }
  bool isMultiLine() const;

  void createForTool(scada::PageWindow* page, int32_t x, int32_t y);

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
  const YUB_Container* ownNames() const override;
  std::optional<std::string> fitText() override;
};
