// The tab strip without a widget: items and selection, the layout (tab rectangles, shapes,
// regions, first visible tab, scroll buttons), hit testing, moving tabs, tool tips, and the
// mouse and timer state machine that presses buttons, selects and drags tabs. Time, the
// Ctrl key and text widths come from outside, so every behaviour runs without Qt.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/tabstrip/strip_types.h"

namespace tabstrip {

struct StripEnv {
  // Width in pixels of a text drawn in the bold font on one line.
  std::function<int(std::string_view)> textWidth;
  // Milliseconds of a monotonic clock.
  std::function<int64_t()> nowMs;
  // Whether the Ctrl key is down now.
  std::function<bool()> ctrlDown;
};

class TabStripModel {
 public:
  explicit TabStripModel(StripEnv env, uint32_t style = kBrowserStyle);

  // Where timers, capture and repaints go, and who hears notifications; either may be null.
  void attach(StripWindow* window, TabStripOwner* owner) { window_ = window, owner_ = owner; }
  void setControl(int32_t windowHandle, int32_t controlId) {
    hwnd_ = windowHandle, id_ = controlId;
  }
  uint32_t style() const { return style_; }

  // ---- items ------------------------------------------------------------------------------
  // The new item's index, or kErrRange (index outside 0..count), kErrTextTooLong.
  int insertItem(int index, std::string_view text, uint32_t data = 0);
  int deleteItem(int index);  // 0 or kErrRange
  void deleteAllItems();
  int setItemText(int index, std::string_view text);  // 0, kErrRange or kErrTextTooLong
  // byMouse keeps the layout's first tab and scrolls only as far as the item shows; a
  // program selection makes the item the first visible one, then fits. No notification.
  int setCurSel(int index, bool byMouse = false);
  // Moves tab `from` before the tab at `to` (0..count): to = from or from + 1 changes nothing
  // and answers from; otherwise the moved tab is selected and shown, notification 2 carries
  // its new index, which is answered. kErrRange for a bad index.
  int moveItem(int from, int to);
  int count() const { return int(items_.size()); }
  const TabItem& item(int index) const { return items_[std::size_t(index)]; }
  const std::vector<TabItem>& items() const { return items_; }
  int curSel() const { return selected_; }

  // ---- layout -----------------------------------------------------------------------------
  // The client size; a non-empty size recomputes the layout (fit).
  void setClientSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Recomputes rectangles, shapes, regions and buttons, running the action (index for
  // kActShowItem). Called after every change; callable after font changes.
  void recalcLayout(int action, int index = 0);
  int firstVisible() const { return first_; }
  // The button states: kPartClose, kPartBack, kPartForward (first and last always hidden).
  int buttonState(int part) const;
  int buttonWidth() const { return height_ - 3; }
  // Width of the button area (0 when no button shows).
  int buttonAreaWidth() const;
  gui::Rect buttonAreaRect() const;
  // The painted face of a button; empty when hidden.
  gui::Rect buttonRect(int part) const;
  // The rectangle hit testing uses for a button (full height); empty when hidden.
  gui::Rect buttonHitRect(int part) const;
  // A part code: a button, an item index, or kPartNone.
  int hitTest(gui::Point p) const;

  // ---- tool tips --------------------------------------------------------------------------
  // 0, kErrNoToolTipStyle, or kErrRange (part outside kPartClose..count-1).
  int setItemTooltipText(std::string_view text, int part);
  // The tip under the point ("" for none) with its rectangle as the layout places it.
  std::string toolTipAt(gui::Point p, gui::Rect* area = nullptr) const;
  // A tool's rectangle: a button's hit rectangle, a tab's text rectangle cut at the button
  // area (empty when it starts inside it).
  gui::Rect toolRect(int part) const;

  // ---- mouse and timers -------------------------------------------------------------------
  // The owner has set a move cursor: without one tabs are never dragged.
  void setHasMoveCursor(bool has) { hasMoveCursor_ = has; }
  // Sizes of the close icons (0 x 0 when that image is missing); they place the hover zone
  // and widen every tab by the icon's room (see closeIconRoom).
  void setCloseIconSizes(gui::Size normal, gui::Size hovered) {
    iconNormal_ = normal, iconHover_ = hovered;
    recalcLayout(kActFit);
  }
  // The width kept free for the close icon at the right end of every tab's text area, so
  // that the selected tab's icon never covers its label: any tab may become the selected
  // one, and its width must not change when it does. 0 without icons.
  int closeIconRoom() const { return std::max(iconNormal_.cx, iconHover_.cx); }

  void leftDown(gui::Point p);
  void leftUp(gui::Point p);
  void leftDoubleClick(gui::Point p);
  void rightDown(gui::Point p);
  void rightDoubleClick(gui::Point p);
  void mouseMove(gui::Point p, bool leftButtonDown);
  void mouseLeave();
  void timer(int id);

  int pressedPart() const { return pressed_; }
  int dragTarget() const { return dragTarget_; }
  bool moveCursorShown() const { return moveCursorShown_; }
  bool isOverCloseIcon() const { return overCloseIcon_; }
  // The insertion marker's left x while a tab is dragged with the move cursor shown.
  std::optional<int> insertionMarkerX() const;

  static constexpr int kTimerRepeat = 1;
  static constexpr int kTimerDrag = 2;
  static constexpr int kRepeatTickMs = 100;
  static constexpr int kRepeatStepMs = 250;  // a held button steps on the first tick after this
  static constexpr int kDragDelayMs = 300;
  static constexpr int kDragTickMs = 10;

 private:
  bool textFits(std::string_view text) const { return text.size() <= kMaxTextBytes; }
  void computeTabRects();
  void position();
  int usableWidth() const;
  bool lastEndsInside() const;
  void press(int part, gui::Point p);
  void notify(int code, int part, gui::Point p);
  void repaint();
  void startTimer(int id, int ms);
  void stopTimer(int id);
  void setCapture(bool on);
  void setMoveCursorShown(bool on);
  bool ctrl() const { return env_.ctrlDown && env_.ctrlDown(); }
  int64_t now() const { return env_.nowMs ? env_.nowMs() : 0; }
  int& stateOf(int part);
  // The state of a button part (close, back, forward, first, last); null for any other.
  const int* stateSlot(int part) const;

  StripEnv env_;
  uint32_t style_;
  StripWindow* window_ = nullptr;
  TabStripOwner* owner_ = nullptr;
  int32_t hwnd_ = 0, id_ = 0;

  std::vector<TabItem> items_;
  std::vector<gui::Rect> fullRects_;  // each tab's rectangle before scrolling
  int totalWidth_ = 0;
  int width_ = 0, height_ = 0;
  int selected_ = -1;
  int first_ = 0;
  int dragTarget_ = kPartNone;
  int back_ = kBtnHidden, forward_ = kBtnHidden, firstBtn_ = kBtnHidden, lastBtn_ = kBtnHidden,
      close_ = kBtnHidden;
  int pressed_ = kPartNone;
  int64_t pressTime_ = 0;
  bool hasMoveCursor_ = false;
  bool moveCursorShown_ = false;
  bool overCloseIcon_ = false;
  gui::Size iconNormal_, iconHover_;
  std::map<int, std::string> buttonTips_;  // by negative part
};

}  // namespace tabstrip
