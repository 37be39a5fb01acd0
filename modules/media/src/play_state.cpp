// The player's state machine over a backend, and the module-wide play state.
#include "play_state.h"

#include <atomic>

#include "platform/debug.h"

namespace media {
namespace {

std::atomic<int> gPlayState{kStopped};

}  // namespace

int playState() noexcept { return gPlayState.load(); }
void setPlayState(int state) noexcept { gPlayState.store(state); }

Playback::Playback(std::unique_ptr<MediaBackend> backend) noexcept : backend_(std::move(backend)) {}

Playback::~Playback() {
  try {
    release();
  } catch (...) {
  }
}

void Playback::openFile(const std::string& path) {
  if (path.empty()) {
    stop();
    return;
  }
  // Read before the release below, which may reset the shared state to stopped: with the state
  // playing, the new file still plays once loaded.
  const int remembered = playState();
  release();
  if (backend_ == nullptr) return;
  const MediaBackend::Loaded loaded = backend_->load(path);
  if (!loaded.ok) {
    platform::debugOutput("Media: cannot open the media file " + path + "\n");
    beep();
    // The state turns playing even though nothing plays, so the next good open on any player
    // starts at once; the old duration stays.
    setPlayState(kPlaying);
    return;
  }
  duration_ = loaded.duration;
  if (remembered == kPlaying)
    play();
  else
    stop();
}

void Playback::play() {
  if (backend_ == nullptr || !backend_->play()) return;
  playing_ = true;
  setPlayState(kPlaying);
}

void Playback::stop() {
  if (backend_ == nullptr) return;
  if (!backend_->stopAndRewind()) return;
  playing_ = false;
  setPlayState(kStopped);
}

// A file let go plays no more, whether or not the stop before succeeded.
void Playback::release() {
  if (backend_ == nullptr) return;
  // Only a stop that succeeded resets the shared state; release of the file follows either way.
  if (playState() != kStopped && backend_->stopAndRewind()) setPlayState(kStopped);
  backend_->release();
  playing_ = false;
}

void Playback::end() noexcept {
  try {
    release();
  } catch (...) {
  }
  // With the backend gone, every method stops at its null check.
  backend_.reset();
}

int32_t Playback::seconds() const noexcept {
  constexpr uint64_t kUnitsPerSecond = 10'000'000;  // 100-ns units
  const uint64_t d = static_cast<uint64_t>(duration_);
  // Example: 605,000,000 units give 60 whole seconds and a remainder, so 61.
  return static_cast<int32_t>(d / kUnitsPerSecond + (d % kUnitsPerSecond != 0 ? 1 : 0));
}

}  // namespace media
