// The server's GUI application, made only when a page first needs one (a page window, a SCADA
// or GDI name, a dialog, a message box or a cursor call), on the thread that runs the pages.
// Until then the server runs without Qt loaded at all.
#pragma once

namespace httpserver {

class GuiOnDemand {
public:
  // Held by main for the whole run, on the thread the pages run on: installs the maker there
  // when `wanted` (the SCADA module stands beside the server); at its end the application, if
  // one was made, is released, after the runtime and its modules are gone.
  explicit GuiOnDemand(bool wanted);
  ~GuiOnDemand();
  GuiOnDemand(const GuiOnDemand&) = delete;
  GuiOnDemand& operator=(const GuiOnDemand&) = delete;

  // Makes the application now unless it exists, cannot be made (no GUI layer beside the
  // server) or the caller is not the page thread; what modules of windows run before they load.
  static void make() noexcept;
};

}  // namespace httpserver
