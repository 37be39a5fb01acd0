// The system's speech engine: a Speech Dispatcher connection per voice. The server lets a
// new message of the "text" priority cancel the one it is speaking, so the voice keeps its own
// queue and hands the server one utterance at a time: the next goes when the server reports
// the one before ended or cancelled. Those notifications also count down the utterances still
// to be spoken, which is what waiting needs.
//
// A server can go away while the voice lives (it is ended, it crashes): no notification
// comes then, so the voice watches its connection itself (a duplicate of the socket, which
// reports the hang-up however the library's reading thread fares) and calls itself lost. A
// lost voice speaks nothing more, and waits for it end at once. Writing to a socket whose
// server has gone raises SIGPIPE, which would end the program: the library is called with
// that signal held back (NoPipeSignal).
#include <fcntl.h>
#include <libspeechd.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/thread_stop.h"
#include "util/desktop/backend_slot.h"
#include "util/desktop/speech_engine.h"

namespace util {
namespace {

// Set once a voice found its server gone: later voices do not start a server of their own
// (the library's autospawn), they only reach one that runs again.
std::atomic<bool> gServerLost{false};

// While it lives, SIGPIPE raised by a write of the calling thread stays pending on the thread
// instead of ending the program, and is taken back before the thread's mask is restored.
class NoPipeSignal {
public:
  NoPipeSignal() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
  }
  ~NoPipeSignal() {
    if (!alreadyPending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipe_, nullptr, &none) < 0 && errno == EINTR) {
        }
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  NoPipeSignal(const NoPipeSignal&) = delete;
  NoPipeSignal& operator=(const NoPipeSignal&) = delete;

private:
  sigset_t pipe_{};
  sigset_t saved_{};
  bool alreadyPending_ = false;
};

// What the voice and its feeding thread share. The thread keeps it alive: a thread that the
// library holds past the voice's end (a reply that never comes from a server that has gone)
// is left to it, and only then is the connection left unclosed.
struct Channel {
  explicit Channel(SPDConnection* connection)
      : connection(connection),
        clientId(static_cast<std::size_t>(spd_get_client_id(connection))),
        watch(::fcntl(connection->socket, F_DUPFD_CLOEXEC, 0)) {}
  ~Channel() {
    if (watch >= 0) ::close(watch);
  }

  // True once the server has hung up (or the connection cannot be watched).
  bool lost() {
    if (isLost.load(std::memory_order_acquire)) return true;
    pollfd hangUp{watch, POLLRDHUP, 0};
    int n;
    do n = ::poll(&hangUp, 1, 0);
    while (n < 0 && errno == EINTR);
    const bool gone = watch < 0 || n < 0 ||
                      (n > 0 && (hangUp.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0);
    if (gone) {
      isLost.store(true, std::memory_order_release);
      gServerLost.store(true, std::memory_order_release);
    }
    return gone;
  }

  // The server is done with the utterance it was given (spoken to its end or cancelled).
  void finished() {
    {
      std::lock_guard<std::mutex> hold(lock);
      speaking = false;
    }
    wake.notify_all();
    done.notify_all();
  }

  // Hands the server the next utterance whenever it speaks none and the voice is not paused;
  // once the server has gone, drops what is queued.
  void feed() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);  // this thread's SIGPIPE stays pending
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      wake.wait(hold, [this] { return closing || (!speaking && !paused && !queue.empty()); });
      if (closing) break;
      const std::string text = std::move(queue.front());
      queue.pop_front();
      speaking = true;  // before the call: its end may be reported before the call returns
      hold.unlock();
      const bool sent = !lost() && spd_say(connection, SPD_TEXT, text.c_str()) >= 0;
      hold.lock();
      if (!sent) {
        speaking = false;
        if (lost()) queue.clear();
        done.notify_all();
      }
    }
    fedOut = true;
    hold.unlock();
    done.notify_all();
  }

  SPDConnection* const connection;
  const std::size_t clientId;
  const int watch;  // a duplicate of the connection's socket, only polled
  std::atomic<bool> isLost{false};
  std::mutex lock;
  std::condition_variable wake;  // the feeder: something to send, or closing
  // The waiters: an utterance was finished or dropped; the feeder ended.
  std::condition_variable done;
  std::deque<std::string> queue;  // utterances not yet handed to the server, in order
  bool speaking = false;          // one utterance is with the server and not yet finished
  bool paused = false;
  bool closing = false;
  bool fedOut = false;            // the feeder has returned
};

// Notifications carry only the connection's client id: the live channels by that id.
std::mutex gChannelsLock;
std::map<std::size_t, Channel*> gChannels;

// How long the voice's end waits for its feeder, which only a library call that never
// returns keeps longer.
constexpr auto kFeederEnd = std::chrono::seconds(2);

class SpeechdVoice final : public SpeechVoice {
public:
  explicit SpeechdVoice(SPDConnection* connection)
      : channel_(std::make_shared<Channel>(connection)) {
    connection->callback_end = &notified;
    connection->callback_cancel = &notified;
    {
      NoPipeSignal quiet;
      spd_set_notification_on(connection, SPD_END);
      spd_set_notification_on(connection, SPD_CANCEL);
    }
    {
      std::lock_guard<std::mutex> hold(gChannelsLock);
      gChannels[channel_->clientId] = channel_.get();
    }
    // The connection's notifications arrive on its own reading thread, which must not wait
    // for the server's answer to a new message: the queue is fed from a thread of its own.
    feeder_ = std::thread([channel = channel_] { channel->feed(); });
  }

  ~SpeechdVoice() override {
    {
      std::lock_guard<std::mutex> hold(gChannelsLock);
      gChannels.erase(channel_->clientId);
    }
    bool fedOut;
    {
      std::unique_lock<std::mutex> hold(channel_->lock);
      channel_->closing = true;
      channel_->queue.clear();
      channel_->wake.notify_all();
      fedOut = channel_->done.wait_for(hold, kFeederEnd, [this] { return channel_->fedOut; });
    }
    if (!fedOut) {
      // Held inside the library by a server that has gone: the thread keeps the channel,
      // and the connection it still uses stays open.
      feeder_.detach();
      return;
    }
    feeder_.join();
    NoPipeSignal quiet;
    if (!channel_->lost()) spd_cancel(channel_->connection);
    spd_close(channel_->connection);
  }

  void speak(const std::string& utf8) override {
    if (utf8.empty()) return;
    {
      std::lock_guard<std::mutex> hold(channel_->lock);
      channel_->queue.push_back(utf8);
    }
    channel_->wake.notify_all();
  }

  // The utterance being spoken stops where it is; nothing queued starts until resumed.
  void pause() override {
    {
      std::lock_guard<std::mutex> hold(channel_->lock);
      channel_->paused = true;
    }
    NoPipeSignal quiet;
    if (!channel_->lost()) spd_pause(channel_->connection);
  }

  void resume() override {
    {
      std::lock_guard<std::mutex> hold(channel_->lock);
      channel_->paused = false;
    }
    {
      NoPipeSignal quiet;
      if (!channel_->lost()) spd_resume(channel_->connection);
    }
    channel_->wake.notify_all();
  }

  void stop() override {
    {
      std::lock_guard<std::mutex> hold(channel_->lock);
      channel_->queue.clear();
    }
    channel_->done.notify_all();
    NoPipeSignal quiet;
    if (!channel_->lost()) spd_cancel(channel_->connection);
  }

  // In slices, each ending with the wait check (made without the channel's lock: the
  // slow-script question it may put runs scripts, which may speak); a server that has gone
  // ends the wait.
  void waitUntilDone(std::optional<std::chrono::milliseconds> limit) override {
    constexpr auto kSlice = std::chrono::milliseconds(50);
    const auto start = std::chrono::steady_clock::now();
    Channel& c = *channel_;
    std::unique_lock<std::mutex> hold(c.lock);
    auto done = [&c]() { return c.queue.empty() && !c.speaking; };
    for (;;) {
      auto step = std::chrono::steady_clock::now() + kSlice;
      if (limit && start + *limit < step) step = start + *limit;
      if (c.done.wait_until(hold, step, done)) return;
      if (limit && std::chrono::steady_clock::now() >= start + *limit) return;
      if (c.lost()) return;
      hold.unlock();
      const bool stop = platform::stopRequestedInWait();
      hold.lock();
      if (stop) return;
    }
  }

  bool lost() override { return channel_->lost(); }

private:
  static void notified(std::size_t, std::size_t clientId, SPDNotificationType) {
    std::lock_guard<std::mutex> hold(gChannelsLock);
    auto found = gChannels.find(clientId);
    if (found != gChannels.end()) found->second->finished();
  }

  std::shared_ptr<Channel> channel_;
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
    const int autospawn = gServerLost.load(std::memory_order_acquire) ? 0 : 1;
    NoPipeSignal quiet;
    SPDConnection* connection =
        spd_open2("yub", "runtime", nullptr, SPD_MODE_THREADED, nullptr, autospawn, &error);
    std::free(error);
    if (connection == nullptr) return nullptr;
    return std::make_unique<SpeechdVoice>(connection);
  }
};

}  // namespace

std::shared_ptr<SpeechEngine> makeSpeechdEngine() { return std::make_shared<SpeechdEngine>(); }

}  // namespace util
