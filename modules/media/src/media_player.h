// YUB_MediaPlayer: the script object "Media::newMediaPlayer" hands out. It plays one file at
// a time and tells its duration. It is never entered in the runtime's life-cycle list: it
// plays until a script calls its "delete", whatever happens to the values that hold it.
#pragma once
#include <memory>

#include "objmodel/abi.h"
#include "play_state.h"

class YUB_MediaPlayer final : public YUB_IEntry {
public:
  // A new player with a backend from media::makeBackend; null when memory runs out.
  static YUB_MediaPlayer* create() noexcept;

  // "isObject", "openFile", "getSeconds", "play", "delete" from the table all players share;
  // 0 for any other name or an unsound record, and for every call once the player ended.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  media::Playback& playback() noexcept { return playback_; }

  // How many players of this library have not ended (tests).
  static int liveCount() noexcept;

  // Ends the player ("delete"): its playback stops and lets the file and the backend go.
  // The values that hold a player are not counted, so nothing tells when the last of them
  // lets it go: its memory is kept, answering every later call with 0, and freed when the
  // library unloads. False when it had ended already.
  bool end() noexcept;

private:
  explicit YUB_MediaPlayer(std::unique_ptr<media::MediaBackend> backend) noexcept;
  ~YUB_MediaPlayer();
  friend struct EndedPlayers;

  media::Playback playback_;
  bool ended_ = false;
};
