// YUB_MediaPlayer: the script object "Media::newMediaPlayer" hands out. It plays one file at
// a time and tells its duration. It lives in the runtime's life-cycle list as every object
// made for scripts does (objmodel::ScriptObject), and plays until its "delete", until the
// page whose script made it is closed or reloaded (that page's script runner goes), or until
// the runtime ends; a player whose values all let go plays on, as a sound a script started
// does. Its memory goes when both its values and its playing are over: while it plays it
// holds one count of itself. Its "delete", and its page going, end it: it stops, lets its
// file go and answers nothing more, its memory kept for the values that still hold it.
#pragma once
#include <memory>

#include "objmodel/abi.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"
#include "play_state.h"

namespace media {
class PageTie;
}

class YUB_MediaPlayer final : public objmodel::ScriptObject {
public:
  // A new player with a backend from media::makeBackend; null when memory runs out.
  static YUB_MediaPlayer* create() noexcept;

  // "isObject", "openFile", "getSeconds", "play", "delete" from the table all players share;
  // 0 for any other name or an unsound record, and for every call but the final "delete"
  // once the player ended.
  uint8_t entry(YUB_CallRecord* record) noexcept override;

  media::Playback& playback() noexcept { return playback_; }

  // Ties the player to the page whose script runs on the calling thread (the script runner
  // running there, when it is in the runtime's life-cycle list): when that runner goes, the
  // player ends as its "delete" ends it. Nothing without such a runner. Called once, by
  // "Media::newMediaPlayer", after the player was listed.
  void tieToRunningPage() noexcept;

  // Takes or lets go of the count the player holds of itself while it plays, after a call
  // that may have started or stopped it. The count let go is handed back in the value
  // answered: the caller lets it go last, as it may free the player.
  YUB_X followPlaying() noexcept;

  // How many players of this library have not ended, and how many exist in memory, ended
  // or not (tests).
  static int liveCount() noexcept;
  static int existingCount() noexcept;

  // Frees the player (destructor and memory); a player that has not ended stops first.
  void destroy() noexcept override;

private:
  friend class media::PageTie;

  explicit YUB_MediaPlayer(std::unique_ptr<media::MediaBackend> backend) noexcept;
  ~YUB_MediaPlayer();

  // The end: playback stops and lets the file and the backend go, and the count playing
  // held is let go (the end holds the player meanwhile).
  void endContent() noexcept override;

  media::Playback playback_;
  YUB_X playingHold_;               // the player itself while it plays, else none
  media::PageTie* tie_ = nullptr;   // bound to the page's runner; null once untied
};
