// A player's life on a page: the real runtime and script engine run a page's script in a
// runner of its own (as a page window does) and its button scripts after it, with this
// program's media module mounted over the fake backend (no sound device is used). A player
// plays until its "delete" or its page's end, whatever happens to the values holding it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "fake_backend.h"
#include "media_module.h"
#include "media_player.h"
#include "play_state.h"
#include "wav_fixture.h"
#include "yubtest/call.h"
#include "yubtest/loaded_runtime.h"
#include "yubtest/temp_folder.h"

namespace {

using namespace media_test;
using yubtest::call;

class PagePlayer : public ::testing::Test, protected yubtest::LoadedRuntime {
protected:
  void SetUp() override {
    media::setPlayState(media::kStopped);
    ASSERT_NO_FATAL_FAILURE(loadRuntime(kernel));
    YUB_X engine(YUB_SCRIPT_ENGINE_LIBRARY), id;
    ASSERT_EQ(call(kernel, "Runtime::amountModule", &id, {&engine}), 1);
    YUB_X media(static_cast<YUB_IEntry*>(&module));
    ASSERT_EQ(call(kernel, "Runtime::amountModule", &id, {&media}), 1);
    folder.write("song600.wav", song600());
  }
  void TearDown() override {
    unloadRuntime(kernel);
    EXPECT_EQ(YUB_MediaPlayer::existingCount(), 0) << "players left in memory";
  }

  // A page: a runner of its own that has run the page's script, as a page window loads one.
  YUB_X openPage(const std::string& pageScript) {
    YUB_X page, text(pageScript), context;
    EXPECT_EQ(call(kernel, "SE::newScriptRunner", &page), 1);
    EXPECT_TRUE(page.isObject());
    EXPECT_EQ(call(kernel, "Util::newObject", &context), 1);
    EXPECT_EQ(call(page.getObject(), "loadScript", nullptr, {&text}), 1);
    EXPECT_EQ(call(page.getObject(), "run", nullptr, {&context}), 1);
    return page;
  }

  // A button of the page: its script runs in the page's runner.
  void press(YUB_X& page, const std::string& buttonScript) {
    YUB_X text(buttonScript);
    EXPECT_EQ(call(page.getObject(), "runScript", nullptr, {&text}), 1);
  }

  // Waits (a minute at most) until player A's position has passed `after`.
  bool positionPasses(int64_t after) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (script.position("A") > after) return true;
      std::this_thread::yield();
    }
    return false;
  }

  std::string song() { return folder.sys("song600.wav"); }

  BackendScript script;
  FakeBackendScope backendScope{script};
  YUB_Module_Media module;  // outlives the kernel that mounts it
  YUB_IEntry* kernel = nullptr;
  yubtest::TempFolder folder;
};

// The player started by a button's function plays on after the function returned and its
// local value let go; closing (or reloading: the window lets go of the old runner alike) the
// page stops it and frees it.
TEST_F(PagePlayer, PlayerStartedInAFunctionPlaysUntilItsPageCloses) {
  struct Case {
    const char* name;
    std::string pageScript;
  } cases[] = {
      {"held by the function's local value",
       "function play() { $p = Media::newMediaPlayer(); $p->openFile('" + song() +
           "'); $p->play(); }"},
      {"held by the page's variable too",
       "function play() { $p = Media::newMediaPlayer(); $p->openFile('" + song() +
           "'); $p->play(); $$player = $p; }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = BackendScript{};
    YUB_X page = openPage(c.pageScript);
    press(page, "play();");
    EXPECT_EQ(script.log, "A:release A:load song600.wav A:stop A:play");
    ASSERT_TRUE(script.playing("A"));
    const int64_t returned = script.position("A");
    EXPECT_TRUE(positionPasses(returned)) << "the player stopped with its function";
    EXPECT_EQ(YUB_MediaPlayer::liveCount(), 1);
    EXPECT_EQ(YUB_MediaPlayer::existingCount(), 1);

    page.clear();  // the page closes: its window lets go of its runner
    EXPECT_EQ(script.log, "A:release A:load song600.wav A:stop A:play A:stop A:release");
    EXPECT_FALSE(script.playing("A"));
    EXPECT_EQ(media::playState(), media::kStopped);
    EXPECT_EQ(YUB_MediaPlayer::liveCount(), 0);
    EXPECT_EQ(YUB_MediaPlayer::existingCount(), 0);
  }
}

// The runtime's end stops a player whose page is still open, and frees it.
TEST_F(PagePlayer, RuntimeEndStopsAPlayingPlayer) {
  YUB_X page = openPage("function play() { $p = Media::newMediaPlayer(); $p->openFile('" +
                        song() + "'); $p->play(); }");
  press(page, "play();");
  ASSERT_TRUE(script.playing("A"));
  freeKernel(kernel);
  EXPECT_EQ(script.log, "A:release A:load song600.wav A:stop A:play A:stop A:release");
  EXPECT_FALSE(script.playing("A"));
  EXPECT_EQ(YUB_MediaPlayer::existingCount(), 0);
  page.clear();  // held without a runtime: nothing is announced
}

// A player that does not play goes with its last value; one that plays goes when its playing
// ends ("delete", a stop), its page still open.
TEST_F(PagePlayer, PlayerGoesWhenItsValuesAndItsPlayingAreOver) {
  struct Case {
    const char* name;
    const char* button;  // SONG stands for the song's path
    const char* log;
    int existing;  // after the button, the page open
  } cases[] = {
      {"opened, never played", "$p = Media::newMediaPlayer(); $p->openFile(SONG);",
       "A:release A:load song600.wav A:stop A:release", 0},
      {"played and stopped", "$p = Media::newMediaPlayer(); $p->openFile(SONG); $p->play(); "
       "$p->openFile('');",
       "A:release A:load song600.wav A:stop A:play A:stop A:release", 0},
      {"played and deleted", "$p = Media::newMediaPlayer(); $p->openFile(SONG); $p->play(); "
       "$p->delete();",
       "A:release A:load song600.wav A:stop A:play A:stop A:release", 0},
      {"played", "$p = Media::newMediaPlayer(); $p->openFile(SONG); $p->play();",
       "A:release A:load song600.wav A:stop A:play", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = BackendScript{};
    media::setPlayState(media::kStopped);
    std::string button = c.button;
    button.replace(button.find("SONG"), 4, "'" + song() + "'");
    YUB_X page = openPage("function button() { " + button + " }");
    press(page, "button();");
    EXPECT_EQ(script.log, c.log);
    EXPECT_EQ(YUB_MediaPlayer::existingCount(), c.existing);
    page.clear();
    EXPECT_EQ(YUB_MediaPlayer::existingCount(), 0);
  }
}

}  // namespace
