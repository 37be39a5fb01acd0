// The tab strip's vocabulary: style bits, part and error codes, one tab item, the
// notification record sent to the owner, and the small interfaces the strip's logic uses to
// reach its window (timers, capture, repaint) and its owner (notifications).
#pragma once
#include <cstdint>
#include <string>

#include "gui/geometry.h"
#include "gui/region.h"

namespace tabstrip {

// Style bits. Both of the browser's strips use exactly kBrowserStyle; no other bit exists.
enum StyleBits : uint32_t {
  kFixedWidth = 0x001,       // every tab as wide as the widest text needs
  kAutoHideButtons = 0x004,  // scroll buttons only when the tabs do not fit
  kToolTips = 0x008,
  kDragMove = 0x040,      // tabs can be moved by dragging
  kCloseButton = 0x100,   // close button in the button area
  kButtonsRight = 0x200,  // the button area is at the right end
  kTabsTop = 0x400,       // tabs hang from the top; the base line runs along the bottom
};
inline constexpr uint32_t kBrowserStyle = 0x74d;

// Parts under a point, pressed parts and drag targets: an item index (0 and up) or one of these.
enum Part : int {
  kPartNone = -6,
  kPartClose = -5,
  kPartLast = -4,
  kPartForward = -3,
  kPartBack = -2,
  kPartFirst = -1,
};

// Error codes of the item operations.
enum Error : int {
  kErrNoMemory = -1,
  kErrRange = -2,
  kErrTextTooLong = -7,
  kErrNoToolTipStyle = -8,
  kErrToolTipControl = -9,
};

// Texts longer than this many bytes (GBK) are refused: the notification record carries 30.
inline constexpr std::size_t kMaxTextBytes = 29;

// Tab shapes, as the layout gives them.
enum Shape : uint8_t {
  kHidden = 0,
  kStubSelected = 1,  // the visible stub of the selected tab that scrolled out
  kStub = 2,
  kFullTop = 3,         // a full tab that is selected or last: nothing overlaps it
  kFullOverlapped = 4,  // a full tab partly under its right neighbour
};

// Button states (0 hidden, 1 normal, 2 hot, 3 pressed).
enum ButtonState : int { kBtnHidden = 0, kBtnNormal = 1, kBtnHot = 2, kBtnPressed = 3 };

// Layout actions.
enum LayoutAction : int {
  kActBack = 0,
  kActForward = 1,
  kActShowItem = 2,  // selection by mouse, dragging
  kActFit = 3,
  kActFirst = 4,
  kActLast = 5,
  kActClose = 7,
};

struct TabItem {
  std::string text;  // at most kMaxTextBytes bytes
  uint32_t data = 0;
  gui::Rect rect;      // bounds in strip coordinates
  gui::Rect textRect;  // the part that holds the text
  gui::Region region;  // the clickable outline
  uint8_t shape = kHidden;
  bool selected = false;
  bool highlighted = false;       // never set in this program
  bool highlightChanged = false;  // never set in this program
  std::string toolTip;            // the tab's tool tip (tool id index + 1)
};

// Notification codes.
enum NotifyCode : int32_t {
  kNotifySelChange = 0,
  kNotifyHighlight = 1,
  kNotifyMoved = 2,
  kNotifyClick = -2,
  kNotifyDoubleClick = -3,
  kNotifyRightClick = -5,
  kNotifyRightDoubleClick = -6,
};

// The record the owner receives: the fields of the strip's notification, in their order. It
// only travels in-process by reference, so its fields keep their natural alignment.
struct TabNotification {
  int32_t senderWindow = 0;  // the strip's window handle (0 when it has none)
  int32_t senderId = 0;      // the strip's control id
  int32_t code = 0;
  int32_t item = kPartNone;  // the hit part
  char text[30] = {};        // the item's text, zero-filled; zeros for a part that is no item
  uint32_t data = 0;
  int32_t textRect[4] = {};  // left, top, right, bottom
  int32_t point[2] = {};     // client coordinates
  int32_t selected = 0;
  int32_t highlighted = 0;
};

// The strip's owner (the browser's view or desktop). Called synchronously, on the GUI thread.
class TabStripOwner {
 public:
  virtual ~TabStripOwner() = default;
  virtual void onTabNotify(const TabNotification& note) = 0;
};

// What the strip's logic needs of its window. Timers: 1 repeats a held scroll button,
// 2 starts and drives a drag.
class StripWindow {
 public:
  virtual ~StripWindow() = default;
  virtual void startTimer(int id, int ms) = 0;
  virtual void stopTimer(int id) = 0;
  virtual void setCapture(bool on) = 0;
  virtual void repaint() = 0;
  // The move cursor is shown (true) or the normal cursor restored.
  virtual void showMoveCursor(bool on) = 0;
};

}  // namespace tabstrip
