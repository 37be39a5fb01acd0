// The media player's states over a fake backend that loads through the real probe: what
// each method answers, which backend calls it makes, and the play state all players share.
#include <gtest/gtest.h>

#include <map>

#include "fake_backend.h"
#include "media_module.h"
#include "media_player.h"
#include "play_state.h"
#include "platform/debug.h"
#include "wav_fixture.h"
#include "yubtest/temp_folder.h"
#include "yubtest/call.h"
#include "yubtest/fake_runtime.h"

namespace {

using namespace media_test;
using yubtest::call;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

class PlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    media::setPlayState(media::kStopped);
    folder.write("song612.wav", song612());
    folder.write("song600.wav", song600());
    folder.write("notes.wav", "This is a text file, not a recording.\n");
  }
  void TearDown() override {
    deleteAll();
    EXPECT_EQ(YUB_MediaPlayer::liveCount(), 0) << "players left alive";
    EXPECT_EQ(YUB_MediaPlayer::existingCount(), 0) << "players left in memory";
  }

  // A new player from the module, kept under the name its backend got.
  void newPlayer() {
    YUB_X made;
    ASSERT_EQ(call(&module, "Media::newMediaPlayer", &made), 1);
    ASSERT_TRUE(made.isObject());
    players[std::string(1, static_cast<char>('A' + script.made - 1))] = made;
  }

  // Deletes every player, then lets the values go, which frees them.
  void deleteAll() {
    for (auto& [name, player] : players) call(player.getObject(), "delete", nullptr);
    players.clear();
  }

  FakeRuntime rt;
  RuntimeScope runtimeScope{&rt};
  BackendScript script;
  FakeBackendScope backendScope{script};
  YUB_Module_Media module;
  yubtest::TempFolder folder;
  std::map<std::string, YUB_X> players;
};

// One method call: the player, the method, its argument (a file of the test folder; none
// for null), and the int the result must hold afterwards (-1: not looked at).
struct Step {
  const char* player;
  const char* method;
  const char* file;
  int32_t result;
};

struct Scenario {
  const char* name;
  std::set<std::string> fail;  // backend calls that fail
  std::vector<Step> steps;
  std::string log;             // the backend calls made, and the beeps
  int state;                   // the shared play state at the end
};

TEST_F(PlayerTest, MethodsDriveTheBackendAndTheSharedState) {
  const Scenario scenarios[] = {
      {"no file yet", {}, {{"A", "getSeconds", nullptr, 0}, {"A", "isObject", nullptr, 1}}, "", 0},
      {"61.2 s rounds up",
       {},
       {{"A", "openFile", "song612.wav", 1}, {"A", "getSeconds", nullptr, 62}},
       "A:release A:load song612.wav A:stop",
       0},
      {"60.000 s is exact",
       {},
       {{"A", "openFile", "song600.wav", 1}, {"A", "getSeconds", nullptr, 60}},
       "A:release A:load song600.wav A:stop",
       0},
      {"play, then an empty name stops",
       {},
       {{"A", "openFile", "song600.wav", 1}, {"A", "play", nullptr, 1}, {"A", "openFile", "", 1}},
       "A:release A:load song600.wav A:stop A:play A:stop",
       0},
      {"opening while playing stops the old file and plays the new one",
       {},
       {{"A", "openFile", "song600.wav", 1},
        {"A", "play", nullptr, 1},
        {"A", "openFile", "song612.wav", 1},
        {"A", "getSeconds", nullptr, 62}},
       "A:release A:load song600.wav A:stop A:play A:stop A:release A:load song612.wav A:play",
       2},
      {"a bad file beeps, keeps the duration and makes the next good file play",
       {},
       {{"A", "openFile", "song612.wav", 1},
        {"A", "openFile", "notes.wav", 1},
        {"A", "getSeconds", nullptr, 62},
        {"B", "openFile", "song600.wav", 1},
        {"B", "getSeconds", nullptr, 60}},
       "A:release A:load song612.wav A:stop A:release A:load notes.wav beep "
       "B:stop B:release B:load song600.wav B:play",
       2},
      {"a missing file is a bad file",
       {},
       {{"A", "openFile", "missing.wav", 1}, {"A", "getSeconds", nullptr, 0}},
       "A:release A:load missing.wav beep",
       2},
      {"playing that fails leaves the state",
       {"A:play"},
       {{"A", "openFile", "song600.wav", 1}, {"A", "play", nullptr, 1}},
       "A:release A:load song600.wav A:stop A:play",
       0},
      {"deleting another player stops the shared state",
       {},
       {{"A", "openFile", "song600.wav", 1}, {"A", "play", nullptr, 1}, {"B", "delete", nullptr, -1}},
       "A:release A:load song600.wav A:stop A:play B:stop B:release",
       0},
      {"a failed stop on delete keeps the state",
       {"B:stop"},
       {{"A", "openFile", "song600.wav", 1}, {"A", "play", nullptr, 1}, {"B", "delete", nullptr, -1}},
       "A:release A:load song600.wav A:stop A:play B:stop B:release",
       2},
      {"deleting while stopped does not stop",
       {},
       {{"A", "openFile", "song600.wav", 1}, {"A", "delete", nullptr, -1}},
       "A:release A:load song600.wav A:stop A:release",
       0},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    media::setPlayState(media::kStopped);
    script = BackendScript{};
    script.fail = s.fail;
    newPlayer();
    newPlayer();
    platform::DebugCapture debug;
    for (const Step& step : s.steps) {
      SCOPED_TRACE(std::string(step.player) + "." + step.method);
      YUB_X arg(step.file == nullptr || *step.file == '\0' ? "" : folder.sys(step.file));
      YUB_X result(-1);
      std::vector<YUB_X*> args;
      if (step.file != nullptr) args.push_back(&arg);
      YUB_IEntry* target = players.at(step.player).getObject();
      EXPECT_EQ(call(target, step.method, &result, args), 1);
      if (std::string(step.method) == "delete") players.erase(step.player);
      int32_t answer = -2;
      if (step.result >= 0) {
        EXPECT_TRUE(result.getInt(answer) && answer == step.result) << answer;
      }
    }
    EXPECT_EQ(script.log, s.log);
    EXPECT_EQ(media::playState(), s.state);
    deleteAll();
    const bool beeped = s.log.find("beep") != std::string::npos;
    EXPECT_EQ(debug.text().find("Media: cannot open the media file ") != std::string::npos, beeped)
        << debug.text();
  }
}

TEST_F(PlayerTest, RefusesWrongArgumentsWithoutCallingTheBackend) {
  newPlayer();
  YUB_X number(3), text(folder.sys("song600.wav")), result(7);
  struct Case {
    const char* method;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"openFile", {}},
      {"openFile", {&number}},
      {"openFile", {nullptr}},
      {"openFile", {&text, &text}},
      {"getSeconds", {&number}},
      {"play", {&number}},
      {"isObject", {&number}},
      {"delete", {&number}},
      {"stop", {}},
      {"OpenFile", {&text}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(call(players.at("A").getObject(), c.method, &result, c.args), 0);
    int32_t kept = 0;
    EXPECT_TRUE(result.getInt(kept) && kept == 7);
  }
  EXPECT_EQ(script.log, "");
  EXPECT_EQ(YUB_MediaPlayer::liveCount(), 1);
  EXPECT_EQ(call(players.at("A").getObject(), "delete", nullptr), 1);
  players.erase("A");
}

TEST_F(PlayerTest, RefusesArgumentsAndMakesNothingWithoutAResult) {
  YUB_X number(1), result(4);
  EXPECT_EQ(call(&module, "Media::newMediaPlayer", &result, {&number}), 0);
  EXPECT_EQ(call(&module, "Media::newMediaPlayer", nullptr), 1);
  int32_t kept = 0;
  EXPECT_TRUE(result.getInt(kept) && kept == 4);
  EXPECT_EQ(YUB_MediaPlayer::existingCount(), 0);
}

// What the two values a and b do to the one player they may hold, and how the player stands
// afterwards: the backend calls the step made, the players not ended and the players in
// memory, the shared play state. "held" reaches the player without a value, as its page's
// end does (a player that plays lives on when its values let go).
struct LifeStep {
  const char* op;  // "copy" (b = a), "drop a", "drop b", "delete a", "delete b", "play b",
                   // "delete held", "stop held" (openFile of an empty path)
  int32_t answer;  // what a call answers; -1 for the steps that call nothing
  const char* log;
  int live;
  int existing;
  int state;
};

struct LifeCase {
  const char* name;
  bool playing;  // the player plays song600.wav before the steps, else it is only loaded
  std::vector<LifeStep> steps;
};

TEST_F(PlayerTest, PlayerLivesWhileAValueHoldsIt) {
  const LifeCase cases[] = {
      {"a player let go while it plays plays on; its delete stops and frees it",
       true,
       {{"drop a", -1, "", 1, 1, 2}, {"delete held", 1, "A:stop A:release", 0, 0, 0}}},
      {"a player let go while it plays is freed when it stops",
       true,
       {{"drop a", -1, "", 1, 1, 2}, {"stop held", 1, "A:stop A:release", 0, 0, 0}}},
      {"a stopped player let go lets its file go without a stop",
       false,
       {{"drop a", -1, "A:release", 0, 0, 0}}},
      {"a player still held plays on",
       true,
       {{"copy", -1, "", 1, 1, 2},
        {"drop a", -1, "", 1, 1, 2},
        {"play b", 1, "A:play", 1, 1, 2},
        {"drop b", -1, "", 1, 1, 2},
        {"delete held", 1, "A:stop A:release", 0, 0, 0}}},
      {"delete stops it at once; its memory waits for the last value",
       true,
       {{"copy", -1, "", 1, 1, 2},
        {"delete a", 1, "A:stop A:release", 0, 1, 0},
        {"play b", 0, "", 0, 1, 0},
        {"delete b", 0, "", 0, 1, 0},
        {"drop a", -1, "", 0, 1, 0},
        {"drop b", -1, "", 0, 0, 0}}},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    media::setPlayState(media::kStopped);
    script = BackendScript{};
    YUB_X a, b, path(folder.sys("song600.wav"));
    ASSERT_EQ(call(&module, "Media::newMediaPlayer", &a), 1);
    ASSERT_TRUE(a.isObject());
    YUB_IEntry* const held = a.getObject();
    ASSERT_EQ(call(a.getObject(), "openFile", nullptr, {&path}), 1);
    if (c.playing) {
      ASSERT_EQ(call(a.getObject(), "play", nullptr), 1);
    }
    for (const LifeStep& step : c.steps) {
      SCOPED_TRACE(step.op);
      script.log.clear();
      const std::string op = step.op;
      YUB_X result(9);
      int32_t answer = -1;
      if (op == "copy") b = a;
      if (op == "drop a") a.clear();
      if (op == "drop b") b.clear();
      if (op == "delete a") answer = call(a.getObject(), "delete", &result);
      if (op == "delete b") answer = call(b.getObject(), "delete", &result);
      if (op == "play b") answer = call(b.getObject(), "play", &result);
      if (op == "delete held") answer = call(held, "delete", &result);
      YUB_X nothing("");
      if (op == "stop held") answer = call(held, "openFile", &result, {&nothing});
      EXPECT_EQ(answer, step.answer);
      int32_t kept = 0;
      if (step.answer == 0) {
        EXPECT_TRUE(result.getInt(kept) && kept == 9) << "result changed";
      }
      EXPECT_EQ(script.log, step.log);
      EXPECT_EQ(YUB_MediaPlayer::liveCount(), step.live);
      EXPECT_EQ(YUB_MediaPlayer::existingCount(), step.existing);
      EXPECT_EQ(media::playState(), step.state);
    }
  }
}

// Values that still hold a deleted player reach an ended one: every call answers 0, leaves
// its result alone and reaches no backend.
TEST_F(PlayerTest, DeletedPlayerAnswersNothing) {
  YUB_X held;
  ASSERT_EQ(call(&module, "Media::newMediaPlayer", &held), 1);
  EXPECT_EQ(call(held.getObject(), "delete", nullptr), 1);
  EXPECT_EQ(YUB_MediaPlayer::liveCount(), 0);
  const std::string logAtDelete = script.log;
  YUB_X path(folder.sys("song600.wav"));
  struct Case {
    const char* method;
    std::vector<YUB_X*> args;
  } after[] = {{"isObject", {}}, {"getSeconds", {}}, {"openFile", {&path}}, {"play", {}},
               {"delete", {}}};
  for (const Case& c : after) {
    SCOPED_TRACE(c.method);
    YUB_X kept(9);
    EXPECT_EQ(call(held.getObject(), c.method, &kept, c.args), 0);
    int32_t value = 0;
    EXPECT_TRUE(kept.getInt(value) && value == 9);
  }
  EXPECT_EQ(script.log, logAtDelete);
  EXPECT_EQ(YUB_MediaPlayer::existingCount(), 1);
}

}  // namespace
