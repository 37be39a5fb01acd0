// The on-demand GUI application's maker: one per process, run once on its own thread.
#include "platform/gui_demand.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::mutex g_lock;
GuiApplicationMaker g_maker = nullptr;  // guarded by g_lock
pthread_t g_thread{};                   // the thread that installed the maker
std::atomic<bool> g_pending{false};     // a maker waits to run

}  // namespace

void setGuiApplicationMaker(GuiApplicationMaker maker) noexcept {
  std::lock_guard<std::mutex> hold(g_lock);
  g_maker = maker;
  g_thread = pthread_self();
  g_pending.store(maker != nullptr, std::memory_order_release);
}

void needGuiApplication() noexcept {
  if (!g_pending.load(std::memory_order_acquire)) return;
  GuiApplicationMaker maker = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_maker == nullptr || !pthread_equal(g_thread, pthread_self())) return;
    maker = g_maker;
    g_maker = nullptr;
    g_pending.store(false, std::memory_order_release);
  }
  maker();
}

}  // namespace platform
