// X server queries for the display tests, through the Qt application's own Xlib connection.
#include "x_display.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace x_test {

namespace {

// Null when the application is not running on the X11 platform. Every caller then does nothing and
// returns its empty or false answer.
Display* display() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->display() : nullptr;
}

// Reads up to 1024 32-bit units of the property, of the given type. Only 8-bit data is taken as
// text; anything else, or a failed read, gives an empty string.
std::string textProperty(Display* d, Window w, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1024, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 8)
    out.assign(reinterpret_cast<char*>(data), count);
  // Freed whether or not it was used, since Xlib may return data of the wrong format.
  if (data != nullptr) XFree(data);
  return out;
}

}  // namespace

std::vector<TopWindow> topWindows() {
  std::vector<TopWindow> out;
  Display* d = display();
  if (d == nullptr) return out;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // XQueryTree lists the root's children in stacking order, bottom first. A failed query gives an
  // empty list.
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return out;
  for (unsigned int i = 0; i < count; ++i) {
    TopWindow top;
    top.id = children[i];
    // The UTF-8 _NET_WM_NAME is preferred; WM_NAME is read only when it is empty or absent.
    top.name = textProperty(d, children[i], "_NET_WM_NAME", XInternAtom(d, "UTF8_STRING", False));
    if (top.name.empty()) top.name = textProperty(d, children[i], "WM_NAME", XA_STRING);
    Atom actual = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    // One CARDINAL is asked for. Xlib hands back 32-bit property items as longs, which is why the
    // data is read as unsigned long.
    if (XGetWindowProperty(d, children[i], XInternAtom(d, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &actual, &format, &n, &after, &data) == Success &&
        data != nullptr && n == 1)
      top.pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    XWindowAttributes attributes{};
    // Only a viewable window counts as mapped. When the attributes cannot be read, mapped stays
    // false.
    if (XGetWindowAttributes(d, children[i], &attributes))
      top.mapped = attributes.map_state == IsViewable;
    out.push_back(top);
  }
  if (children != nullptr) XFree(children);
  return out;
}

void focus(unsigned long window) {
  if (Display* d = display()) {
    // XSync waits until the server has handled the request, so the focus has moved when this
    // returns.
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
  }
}

bool setIndicator(const char* name, bool on) {
  Display* d = display();
  if (d == nullptr) return false;
  // Sets the indicator's state to on or off, as named by its atom. The result is whether Xkb
  // accepted the request, and XSync makes it take effect before return.
  const bool ok = XkbSetNamedIndicator(d, XInternAtom(d, name, False), True, on ? True : False,
                                       False, nullptr);
  XSync(d, False);
  return ok;
}

bool xdotool(const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  // QProcess::execute gives the exit code, or a negative value when the program could not start or
  // crashed, so only a clean exit with 0 is true.
  return QProcess::execute("xdotool", list) == 0;
}

}  // namespace x_test
