// Items, selection, layout, hit testing and tool tips of the tab strip.
#include "browser/tabstrip/strip_model.h"

#include <QPolygon>
#include <QRegion>
#include <algorithm>

#include "gui/qt_interop.h"

namespace tabstrip {

namespace {

// The clickable outline of a tab of the given shape, filled by the winding rule.
gui::Region regionOf(uint8_t shape, const gui::Rect& r) {
  // Corners come straight from the rectangle, and each slant spans a quarter of the height
  // sideways. With T = 0 and h = 20, a full tab climbs from (L, 21) through (L + 5, 10) to (L +
  // 10, 0).
  const int L = r.left, T = r.top, R = r.right, B = r.bottom, h = B - T;
  QPolygon poly;
  switch (shape) {
    case kFullTop:
      poly << QPoint(L, B + 1) << QPoint(L + h / 4, h / 2) << QPoint(L + h / 2, T)
           << QPoint(R - h / 2, T) << QPoint(R - h / 4, h / 2) << QPoint(R, B + 1);
      break;
    case kFullOverlapped:  // the part under the right neighbour is left out
      poly << QPoint(L, B + 1) << QPoint(L + h / 4, h / 2) << QPoint(L + h / 2, T)
           << QPoint(R - h / 2, T) << QPoint(R - h / 4, h / 2) << QPoint(R - h / 2, B + 1);
      break;
    case kStubSelected:
      // A selected stub is a right triangle from the top-left corner down to half the height along
      // the base, the same slope the painter draws over it.
      poly << QPoint(L, B + 1) << QPoint(L, T) << QPoint(L + h / 2, B + 1);
      break;
    case kStub:
      poly << QPoint(L, B + 1) << QPoint(L + h / 4, h / 2) << QPoint(L, T);
      break;
    default:
      // A shape with no outline, such as a hidden tab, gets an empty region, so no point can hit
      // it.
      return {};
  }
  return gui::regionFromQt(QRegion(poly, Qt::WindingFill));
}

// Half-open test: the left and top edges count as inside, the right and bottom edges do not.
bool inside(const gui::Rect& r, gui::Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

TabStripModel::TabStripModel(StripEnv env, uint32_t style) : env_(std::move(env)), style_(style) {}

// ---- items ----------------------------------------------------------------------------------

int TabStripModel::insertItem(int index, std::string_view text, uint32_t data) {
  // An index equal to count() appends. Any other out-of-range index is refused before anything
  // changes.
  if (index < 0 || index > count()) return kErrRange;
  if (!textFits(text)) return kErrTextTooLong;
  // Building and inserting the item sit inside the try, so a failed allocation is returned as
  // kErrNoMemory instead of escaping.
  try {
    TabItem item;
    item.text = std::string(text);
    item.data = data;
    items_.insert(items_.begin() + index, std::move(item));
  } catch (...) {
    return kErrNoMemory;
  }
  // The selection moves right when the new tab lands at or before it. With no selection (-1),
  // nothing changes.
  if (selected_ >= index) ++selected_;
  // Text and count change every tab's width, so the rectangles are rebuilt and the scroll position
  // refitted.
  recalcLayout(kActFit);
  repaint();
  return index;
}

int TabStripModel::deleteItem(int index) {
  if (index < 0 || index >= count()) return kErrRange;
  items_.erase(items_.begin() + index);
  if (items_.empty()) {
    selected_ = -1;
  } else if (index == selected_) {
    // The next tab takes the place; the previous one when the last was deleted.
    selected_ = std::min(index, count() - 1);
    // The erased tab carried the selected flag, so the flag is set again on the tab now at
    // selected_. For example, deleting selected tab 4 of 5 leaves 4 tabs, and tab 3 becomes
    // selected.
    items_[std::size_t(selected_)].selected = true;
  } else if (index < selected_) {
    // Deleting before the selection keeps the same tab selected by lowering its index.
    --selected_;
  }
  recalcLayout(kActFit);
  repaint();
  return 0;
}

void TabStripModel::deleteAllItems() {
  items_.clear();
  selected_ = -1;
  recalcLayout(kActFit);
  repaint();
}

int TabStripModel::setItemText(int index, std::string_view text) {
  if (index < 0 || index >= count()) return kErrRange;
  if (!textFits(text)) return kErrTextTooLong;
  items_[std::size_t(index)].text = std::string(text);
  recalcLayout(kActFit);
  repaint();
  return 0;
}

int TabStripModel::setCurSel(int index, bool byMouse) {
  if (index < 0 || index >= count()) return kErrRange;
  // selected_ may be -1, so the old flag is cleared only when the index is valid.
  if (selected_ >= 0 && selected_ < count()) items_[std::size_t(selected_)].selected = false;
  selected_ = index;
  items_[std::size_t(index)].selected = true;
  // A mouse choice scrolls only as far as needed to show the tab. A programmatic one makes the tab
  // the first visible, then Fit pulls first_ back while the last tab still ends inside.
  if (byMouse) {
    recalcLayout(kActShowItem, index);
  } else {
    first_ = index;
    recalcLayout(kActFit);
  }
  repaint();
  return 0;
}

int TabStripModel::moveItem(int from, int to) {
  // to may equal count(), meaning after the last tab.
  if (from < 0 || from >= count() || to < 0 || to > count()) return kErrRange;
  // Moving a tab before itself or before its right neighbour leaves the order as it is, so from is
  // returned with no notification.
  if (to == from || to == from + 1) return from;
  // Taken out, then inserted before the tab that was at `to`; the tool tip travels with it.
  TabItem moved = std::move(items_[std::size_t(from)]);
  items_.erase(items_.begin() + from);
  // After the erase, indices past from drop by one. Moving tab 1 to 4 in a b c d e inserts b at 3,
  // giving a c d b e.
  const int at = to > from ? to - 1 : to;
  try {
    items_.insert(items_.begin() + at, std::move(moved));
  } catch (...) {
    // The selection index is rebuilt from the flags that remain, ending at -1 if none is set.
    selected_ = -1;
    for (int i = 0; i < count(); ++i)
      if (items_[std::size_t(i)].selected) selected_ = i;
    recalcLayout(kActFit);
    repaint();
    return kErrNoMemory;
  }
  // The moved tab always ends up selected, whatever was selected before.
  for (auto& item : items_) item.selected = false;
  items_[std::size_t(at)].selected = true;
  selected_ = at;
  recalcLayout(kActShowItem, at);
  repaint();
  // Notification comes after layout, so the textRect copied into the note is the tab's new one.
  notify(kNotifyMoved, at, {});
  return at;
}

// ---- layout ---------------------------------------------------------------------------------

void TabStripModel::setClientSize(int width, int height) {
  width_ = width, height_ = height;
  // A zero or negative size is stored but does not trigger layout, so tabs keep their old places.
  if (width > 0 && height > 0) recalcLayout(kActFit);
}

// The one place that maps a button part to its state.
const int* TabStripModel::stateSlot(int part) const {
  switch (part) {
    case kPartClose:
      return &close_;
    case kPartBack:
      return &back_;
    case kPartForward:
      return &forward_;
    case kPartFirst:
      return &firstBtn_;
    case kPartLast:
      return &lastBtn_;
    default:
      return nullptr;
  }
}

int TabStripModel::buttonState(int part) const {
  const int* slot = stateSlot(part);
  return slot != nullptr ? *slot : kBtnHidden;
}

int& TabStripModel::stateOf(int part) {
  int* slot = const_cast<int*>(stateSlot(part));
  return slot != nullptr ? *slot : lastBtn_;
}

int TabStripModel::buttonAreaWidth() const {
  // Three pixels of frame are added once for all shown buttons. If buttonWidth() is 16 and back
  // and forward are shown, the area is 35 wide.
  const int shown = (close_ != 0) + (back_ != 0) + (forward_ != 0);
  return shown == 0 ? 0 : buttonWidth() * shown + 3;
}

gui::Rect TabStripModel::buttonAreaRect() const {
  const int a = buttonAreaWidth();
  if (a == 0) return {};
  return {width_ - a, 0, width_, height_ - 1};
}

gui::Rect TabStripModel::buttonRect(int part) const {
  if (buttonState(part) == kBtnHidden) return {};
  const int W = width_, H = height_, A = buttonAreaWidth(), b = buttonWidth();
  switch (part) {
    case kPartBack:
      // Back and forward sit at the left of the area, one pixel apart. Close sits flush right.
      // Each keeps a one-pixel inset at top and bottom.
      return {W - A + 1, 1, W - A + 1 + b, H - 2};
    case kPartForward:
      return {W - A + b + 2, 1, W - A + 2 * b + 2, H - 2};
    case kPartClose:
      return {W - b - 1, 1, W - 1, H - 2};
    default:
      return {};
  }
}

gui::Rect TabStripModel::buttonHitRect(int part) const {
  if (buttonState(part) == kBtnHidden) return {};
  const int W = width_, H = height_, b = buttonWidth();
  switch (part) {
    case kPartClose:
      // Hit rectangles span the whole height, so a click on the frame line still reaches the
      // button.
      return {W - b - 1, 0, W, H};
    case kPartBack:
      return {W - 3 * b - 3, 0, W - 2 * b - 1, H};
    case kPartForward:
      return {W - 2 * b - 1, 0, W - b, H};
    default:
      return {};
  }
}

int TabStripModel::usableWidth() const {
  return width_ - buttonAreaWidth();
}

bool TabStripModel::lastEndsInside() const {
  // An empty strip counts as ending inside, which stops forward scrolling.
  return items_.empty() || items_.back().rect.right < usableWidth();
}

void TabStripModel::computeTabRects() {
  const int H = height_;
  int widest = 0;
  std::vector<int> widths(items_.size(), 0);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Widths come from the env's measure. Without a measure, or for empty text, a tab gets only
    // its fixed room.
    widths[i] = items_[i].text.empty() || !env_.textWidth ? 0 : env_.textWidth(items_[i].text);
    widest = std::max(widest, widths[i]);
  }
  fullRects_.assign(items_.size(), {});
  int x = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const int w = (style_ & kFixedWidth) ? widest : widths[i];
    // A tab is its height, its text, 4 pixels and the close icon room wide. With H = 20, text 50
    // and room 0 it is 74 wide, and the next tab starts 64 later.
    fullRects_[i] = {x, 0, x + H + w + 4 + closeIconRoom(), H - 2};
    x += fullRects_[i].width() - H / 2;  // neighbours overlap by half the height
  }
  // Unscrolled width of all tabs; auto-hide compares it with the client width.
  totalWidth_ = items_.empty() ? 0 : fullRects_.back().right;
}

// Places the tabs for the first visible index from the unscrolled rectangles.
void TabStripModel::position() {
  const int H = height_;
  int shift = 0;  // the advance of every tab that scrolled out, stub included
  for (int i = 0; i < count(); ++i) {
    TabItem& item = items_[std::size_t(i)];
    const gui::Rect& full = fullRects_[std::size_t(i)];
    const int advance = full.width() - H / 2;
    // Tabs before first_ - 1 vanish. The tab at first_ - 1 leaves a half-height stub at x 0.
    // Because shift adds up the advance of every one of them, the tab at first_ starts at x 0,
    // overlapping the stub as neighbours do.
    if (i < first_ - 1) {
      item.shape = kHidden;
      item.rect = item.textRect = {};
      item.region = {};
      shift += advance;
    } else if (i == first_ - 1) {
      // The visible stub of the tab that scrolled out; the tabs after it start at the left.
      item.shape = item.selected ? kStubSelected : kStub;
      item.rect = {0, 1, H / 2, H - 1};
      item.textRect = {};
      item.region = regionOf(item.shape, item.rect);
      shift += advance;
    } else {
      // The selected tab and the last tab show their whole right slope. The others are cut where
      // the next tab covers them.
      item.shape = item.selected || i == count() - 1 ? kFullTop : kFullOverlapped;
      item.rect = {full.left - shift, full.top, full.right - shift, full.bottom};
      const int textLeft = item.rect.left + H / 2;
      // The text area leaves half the height on each side for the slants.
      item.textRect = {textLeft, 0, textLeft + full.width() - H, H - 2};
      item.region = regionOf(item.shape, item.rect);
    }
  }
}

void TabStripModel::recalcLayout(int action, int index) {
  // The close button appears as soon as the style asks for it and stays shown.
  if ((style_ & kCloseButton) && close_ == kBtnHidden) close_ = kBtnNormal;
  computeTabRects();
  // Scroll buttons need at least two tabs. Under auto-hide they also need the tabs to be wider
  // than the client width less one height.
  const bool needed =
      count() >= 2 && (!(style_ & kAutoHideButtons) || width_ - height_ < totalWidth_);
  if (!needed) {
    // Without scrolling, every tab is laid out from index 0.
    back_ = forward_ = firstBtn_ = lastBtn_ = kBtnHidden;
    first_ = 0;
    position();
    return;
  }
  if (back_ == kBtnHidden) back_ = kBtnNormal;
  if (forward_ == kBtnHidden) forward_ = kBtnNormal;
  if (items_.empty()) return;
  // first_ may be stale after deletions, so it is clamped before positions are computed.
  first_ = std::clamp(first_, 0, count() - 1);
  // The actions below read the shapes and rectangles for the current first_.
  position();
  const int usable = usableWidth();
  switch (action) {
    case kActBack:
      if (first_ >= 1) --first_;
      break;
    case kActForward:
      // Forward steps only while the last tab still sticks out past the usable width.
      if (!lastEndsInside() && first_ < count() - 1) ++first_;
      break;
    case kActShowItem: {
      const int i = std::clamp(index, 0, count() - 1);
      const TabItem& item = items_[std::size_t(i)];
      // A stub means the tab has scrolled almost out, so one step back brings it into view.
      if (item.shape == kStubSelected || item.shape == kStub) {
        if (first_ > 0) --first_;
        break;
      }
      // item refers into items_, so each position() updates it. Only a tab with its full top
      // (selected or last) is scrolled to. The loop stops once it ends inside or reaches x 0, so
      // an over-wide tab stays at the left.
      while (first_ < i && item.shape == kFullTop && item.rect.right > usable &&
             item.rect.left > 0) {
        ++first_;
        position();
      }
      break;
    }
    case kActLast:
      // Last jumps to the final tab alone, then falls into Fit, which scrolls back while the last
      // tab still fits.
      first_ = count() - 1;
      position();
      [[fallthrough]];
    case kActFit:
      // Nothing to fit when the last tab already sticks out.
      if (!lastEndsInside()) break;
      // Scroll back as far as the last tab still ends inside.
      while (first_ > 0) {
        --first_;
        position();
        if (!lastEndsInside()) {
          // Undo the step that pushed the last tab past the buttons.
          ++first_;
          break;
        }
      }
      break;
    case kActFirst:
      first_ = 0;
      break;
    default:  // kActClose and anything else: unchanged
      break;
  }
  // Shapes, rectangles and regions end up matching the final first_.
  position();
}

int TabStripModel::hitTest(gui::Point p) const {
  // Buttons are tested first, so they win over a tab lying under the button area. Among tabs, the
  // lowest index whose region holds the point wins.
  for (int part : {kPartClose, kPartBack, kPartForward})
    if (buttonState(part) != kBtnHidden && inside(buttonHitRect(part), p)) return part;
  for (int i = 0; i < count(); ++i) {
    const TabItem& item = items_[std::size_t(i)];
    if (item.shape != kHidden && item.region.contains(p)) return i;
  }
  return kPartNone;
}

// ---- tool tips ------------------------------------------------------------------------------

int TabStripModel::setItemTooltipText(std::string_view text, int part) {
  if (!(style_ & kToolTips)) return kErrNoToolTipStyle;
  if (part < kPartClose || part >= count()) return kErrRange;
  // Non-negative parts are tabs. Negative parts are buttons, keyed by part in buttonTips_.
  if (part >= 0)
    items_[std::size_t(part)].toolTip = std::string(text);
  else
    buttonTips_[part] = std::string(text);
  recalcLayout(kActFit);
  repaint();
  return 0;
}

gui::Rect TabStripModel::toolRect(int part) const {
  // Buttons use their hit rectangle. Tabs use their text rectangle cut off at the button area, and
  // get none when it starts past that point.
  if (part < 0) return buttonHitRect(part);
  if (part >= count()) return {};
  gui::Rect r = items_[std::size_t(part)].textRect;
  const int end = width_ - buttonAreaWidth();
  if (r.isEmpty() || r.left >= end) return {};
  r.right = std::min(r.right, end);
  return r;
}

std::string TabStripModel::toolTipAt(gui::Point p, gui::Rect* area) const {
  auto found = [&](int part, const std::string& text) {
    const gui::Rect r = toolRect(part);
    // An empty tip is skipped, so a part without a tip never shadows the one beneath it.
    if (text.empty() || !inside(r, p)) return false;
    if (area) *area = r;
    return true;
  };
  // Button tips are searched first, matching hitTest's order.
  for (const auto& [part, text] : buttonTips_)
    if (found(part, text)) return text;
  for (int i = 0; i < count(); ++i)
    if (found(i, items_[std::size_t(i)].toolTip)) return items_[std::size_t(i)].toolTip;
  return {};
}

// ---- plumbing -------------------------------------------------------------------------------

void TabStripModel::repaint() {
  if (window_) window_->repaint();
}
void TabStripModel::startTimer(int id, int ms) {
  if (window_) window_->startTimer(id, ms);
}
void TabStripModel::stopTimer(int id) {
  if (window_) window_->stopTimer(id);
}
void TabStripModel::setCapture(bool on) {
  if (window_) window_->setCapture(on);
}
void TabStripModel::setMoveCursorShown(bool on) {
  // The window is called only on a real change.
  if (moveCursorShown_ == on) return;
  moveCursorShown_ = on;
  if (window_) window_->showMoveCursor(on);
}

void TabStripModel::notify(int code, int part, gui::Point p) {
  // Without an owner, nothing is sent.
  if (!owner_) return;
  TabNotification note;
  note.senderWindow = hwnd_;
  note.senderId = id_;
  note.code = code;
  // part may be a button or kPartNone. Tab fields are filled only for a valid tab index.
  note.item = part;
  note.point[0] = p.x, note.point[1] = p.y;
  if (part >= 0 && part < count()) {
    const TabItem& item = items_[std::size_t(part)];
    // At most one byte less than the buffer is copied, so long labels are cut.
    std::copy_n(item.text.data(), std::min(item.text.size(), sizeof note.text - 1), note.text);
    note.data = item.data;
    note.textRect[0] = item.textRect.left, note.textRect[1] = item.textRect.top;
    note.textRect[2] = item.textRect.right, note.textRect[3] = item.textRect.bottom;
    note.selected = item.selected;
    note.highlighted = item.highlighted;
  }
  owner_->onTabNotify(note);
}

}  // namespace tabstrip
