#include "qt_adapter.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <utility>

#include "gui/image.h"
#include "gui/image_dc.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window_styles.h"
#include "scada/window/painted_page.h"

namespace scada {
namespace {

// How soon a paint the page could not make is asked for again (milliseconds).
constexpr int kRepaintDelay = 200;

class QtPageAdapter final : public QObject, public PageWidgetAdapter {
public:
  QtPageAdapter(QWidget* widget, PaintedPage* window) : widget_(widget), window_(window) {
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setMouseTracking(true);
    // A page takes the focus when a script or host gives it, never by a click or Tab.
    widget->setFocusPolicy(Qt::NoFocus);
    widget->installEventFilter(this);
    // QWidget sends destroyed before its children go: the page hears its end while its
    // controls still exist, whoever deletes the widget.
    connection_ = QObject::connect(widget, &QObject::destroyed, [this]() {
      PaintedPage* window = window_;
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
    if (watched != widget_ || window_ == nullptr) return false;
    if (event->type() == QEvent::Leave) {
      leave();
      return false;
    }
    if (event->type() != QEvent::Paint) return false;
    QPointer<QWidget> widget = widget_;
    QPointer<QtPageAdapter> self = this;
    const int width = widget->width(), height = widget->height();
    // Held here too: a script of the paint may end the window, and this adapter with it.
    std::shared_ptr<gui::Image> buffer = backBuffer(width, height);
    bool painted = false;
    {
      gui::ImageDc dc(*buffer);
      painted = window_->paintPage(dc, width, height);
    }
    // A script of the paint (or a call served while the page waited) may have deleted the
    // widget.
    if (widget.isNull()) return true;
    QPainter painter(widget);
    if (painted) {
      painter.drawImage(0, 0, gui::qtImage(*buffer));
      // The new picture is the page's own from now on; the old one's buffer takes the next
      // paint (unless the paint's script ended the window, and this adapter with it).
      if (!self.isNull()) std::swap(buffer_, shown_);
      return true;
    }
    // The page's scripts are busy elsewhere: the widget shows the page's last own picture,
    // white where there is none (a page never painted, or grown since). An opaque widget
    // must paint every pixel it is asked for: what it leaves is whatever the window showed
    // there before, another tab's page among them. It asks again shortly.
    painter.fillRect(static_cast<QPaintEvent*>(event)->rect(), Qt::white);
    if (!self.isNull() && shown_) painter.drawImage(0, 0, gui::qtImage(*shown_));
    QTimer::singleShot(kRepaintDelay, widget, [widget]() { widget->update(); });
    return true;
  }

private:
  // The back buffer, kept while the window keeps its size: a buffer of the window's size
  // made afresh for every paint costs its pages again each time. Every paint starts from
  // opaque black, as a fresh buffer would. Two take turns: the page's last picture stays
  // whole while the next is painted, for a paint the page cannot make.
  std::shared_ptr<gui::Image> backBuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!buffer_ || buffer_->width() != width || buffer_->height() != height) {
      buffer_.reset();  // the old pages go before the new ones are taken
      buffer_ = std::make_shared<gui::Image>(width, height);
      if (buffer_->isNull()) buffer_ = std::make_shared<gui::Image>(1, 1);
    }
    gui::qtImage(*buffer_).fill(QColor(0, 0, 0));
    return buffer_;
  }

  // Leaving with the button up is one more move, at the pointer's place outside: the page
  // sees its hovered brick left and runs its "onMouseMove", as when the mouse is captured.
  // (With the button down the press's grab delivers the moves itself.)
  void leave() {
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (buttons & Qt::LeftButton) return;
    QPoint at = widget_->mapFromGlobal(QCursor::pos());
    int keyState = 0;
    if (buttons & Qt::RightButton) keyState |= gui::win::MK_RBUTTON;
    if (buttons & Qt::MiddleButton) keyState |= gui::win::MK_MBUTTON;
    window_->onMouse(gui::MouseAction::Move, 0, keyState, gui::WindowPoint{at.x(), at.y()});
  }

  QPointer<QWidget> widget_;
  PaintedPage* window_;
  QMetaObject::Connection connection_;
  std::shared_ptr<gui::Image> buffer_;  // the next paint's
  std::shared_ptr<gui::Image> shown_;   // the page's last own picture; none before its first
};

}  // namespace

std::unique_ptr<PageWidgetAdapter> PageWidgetAdapter::attach(int32_t handle, PaintedPage* window) {
  QWidget* widget = gui::qtWidget(handle);
  if (widget == nullptr) return nullptr;
  return std::make_unique<QtPageAdapter>(widget, window);
}

}  // namespace scada
