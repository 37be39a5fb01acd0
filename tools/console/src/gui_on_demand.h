// The console host's GUI application, made only when a script first needs one: the first
// page window or SCADA name, dialog, message box or cursor call. Until then the host runs
// without Qt loaded at all.
#pragma once

namespace console {

class GuiOnDemand {
public:
  // Held by the host's main for the whole run: installs the maker on the calling thread (the
  // main thread, where the application then lives) when `wanted` (the host makes an
  // application only when the SCADA module stands beside it); at its end the application,
  // if one was made, is released, after the runtime and its modules are gone.
  explicit GuiOnDemand(bool wanted);
  ~GuiOnDemand();
  GuiOnDemand(const GuiOnDemand&) = delete;
  GuiOnDemand& operator=(const GuiOnDemand&) = delete;

  // Makes the application now unless it exists or cannot be made (no GUI layer beside the
  // host); what modules of windows run before they load.
  static void make() noexcept;
};

}  // namespace console
