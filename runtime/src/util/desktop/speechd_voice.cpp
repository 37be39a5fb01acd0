// The system's speech engine: a Speech Dispatcher connection per voice. The server lets a
// new message of the "text" priority cancel the one it is speaking, so the voice keeps its own
// queue and hands the server one utterance at a time: the next goes when the server reports
// the one before ended or cancelled. Those notifications also count down the utterances still
// to be spoken, which is what waiting needs.
#include <libspeechd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/thread_stop.h"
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
    {
      std::lock_guard<std::mutex> hold(gVoicesLock);
      gVoices[clientId_] = this;
    }
    // The connection's notifications arrive on its own reading thread, which must not wait
    // for the server's answer to a new message: the queue is fed from a thread of its own.
    feeder_ = std::thread([this] { feed(); });
  }

  ~SpeechdVoice() override {
    {
      std::lock_guard<std::mutex> hold(gVoicesLock);
      gVoices.erase(clientId_);
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      closing_ = true;
      queue_.clear();
    }
    wake_.notify_all();
    feeder_.join();
    spd_cancel(connection_);
    spd_close(connection_);
  }

  void speak(const std::string& utf8) override {
    if (utf8.empty()) return;
    {
      std::lock_guard<std::mutex> hold(lock_);
      queue_.push_back(utf8);
    }
    wake_.notify_all();
  }

  // The utterance being spoken stops where it is; nothing queued starts until resumed.
  void pause() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      paused_ = true;
    }
    spd_pause(connection_);
  }

  void resume() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      paused_ = false;
    }
    spd_resume(connection_);
    wake_.notify_all();
  }

  void stop() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      queue_.clear();
    }
    done_.notify_all();
    spd_cancel(connection_);
  }

  // In slices, each ending with the wait check (made without lock_: the slow-script question
  // it may put runs scripts, which may speak).
  void waitUntilDone(std::optional<std::chrono::milliseconds> limit) override {
    constexpr auto kSlice = std::chrono::milliseconds(50);
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> hold(lock_);
    auto done = [this]() { return queue_.empty() && !speaking_; };
    for (;;) {
      auto step = std::chrono::steady_clock::now() + kSlice;
      if (limit && start + *limit < step) step = start + *limit;
      if (done_.wait_until(hold, step, done)) return;
      if (limit && std::chrono::steady_clock::now() >= start + *limit) return;
      hold.unlock();
      const bool stop = platform::stopRequestedInWait();
      hold.lock();
      if (stop) return;
    }
  }

private:
  static void notified(std::size_t, std::size_t clientId, SPDNotificationType) {
    std::lock_guard<std::mutex> hold(gVoicesLock);
    auto found = gVoices.find(clientId);
    if (found != gVoices.end()) found->second->finished();
  }

  // The server is done with the utterance it was given (spoken to its end or cancelled).
  void finished() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      speaking_ = false;
    }
    wake_.notify_all();
    done_.notify_all();
  }

  // Hands the server the next utterance whenever it speaks none and the voice is not paused.
  void feed() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      wake_.wait(hold, [this] { return closing_ || (!speaking_ && !paused_ && !queue_.empty()); });
      if (closing_) return;
      const std::string text = std::move(queue_.front());
      queue_.pop_front();
      speaking_ = true;  // before the call: its end may be reported before the call returns
      hold.unlock();
      const bool sent = spd_say(connection_, SPD_TEXT, text.c_str()) >= 0;
      hold.lock();
      if (!sent) {
        speaking_ = false;
        done_.notify_all();
      }
    }
  }

  SPDConnection* connection_;
  const std::size_t clientId_;
  std::mutex lock_;
  std::condition_variable wake_;  // the feeder: something to send, or closing
  std::condition_variable done_;  // the waiters: an utterance was finished or dropped
  std::deque<std::string> queue_;  // utterances not yet handed to the server, in order
  bool speaking_ = false;          // one utterance is with the server and not yet finished
  bool paused_ = false;
  bool closing_ = false;
  std::thread feeder_;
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
