// The player's script methods and their shared table.
#include "media_player.h"

#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

std::atomic<int> gLivePlayers{0};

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
  return answerInt(r, 1);
}

// (): stops, releases the file and ends the player; no result.
uint8_t destroy(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argcIs(r, 0)) return 0;
  return player(self)->end() ? 1 : 0;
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

// The players that ended, kept until the library unloads (see YUB_MediaPlayer::end).
struct EndedPlayers {
  std::mutex lock;
  std::vector<YUB_MediaPlayer*> players;

  ~EndedPlayers() {
    for (YUB_MediaPlayer* player : players) delete player;
  }
  static EndedPlayers& instance() {
    static EndedPlayers ended;
    return ended;
  }
};

YUB_MediaPlayer::YUB_MediaPlayer(std::unique_ptr<media::MediaBackend> backend) noexcept
    : playback_(std::move(backend)) {
  ++gLivePlayers;
}

YUB_MediaPlayer::~YUB_MediaPlayer() {
  if (!ended_) --gLivePlayers;
}

YUB_MediaPlayer* YUB_MediaPlayer::create() noexcept {
  try {
    methodTable();
    return new YUB_MediaPlayer(media::makeBackend());
  } catch (...) {
    return nullptr;
  }
}

bool YUB_MediaPlayer::end() noexcept {
  if (ended_) return false;
  EndedPlayers& ended = EndedPlayers::instance();
  try {
    std::lock_guard<std::mutex> hold(ended.lock);
    ended.players.push_back(this);
  } catch (...) {
    return false;  // out of memory: the player goes on as it was
  }
  ended_ = true;
  --gLivePlayers;
  playback_.end();
  return true;
}

uint8_t YUB_MediaPlayer::entry(YUB_CallRecord* record) noexcept {
  if (ended_) return 0;
  return objmodel::dispatchByName(this, methodTable(), record);
}

int YUB_MediaPlayer::liveCount() noexcept { return gLivePlayers.load(); }
