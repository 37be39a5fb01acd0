// The text-to-speech voice behind the speech services. The system's engine speaks through
// Speech Dispatcher; tests put a recording fake in place. Utterances are queued: a new one
// never interrupts the one being spoken.
#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace util {

class SpeechVoice {
public:
  virtual ~SpeechVoice() = default;  // what is still queued is dropped with the voice

  // Queues one utterance (UTF-8) after everything queued before; returns at once.
  virtual void speak(const std::string& utf8) = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // Drops everything queued and stops the utterance being spoken.
  virtual void stop() = 0;
  // Waits until everything queued has been spoken, at most `limit` (none: no limit), and
  // gives up once the wait check says the calling thread must stop
  // (platform::stopRequestedInWait, which also puts the slow-script question).
  // A server that has gone also ends the wait.
  virtual void waitUntilDone(std::optional<std::chrono::milliseconds> limit) = 0;
  // True once the voice's speech service has gone (ended, crashed): nothing more can be
  // spoken with it.
  virtual bool lost() { return false; }
};

class SpeechEngine {
public:
  virtual ~SpeechEngine() = default;
  // A new voice; null when no speech service can be reached (normal without a desktop).
  virtual std::unique_ptr<SpeechVoice> createVoice() = 0;
};

// The engine in use: the one installed by setSpeechEngine, else the system's.
std::shared_ptr<SpeechEngine> speechEngine();

// Installs an engine (null restores the system's) and returns the one installed before.
std::shared_ptr<SpeechEngine> setSpeechEngine(std::shared_ptr<SpeechEngine> engine);

// Releases the library's voice if one exists (the module's teardown; "Util::endSpeak").
void releaseSpeechVoice() noexcept;

}  // namespace util
