// The GUI application made on demand through the GUI layer yubGui, which is loaded from the
// program folder only then (and with it Qt).
#include "host/runtime/gui_on_demand.h"

#include <atomic>

#include "platform/dylib.h"
#include "platform/gui_demand.h"
#include "platform/ospath.h"

namespace hostkit {
namespace {

using MakeFn = int (*)(const char*);
using ReleaseFn = void (*)();

// The name the application is made under, set while a GuiOnDemand lives.
const char* g_programName = nullptr;
// Set once the application is made; the library stays loaded for the process's life.
ReleaseFn g_release = nullptr;
std::atomic<bool> g_made{false};

void makeApplication() {
  void* library = platform::openLibrary(platform::programFolder() + "/yubGui.so");
  if (library == nullptr) return;
  auto make = reinterpret_cast<MakeFn>(platform::findSymbol(library, "YUB_makeHostApplication"));
  auto release =
      reinterpret_cast<ReleaseFn>(platform::findSymbol(library, "YUB_releaseHostApplication"));
  if (make == nullptr || release == nullptr) return;
  if (g_programName != nullptr && make(g_programName) == 1) {
    g_release = release;
    g_made = true;
  }
}

}  // namespace

GuiOnDemand::GuiOnDemand(const char* programName, bool wanted) {
  g_programName = programName;
  if (wanted) platform::setGuiApplicationMaker(&makeApplication);
}

GuiOnDemand::~GuiOnDemand() {
  platform::setGuiApplicationMaker(nullptr);
  if (g_release != nullptr) g_release();
  g_release = nullptr;
  g_programName = nullptr;
}

void GuiOnDemand::make() noexcept { platform::needGuiApplication(); }

bool GuiOnDemand::made() noexcept { return g_made; }

}  // namespace hostkit
