// The Qt backend in a process without any Qt application (the console host): files load
// through the probe, nothing plays, and the debug output says so once.
#include <gtest/gtest.h>

#include "platform/debug.h"
#include "play_state.h"
#include "qt_backend.h"
#include "wav_fixture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace media_test;

TEST(QtBackendWithoutApplication, LoadsByTheProbeAndCannotPlay) {
  yubtest::TempFolder folder;
  folder.write("song612.wav", song612());
  folder.write("notes.wav", "text\n");
  platform::DebugCapture debug;
  media::setPlayState(media::kStopped);
  {
    media::Playback playback(std::make_unique<media::QtMediaBackend>());
    playback.openFile(folder.sys("notes.wav"));
    EXPECT_EQ(playback.seconds(), 0);  // failed (state playing), duration kept
    playback.openFile(folder.sys("song612.wav"));
    EXPECT_EQ(playback.seconds(), 62);  // remembered "playing": tried to play, and could not
    EXPECT_EQ(media::playState(), media::kStopped);  // released the old file: stopped
    playback.play();
    playback.play();
    EXPECT_EQ(media::playState(), media::kStopped);
  }
  EXPECT_EQ(debug.text(),
            "Media: cannot open the media file " + folder.sys("notes.wav") + "\n"
            "Media: no GUI application in this process; media files do not play\n");

  // Told once per process: a second backend stays quiet.
  debug.clear();
  media::QtMediaBackend backend;
  EXPECT_TRUE(backend.load(folder.sys("song612.wav")).ok);
  EXPECT_EQ(backend.player(), nullptr);
  EXPECT_TRUE(backend.stopAndRewind());
  EXPECT_FALSE(backend.play());
  EXPECT_EQ(debug.text(), "");
}

}  // namespace
