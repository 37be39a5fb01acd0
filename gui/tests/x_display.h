// What the display tests do on the X server besides what users do with xdotool: the top-level
// windows with their names and processes, input focus, and setting an indicator the server's
// keymap drives from no key.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace x_test {

struct TopWindow {
  unsigned long id = 0;
  std::string name;  // UTF-8 (_NET_WM_NAME, else WM_NAME)
  pid_t pid = 0;     // _NET_WM_PID; 0 when not set
  bool mapped = false;
};

// The root window's children, bottom to top.
std::vector<TopWindow> topWindows();
// Gives the window the keyboard focus (no window manager does it here).
void focus(unsigned long window);
// Sets the named keyboard indicator ("Scroll Lock") on or off.
bool setIndicator(const char* name, bool on);
// Runs `xdotool` with the arguments and waits for it; true when it ran and answered 0.
bool xdotool(const std::vector<std::string>& arguments);

}  // namespace x_test
