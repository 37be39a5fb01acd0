// The base of the system's modal dialogs (the SCADA page dialog, the browser's dialogs): a
// top-level window owned by a window handle, run modally while timers and posted work go on.
// Its controls and page windows are created as children of handle().
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "gui/export.h"
#include "gui/window.h"

namespace gui {

class GUI_API ModalDialog {
public:
  // The code run() answers when the user closes the dialog (close box, Escape): IDCANCEL.
  static constexpr int kCancelled = 2;

  // `events` (not owned, may be null) hears the dialog window's messages, size and mouse.
  ModalDialog(int32_t owner, WindowRect rect, std::string_view gbkTitle,
              WindowEvents* events = nullptr);
  virtual ~ModalDialog();
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  // The dialog's window handle; 0 without a GUI application.
  int32_t handle() const;

  // Shows the dialog and waits until end() or the user closes it; answers the code.
  // Without a GUI application answers kCancelled at once. With a chooser installed
  // (chooser.h) the chooser answers while the dialog is up.
  int run();
  // Ends a running dialog with `code` (from the dialog's own event handlers).
  void end(int code);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gui
