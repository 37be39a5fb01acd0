/*
 * Links window handles to widgets through the platform handle registry; each registered widget
 * carries a WindowRecord child object, named so that of() can find it, holding its handle, id,
 * styles and kind. attach registers the widget, builds the record and counts its id in the
 * parent's record; release undoes both and runs again from the destructor, so it clears handle and
 * counted_ to make a second call harmless. Parent records count child ids and cache searched
 * ranges so firstFreeChildId need not rescan. The PaintWatch event filter, installed on the first
 * attach, notes which widgets are inside paint events for Window::destroy.
 */
#include "window_record.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/handles.h"

namespace gui::detail {

WindowRecord::WindowRecord(QWidget* widget) : QObject(widget) {
  setObjectName(QStringLiteral("yub.windowRecord"));
}

WindowRecord::~WindowRecord() { release(); }

int32_t WindowRecord::attach(QWidget* widget, int id, uint32_t style, uint32_t exStyle,
                             std::optional<ControlKind> kind) {
  // Installed before any widget is registered, so the first paint of any of the layer's windows is
  // already noted.
  PaintWatch::install();
  int32_t handle = platform::registerHandle(platform::HandleKind::Window, widget);
  if (handle == 0) return 0;
  auto* record = new WindowRecord(widget);
  record->handle = handle;
  record->id = id;
  record->style = style;
  record->exStyle = exStyle;
  record->kind = kind;
  // Counted only when the parent widget has a record at attach time; a window under an unrecorded
  // widget counts nowhere.
  if (WindowRecord* parent = of(widget->parentWidget())) {
    record->parentRecord_ = parent;
    record->counted_ = true;
    parent->childCame(id);
  }
  return handle;
}

WindowRecord* WindowRecord::of(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  // Direct children only, so a record belonging to some child widget is never taken for this
  // widget's own.
  return widget->findChild<WindowRecord*>(QStringLiteral("yub.windowRecord"),
                                          Qt::FindDirectChildrenOnly);
}

QWidget* WindowRecord::widgetOf(int32_t handle) {
  QWidget* widget =
      static_cast<QWidget*>(platform::resolveHandle(handle, platform::HandleKind::Window));
  return widget;
}

WindowRecord* WindowRecord::recordOf(int32_t handle) { return of(widgetOf(handle)); }

WindowRecord* WindowRecord::owning(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (WindowRecord* record = of(widget)) return record;
  return nullptr;
}

void WindowRecord::release() {
  if (handle != 0) platform::releaseHandle(handle, platform::HandleKind::Window);
  handle = 0;
  if (counted_) {
    counted_ = false;
    // parentRecord_ is a QPointer, so a parent record already deleted is simply skipped.
    if (WindowRecord* parent = parentRecord_.data()) parent->childWent(id);
  }
}

void WindowRecord::childCame(int childId) { ++childIds_[childId]; }

void WindowRecord::childWent(int childId) {
  auto it = childIds_.find(childId);
  if (it == childIds_.end()) return;
  // Several children may share an id: with two children holding id 5, the first going leaves a
  // count of 1 and the id stays used.
  if (--it->second > 0) return;
  childIds_.erase(it);
  // The id is free again: a search from at or below it finds it.
  for (auto& [from, below] : allUsedBelow_)
    if (from <= childId && childId < below) below = childId;
}

bool WindowRecord::hasChildWithId(int childId) const { return childIds_.count(childId) != 0; }

int WindowRecord::firstFreeChildId(int from) {
  // A first ask for a given `from` starts at `from` itself, later asks at the kept value; with
  // children 1, 2 and 3, asking from 1 returns 4 and keeps 4. The id is not reserved, so asking
  // again before a child takes it returns the same id.
  auto [it, made] = allUsedBelow_.try_emplace(from, from);
  int id = it->second;
  while (childIds_.count(id) != 0) ++id;
  it->second = id;
  return id;
}

QWidget* WindowRecord::widget() const { return static_cast<QWidget*>(parent()); }

namespace {

bool beingPainted(const QWidget* widget) {
  return widget != nullptr && widget->testAttribute(Qt::WA_WState_InPaintEvent);
}

}  // namespace

PaintWatch* PaintWatch::instance() {
  // One per application; parented to it so it goes with it.
  static QPointer<PaintWatch> watch;
  // Made only while an application exists; otherwise null, and painting() is empty. The QPointer
  // clears when the application deletes the watch, so a later application gets its own.
  if (watch.isNull() && QCoreApplication::instance() != nullptr) {
    watch = new PaintWatch;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
  }
  return watch;
}

void PaintWatch::install() { instance(); }

std::vector<QWidget*> PaintWatch::painting() {
  std::vector<QWidget*> now;
  if (PaintWatch* watch = instance())
    for (const QPointer<QWidget>& w : watch->noted_)
      if (beingPainted(w.data())) now.push_back(w.data());
  return now;
}

bool PaintWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
  // The paints that have returned since are dropped; those still under way (this one's
  // outer paints) stay.
  std::erase_if(noted_, [](const QPointer<QWidget>& w) { return !beingPainted(w.data()); });
  // After pruning, the list holds only widgets still painting plus this one, so it stays as short
  // as the nesting of paints.
  noted_.emplace_back(static_cast<QWidget*>(watched));
  // Only watches: the paint event always goes on to its widget.
  return false;
}

}  // namespace gui::detail
