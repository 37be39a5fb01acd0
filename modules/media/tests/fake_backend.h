// A backend for the player tests: it records every call in one log shared by all players,
// loads through the real probe (so durations are real) and answers "play" and "stop" as the
// test scripts them. Players are named A, B, … in the order their backends are made. It
// stands for a sound device: a backend that plays has a position that advances with the
// clock, back at the start once it stops or lets its file go.
#pragma once
#include <chrono>
#include <map>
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
  // When each backend that plays now started playing.
  std::map<std::string, std::chrono::steady_clock::time_point> playingSince;

  void note(const std::string& entry) { log += (log.empty() ? "" : " ") + entry; }

  bool playing(const std::string& name) const { return playingSince.count(name) != 0; }
  // How far the backend's file has played, in microseconds; 0 while it does not play.
  int64_t position(const std::string& name) const {
    auto found = playingSince.find(name);
    if (found == playingSince.end()) return 0;
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now() - found->second)
        .count();
  }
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
  ~FakeBackend() override { script_.playingSince.erase(name_); }

  bool play() override {
    if (!answer("play")) return false;
    script_.playingSince.try_emplace(name_, std::chrono::steady_clock::now());
    return true;
  }
  bool stopAndRewind() override {
    if (!answer("stop")) return false;
    script_.playingSince.erase(name_);
    return true;
  }
  void release() override {
    script_.note(name_ + ":release");
    script_.playingSince.erase(name_);
  }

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
