// The player's script methods and their shared table.
#include "media_player.h"

#include <atomic>
#include <new>
#include <string>

#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"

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
}

void YUB_MediaPlayer::destroy() noexcept { delete this; }

uint8_t YUB_MediaPlayer::entry(YUB_CallRecord* record) noexcept {
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methodTable(), record);
}

int YUB_MediaPlayer::liveCount() noexcept { return gLivePlayers.load(); }
int YUB_MediaPlayer::existingCount() noexcept { return gExistingPlayers.load(); }
