// A host's GUI application, made only when a script or page first needs one: the first page
// window or SCADA or GDI name, dialog, message box or cursor call. Until then the host runs
// without Qt loaded at all. The console host and the local web server make theirs this way.
#pragma once

namespace hostkit {

class GuiOnDemand {
public:
  // Held by the host's main for the whole run: installs the maker on the calling thread (the
  // thread the scripts or pages run on, where the application then lives) when `wanted` (a
  // host makes an application only when the SCADA module stands beside it); the application
  // is made under `programName`, which must outlive this object. At its end the application,
  // if one was made, is released, after the runtime and its modules are gone.
  GuiOnDemand(const char* programName, bool wanted);
  ~GuiOnDemand();
  GuiOnDemand(const GuiOnDemand&) = delete;
  GuiOnDemand& operator=(const GuiOnDemand&) = delete;

  // Makes the application now unless it exists, cannot be made (no GUI layer beside the
  // host) or the caller is not the thread the maker was installed on; what modules of windows
  // run before they load.
  static void make() noexcept;

  // Whether the application has been made (from any thread): from then on the scripts' GUI
  // work belongs on the thread it lives on.
  static bool made() noexcept;
};

}  // namespace hostkit
