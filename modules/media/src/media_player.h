// YUB_MediaPlayer: the script object "Media::newMediaPlayer" hands out. It plays one file at
// a time and tells its duration. It lives as every object made for scripts does
// (objmodel::ScriptObject): entered in the runtime's life-cycle list, it stops and is freed
// when the last value holding it lets go (its page closed or reloaded, its variable
// overwritten); its "delete" stops it at once and keeps only its memory for the values that
// still hold it.
#pragma once
#include <memory>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "play_state.h"

class YUB_MediaPlayer final : public objmodel::ScriptObject {
public:
  // A new player with a backend from media::makeBackend; null when memory runs out.
  static YUB_MediaPlayer* create() noexcept;

  // "isObject", "openFile", "getSeconds", "play", "delete" from the table all players share;
  // 0 for any other name or an unsound record, and for every call but the final "delete"
  // once the player ended.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  media::Playback& playback() noexcept { return playback_; }

  // How many players of this library have not ended, and how many exist in memory, ended
  // or not (tests).
  static int liveCount() noexcept;
  static int existingCount() noexcept;

  // Frees the player (destructor and memory); a player that has not ended stops first.
  void destroy() noexcept override;

private:
  explicit YUB_MediaPlayer(std::unique_ptr<media::MediaBackend> backend) noexcept;
  ~YUB_MediaPlayer();

  // The end: playback stops and lets the file and the backend go.
  void endContent() noexcept override;

  media::Playback playback_;
};
