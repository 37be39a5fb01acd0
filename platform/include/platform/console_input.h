// Whose standard input the console services read. Only a console host (yubConsole) gives its
// scripts the process's standard input as their console: there a key or line read waits for
// the user at the terminal or for the pipe the script was started with. The windowed
// programs and the local web server have no console of their own: whatever their standard
// input is (the terminal of the shell that started them, an open pipe), a script's console
// read there answers at once as at the end of input, as a program without a console does.
#pragma once
#include "platform/export.h"

namespace platform {

// The host says that its scripts read the process's standard input as their console (true),
// or no longer do (false). Nothing is claimed at start.
PLATFORM_API void claimConsoleInput(bool claimed = true) noexcept;

// True while a host claims standard input for its scripts' console.
PLATFORM_API bool consoleInputClaimed() noexcept;

}  // namespace platform
