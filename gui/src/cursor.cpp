// Cursors: Qt cursors kept behind registry handles and shown as the application's override
// cursor. All Qt work, and the state below, live on the GUI thread, which serialises them
// (a lock here could deadlock against it).
#include "gui/cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <map>
#include <memory>
#include <set>

#include "gui/gui_thread.h"
#include "platform/handles.h"
#include "window_record.h"
#include "platform/gui_demand.h"

namespace gui {
namespace {

struct SystemCursorRow {
  SystemCursor id;
  Qt::CursorShape shape;
};

// The obsolete icon and size cursors have no shape of their own: the nearest stands in.
constexpr SystemCursorRow kSystemCursors[] = {
    {SystemCursor::Arrow, Qt::ArrowCursor},        {SystemCursor::IBeam, Qt::IBeamCursor},
    {SystemCursor::Wait, Qt::WaitCursor},          {SystemCursor::Cross, Qt::CrossCursor},
    {SystemCursor::UpArrow, Qt::UpArrowCursor},    {SystemCursor::Size, Qt::SizeAllCursor},
    {SystemCursor::Icon, Qt::ArrowCursor},         {SystemCursor::SizeNWSE, Qt::SizeFDiagCursor},
    {SystemCursor::SizeNESW, Qt::SizeBDiagCursor}, {SystemCursor::SizeWE, Qt::SizeHorCursor},
    {SystemCursor::SizeNS, Qt::SizeVerCursor},     {SystemCursor::SizeAll, Qt::SizeAllCursor},
    {SystemCursor::No, Qt::ForbiddenCursor},       {SystemCursor::Hand, Qt::PointingHandCursor},
    {SystemCursor::AppStarting, Qt::BusyCursor},   {SystemCursor::Help, Qt::WhatsThisCursor},
};

Qt::CursorShape qtShape(SystemCursor cursor) {
  for (const SystemCursorRow& row : kSystemCursors)
    if (row.id == cursor) return row.shape;
  return Qt::ArrowCursor;
}

QCursor* cursorOf(int32_t handle) {
  return static_cast<QCursor*>(platform::resolveHandle(handle, platform::HandleKind::Cursor));
}

class CursorState {
public:
  // Runs `work` on the GUI thread with the state; false without a GUI application.
  template <typename F>
  static bool with(F&& work) {
    if (!cursorsAvailable()) return false;
    return runOnGuiThread([&]() {
             CursorState& state = instance();
             if (state.app_ == nullptr) state.follow(QCoreApplication::instance());
             work(state);
           }) == GuiRun::Done;
  }

  int32_t systemHandle(SystemCursor cursor) {
    auto found = system_.find(cursor);
    if (found != system_.end()) return found->second;
    int32_t handle = keep(std::make_unique<QCursor>(qtShape(cursor)));
    if (handle != 0) system_.emplace(cursor, handle);
    return handle;
  }

  int32_t keep(std::unique_ptr<QCursor> cursor) {
    int32_t handle = platform::registerHandle(platform::HandleKind::Cursor, cursor.get());
    if (handle != 0) owned_.emplace(handle, std::move(cursor));
    return handle;
  }

  int32_t current() { return current_ ? *current_ : systemHandle(SystemCursor::Arrow); }

  // Shows what wins: hidden over the wait cursor over the cursor set; nothing of ours when
  // none applies.
  void apply() {
    std::optional<QCursor> shown;
    if (hidden_) shown = QCursor(Qt::BlankCursor);
    else if (wait_) shown = QCursor(Qt::WaitCursor);
    else if (current_) {
      if (*current_ == 0) shown = QCursor(Qt::BlankCursor);
      else if (QCursor* cursor = cursorOf(*current_)) shown = *cursor;
    }
    if (!shown) {
      if (overridden_) QGuiApplication::restoreOverrideCursor();
      overridden_ = false;
    } else if (overridden_) {
      QGuiApplication::changeOverrideCursor(*shown);
    } else {
      QGuiApplication::setOverrideCursor(*shown);
      overridden_ = true;
    }
  }

  std::map<int32_t, std::unique_ptr<QCursor>> owned_;  // every cursor behind our handles
  std::map<SystemCursor, int32_t> system_;
  std::set<int32_t> pictures_;
  std::optional<int32_t> current_;  // set by setCursor; 0 is "no cursor"
  bool wait_ = false;
  bool hidden_ = false;

private:
  // What was shown went with the application: a later one starts from the default cursor.
  void follow(QCoreApplication* app) {
    app_ = app;
    QObject::connect(app, &QObject::destroyed, [this]() {
      app_ = nullptr;
      overridden_ = false;
      current_.reset();
      wait_ = false;
      hidden_ = false;
    });
  }

  static CursorState& instance() {
    static CursorState* state = new CursorState;  // lives as long as the process
    return *state;
  }

  QCoreApplication* app_ = nullptr;
  bool overridden_ = false;  // our override cursor is pushed
};

}  // namespace

std::optional<SystemCursor> systemCursorFromId(int id) {
  for (const SystemCursorRow& row : kSystemCursors)
    if (static_cast<int>(row.id) == id) return row.id;
  return std::nullopt;
}

bool cursorsAvailable() {
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

int32_t systemCursor(SystemCursor cursor) {
  int32_t handle = 0;
  CursorState::with([&](CursorState& state) { handle = state.systemHandle(cursor); });
  return handle;
}

int32_t cursorFromIcoImage(std::string_view icoBytes, int hotX, int hotY) {
  int32_t handle = 0;
  CursorState::with([&](CursorState& state) {
    QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(icoBytes.data()),
                                      static_cast<int>(icoBytes.size()), "ICO");
    if (picture.isNull()) return;
    handle = state.keep(std::make_unique<QCursor>(QPixmap::fromImage(picture), hotX, hotY));
    if (handle != 0) state.pictures_.insert(handle);
  });
  return handle;
}

bool destroyCursor(int32_t cursor) {
  bool destroyed = false;
  CursorState::with([&](CursorState& state) {
    if (state.pictures_.erase(cursor) == 0) return;
    platform::releaseHandle(cursor, platform::HandleKind::Cursor);
    state.owned_.erase(cursor);
    if (state.current_ == cursor) state.current_.reset();
    state.apply();
    destroyed = true;
  });
  return destroyed;
}

int32_t currentCursor() {
  int32_t handle = 0;
  CursorState::with([&](CursorState& state) { handle = state.current(); });
  return handle;
}

int32_t setCursor(int32_t cursor) {
  int32_t previous = 0;
  CursorState::with([&](CursorState& state) {
    if (cursor != 0 && cursorOf(cursor) == nullptr) return;
    previous = state.current();
    state.current_ = cursor;
    state.apply();
  });
  return previous;
}

void showWaitCursor(bool on) {
  CursorState::with([&](CursorState& state) {
    state.wait_ = on;
    state.apply();
  });
}

void showCursor(bool visible) {
  CursorState::with([&](CursorState& state) {
    state.hidden_ = !visible;
    state.apply();
  });
}

std::optional<WindowPoint> cursorPosition() {
  std::optional<WindowPoint> at;
  CursorState::with([&](CursorState&) {
    QPoint point = QCursor::pos();
    at = WindowPoint{point.x(), point.y()};
  });
  return at;
}

bool setWindowCursor(int32_t window, int32_t cursor) {
  bool done = false;
  CursorState::with([&](CursorState&) {
    QWidget* widget = detail::WindowRecord::widgetOf(window);
    if (widget == nullptr) return;
    if (cursor == 0) {
      widget->unsetCursor();
    } else if (QCursor* shape = cursorOf(cursor)) {
      widget->setCursor(*shape);
    } else {
      return;
    }
    done = true;
  });
  return done;
}

}  // namespace gui
