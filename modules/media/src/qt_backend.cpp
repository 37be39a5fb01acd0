// Playing through QMediaPlayer on the GUI thread.
#include "qt_backend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <atomic>

#include "gui/application.h"
#include "gui/gui_thread.h"
#include "media_meta.h"
#include "platform/debug.h"
#include "platform/ospath.h"

namespace media {
namespace {

// The console host and other programs without a GUI application cannot play; they are told
// once, not on every call.
void reportNoApplicationOnce() {
  static std::atomic<bool> told{false};
  if (!told.exchange(true))
    platform::debugOutput("Media: no GUI application in this process; media files do not play\n");
}

// A player for the file, stopped at its start. The audio output is attached only when a
// device exists: Qt's FFmpeg backend crashes when it renders to an output without one.
QMediaPlayer* newPlayer(const std::string& osPath) {
  auto* player = new QMediaPlayer();
  if (!QMediaDevices::audioOutputs().isEmpty()) player->setAudioOutput(new QAudioOutput(player));
  player->setSource(QUrl::fromLocalFile(QString::fromUtf8(osPath.data(), qsizetype(osPath.size()))));
  return player;
}

}  // namespace

QtMediaBackend::~QtMediaBackend() { release(); }

MediaBackend::Loaded QtMediaBackend::load(const std::string& systemPath) {
  release();
  MediaMeta meta;
  if (!readMediaMeta(systemPath, meta)) return {};
  std::optional<std::string> osPath = platform::osPathFor(systemPath);
  if (osPath && gui::hasApplication()) {
    QMediaPlayer* made = nullptr;
    gui::runOnGuiThread([&] { made = newPlayer(*osPath); });
    player_ = made;
  }
  return {true, meta.duration};
}

bool QtMediaBackend::play() {
  if (!gui::hasApplication()) {
    reportNoApplicationOnce();
    return false;
  }
  if (player_ == nullptr) return false;
  QMediaPlayer* player = player_;
  return gui::runOnGuiThread([player] { player->play(); }) == gui::GuiRun::Done;
}

bool QtMediaBackend::stopAndRewind() {
  QMediaPlayer* player = player_;
  if (player == nullptr) return true;  // nothing plays
  // QMediaPlayer::stop also goes back to the start.
  const gui::GuiRun ran = gui::runOnGuiThread([player] { player->stop(); });
  return ran == gui::GuiRun::Done || ran == gui::GuiRun::NoApplication;
}

void QtMediaBackend::release() {
  QMediaPlayer* player = std::exchange(player_, nullptr);
  if (player == nullptr) return;
  const auto destroy = [player] { delete player; };
  const gui::GuiRun ran = gui::runOnGuiThread(destroy);
  if (ran == gui::GuiRun::Done || ran == gui::GuiRun::Failed) return;  // it ran
  // A caller being stopped does not wait: the GUI thread deletes it later. With the
  // application gone there is no GUI thread left to race with.
  if (!gui::postToGuiThread(destroy)) delete player;
}

}  // namespace media
