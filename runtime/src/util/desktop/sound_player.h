// Wave and MIDI playback behind the sound services. The system's player renders through
// FluidSynth's audio drivers (PulseAudio, ALSA ...): MIDI with a General MIDI SoundFont,
// wave files as decoded samples. Tests put a recording fake in place.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace util {

class SoundPlayer {
public:
  virtual ~SoundPlayer() = default;

  // Starts playing a wave file (operating-system path) and returns at once; a sound still
  // playing stops. False when the file cannot be played or there is no audio device.
  virtual bool playWave(const std::string& osPath) = 0;

  // Opens a MIDI device on the file and starts it from the beginning. The device's id
  // (> 0, never handed out twice), or 0 when the file cannot be opened or there is no audio
  // device. atEnd runs, on another thread, with the id when the file has played to its end.
  virtual int32_t openMidi(const std::string& osPath, std::function<void(int32_t)> atEnd) = 0;

  // Stops and closes the device; an unknown id is ignored.
  virtual void closeMidi(int32_t id) = 0;

  // The device is no longer remembered by anyone: it plays on and closes itself once it
  // has played to its end.
  virtual void forgetMidi(int32_t id) = 0;
};

// String settings given to every FluidSynth object the player makes, as (name, value):
// {"audio.driver", "file"} with {"audio.file.name", path} renders into a file instead of a
// sound card.
using AudioSettings = std::vector<std::pair<std::string, std::string>>;

// A new FluidSynth player; the system's has no extra settings.
std::shared_ptr<SoundPlayer> makeFluidSynthPlayer(AudioSettings settings);

// The player in use: the one installed by setSoundPlayer, else the system's.
std::shared_ptr<SoundPlayer> soundPlayer();

// Installs a player (null restores the system's) and returns the one installed before.
std::shared_ptr<SoundPlayer> setSoundPlayer(std::shared_ptr<SoundPlayer> player);

}  // namespace util
