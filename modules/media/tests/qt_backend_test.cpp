// The Qt Multimedia backend on real Qt objects (offscreen, nothing is played): a file loads
// stopped at its start, and calls from a worker thread are carried to the GUI thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMediaPlayer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "platform/thread_stop.h"
#include "qt_backend.h"
#include "wav_fixture.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace media_test;

class QtBackendTest : public ::testing::Test {
protected:
  void SetUp() override {
    song = folder.sys("song612.wav");
    folder.write("song612.wav", song612());
  }

  // Runs work on a thread of its own while this (the GUI) thread serves the event loop.
  static void onWorker(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      work();
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
    worker.join();
  }

  yubtest::TempFolder folder;
  std::string song;
};

TEST_F(QtBackendTest, LoadsStoppedAtTheStartWithoutPlaying) {
  media::QtMediaBackend backend;
  EXPECT_FALSE(backend.load(folder.sys("missing.wav")).ok);
  EXPECT_EQ(backend.player(), nullptr);

  const media::MediaBackend::Loaded loaded = backend.load(song);
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.duration, 612'000'000);
  const QMediaPlayer* player = backend.player();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->source().isLocalFile());
  EXPECT_EQ(player->source().toLocalFile().toStdString(), folder.os("song612.wav"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return player->mediaStatus() == QMediaPlayer::LoadedMedia; }, 10000))
      << int(player->mediaStatus());
  EXPECT_TRUE(backend.stopAndRewind());
  EXPECT_EQ(player->playbackState(), QMediaPlayer::StoppedState);
  EXPECT_EQ(player->position(), 0);
  backend.release();
  EXPECT_EQ(backend.player(), nullptr);
  EXPECT_TRUE(backend.stopAndRewind());  // nothing loaded: nothing plays
}

TEST_F(QtBackendTest, WorkerThreadCallsRunOnTheGuiThread) {
  media::QtMediaBackend backend;
  QThread* workerThread = nullptr;
  bool loaded = false, stopped = false;
  onWorker([&] {
    workerThread = QThread::currentThread();
    loaded = backend.load(song).ok;
    stopped = backend.stopAndRewind();
  });
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(stopped);
  ASSERT_NE(backend.player(), nullptr);
  EXPECT_EQ(backend.player()->thread(), qApp->thread());
  EXPECT_NE(workerThread, qApp->thread());
  onWorker([&] { backend.release(); });
  EXPECT_EQ(backend.player(), nullptr);
}

// A worker asked to stop does not wait for the GUI thread: the file still loads (the probe
// decides), but no player is made for it and nothing can play.
TEST_F(QtBackendTest, WorkerBeingStoppedGivesUp) {
  media::QtMediaBackend backend;
  bool loaded = false, played = true;
  std::thread worker([&] {
    auto stop = std::make_shared<platform::ThreadStop>();
    platform::ThreadStopScope scope(stop);
    stop->request();
    loaded = backend.load(song).ok;
    played = backend.play();
  });
  worker.join();  // no event loop runs meanwhile: a waiting worker would never return
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(played);
  EXPECT_EQ(backend.player(), nullptr);
}

}  // namespace
