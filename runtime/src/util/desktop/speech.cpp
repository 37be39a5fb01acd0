// The speech services: one voice per runtime library, made on the first "Util::speak" and
// released by "Util::endSpeak"; every argument is queued as its own utterance.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/blocking_region.h"
#include "platform/debug.h"
#include "util/desktop/speech_engine.h"
#include "util/family.h"
#include "util/handler.h"
#include "util/text/os_text.h"

namespace util {

namespace {

std::mutex gVoiceLock;
std::shared_ptr<SpeechVoice> gVoice;

// Drops the voice when its speech service has gone, with one debug line: the next
// "Util::speak" makes a voice as the first one did (none, and so 0, while no service answers).
void dropLostVoice() {
  std::shared_ptr<SpeechVoice> lost;
  {
    std::lock_guard<std::mutex> hold(gVoiceLock);
    if (!gVoice || !gVoice->lost()) return;
    lost.swap(gVoice);
  }
  platform::debugOutput(
      "YUB Runtime Err-- the speech service has gone: what was queued is not spoken");
  lost->stop();
}

// The voice, made when none exists; null when none can be made.
std::shared_ptr<SpeechVoice> voiceMade() {
  dropLostVoice();
  std::lock_guard<std::mutex> hold(gVoiceLock);
  if (!gVoice) gVoice = speechEngine()->createVoice();
  return gVoice;
}

std::shared_ptr<SpeechVoice> voiceIfAny() {
  dropLostVoice();
  std::lock_guard<std::mutex> hold(gVoiceLock);
  return gVoice;
}

// (values...): queues each value's text in argument order. A missing value or one without
// text stops the call (0); what was queued before stays queued.
uint8_t speak(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  return guarded([&]() -> uint8_t {
    std::shared_ptr<SpeechVoice> voice = voiceMade();
    if (!voice) {
      answerInt(r, 0);
      return 0;
    }
    if (r->argc > YUB_MAX_ARGS) return 0;
    for (uint16_t i = 0; i < r->argc; ++i) {
      std::string text;
      if (r->argv[i] == nullptr || !textOf(r->argv[i], text)) return 0;
      voice->speak(ostext::toOsLossy(text));
    }
    return answerInt(r, 1);
  });
}

uint8_t pauseSpeak(YUB_IEntry*, YUB_CallRecord*) noexcept {
  return guarded([]() -> uint8_t {
    if (auto voice = voiceIfAny()) voice->pause();
    return 1;
  });
}

uint8_t resumeSpeak(YUB_IEntry*, YUB_CallRecord*) noexcept {
  return guarded([]() -> uint8_t {
    if (auto voice = voiceIfAny()) voice->resume();
    return 1;
  });
}

uint8_t endSpeak(YUB_IEntry*, YUB_CallRecord*) noexcept {
  releaseSpeechVoice();
  return 1;
}

// ([milliseconds, ...]): waits until the voice has spoken everything queued, at most that
// long. No argument, or a negative time (the Windows INFINITE is -1 as an int), waits
// without limit; further arguments are ignored. The wait lets go of the thread's script
// lock, as every wait does, a thread being stopped gives up, and a speech service that goes
// away ends it (the voice is then dropped).
uint8_t waitingSpeakFinish(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  std::optional<std::chrono::milliseconds> limit;
  if (r->argc >= 1) {
    int32_t ms = 0;
    if (r->argv[0] == nullptr || !r->argv[0]->getInt(ms)) return 0;
    if (ms >= 0) limit = std::chrono::milliseconds(ms);
  }
  return guarded([&]() -> uint8_t {
    if (auto voice = voiceIfAny()) {
      platform::BlockingRegion region;
      voice->waitUntilDone(limit);
    }
    dropLostVoice();
    return 1;
  });
}

constexpr Row kRows[] = {
    {"Util::speak", &speak},
    {"Util::pauseSpeak", &pauseSpeak},
    {"Util::resumeSpeak", &resumeSpeak},
    {"Util::endSpeak", &endSpeak},
    {"Util::waitingSpeakFinish", &waitingSpeakFinish},
};

}  // namespace

// Speech still queued is dropped; a thread waiting on the voice returns.
void releaseSpeechVoice() noexcept {
  try {
    std::shared_ptr<SpeechVoice> voice;
    {
      std::lock_guard<std::mutex> hold(gVoiceLock);
      voice.swap(gVoice);
    }
    if (voice) voice->stop();
  } catch (...) {
  }
}

std::span<const Row> speechRows() { return kRows; }

}  // namespace util
