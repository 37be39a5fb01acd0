// The process-wide claim on standard input as the scripts' console.
#include "platform/console_input.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_claimed{false};

}  // namespace

void claimConsoleInput(bool claimed) noexcept {
  g_claimed.store(claimed, std::memory_order_release);
}

bool consoleInputClaimed() noexcept { return g_claimed.load(std::memory_order_acquire); }

}  // namespace platform
