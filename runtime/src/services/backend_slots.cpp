// Where the dialog, cursor, sound, speech and session backends live in the runtime: the one a
// test installed, else the system's from the services library, else (that library missing)
// one that does nothing and reports failure.
#include "services/services.h"
#include "util/desktop/backend_slot.h"

namespace util {
namespace {

// Every query answers "nothing": cursor handles are 0, available() is false, and position()
// returns false without touching its two outputs.
class NoCursors final : public CursorBackend {
public:
  bool available() override { return false; }
  int32_t loadSystem(CursorShape) override { return 0; }
  int32_t loadFile(const std::string&) override { return 0; }
  int32_t current() override { return 0; }
  int32_t set(int32_t) override { return 0; }
  void destroy(int32_t) override {}
  void showWait(bool) override {}
  void showCursor(bool) override {}
  bool position(double&, double&) override { return false; }
};

// Message boxes are dropped, and each selection comes back empty, as a cancelled dialog would.
class NoDialogs final : public DialogProvider {
public:
  void messageBox(int32_t, const std::string&, const std::string&) override {}
  std::optional<uint32_t> selectColor(uint32_t) override { return std::nullopt; }
  std::optional<std::string> selectFile(const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// Wave playback reports failure and openMidi hands out handle 0; the callback it is given is
// dropped and never called.
class NoSound final : public SoundPlayer {
public:
  bool playWave(const std::string&) override { return false; }
  int32_t openMidi(const std::string&, std::function<void(int32_t)>) override { return 0; }
  void closeMidi(int32_t) override {}
  void forgetMidi(int32_t) override {}
};

// Callers must expect a null voice from this engine.
class NoSpeech final : public SpeechEngine {
public:
  std::unique_ptr<SpeechVoice> createVoice() override { return nullptr; }
};

// The system's backend made by the services library, or the stand-in.
template <typename Backend, typename Stand, typename Make>
std::shared_ptr<Backend> systemOr(Make make) {
  const runtime::services::Table* services = runtime::services::table();
  std::shared_ptr<Backend> made = services ? make(*services) : nullptr;
  // A factory that returns null is treated like a missing library, so callers never get a null
  // backend.
  return made ? made : std::make_shared<Stand>();
}

BackendSlot<CursorBackend> gCursors;
BackendSlot<DialogProvider> gDialogs;
BackendSlot<SoundPlayer> gSound;
BackendSlot<SpeechEngine> gSpeech;

}  // namespace

std::shared_ptr<CursorBackend> cursorBackend() {
  return gCursors.current([] {
    return systemOr<CursorBackend, NoCursors>([](auto& s) { return s.makeCursorBackend(); });
  });
}
std::shared_ptr<CursorBackend> setCursorBackend(std::shared_ptr<CursorBackend> backend) {
  return gCursors.install(std::move(backend));
}

std::shared_ptr<DialogProvider> dialogProvider() {
  return gDialogs.current([] {
    return systemOr<DialogProvider, NoDialogs>([](auto& s) { return s.makeDialogProvider(); });
  });
}
std::shared_ptr<DialogProvider> setDialogProvider(std::shared_ptr<DialogProvider> provider) {
  return gDialogs.install(std::move(provider));
}

std::shared_ptr<SoundPlayer> soundPlayer() {
  return gSound.current([] {
    // The system player is made with default-constructed audio settings.
    return systemOr<SoundPlayer, NoSound>([](auto& s) { return s.makeSoundPlayer({}); });
  });
}
std::shared_ptr<SoundPlayer> setSoundPlayer(std::shared_ptr<SoundPlayer> player) {
  return gSound.install(std::move(player));
}

std::shared_ptr<SpeechEngine> speechEngine() {
  return gSpeech.current([] {
    return systemOr<SpeechEngine, NoSpeech>([](auto& s) { return s.makeSpeechEngine(); });
  });
}
std::shared_ptr<SpeechEngine> setSpeechEngine(std::shared_ptr<SpeechEngine> engine) {
  return gSpeech.install(std::move(engine));
}

}  // namespace util

namespace sys {
namespace {

// Lists no sessions and refuses every logoff.
class NoSessions final : public SessionBackend {
public:
  std::vector<SessionInfo> list() override { return {}; }
  bool logoff(int32_t) override { return false; }
};

std::mutex backendLock;
std::shared_ptr<SessionBackend> installed;

}  // namespace

// The lock is held just long enough to read `installed`. Loading the services table and asking it
// for the system backend happen outside the lock, so a slow first load does not hold up
// setSessionBackend.
std::shared_ptr<SessionBackend> sessionBackend() {
  {
    std::lock_guard<std::mutex> hold(backendLock);
    if (installed) return installed;
  }
  const runtime::services::Table* services = runtime::services::table();
  if (services != nullptr)
    if (std::shared_ptr<SessionBackend> system = services->systemSessions()) return system;
  // Built once on first need, then shared by every later call that finds no system backend.
  static const std::shared_ptr<SessionBackend> none = std::make_shared<NoSessions>();
  return none;
}

std::shared_ptr<SessionBackend> setSessionBackend(std::shared_ptr<SessionBackend> backend) {
  std::lock_guard<std::mutex> hold(backendLock);
  // Moving out leaves `installed` empty. Installing null therefore sends later calls back to the
  // system backend, and the previous backend, which may be null, goes to the caller.
  std::shared_ptr<SessionBackend> previous = std::move(installed);
  installed = std::move(backend);
  return previous;
}

}  // namespace sys
