// The system's sound player on FluidSynth. Each MIDI device is a synthesizer with the
// General MIDI SoundFont, a MIDI file player and an audio driver; a watcher thread notices
// the end of the file. A wave file plays through an audio driver fed from its decoded
// samples. Without an audio device no driver can be made and playing fails.
#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/whole_file.h"
#include "util/desktop/backend_slot.h"
#include "util/desktop/sound_player.h"
#include "util/desktop/wave_file.h"

namespace util {
namespace {

// How often a watcher looks whether its file has played to the end.
constexpr auto kWatchInterval = std::chrono::milliseconds(50);
// Wave files are read whole into memory; longer recordings are not sounds for PlaySound.
constexpr std::size_t kMaxWaveBytes = 256u << 20;
// MIDI files are events, not samples: a few hundred kilobytes at most in practice.
constexpr std::size_t kMaxMidiBytes = 64u << 20;
// The sample rates FluidSynth's drivers accept.
constexpr int32_t kMinSampleRate = 8000;
constexpr int32_t kMaxSampleRate = 96000;

// General MIDI SoundFonts of Debian's packages, the configured default first.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
};

const char* soundFont() {
  for (const char* path : kSoundFonts) {
    struct stat st;
    if (::stat(path, &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return nullptr;
}

// ALSA's error handler type: snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's handler setter, when FluidSynth has brought ALSA in.
AlsaSetErrorHandler alsaSetErrorHandler() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return nullptr;
  auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  dlclose(alsa);  // it stays loaded: FluidSynth holds it
  return set;
}

// Gives ALSA its own handler back when this library goes: ALSA stays loaded after it.
struct AlsaHandlerReset {
  ~AlsaHandlerReset() {
    if (AlsaSetErrorHandler set = alsaSetErrorHandler()) set(nullptr);
  }
};

// FluidSynth, and ALSA under it, report on standard error by default (a machine without a
// sound card gets a page of it); the services report in their results instead.
void quietLibrary() {
  static std::once_flag once;
  std::call_once(once, []() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    if (AlsaSetErrorHandler set = alsaSetErrorHandler()) {
      set(&ignoreAlsaError);
      static AlsaHandlerReset reset;
    }
  });
}

// New FluidSynth settings with the player's own applied.
fluid_settings_t* newSettings(const AudioSettings& extra) {
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr) return nullptr;
  for (const auto& [name, value] : extra) fluid_settings_setstr(settings, name.c_str(), value.c_str());
  return settings;
}

class MidiDevice {
public:
  MidiDevice(int32_t id, std::function<void(int32_t)> atEnd) : id_(id), atEnd_(std::move(atEnd)) {}
  MidiDevice(const MidiDevice&) = delete;
  MidiDevice& operator=(const MidiDevice&) = delete;

  ~MidiDevice() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      closing_ = true;
    }
    wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
    if (driver_) delete_fluid_audio_driver(driver_);  // first: no more rendering
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  // Loads the SoundFont and the file's bytes (read by the caller: the library would open a
  // FIFO and wait), makes the audio driver and starts playing.
  bool open(const std::string& midi, const AudioSettings& extra) {
    const char* font = soundFont();
    if (font == nullptr || midi.compare(0, 4, "MThd") != 0) return false;
    settings_ = newSettings(extra);
    if (!settings_) return false;
    synth_ = new_fluid_synth(settings_);
    if (!synth_ || fluid_synth_sfload(synth_, font, 1) == FLUID_FAILED) return false;
    player_ = new_fluid_player(synth_);
    if (!player_ || fluid_player_add_mem(player_, midi.data(), midi.size()) != FLUID_OK)
      return false;
    driver_ = new_fluid_audio_driver(settings_, synth_);
    if (!driver_ || fluid_player_play(player_) != FLUID_OK) return false;
    watcher_ = std::thread([this]() { watch(); });
    return true;
  }

  bool ended() const { return ended_; }

private:
  void watch() {
    std::unique_lock<std::mutex> hold(lock_);
    while (!wake_.wait_for(hold, kWatchInterval, [this]() { return closing_; })) {
      if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        hold.unlock();
        if (atEnd_) atEnd_(id_);
        ended_ = true;  // after the notification: a sweep may delete the device now
        return;
      }
    }
  }

  const int32_t id_;
  std::function<void(int32_t)> atEnd_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
  std::thread watcher_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool closing_ = false;
  std::atomic<bool> ended_{false};
};

// One wave file being played; its audio driver is deleted once the samples have run out.
class WavePlayback {
public:
  explicit WavePlayback(WaveSound sound) : sound_(std::move(sound)) {}
  WavePlayback(const WavePlayback&) = delete;
  WavePlayback& operator=(const WavePlayback&) = delete;

  ~WavePlayback() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (closer_.joinable()) closer_.join();
    closeDriver();
    if (settings_) delete_fluid_settings(settings_);
  }

  bool start(const AudioSettings& extra) {
    if (sound_.sampleRate < kMinSampleRate || sound_.sampleRate > kMaxSampleRate) return false;
    settings_ = newSettings(extra);
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", sound_.sampleRate);
    driver_ = new_fluid_audio_driver2(settings_, &render, this);
    if (!driver_) return false;
    closer_ = std::thread([this]() {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this]() { return stopping_ || finished_; });
      hold.unlock();
      closeDriver();
    });
    return true;
  }

private:
  // The audio driver's callback: the next frames into the (zeroed) output buffers, left
  // and right alternating; a mono sound on both.
  static int render(void* data, int len, int, float*[], int nout, float* out[]) {
    auto* self = static_cast<WavePlayback*>(data);
    const WaveSound& s = self->sound_;
    const std::size_t frames = s.frames();
    std::size_t frame = self->frame_;
    for (int i = 0; i < len && frame < frames; ++i, ++frame)
      for (int k = 0; k < nout; ++k) {
        int channel = s.channels > 1 ? k % 2 : 0;
        out[k][i] = s.samples[frame * s.channels + channel];
      }
    self->frame_ = frame;
    if (frame >= frames && !self->finishedSignalled_) {
      self->finishedSignalled_ = true;
      {
        std::lock_guard<std::mutex> hold(self->lock_);
        self->finished_ = true;
      }
      self->wake_.notify_all();
    }
    return FLUID_OK;
  }

  void closeDriver() {
    std::lock_guard<std::mutex> hold(driverLock_);
    if (driver_) delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
  }

  WaveSound sound_;
  std::size_t frame_ = 0;            // touched only by the driver's thread
  bool finishedSignalled_ = false;   // likewise
  fluid_settings_t* settings_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
  std::mutex driverLock_;
  std::thread closer_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool finished_ = false;
};

std::optional<std::string> readWhole(const std::string& osPath, std::size_t limit) {
  std::string bytes;
  if (!platform::readWholeFile(osPath, bytes, static_cast<int64_t>(limit))) return std::nullopt;
  return bytes;
}

class SystemSound final : public SoundPlayer {
public:
  explicit SystemSound(AudioSettings settings) : settings_(std::move(settings)) {}

  bool playWave(const std::string& osPath) override {
    quietLibrary();
    std::unique_ptr<WavePlayback> playback;
    if (auto bytes = readWhole(osPath, kMaxWaveBytes))
      if (auto sound = decodeWave(*bytes)) playback = std::make_unique<WavePlayback>(std::move(*sound));
    std::lock_guard<std::mutex> hold(lock_);
    wave_.reset();  // the sound playing stops, as a new PlaySound stops it
    if (!playback || !playback->start(settings_)) return false;
    wave_ = std::move(playback);
    return true;
  }

  int32_t openMidi(const std::string& osPath, std::function<void(int32_t)> atEnd) override {
    quietLibrary();
    std::lock_guard<std::mutex> hold(lock_);
    sweep();
    const int32_t id = nextId_++;
    std::optional<std::string> midi = readWhole(osPath, kMaxMidiBytes);
    if (!midi) return 0;
    auto device = std::make_unique<MidiDevice>(id, std::move(atEnd));
    if (!device->open(*midi, settings_)) return 0;
    devices_.emplace(id, std::move(device));
    return id;
  }

  void closeMidi(int32_t id) override {
    std::unique_ptr<MidiDevice> device;
    {
      std::lock_guard<std::mutex> hold(lock_);
      auto found = devices_.find(id);
      if (found == devices_.end()) return;
      device = std::move(found->second);
      devices_.erase(found);
      forgotten_.erase(id);
      sweep();
    }
    // Deleted outside the lock: its watcher may be calling back into the services.
    device.reset();
  }

  void forgetMidi(int32_t id) override {
    std::lock_guard<std::mutex> hold(lock_);
    if (devices_.count(id)) forgotten_.insert(id);
    sweep();
  }

private:
  // Closes forgotten devices that have played to their end (their watchers have returned).
  void sweep() {
    for (auto it = forgotten_.begin(); it != forgotten_.end();) {
      auto found = devices_.find(*it);
      if (found == devices_.end()) {
        it = forgotten_.erase(it);
      } else if (found->second->ended()) {
        devices_.erase(found);
        it = forgotten_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const AudioSettings settings_;
  std::mutex lock_;
  std::unique_ptr<WavePlayback> wave_;
  std::map<int32_t, std::unique_ptr<MidiDevice>> devices_;
  std::set<int32_t> forgotten_;
  int32_t nextId_ = 1;
};

}  // namespace

std::shared_ptr<SoundPlayer> makeFluidSynthPlayer(AudioSettings settings) {
  return std::make_shared<SystemSound>(std::move(settings));
}

}  // namespace util
