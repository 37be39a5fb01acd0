// The tab strip under the mouse: pressing and auto-repeating the scroll buttons, hot and
// pressed button looks, the close icon's hover zone, selecting and dragging tabs, and the
// two timers that repeat a held button (1) and start and drive a drag (2).
#include <algorithm>

#include "browser/tabstrip/strip_model.h"

namespace tabstrip {

namespace {

constexpr int kButtons[] = {kPartClose, kPartBack, kPartForward};

// The close icon's hover zone grows the image by this much on every side, so the small icon
// is easy to reach.
constexpr int kHoverMargin = 10;

}  // namespace

void TabStripModel::leftDown(gui::Point p) {
  const int part = hitTest(p);
  notify(kNotifyClick, part, p);  // before the selection changes: the owner sees the old one
  press(part, p);
}

void TabStripModel::leftDoubleClick(gui::Point p) {
  const int part = hitTest(p);
  press(part, p);
  if (part >= 0) pressed_ = kPartNone;
  notify(kNotifyDoubleClick, part, p);
}

void TabStripModel::rightDown(gui::Point p) {
  notify(kNotifyRightClick, hitTest(p), p);
}

void TabStripModel::rightDoubleClick(gui::Point p) {
  notify(kNotifyRightDoubleClick, hitTest(p), p);
}

void TabStripModel::press(int part, gui::Point p) {
  setCapture(true);
  if (part == kPartClose) {
    pressed_ = kPartClose;
    close_ = kBtnPressed;
    recalcLayout(kActClose);
    repaint();
  } else if (part == kPartBack || part == kPartForward) {
    pressed_ = part;
    stateOf(part) = kBtnPressed;
    recalcLayout(part == kPartBack ? kActBack : kActForward);
    repaint();
    pressTime_ = now();
    startTimer(kTimerRepeat, kRepeatTickMs);
  } else if (part >= 0 && part < count()) {
    if ((style_ & kDragMove) && !ctrl() && hasMoveCursor_) {
      pressed_ = part;
      dragTarget_ = kPartNone;
      startTimer(kTimerDrag, kDragDelayMs);
    } else {
      pressed_ = kPartNone;
    }
    const int before = selected_;
    setCurSel(part, true);
    if (selected_ != before) notify(kNotifySelChange, part, p);
  } else {
    pressed_ = kPartNone;
  }
}

void TabStripModel::leftUp(gui::Point) {
  for (int part : kButtons)
    if (stateOf(part) != kBtnHidden) stateOf(part) = kBtnNormal;
  stopTimer(kTimerRepeat);
  if (pressed_ >= 0 && moveCursorShown_ && !ctrl()) moveItem(pressed_, dragTarget_);
  pressed_ = dragTarget_ = kPartNone;
  setMoveCursorShown(false);
  setCapture(false);
  repaint();
}

void TabStripModel::mouseMove(gui::Point p, bool leftButtonDown) {
  const int part = hitTest(p);

  // The close icon's hover zone: the image grown by the margin, its right edge the margin
  // past the tab's right edge, centred on the tab's middle.
  bool over = false;
  const gui::Size icon = overCloseIcon_ ? iconHover_ : iconNormal_;
  if (part >= 0 && part == selected_ && icon.cx > 0 && icon.cy > 0) {
    const gui::Rect& r = items_[std::size_t(part)].rect;
    const int right = r.right + kHoverMargin, left = right - icon.cx - 2 * kHoverMargin;
    const int top = (r.top + r.bottom) / 2 - icon.cy / 2 - kHoverMargin;
    const int bottom = top + icon.cy + 2 * kHoverMargin;
    over = p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  if (over != overCloseIcon_) {
    overCloseIcon_ = over;
    repaint();
  }

  for (int button : kButtons) {
    int& state = stateOf(button);
    if (state == kBtnHidden) continue;
    if (part == button && pressed_ == button)
      state = kBtnPressed;
    else if (part == button && pressed_ == kPartNone && !leftButtonDown)
      state = kBtnHot;
    else
      state = kBtnNormal;
  }
  repaint();

  if (pressed_ < 0 || dragTarget_ == kPartNone || items_.empty()) return;
  const int last = count() - 1;
  dragTarget_ = std::min(dragTarget_, last);
  const gui::Rect t = items_[std::size_t(dragTarget_)].textRect;
  const int quarter = height_ / 4;
  if (p.x >= width_) {
    ++dragTarget_;
    recalcLayout(kActForward);
  } else if (p.x >= t.right + quarter) {
    ++dragTarget_;
    recalcLayout(kActShowItem, std::min(dragTarget_, last));
  } else if (p.x < t.left - quarter) {
    if (dragTarget_ > 0) --dragTarget_;
    recalcLayout(kActShowItem, dragTarget_);
  } else {
    return;
  }
  repaint();
}

void TabStripModel::mouseLeave() {
  if (overCloseIcon_) {
    overCloseIcon_ = false;
    repaint();
  }
  for (int part : kButtons)
    if (stateOf(part) != kBtnHidden) stateOf(part) = kBtnNormal;
  repaint();
  stopTimer(kTimerRepeat);
}

void TabStripModel::timer(int id) {
  if (id == kTimerRepeat) {
    // A held button steps on the first tick at least kRepeatStepMs after its last step.
    if (now() - pressTime_ < kRepeatStepMs) return;
    if (back_ == kBtnPressed)
      recalcLayout(kActBack);
    else if (forward_ == kBtnPressed)
      recalcLayout(kActForward);
    else
      return;
    repaint();
    pressTime_ = now();
  } else if (id == kTimerDrag) {
    stopTimer(kTimerDrag);
    if (pressed_ < 0) return;
    if (dragTarget_ == kPartNone) dragTarget_ = pressed_;
    startTimer(kTimerDrag, kDragTickMs);
    if (ctrl()) {
      // Ctrl cancels the drag: nothing moves on release.
      pressed_ = kPartNone;
      stopTimer(kTimerDrag);
      setMoveCursorShown(false);
      setCapture(false);
    } else {
      setMoveCursorShown(true);
    }
    repaint();
  }
}

std::optional<int> TabStripModel::insertionMarkerX() const {
  if (pressed_ < 0 || dragTarget_ == kPartNone || !moveCursorShown_ || items_.empty())
    return std::nullopt;
  const int quarter = height_ / 4;
  const int x = dragTarget_ < count() ? items_[std::size_t(dragTarget_)].textRect.left - quarter - 3
                                      : items_.back().textRect.right + quarter - 3;
  return std::min(x, width_ - 7);
}

}  // namespace tabstrip
