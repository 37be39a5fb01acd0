// The sound services: wave files, MIDI files and the one MIDI device the module remembers.
// The end of a MIDI file is posted to the window given as the multimedia notify message.
#include <cstdint>
#include <string>

#include "platform/debug.h"
#include "platform/ospath.h"
#include "services/services.h"
#include "util/desktop/sound_player.h"
#include "util/family.h"
#include "util/files/file_entries.h"
#include "util/files/path_args.h"
#include "util/handler.h"

namespace util {
namespace {

// MM_MCINOTIFY, and the flag it carries when the file has played to its end.
constexpr uint32_t kMciNotifyMessage = 0x3B9;
constexpr uint64_t kMciNotifySuccessful = 1;

// The operating system's path of a path argument under the path rule.
std::optional<std::string> soundPath(const std::string& path) {
  return entries::osPath(pageRulePath(path));
}

// (path): starts the wave file and returns at once; result 1, or 0 when it cannot play.
uint8_t playSoundFile(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 1)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  return guarded([&]() -> uint8_t {
    std::optional<std::string> os = soundPath(path);
    return answerBool(r, os && soundPlayer()->playWave(*os));
  });
}

// (path[, window]): opens and plays the MIDI file and remembers its device; the window
// (an int handle, else none) is told when the file has played to its end.
uint8_t playMidiFile(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 1 && r->argc != 2) return 0;
  if (!objmodel::argsPresent(r)) return 0;
  std::string path;
  if (!textArg(r->argv[0], path)) return 0;
  int32_t window = 0;
  if (r->argc == 2 && !r->argv[1]->getInt(window)) window = 0;
  return guarded([&]() -> uint8_t {
    std::optional<std::string> os = soundPath(path);
    if (!os) return answerInt(r, 0);
    auto player = soundPlayer();
    int32_t id = player->openMidi(*os, [window](int32_t device) {
      // Windows live in the GUI layer, which the services library reaches.
      if (const runtime::services::Table* services = runtime::services::table())
        services->postWindowMessage(window, kMciNotifyMessage, kMciNotifySuccessful, device);
    });
    if (id == 0) return answerInt(r, 0);
    int32_t& remembered = moduleOf(self).midiDeviceId;
    // The device remembered before plays on but is no longer remembered.
    if (remembered != 0) player->forgetMidi(remembered);
    remembered = id;
    platform::debugOutput("open midi device:" + std::to_string(id));
    return answerInt(r, 1);
  });
}

uint8_t closeCurrrentMidiDevice(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (r->argc != 0) return 0;
  return guarded([&]() -> uint8_t {
    int32_t& remembered = moduleOf(self).midiDeviceId;
    if (remembered != 0) {
      platform::debugOutput("close midi device:" + std::to_string(remembered));
      soundPlayer()->closeMidi(remembered);
      remembered = 0;
    }
    return answerInt(r, 1);
  });
}

constexpr Row kRows[] = {
    {"Util::playMidiFile", &playMidiFile},
    {"Util::closeCurrrentMidiDevice", &closeCurrrentMidiDevice},
    {"Util::playSoundFile", &playSoundFile},
};

}  // namespace

std::span<const Row> soundRows() { return kRows; }

}  // namespace util
