#include "window_record.h"

#include <QWidget>

#include "platform/handles.h"

namespace gui::detail {

WindowRecord::WindowRecord(QWidget* widget) : QObject(widget) {
  setObjectName(QStringLiteral("yub.windowRecord"));
}

WindowRecord::~WindowRecord() { release(); }

int32_t WindowRecord::attach(QWidget* widget, int id, uint32_t style, uint32_t exStyle,
                             std::optional<ControlKind> kind) {
  int32_t handle = platform::registerHandle(platform::HandleKind::Window, widget);
  if (handle == 0) return 0;
  auto* record = new WindowRecord(widget);
  record->handle = handle;
  record->id = id;
  record->style = style;
  record->exStyle = exStyle;
  record->kind = kind;
  return handle;
}

WindowRecord* WindowRecord::of(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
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
}

QWidget* WindowRecord::widget() const { return static_cast<QWidget*>(parent()); }

}  // namespace gui::detail
