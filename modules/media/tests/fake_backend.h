// A backend for the player tests: it records every call in one log shared by all players,
// loads through the real probe (so durations are real) and answers "play" and "stop" as the
// test scripts them. Players are named A, B, … in the order their backends are made.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "media_backend.h"
#include "media_meta.h"

namespace media_test {

struct BackendScript {
  std::string log;             // "A:load x.wav A:stop …", calls in order
  std::set<std::string> fail;  // calls that fail, as "B:stop" or "A:play"
  int made = 0;

  void note(const std::string& entry) { log += (log.empty() ? "" : " ") + entry; }
};

class FakeBackend final : public media::MediaBackend {
public:
  FakeBackend(BackendScript& script, std::string name) : script_(script), name_(std::move(name)) {}

  Loaded load(const std::string& path) override {
    script_.note(name_ + ":load " + path.substr(path.find_last_of("/\\") + 1));
    media::MediaMeta meta;
    if (!media::readMediaMeta(path, meta)) return {};
    return {true, meta.duration};
  }
  bool play() override { return answer("play"); }
  bool stopAndRewind() override { return answer("stop"); }
  void release() override { script_.note(name_ + ":release"); }

private:
  bool answer(const std::string& op) {
    script_.note(name_ + ":" + op);
    return script_.fail.count(name_ + ":" + op) == 0;
  }

  BackendScript& script_;
  std::string name_;
};

// Installs the fake backend and a counting beep for new players while it lives.
class FakeBackendScope {
public:
  explicit FakeBackendScope(BackendScript& script) {
    media::setBackendFactory([&script] {
      std::string name(1, static_cast<char>('A' + script.made++));
      return std::make_unique<FakeBackend>(script, name);
    });
    media::setBeepHook([&script] { script.note("beep"); });
  }
  ~FakeBackendScope() {
    media::setBackendFactory({});
    media::setBeepHook({});
  }
  FakeBackendScope(const FakeBackendScope&) = delete;
  FakeBackendScope& operator=(const FakeBackendScope&) = delete;
};

}  // namespace media_test
