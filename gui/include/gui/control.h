// Native controls: child windows made from a kind and the Windows style words a page keeps
// for them. The facade stores both words; WS_VISIBLE follows show/hide and WS_DISABLED
// enable (the control's own flags), the other bits choose behaviour. Texts are GBK here.
//
// Notifications (WM_COMMAND to the parent window, window.h) are always posted: they reach
// the parent after the call that caused them has returned, and a control destroyed
// meanwhile sends nothing. They are BN_CLICKED (click or keyboard), LBN_SELCHANGE and
// LBN_DBLCLK (user action on a list with LBS_NOTIFY; never for a selection set here),
// EN_SETFOCUS and EN_KILLFOCUS; no others.
//
// A control created with WS_DISABLED (a page in design mode) lets the mouse through to its
// parent while it stays disabled; a static always does.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/window.h"

namespace gui {

enum class ControlKind {
  Button,        // push, default push, check box, 3-state, auto 3-state, group box, radio
  Static,        // text, rectangles and frames; transparent background
  Edit,          // single- or multi-line
  ListBox,
  CheckListBox,  // a list box whose items carry check boxes
  ComboBox,      // editable drop-down unless CBS_DROPDOWNLIST
  TabBar,
  ScrollBar,     // vertical with SBS_VERT
  Slider,        // vertical with TBS_VERT
  Progress,      // a bar without text
  Tree,
};

class GUI_API Control : public Window {
public:
  Control() = default;
  explicit Control(int32_t handle) : Window(handle) {}

  // Creates the control as a child of `parent` over `rect`. Hidden unless the style has
  // WS_VISIBLE; disabled (and passing the mouse through) with WS_DISABLED. A dead parent
  // or no GUI application gives a control whose handle is 0. A text longer than a control
  // takes (Window::setText) leaves it empty.
  static Control create(ControlKind kind, uint32_t style, uint32_t exStyle, int id,
                        int32_t parent, WindowRect rect = {}, std::string_view gbkText = {});

  // The kind; nullopt for a dead handle or a window that is no control.
  std::optional<ControlKind> kind() const;

  // Buttons: check state 0, 1 or 2 (indeterminate, 3-state kinds only).
  int check() const;
  bool setCheck(int state);

  // Edits.
  bool selectAll();
  bool selectNone();
  // Edits and editable combo boxes refuse, as the user types, pastes or drops it, a letter
  // GBK has no code for, and a note beside the box says so (gui/gbk_input.h): their text is
  // read as GBK. Off: every letter is taken, for a box whose owner reads its text as Unicode
  // and saves it in another code page. False for other kinds.
  bool setGbkOnly(bool on);

  // List boxes, combo boxes, tab bars: items in GBK. addItem answers the index the item got
  // (a sorted list inserts case-insensitively after equal items), -1 on failure and for an
  // item longer than a control's text may be (platform::limits::kControlTextBytes) or a tab
  // past the most a tab bar takes (platform::limits::kTabBarTabs).
  int addItem(std::string_view gbk);
  int itemCount() const;
  std::string itemText(int index) const;  // empty outside the list
  bool clearItems();
  // The selected (current) item, -1 when none. Setting it never notifies; -1 clears it.
  int currentIndex() const;
  bool setCurrentIndex(int index);
  // Check-list items: 0 or 1.
  int itemCheck(int index) const;
  bool setItemCheck(int index, int state);

  // Scroll bars, sliders, progress bars.
  bool setRange(int minimum, int maximum);
  bool setPosition(int position);
  int position() const;

  // Trees: items are numbered from 1 within their tree; parent 0 is the root. The new
  // item is its parent's last child; 0 on failure and for an item longer than a control's
  // text may be.
  int addTreeItem(int parentItem, std::string_view gbk);
  bool expandTreeItem(int item);
  bool isTreeItemExpanded(int item) const;
  std::string treeItemText(int item) const;
};

}  // namespace gui
