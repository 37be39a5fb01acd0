// A GUI application made when something first needs it. A host program that may never show
// a window (the console host) starts without Qt and installs a maker here; the GUI layer and
// the runtime's services ask for the application before they look whether one exists, so the
// first dialog, message box, cursor or page window makes it. Programs that make their
// application at start install nothing, and asking then does nothing.
#pragma once
#include "platform/export.h"

namespace platform {

// Makes the process's GUI application (a QApplication); run at most once.
using GuiApplicationMaker = void (*)();

// Installs the maker for the calling thread, which must be the thread the application is to
// live on (the main thread). Null removes it.
PLATFORM_API void setGuiApplicationMaker(GuiApplicationMaker maker) noexcept;

// Runs the installed maker once, when called on the thread that installed it; anywhere else,
// or once it has run, nothing happens. Cheap after the first call.
PLATFORM_API void needGuiApplication() noexcept;

}  // namespace platform
