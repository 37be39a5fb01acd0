// The list bricks: a list box (plain, or with check boxes) whose items come from "texts" or
// from a bound LIST file, each item with an optional command, and a drop-down combo box
// filled from "texts". Pages use the list for menus: its selection methods post the
// selection-change notification so that "onSelectChange" runs as if the user had clicked.
#pragma once
#include <string>

#include "scada/bricks/wnd_bricks.h"

class ScadaBrick_ListBox : public ScadaBrick_WndKind {
public:
  const scadaStyleTable* styleTable() const override;
  // Nothing (0) without a control; else text, check-list flag, font, style flags and the
  // bound file.
  bool writeOwnDesignCode(std::string& out) override;
  int32_t getType() override { return kBrickListBox; }

  // Posts LBN_SELCHANGE for the control to the page window: the page raises
  // "onSelectChange" once the current script has returned.
  void notifySelChange();
  // The command of an item: element 1 of its bound record, else element i of "cmds"; false
  // when it has none.
  bool commandOf(int32_t index, std::string& out);
  // Empties the list, reads the LIST file into the bound records and adds element 0 of
  // every record that is a text, as long work (scada_wnd::ItemWork). False without a
  // control and when a stop ended the filling; an unreadable file leaves an empty list.
  bool loadDataFile(const std::string& path);
  // The design tool "listBox" (flag 0) or "checkListBox" (flag 1).
  void createForTool(int32_t checkList, scada::PageWindow* page, int32_t x, int32_t y);

  bool isCheckList() const;

  YUB_X boundData;       // the bound records; none when no file is bound
  std::string dataFile;  // the bound file; empty when none

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
  const YUB_Container* ownNames() const override;
  // The bound records go with the control.
  void endContent() noexcept override;

private:
  scada::PageWindow* page_ = nullptr;  // where notifications go; not owned
};

class ScadaBrick_ComboBox : public ScadaBrick_WndKind {
public:
  const scadaStyleTable* styleTable() const override;
  bool writeOwnDesignCode(std::string& out) override;
  int32_t getType() override { return kBrickComboBox; }
  // The design tool "comboBox".
  void createForTool(scada::PageWindow* page, int32_t x, int32_t y);

protected:
  void build(scada::PageWindow* page, const YUB_X& object,
             const scada_wnd::StyleWords* forced) override;
  const YUB_Container* ownNames() const override;
  // The whole box, so that the drop-down is as high as the brick.
  void controlBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) override;
};
