// The system's cursor backend: Qt cursors behind handles of the platform registry, shown
// as the application's override cursor. All Qt work runs on the GUI thread.
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "platform/handles.h"
#include "util/desktop/backend_slot.h"
#include "util/desktop/cursor_backend.h"
#include "util/desktop/cursor_file.h"
#include "util/desktop/gui_bridge.h"

namespace util {
namespace {

// Cursor files are a few kilobytes; anything far larger is not one.
constexpr std::streamsize kMaxCursorFileBytes = 16 << 20;

Qt::CursorShape qtShape(CursorShape shape) {
  switch (shape) {
    case CursorShape::AppStarting: return Qt::BusyCursor;
    case CursorShape::Arrow: return Qt::ArrowCursor;
    case CursorShape::Crosshair: return Qt::CrossCursor;
    case CursorShape::Hand: return Qt::PointingHandCursor;
    case CursorShape::Help: return Qt::WhatsThisCursor;
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::Icon: return Qt::ArrowCursor;  // the obsolete icon cursor: no Qt shape
    case CursorShape::No: return Qt::ForbiddenCursor;
    case CursorShape::Size: return Qt::SizeAllCursor;  // the obsolete size cursor
    case CursorShape::SizeAll: return Qt::SizeAllCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::UpArrow: return Qt::UpArrowCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
  }
  return Qt::ArrowCursor;
}

QCursor* cursorOf(int32_t handle) {
  return static_cast<QCursor*>(platform::resolveHandle(handle, platform::HandleKind::Cursor));
}

std::optional<std::string> readFileBytes(const std::string& osPath) {
  std::ifstream in(osPath, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (static_cast<std::streamsize>(bytes.size()) > kMaxCursorFileBytes) return std::nullopt;
  }
  return bytes;
}

class SystemCursors final : public CursorBackend {
public:
  bool available() override { return gui::guiApplicationExists(); }

  int32_t loadSystem(CursorShape shape) override {
    int32_t handle = 0;
    onGui([&]() { handle = systemHandle(shape); });
    return handle;
  }

  int32_t loadFile(const std::string& osPath) override {
    if (!available()) return 0;
    std::optional<std::string> bytes = readFileBytes(osPath);
    if (!bytes) return 0;
    std::optional<CursorImage> image = readCursorFile(*bytes);
    if (!image) return 0;
    int32_t handle = 0;
    onGui([&]() {
      QImage picture = QImage::fromData(
          reinterpret_cast<const uchar*>(image->iconFile.data()),
          static_cast<int>(image->iconFile.size()), "ICO");
      if (picture.isNull()) return;
      handle = keep(std::make_unique<QCursor>(QPixmap::fromImage(picture), image->hotX, image->hotY));
      if (handle != 0) fileCursors_.insert(handle);
    });
    return handle;
  }

  int32_t current() override {
    int32_t handle = 0;
    onGui([&]() { handle = currentHandle(); });
    return handle;
  }

  int32_t set(int32_t handle) override {
    int32_t previous = 0;
    onGui([&]() {
      if (handle != 0 && cursorOf(handle) == nullptr) return;
      previous = currentHandle();
      current_ = handle;
      apply();
    });
    return previous;
  }

  void destroy(int32_t handle) override {
    onGui([&]() {
      if (fileCursors_.erase(handle) == 0) return;
      platform::releaseHandle(handle, platform::HandleKind::Cursor);
      owned_.erase(handle);
      if (current_ == handle) current_.reset();
      apply();
    });
  }

  void showWait(bool on) override {
    onGui([&]() {
      wait_ = on;
      apply();
    });
  }

  void showCursor(bool visible) override {
    onGui([&]() {
      hidden_ = !visible;
      apply();
    });
  }

  bool position(double& x, double& y) override {
    bool read = false;
    onGui([&]() {
      QPoint at = QCursor::pos();
      x = at.x();
      y = at.y();
      read = true;
    });
    return read;
  }

private:
  // Runs GUI work when there is a GUI application. The state below is touched only there,
  // so the GUI thread serialises it (a lock here could deadlock against the GUI thread).
  void onGui(const std::function<void()>& work) {
    if (!available()) return;
    gui::runOnGuiThread([&]() {
      if (QCoreApplication::instance() != app_) {  // a new application: nothing pushed on it
        app_ = QCoreApplication::instance();
        overridden_ = false;
      }
      work();
    });
  }

  int32_t systemHandle(CursorShape shape) {
    auto found = systemCursors_.find(shape);
    if (found != systemCursors_.end()) return found->second;
    int32_t handle = keep(std::make_unique<QCursor>(qtShape(shape)));
    if (handle != 0) systemCursors_.emplace(shape, handle);
    return handle;
  }

  // Registers a cursor under a new handle and keeps it; 0 when no handle is left.
  int32_t keep(std::unique_ptr<QCursor> cursor) {
    int32_t handle = platform::registerHandle(platform::HandleKind::Cursor, cursor.get());
    if (handle != 0) owned_.emplace(handle, std::move(cursor));
    return handle;
  }

  // Before any "setCursor" the arrow is current.
  int32_t currentHandle() { return current_ ? *current_ : systemHandle(CursorShape::Arrow); }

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

  QCoreApplication* app_ = nullptr;
  std::map<int32_t, std::unique_ptr<QCursor>> owned_;  // every cursor behind our handles
  std::map<CursorShape, int32_t> systemCursors_;
  std::set<int32_t> fileCursors_;
  std::optional<int32_t> current_;  // set by "setCursor"; 0 is "no cursor"
  bool wait_ = false;
  bool hidden_ = false;
  bool overridden_ = false;  // our override cursor is pushed
};

BackendSlot<CursorBackend> gBackend;

}  // namespace

std::shared_ptr<CursorBackend> cursorBackend() {
  return gBackend.current([] { return std::make_shared<SystemCursors>(); });
}

std::shared_ptr<CursorBackend> setCursorBackend(std::shared_ptr<CursorBackend> backend) {
  return gBackend.install(std::move(backend));
}

}  // namespace util
