// The two seams of the player: which backend a new player gets, and the beep.
#include "media_backend.h"

#include <QApplication>
#include <mutex>

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "media_engine.h"

namespace media {
namespace {

std::mutex gSeamLock;
BackendFactory gFactory;  // empty: the Qt backend of the engine
BeepHook gBeep;           // empty: the GUI application's beep

}  // namespace

BackendFactory setBackendFactory(BackendFactory factory) {
  std::lock_guard<std::mutex> hold(gSeamLock);
  return std::exchange(gFactory, std::move(factory));
}

std::unique_ptr<MediaBackend> makeBackend() {
  BackendFactory factory;
  {
    std::lock_guard<std::mutex> hold(gSeamLock);
    factory = gFactory;
  }
  if (factory) return factory();
  return engineQtBackend();
}

BeepHook setBeepHook(BeepHook hook) {
  std::lock_guard<std::mutex> hold(gSeamLock);
  return std::exchange(gBeep, std::move(hook));
}

void beep() {
  BeepHook hook;
  {
    std::lock_guard<std::mutex> hold(gSeamLock);
    hook = gBeep;
  }
  if (hook) {
    hook();
    return;
  }
  // Queued, not waited for: a beep is no reason to hold the calling thread.
  if (gui::hasApplication()) gui::postToGuiThread([] { QApplication::beep(); });
}

}  // namespace media
