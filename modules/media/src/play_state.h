// The media player's playing logic, kept apart from any backend: one file at a time, its
// duration, and the one play state the whole module shares.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "media_backend.h"

namespace media {

// The module-wide play state, shared by every player: opening a file on any player while
// another plays starts the new file at once, and stopping one player resets the state
// another one set.
enum PlayState : int { kStopped = 0, kPlaying = 2 };
int playState() noexcept;
void setPlayState(int state) noexcept;  // for tests: a known start

class Playback {
public:
  explicit Playback(std::unique_ptr<MediaBackend> backend) noexcept;
  ~Playback();  // releases the backend's file (see release)
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // An empty path stops. Any other path replaces the loaded file: the state is remembered,
  // the old file released (which may stop), the new one loaded. A file that does not load
  // beeps, writes one debug line naming it, sets the state to playing (scripts rely on a
  // following good open playing at once) and keeps the old duration. A loaded file takes its
  // duration and plays when the remembered state was playing, else stays stopped at its start.
  void openFile(const std::string& path);
  // The state becomes playing only when the backend started playing.
  void play();
  // Stops and rewinds; the state becomes stopped only when the backend's stop succeeded.
  void stop();
  // Stops when the state is not stopped (the state becomes stopped when that succeeds),
  // then lets the file go.
  void release();
  // release, then lets the backend go: the playback does nothing afterwards.
  void end() noexcept;

  // Whether this playback's file plays: from a play the backend started until a stop that
  // succeeded, a release or the end. Stopping another player (which resets the shared state)
  // does not stop this one.
  bool playing() const noexcept { return playing_; }

  int64_t duration() const noexcept { return duration_; }
  // The duration in whole seconds, rounded up, the duration taken as unsigned.
  int32_t seconds() const noexcept;

private:
  std::unique_ptr<MediaBackend> backend_;  // null only when it could not be made
  int64_t duration_ = 0;                   // 100-ns units; 0 until a file loaded
  bool playing_ = false;
};

}  // namespace media
