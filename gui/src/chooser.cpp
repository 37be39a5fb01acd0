/*
 * Keeps one chooser for the whole process behind a mutex: setChooser swaps in a new one and
 * returns the old, currentChooser hands out a shared copy, and someoneCanAnswer also counts a user
 * who can answer.
 */
#include "gui/chooser.h"

#include <mutex>
#include <utility>

#include "gui/application.h"

namespace gui {
namespace {

std::mutex gLock;
std::shared_ptr<Chooser> gChooser;

}  // namespace

std::shared_ptr<Chooser> setChooser(std::shared_ptr<Chooser> chooser) {
  std::lock_guard<std::mutex> hold(gLock);
  return std::exchange(gChooser, std::move(chooser));
}

std::shared_ptr<Chooser> currentChooser() {
  std::lock_guard<std::mutex> hold(gLock);
  return gChooser;
}

bool someoneCanAnswer() { return currentChooser() != nullptr || userCanAnswer(); }

}  // namespace gui
