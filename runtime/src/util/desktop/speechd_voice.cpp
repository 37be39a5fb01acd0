// The system's speech engine: a Speech Dispatcher connection per voice. Messages of the
// "text" priority queue behind each other in the server; end and cancel notifications
// count down the utterances still to be spoken, which is what waiting needs.
#include <libspeechd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "util/desktop/backend_slot.h"
#include "util/desktop/speech_engine.h"

namespace util {
namespace {

class SpeechdVoice;

// Notifications carry only the connection's client id: the live voices by that id.
std::mutex gVoicesLock;
std::map<std::size_t, SpeechdVoice*> gVoices;

class SpeechdVoice final : public SpeechVoice {
public:
  explicit SpeechdVoice(SPDConnection* connection)
      : connection_(connection), clientId_(static_cast<std::size_t>(spd_get_client_id(connection))) {
    connection_->callback_end = &notified;
    connection_->callback_cancel = &notified;
    spd_set_notification_on(connection_, SPD_END);
    spd_set_notification_on(connection_, SPD_CANCEL);
    std::lock_guard<std::mutex> hold(gVoicesLock);
    gVoices[clientId_] = this;
  }

  ~SpeechdVoice() override {
    {
      std::lock_guard<std::mutex> hold(gVoicesLock);
      gVoices.erase(clientId_);
    }
    spd_cancel(connection_);
    spd_close(connection_);
  }

  void speak(const std::string& utf8) override {
    if (utf8.empty()) return;
    {
      std::lock_guard<std::mutex> hold(lock_);
      ++pending_;
    }
    if (spd_say(connection_, SPD_TEXT, utf8.c_str()) < 0) finished();
  }

  void pause() override { spd_pause(connection_); }
  void resume() override { spd_resume(connection_); }
  void stop() override { spd_cancel(connection_); }

  void waitUntilDone(std::optional<std::chrono::milliseconds> limit) override {
    std::unique_lock<std::mutex> hold(lock_);
    auto done = [this]() { return pending_ <= 0; };
    if (limit) done_.wait_for(hold, *limit, done);
    else done_.wait(hold, done);
  }

private:
  static void notified(std::size_t, std::size_t clientId, SPDNotificationType) {
    std::lock_guard<std::mutex> hold(gVoicesLock);
    auto found = gVoices.find(clientId);
    if (found != gVoices.end()) found->second->finished();
  }

  void finished() {
    std::lock_guard<std::mutex> hold(lock_);
    if (pending_ > 0) --pending_;
    done_.notify_all();
  }

  SPDConnection* connection_;
  const std::size_t clientId_;
  std::mutex lock_;
  std::condition_variable done_;
  int pending_ = 0;  // utterances queued and not yet ended or cancelled
};

// Whether Speech Dispatcher can answer: an address is configured, its socket is there, or
// its program is installed to be started on demand. Where none holds (a machine without
// it) no connection is tried: a failed autospawn costs a process start, and libspeechd
// loses its error text on that path.
bool serviceMayAnswer() {
  if (std::getenv("SPEECHD_ADDRESS") != nullptr) return true;
  const char* command = std::getenv("SPEECHD_CMD");
  if (::access(command ? command : "/usr/bin/speech-dispatcher", X_OK) == 0) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return false;
  std::string socket = std::string(runtime) + "/speech-dispatcher/speechd.sock";
  return ::access(socket.c_str(), F_OK) == 0;
}

class SpeechdEngine final : public SpeechEngine {
public:
  std::unique_ptr<SpeechVoice> createVoice() override {
    if (!serviceMayAnswer()) return nullptr;
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("yub", "runtime", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    std::free(error);
    if (connection == nullptr) return nullptr;
    return std::make_unique<SpeechdVoice>(connection);
  }
};

}  // namespace

std::shared_ptr<SpeechEngine> makeSpeechdEngine() { return std::make_shared<SpeechdEngine>(); }

}  // namespace util
