// The system's cursor backend: the cursors of the GUI layer yubGui (Qt cursors behind
// handles of the platform registry, shown as the application's override cursor). This file
// reads cursor files; everything shown is yubGui's.
#include <memory>

#include "gui/cursor.h"
#include "platform/whole_file.h"
#include "util/desktop/backend_slot.h"
#include "util/desktop/cursor_backend.h"
#include "util/desktop/cursor_file.h"

namespace util {
namespace {

// Cursor files are a few kilobytes; anything far larger is not one.
constexpr int64_t kMaxCursorFileBytes = 16 << 20;

// The system cursor behind each script name.
::gui::SystemCursor systemCursorOf(CursorShape shape) {
  using ::gui::SystemCursor;
  switch (shape) {
    case CursorShape::AppStarting: return SystemCursor::AppStarting;
    case CursorShape::Arrow: return SystemCursor::Arrow;
    case CursorShape::Crosshair: return SystemCursor::Cross;
    case CursorShape::Hand: return SystemCursor::Hand;
    case CursorShape::Help: return SystemCursor::Help;
    case CursorShape::IBeam: return SystemCursor::IBeam;
    case CursorShape::Icon: return SystemCursor::Icon;
    case CursorShape::No: return SystemCursor::No;
    case CursorShape::Size: return SystemCursor::Size;
    case CursorShape::SizeAll: return SystemCursor::SizeAll;
    case CursorShape::SizeNESW: return SystemCursor::SizeNESW;
    case CursorShape::SizeNS: return SystemCursor::SizeNS;
    case CursorShape::SizeNWSE: return SystemCursor::SizeNWSE;
    case CursorShape::SizeWE: return SystemCursor::SizeWE;
    case CursorShape::UpArrow: return SystemCursor::UpArrow;
    case CursorShape::Wait: return SystemCursor::Wait;
  }
  return SystemCursor::Arrow;
}

// The cursor file's bytes; only a regular file is read (a FIFO is refused without waiting
// for a writer, a device such as /dev/zero is no cursor).
std::optional<std::string> readFileBytes(const std::string& osPath) {
  std::string bytes;
  if (!platform::readWholeFile(osPath, bytes, kMaxCursorFileBytes)) return std::nullopt;
  return bytes;
}

class SystemCursors final : public CursorBackend {
public:
  bool available() override { return ::gui::cursorsAvailable(); }

  int32_t loadSystem(CursorShape shape) override {
    return ::gui::systemCursor(systemCursorOf(shape));
  }

  int32_t loadFile(const std::string& osPath) override {
    if (!available()) return 0;
    std::optional<std::string> bytes = readFileBytes(osPath);
    if (!bytes) return 0;
    std::optional<CursorImage> image = readCursorFile(*bytes);
    if (!image) return 0;
    return ::gui::cursorFromIcoImage(image->iconFile, image->hotX, image->hotY);
  }

  int32_t current() override { return ::gui::currentCursor(); }
  int32_t set(int32_t handle) override { return ::gui::setCursor(handle); }
  void destroy(int32_t handle) override { ::gui::destroyCursor(handle); }
  void showWait(bool on) override { ::gui::showWaitCursor(on); }
  void showCursor(bool visible) override { ::gui::showCursor(visible); }

  bool position(double& x, double& y) override {
    std::optional<::gui::WindowPoint> at = ::gui::cursorPosition();
    if (!at) return false;
    x = at->x;
    y = at->y;
    return true;
  }
};

}  // namespace

std::shared_ptr<CursorBackend> makeSystemCursors() { return std::make_shared<SystemCursors>(); }

}  // namespace util
