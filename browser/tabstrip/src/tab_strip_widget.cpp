// The tab strip widget.
#include "browser/tabstrip/tab_strip_widget.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "gui/image_dc.h"
#include "gui/lock_retry.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "browser/tabstrip/strip_painter.h"

namespace tabstrip {

namespace {

gui::Point pointOf(const QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

gui::FontDesc TabStripWidget::defaultFont() {
  gui::FontDesc font;
  font.height = 12;
  font.weight = 400;
  font.charset = 1;  // DEFAULT_CHARSET
  font.face = "Microsoft Sans Serif";
  return font;
}

TabStripWidget::TabStripWidget(QWidget* parent, int controlId, TabStripOwner* owner,
                               YUB_IEntry* runtime, uint32_t style)
    : QWidget(parent),
      model_(StripEnv{[this](std::string_view text) { return gui::textExtent(boldFont_, text).cx; },
                      [this] { return clock_(); }, [this] { return ctrl_(); }},
             style) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // Held by a shared pointer so the copyable std::function can own the timer.
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  clock_ = [elapsed] { return int64_t(elapsed->elapsed()); };
  ctrl_ = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
  // No redraw here, because layout runs at the end of the constructor.
  setControlFont(defaultFont(), false);
  look_ = std::make_unique<ScadaLookBrick>(runtime);
  const CloseIcons& icons = sharedCloseIcons();
  model_.setCloseIconSizes({icons.normal.width(), icons.normal.height()},
                           {icons.hovered.width(), icons.hovered.height()});
  // Gives the model this widget for repaints, timers, capture and cursor, and gives it the owner
  // for notifications.
  model_.attach(this, owner);
  model_.setControl(gui::windowHandleOf(this), controlId);
  for (QTimer* t : {&repeat_, &drag_}) t->setTimerType(Qt::PreciseTimer);
  connect(&repeat_, &QTimer::timeout, this, [this] { timerFired(TabStripModel::kTimerRepeat); });
  connect(&drag_, &QTimer::timeout, this, [this] { timerFired(TabStripModel::kTimerDrag); });
  loadThemeFaces(faces_, this);
  // First layout uses the current, possibly zero, size. resizeEvent lays out again with the real
  // size.
  model_.recalcLayout(kActFit);
}

TabStripWidget::~TabStripWidget() {
  gui::cancelRetries(this);  // a look still waiting for the script lock is not wanted
  // Detaching first stops the model calling into this widget or the owner while members are torn
  // down.
  model_.attach(nullptr, nullptr);
}

void TabStripWidget::loadLook(std::string_view path) {
  // The look runs a page script: under the script lock, later (and painted then) while a
  // page's worker keeps it, so a new desktop never waits for that worker.
  gui::runUnderLock(this, [this, file = std::string(path)] {
    look_->loadLook(file);
    update();
  });
}

void TabStripWidget::setControlFont(const gui::FontDesc& font, bool redraw) {
  normalFont_ = font;
  boldFont_ = font;
  // Tabs are measured in the bold font, so a label fits whether it is drawn bold or normal.
  boldFont_.weight = 700;
  if (!redraw) return;
  model_.recalcLayout(kActFit);
  update();
}

void TabStripWidget::setDragCursors(const QCursor& move, const QCursor& copy) {
  moveCursor_ = move;
  copyCursor_ = copy;
  // Dragging tabs to move them starts only after a move cursor has been supplied.
  model_.setHasMoveCursor(true);
}

void TabStripWidget::setClock(std::function<int64_t()> nowMs) {
  clock_ = std::move(nowMs);
}
void TabStripWidget::setCtrlQuery(std::function<bool()> ctrlDown) {
  ctrl_ = std::move(ctrlDown);
}

bool TabStripWidget::timerActive(int id) const {
  // Any id other than the repeat timer reads the drag timer.
  return id == TabStripModel::kTimerRepeat ? repeat_.isActive() : drag_.isActive();
}

void TabStripWidget::startTimer(int id, int ms) {
  timerOf(id).start(ms);
}
void TabStripWidget::stopTimer(int id) {
  timerOf(id).stop();
}

void TabStripWidget::showMoveCursor(bool on) {
  if (on)
    setCursor(moveCursor_);
  else
    unsetCursor();
}

void TabStripWidget::paintEvent(QPaintEvent*) {
  // No image can be made for an empty size.
  if (width() <= 0 || height() <= 0) return;
  // The strip is drawn into an off-screen image and copied in one go. That covers the whole
  // widget, which the opaque paint attribute relies on.
  gui::ImageDc dc(width(), height());
  paintStrip(dc, model_,
             PaintInputs{normalFont_, boldFont_, &sharedCloseIcons(), look_.get(), &faces_});
  QPainter(this).drawImage(0, 0, gui::qtImage(dc.image()));
}

void TabStripWidget::resizeEvent(QResizeEvent*) {
  model_.setClientSize(width(), height());
}

void TabStripWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    model_.leftDown(pointOf(e));
  else if (e->button() == Qt::RightButton)
    model_.rightDown(pointOf(e));
}

void TabStripWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) model_.leftUp(pointOf(e));
}

void TabStripWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    model_.leftDoubleClick(pointOf(e));
  else if (e->button() == Qt::RightButton)
    model_.rightDoubleClick(pointOf(e));
}

void TabStripWidget::mouseMoveEvent(QMouseEvent* e) {
  // Passing the held button lets the model keep buttons from looking hot during a press or drag.
  model_.mouseMove(pointOf(e), e->buttons().testFlag(Qt::LeftButton));
}

void TabStripWidget::leaveEvent(QEvent*) {
  model_.mouseLeave();
}

bool TabStripWidget::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    const QPoint at = static_cast<QHelpEvent*>(e)->pos();
    gui::Rect area;
    const std::string tip = model_.toolTipAt({at.x(), at.y()}, &area);
    if (tip.empty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), gui::qtText(tip), this,
                         QRect(area.left, area.top, area.width(), area.height()));
    }
    // The event is consumed either way. Passing area makes Qt hide the tip once the pointer leaves
    // that rectangle.
    return true;
  }
  return QWidget::event(e);
}

void TabStripWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::StyleChange || e->type() == QEvent::ThemeChange) {
    // Faces and their glyph colours follow the new style.
    loadThemeFaces(faces_, this);
    update();
  }
  QWidget::changeEvent(e);
}

}  // namespace tabstrip
