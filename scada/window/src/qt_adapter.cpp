#include "qt_adapter.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "gui/image_dc.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "scada/window/cwnd_scada.h"

namespace scada {
namespace {

class QtPageAdapter final : public QObject, public PageWidgetAdapter {
public:
  QtPageAdapter(QWidget* widget, CwndSCADA* window) : widget_(widget), window_(window) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setMouseTracking(true);
    // A page takes the focus when a script or host gives it, never by a click or Tab.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->installEventFilter(this);
    // QWidget sends destroyed before its children go: the page hears its end while its
    // controls still exist, whoever deletes the widget.
    connection_ = QObject::connect(widget, &QObject::destroyed, [this]() {
      CwndSCADA* window = window_;
      window_ = nullptr;
      widget_ = nullptr;
      if (window != nullptr) window->windowGone();
    });
  }

  ~QtPageAdapter() override {
    QObject::disconnect(connection_);
    if (!widget_.isNull()) widget_->removeEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || watched != widget_ || window_ == nullptr)
      return false;
    QPointer<QWidget> widget = widget_;
    const int width = widget->width(), height = widget->height();
    gui::ImageDc buffer(width, height);
    window_->paintPage(buffer, width, height);
    // A script of the paint may have deleted the widget.
    if (widget.isNull()) return true;
    QPainter painter(widget);
    painter.drawImage(0, 0, gui::qtImage(buffer.image()));
    return true;
  }

private:
  QPointer<QWidget> widget_;
  CwndSCADA* window_;
  QMetaObject::Connection connection_;
};

}  // namespace

std::unique_ptr<PageWidgetAdapter> PageWidgetAdapter::attach(int32_t handle, CwndSCADA* window) {
  QWidget* widget = gui::qtWidget(handle);
  if (widget == nullptr) return nullptr;
  return std::make_unique<QtPageAdapter>(widget, window);
}

}  // namespace scada
