// The player's script methods and their shared table.
#include "media_player.h"

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "platform/life_cycle.h"
#include "platform/running_script.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

std::atomic<int> gLivePlayers{0};      // made and not ended
std::atomic<int> gExistingPlayers{0};  // made and not freed

YUB_MediaPlayer* player(YUB_IEntry* self) { return static_cast<YUB_MediaPlayer*>(self); }

uint8_t answerInt(YUB_CallRecord* r, int32_t value) {
  if (r->result) r->result->setInt(value);
  return 1;
}

// (): int 1.
uint8_t isObject(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return argcIs(r, 0) ? answerInt(r, 1) : 0;
}

// (path): int 1 once the path was read, whether or not the file could be opened.
uint8_t openFile(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 1) || !argsPresent(r) || !r->argv[0]->isString()) return 0;
  try {
    std::string path;
    if (r->argv[0]->getString(path) != 1) return 0;
    player(self)->playback().openFile(path);
    const YUB_X letGo = player(self)->followPlaying();  // last: it may free the player
    return answerInt(r, 1);
  } catch (...) {
    return 0;
  }
}

// (): the duration in whole seconds, rounded up.
uint8_t getSeconds(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return argcIs(r, 0) ? answerInt(r, player(self)->playback().seconds()) : 0;
}

// (): int 1 whether or not playing started.
uint8_t play(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  try {
    player(self)->playback().play();
  } catch (...) {
  }
  const YUB_X letGo = player(self)->followPlaying();
  return answerInt(r, 1);
}

// (): stops, releases the file and ends the player; no result. The runtime's final
// "delete" frees it (objmodel::ScriptObject::answerDelete).
uint8_t destroy(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  return player(self)->answerDelete(r);
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"isObject", &isObject}, {"openFile", &openFile}, {"getSeconds", &getSeconds},
    {"play", &play},         {"delete", &destroy},
};

// Built by the first player and shared by all; freed when the library unloads.
const YUB_Container* methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace

namespace media {

// What ties a player to the page whose script made it: an object bound to that page's
// script runner in the runtime's life bindings, so that the runner's end (which sends its
// dependents "delete") ends the player as the player's own "delete" does. It is not listed:
// the runtime deletes it once, when the runner goes, and the player frees it (unbound) when
// the player ends or goes first; so while it exists, its player and its runner do.
class PageTie final : public YUB_IEntry {
public:
  PageTie(YUB_IEntry* runner, YUB_MediaPlayer* player) noexcept : runner(runner), player(player) {}

  uint8_t entry(YUB_CallRecord* record) noexcept override {
    if (record == nullptr || record->name == nullptr || std::strcmp(record->name, "delete") != 0)
      return 0;
    YUB_MediaPlayer* ending = player;
    ending->tie_ = nullptr;
    delete this;
    objmodel::sendCall(ending, "delete", nullptr);  // may free the player
    return 1;
  }

  YUB_IEntry* const runner;
  YUB_MediaPlayer* const player;
};

}  // namespace media

namespace {

// Unbinds the tie from its runner and frees it.
void untie(media::PageTie* tie) noexcept {
  if (tie == nullptr) return;
  YUB_X owner(tie->runner), dependent(static_cast<YUB_IEntry*>(tie));
  objmodel::sendRuntime("Runtime::unbindingLife", nullptr, {&owner, &dependent});
  delete tie;
}

}  // namespace

YUB_MediaPlayer::YUB_MediaPlayer(std::unique_ptr<media::MediaBackend> backend) noexcept
    : playback_(std::move(backend)) {
  ++gLivePlayers;
  ++gExistingPlayers;
}

// A player freed before it ended (its last value let go) stops here: the playback's own
// destructor stops it and lets the file and the backend go.
YUB_MediaPlayer::~YUB_MediaPlayer() {
  if (!ended()) --gLivePlayers;
  --gExistingPlayers;
  untie(std::exchange(tie_, nullptr));
}

YUB_MediaPlayer* YUB_MediaPlayer::create() noexcept {
  try {
    methodTable();
    return new YUB_MediaPlayer(media::makeBackend());
  } catch (...) {
    return nullptr;
  }
}

void YUB_MediaPlayer::endContent() noexcept {
  --gLivePlayers;
  playback_.end();
  untie(std::exchange(tie_, nullptr));
  const YUB_X letGo = std::move(playingHold_);
}

void YUB_MediaPlayer::tieToRunningPage() noexcept {
  auto* runner = static_cast<YUB_IEntry*>(platform::runningScript());
  const platform::LifeCycleCalls* calls = platform::lifeCycleCallsOf(objmodel::runtimeEntry());
  if (runner == nullptr || calls == nullptr || tie_ != nullptr) return;
  // Only a listed runner's end reaches its bindings; one made for a single compile-and-run
  // is not listed, and its player lives as any other whose page never closes.
  if (!calls->incRefer(calls->kernel, runner)) return;
  calls->decRefer(calls->kernel, runner);  // back to the count it had, at least 1
  tie_ = new (std::nothrow) media::PageTie(runner, this);
  if (tie_ != nullptr) calls->bindLife(calls->kernel, runner, tie_);
}

YUB_X YUB_MediaPlayer::followPlaying() noexcept {
  const bool held = playingHold_.isObject();
  if (playback_.playing() == held) return {};
  if (held) return std::move(playingHold_);
  playingHold_.setObject(this);
  return {};
}

void YUB_MediaPlayer::destroy() noexcept { delete this; }

uint8_t YUB_MediaPlayer::entry(YUB_CallRecord* record) noexcept {
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methodTable(), record);
}

int YUB_MediaPlayer::liveCount() noexcept { return gLivePlayers.load(); }
int YUB_MediaPlayer::existingCount() noexcept { return gExistingPlayers.load(); }
