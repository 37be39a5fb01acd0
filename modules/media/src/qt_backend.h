// The backend that plays through Qt Multimedia (QMediaPlayer, with a QAudioOutput when the
// machine has an audio device). Whether a file loads is decided by the metadata probe; the
// Qt objects only play it.
#pragma once
#include "media_backend.h"

class QMediaPlayer;

namespace media {

// Qt objects are made, used and destroyed on the GUI thread only: a call from another thread
// is carried there with gui::runOnGuiThread (which gives up when the calling thread is asked
// to stop). Without a GUI application nothing plays: files still load (the probe tells their
// duration), play() fails and says so once per process on the debug output.
class QtMediaBackend final : public MediaBackend {
public:
  QtMediaBackend() = default;
  ~QtMediaBackend() override;
  QtMediaBackend(const QtMediaBackend&) = delete;
  QtMediaBackend& operator=(const QtMediaBackend&) = delete;

  Loaded load(const std::string& systemPath) override;
  bool play() override;
  bool stopAndRewind() override;
  void release() override;

  // The player of the loaded file; null without a file or a GUI application (tests).
  const QMediaPlayer* player() const noexcept { return player_; }

private:
  QMediaPlayer* player_ = nullptr;  // owns its audio output; lives on the GUI thread
};

}  // namespace media
