// The mouse cursor behind the cursor services. The system's backend keeps Qt cursors
// behind handles of the platform handle registry and works only while a QGuiApplication
// exists; tests put a recording fake in place. The wait-cursor marker, the show/hide
// counter and the system cursor names are the services' own (cursors.cpp).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace util {

// The system cursors scripts can name, in the order of their names' table.
enum class CursorShape {
  AppStarting, Arrow, Crosshair, Hand, Help, IBeam, Icon, No,
  Size, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, UpArrow, Wait,
};

class CursorBackend {
public:
  virtual ~CursorBackend() = default;

  // False when there is nothing to show a cursor on (no GUI application): the services
  // then do nothing and report failure.
  virtual bool available() = 0;

  // The handle of a system cursor; the same handle every time for the same shape. 0 on
  // failure.
  virtual int32_t loadSystem(CursorShape shape) = 0;
  // The handle of a cursor read from a .cur or .ani file (operating-system path); 0 on
  // failure.
  virtual int32_t loadFile(const std::string& osPath) = 0;
  // The current cursor's handle.
  virtual int32_t current() = 0;
  // Makes the cursor current (0: no cursor shown); the previous one's handle. An unknown
  // handle changes nothing and gives 0.
  virtual int32_t set(int32_t handle) = 0;
  // Destroys a cursor loaded from a file; system cursors are shared and stay.
  virtual void destroy(int32_t handle) = 0;
  // The wait cursor shown over everything, or taken away again.
  virtual void showWait(bool on) = 0;
  // The cursor shown or hidden.
  virtual void showCursor(bool visible) = 0;
  // The mouse position in screen coordinates; false when it cannot be read.
  virtual bool position(double& x, double& y) = 0;
};

// The backend in use: the one installed by setCursorBackend, else the system's.
std::shared_ptr<CursorBackend> cursorBackend();

// Installs a backend (null restores the system's) and returns the one installed before.
std::shared_ptr<CursorBackend> setCursorBackend(std::shared_ptr<CursorBackend> backend);

}  // namespace util
