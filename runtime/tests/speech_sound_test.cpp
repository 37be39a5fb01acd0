// The speech and sound services against recording fakes (nothing is spoken or played), the
// speech service through a private Speech Dispatcher whose synthesizer writes a file,
// wave decoding, and the end-of-MIDI notification posted to a window handle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include <QApplication>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "gui/window.h"
#include "platform/debug.h"
#include "system_services_host.h"
#include "util/desktop/gui_bridge.h"
#include "util/desktop/little_endian.h"
#include "util/desktop/sound_player.h"
#include "util/desktop/speech_engine.h"
#include "util/desktop/wave_file.h"
#include "yubtest/temp_folder.h"

namespace runtime_test {
namespace {

// ---- speech ---------------------------------------------------------------------------------

struct SpeechLog {
  int voicesMade = 0;
  std::vector<std::string> calls;
};

struct FakeVoice : util::SpeechVoice {
  explicit FakeVoice(SpeechLog& log) : log(log) {}
  ~FakeVoice() override { log.calls.push_back("released"); }
  void speak(const std::string& utf8) override { log.calls.push_back("say " + utf8); }
  void pause() override { log.calls.push_back("pause"); }
  void resume() override { log.calls.push_back("resume"); }
  void stop() override { log.calls.push_back("stop"); }
  void waitUntilDone(std::optional<std::chrono::milliseconds> limit) override {
    log.calls.push_back(limit ? "wait " + std::to_string(limit->count()) : "wait forever");
  }
  SpeechLog& log;
};

struct FakeEngine : util::SpeechEngine {
  bool reachable = true;
  SpeechLog log;
  std::unique_ptr<util::SpeechVoice> createVoice() override {
    if (!reachable) return nullptr;
    ++log.voicesMade;
    return std::make_unique<FakeVoice>(log);
  }
};

class Speech : public WithFake<FakeEngine, &util::setSpeechEngine> {
protected:
  void TearDown() override {
    util::releaseSpeechVoice();
    WithFake::TearDown();
  }
};

TEST_F(Speech, EveryArgumentIsQueuedInOrder) {
  EXPECT_EQ(run("Util::speak", {YUB_X("first"), YUB_X("\xC4\xE3\xBA\xC3"), YUB_X(3)}), "1");  // "你好"
  EXPECT_EQ(fake->log.calls,
            (std::vector<std::string>{"say first", "say \xE4\xBD\xA0\xE5\xA5\xBD", "say 3"}));
  EXPECT_EQ(fake->log.voicesMade, 1);
}

TEST_F(Speech, NoArgumentMakesTheVoiceAndSpeaksNothing) {
  EXPECT_EQ(run("Util::speak", {}), "1");
  EXPECT_EQ(fake->log.voicesMade, 1);
  EXPECT_TRUE(fake->log.calls.empty());
}

TEST_F(Speech, NoSpeechServiceRefusesWithZero) {
  fake->reachable = false;
  EXPECT_EQ(run("Util::speak", {YUB_X("x")}), "0:0");
  // Without a voice the others do nothing and return at once.
  EXPECT_EQ(run("Util::pauseSpeak", {}), "'<untouched>'");
  EXPECT_EQ(run("Util::waitingSpeakFinish", {}), "'<untouched>'");
  EXPECT_TRUE(fake->log.calls.empty());
}

TEST_F(Speech, AMissingArgumentStopsButKeepsWhatWasQueued) {
  YUB_X first("first"), result;
  YUB_CallRecord record{"Util::speak", &result, 2, {&first, nullptr}};
  EXPECT_EQ(kernel->entry(&record), 0);
  EXPECT_EQ(fake->log.calls, std::vector<std::string>{"say first"});
}

TEST_F(Speech, PauseResumeWaitAndEnd) {
  run("Util::speak", {YUB_X("a")});
  run("Util::pauseSpeak", {YUB_X("ignored")});
  run("Util::resumeSpeak", {});
  EXPECT_EQ(run("Util::waitingSpeakFinish", {YUB_X(250), YUB_X("ignored")}), "'<untouched>'");
  run("Util::waitingSpeakFinish", {});
  run("Util::waitingSpeakFinish", {YUB_X(-1)});
  EXPECT_EQ(run("Util::waitingSpeakFinish", {YUB_X()}), "refused");
  run("Util::endSpeak", {});
  run("Util::speak", {YUB_X("b")});
  EXPECT_EQ(fake->log.calls,
            (std::vector<std::string>{"say a", "pause", "resume", "wait 250", "wait forever",
                                      "wait forever", "stop", "released", "say b"}));
  EXPECT_EQ(fake->log.voicesMade, 2);
}

// The system's voice through a Speech Dispatcher of the test's own: a server started in a
// temporary folder, reached by SPEECHD_ADDRESS, with its audio going to libao's null driver
// and one output module that logs each text it is given and has espeak-ng synthesize it into
// a WAV file. Nothing is played.
class RealSpeech : public KernelHost {
protected:
  void SetUp() override {
    KernelHost::SetUp();
    const std::string root = folder.path();
    folder.write(".libao", "default_driver=null\n");
    folder.write("conf/speechd.conf",
                 "LogLevel 3\nAudioOutputMethod \"libao\"\nDefaultLanguage \"en\"\n"
                 "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
                 "DefaultModule recorder\n");
    // The module logs each text as it begins and once espeak-ng has made all of its samples:
    // a text cancelled on the way (its command is killed) has no "ended" line. The module
    // fills in $DATA only so often, so the text is written to a file once and read from it.
    // A text with the word "hold" is held after its "begun" line until the file "release"
    // exists (made when the test ends) or the test's folder is gone: the server is still
    // speaking it meanwhile. (A server killed mid-text leaves its module and the held command
    // behind, which must not wait for ever.)
    const std::string current = root + "/current.txt", spoken = root + "/spoken.txt";
    folder.write("conf/modules/recorder.conf",
                 "GenericExecuteSynth \"printf '%s' \\'$DATA\\' > " + current + "; { printf 'begun '; cat " +
                     current + "; echo; } >> " + spoken + "; grep -q hold " + current +
                     " && while [ -d " + root + " ] && [ ! -e " + root + "/release ]; do sleep 0.1; done; " +
                     "espeak-ng -w " + root +
                     "/said.wav -f " + current + " && { printf 'ended '; cat " + current +
                     "; echo; } >> " + spoken + "\"\n"
                     "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                     "AddVoice \"en\" \"MALE1\" \"en\"\n");
    folder.write("log/.keep", "");
    const std::string socket = root + "/speechd.sock";
    std::vector<std::string> args = {"/usr/bin/speech-dispatcher", "-s", "-t", "0", "-c",
                                     "unix_socket", "-S", socket, "-C", root + "/conf",
                                     "-L", root + "/log", "-P", root + "/speechd.pid"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"HOME=" + root};
    for (char** e = environ; *e != nullptr; ++e)
      if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = root + "/log/server.txt";
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    const int spawned = posix_spawn(&server_, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0) << "speech-dispatcher is not installed (./yub installs it)";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!folder.exists("speechd.sock") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(folder.exists("speechd.sock")) << folder.read("log/server.txt");
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).c_str(), 1);
    // The server answers on its socket before its output module is ready and drops what it
    // is given meanwhile: a probe is spoken until the module has spoken one to its end.
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
      run("Util::speak", {YUB_X("ready")});
      run("Util::waitingSpeakFinish", {YUB_X(10000)});
      ready = folder.exists("spoken.txt") &&
              folder.read("spoken.txt").find("ended ready\n") != std::string::npos;
    }
    ASSERT_TRUE(ready) << folder.read("spoken.txt") << folder.read("log/server.txt");
    folder.write("spoken.txt", "");
    std::filesystem::remove(folder.path("said.wav"));
  }

  void TearDown() override {
    folder.write("release", "");
    util::releaseSpeechVoice();
    KernelHost::TearDown();
    unsetenv("SPEECHD_ADDRESS");
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  yubtest::TempFolder folder;
  pid_t server_ = 0;
};

TEST_F(RealSpeech, EveryTextIsSpokenToItsEndInOrder) {
  // Three texts of one call and one of a second call: each begins only once the one before
  // has ended, and none is cut off. The server may call an utterance finished a moment before
  // its command has written its last line, so the log is awaited within a deadline; nothing is
  // spoken again.
  ASSERT_EQ(run("Util::speak", {YUB_X("hello from the runtime"), YUB_X("\xC4\xE3\xBA\xC3"),
                                YUB_X("third text")}),
            "1");  // "你好", spoken as UTF-8
  ASSERT_EQ(run("Util::speak", {YUB_X("a second call")}), "1");
  ASSERT_EQ(run("Util::waitingSpeakFinish", {YUB_X(120000)}), "'<untouched>'");
  std::string expected;
  for (const char* text : {"hello from the runtime", "\xE4\xBD\xA0\xE5\xA5\xBD", "third text",
                           "a second call"})
    expected += std::string("begun ") + text + "\nended " + text + "\n";
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (folder.read("spoken.txt") != expected && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(folder.read("spoken.txt"), expected) << folder.read("log/server.txt");
  const std::string wave = folder.read("said.wav");
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_GT(wave.size(), 1000u);  // a header and the voice's samples
}

// The server goes away in the middle of a text (it is killed): a wait without limit ends,
// what was queued is dropped with one debug line, and later speech answers 0 as with no
// server at start (no server of its own is started in its place).
TEST_F(RealSpeech, AServerThatGoesMidTextEndsTheWaitAndLaterSpeechAnswersZero) {
  ASSERT_EQ(run("Util::speak", {YUB_X("hold this text"), YUB_X("never spoken")}), "1");
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (folder.read("spoken.txt").find("begun hold this text\n") == std::string::npos &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(folder.read("spoken.txt"), "begun hold this text\n") << folder.read("log/server.txt");
  ASSERT_EQ(kill(server_, SIGKILL), 0);
  waitpid(server_, nullptr, 0);
  server_ = 0;

  platform::DebugCapture debug(platform::DebugCapture::kLines);
  auto waited = std::make_shared<std::promise<std::string>>();
  std::thread waiter([this, waited] { waited->set_value(run("Util::waitingSpeakFinish", {})); });
  std::future<std::string> answer = waited->get_future();
  if (answer.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    waiter.detach();  // held for good: the program ends with the failure
    FAIL() << "the wait did not end once the server had gone";
  }
  waiter.join();
  EXPECT_EQ(answer.get(), "'<untouched>'");
  EXPECT_EQ(run("Util::speak", {YUB_X("after")}), "0:0");
  EXPECT_EQ(run("Util::speak", {YUB_X("again")}), "0:0");
  EXPECT_EQ(debug.text(),
            "YUB Runtime Err-- the speech service has gone: what was queued is not spoken\n");
  EXPECT_EQ(folder.read("spoken.txt"), "begun hold this text\n");
}

// ---- sound ----------------------------------------------------------------------------------

struct FakePlayer : util::SoundPlayer {
  bool device = true;
  int32_t nextId = 1;
  std::vector<std::string> calls;
  std::function<void(int32_t)> atEnd;

  bool playWave(const std::string& osPath) override {
    calls.push_back("wave " + osPath);
    return device;
  }
  int32_t openMidi(const std::string& osPath, std::function<void(int32_t)> end) override {
    calls.push_back("open " + osPath);
    if (!device) return 0;
    atEnd = std::move(end);
    return nextId++;
  }
  void closeMidi(int32_t id) override { calls.push_back("close " + std::to_string(id)); }
  void forgetMidi(int32_t id) override { calls.push_back("forget " + std::to_string(id)); }
};

class Sound : public WithFake<FakePlayer, &util::setSoundPlayer> {
protected:
  yubtest::ProgramTempFolder folder{"app/bin"};
};

TEST_F(Sound, MidiDeviceOpenedRememberedAndClosed) {
  platform::DebugCapture debug;
  EXPECT_EQ(run("Util::closeCurrrentMidiDevice", {}), "1");
  EXPECT_EQ(debug.text(), "");
  EXPECT_EQ(run("Util::playMidiFile", {}), "refused");
  EXPECT_EQ(run("Util::playMidiFile", {YUB_X(1)}), "refused");
  EXPECT_EQ(run("Util::playMidiFile", {YUB_X("music\\a.mid")}), "1");
  EXPECT_EQ(debug.text(), "open midi device:1");
  EXPECT_EQ(run("Util::closeCurrrentMidiDevice", {YUB_X(1)}), "refused");
  EXPECT_EQ(run("Util::closeCurrrentMidiDevice", {}), "1");
  EXPECT_EQ(debug.text(), "open midi device:1close midi device:1");
  EXPECT_EQ(run("Util::closeCurrrentMidiDevice", {}), "1");
  EXPECT_EQ(debug.text(), "open midi device:1close midi device:1");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"open " + folder.os("app/bin/music/a.mid"), "close 1"}));
}

TEST_F(Sound, ANewDeviceLeavesTheOldOneToFinishAlone) {
  platform::DebugCapture debug;
  EXPECT_EQ(run("Util::playMidiFile", {YUB_X("/a.mid"), YUB_X("not a window")}), "1");
  EXPECT_EQ(run("Util::playMidiFile", {YUB_X("%/b.mid"), YUB_X(0)}), "1");
  EXPECT_EQ(run("Util::closeCurrrentMidiDevice", {}), "1");
  EXPECT_EQ(debug.text(), "open midi device:1open midi device:2close midi device:2");
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"open " + folder.os("app/wwwroot/a.mid"),
                                                     "open " + folder.os("app/b.mid"), "forget 1",
                                                     "close 2"}));
}

TEST_F(Sound, NoAudioDeviceGivesZero) {
  fake->device = false;
  platform::DebugCapture debug;
  EXPECT_EQ(run("Util::playMidiFile", {YUB_X("a.mid")}), "0");
  EXPECT_EQ(run("Util::closeCurrrentMidiDevice", {}), "1");
  EXPECT_EQ(debug.text(), "");
  EXPECT_EQ(run("Util::playSoundFile", {YUB_X("ding.wav")}), "0");
  fake->device = true;
  EXPECT_EQ(run("Util::playSoundFile", {YUB_X("ding.wav")}), "1");
  EXPECT_EQ(run("Util::playSoundFile", {YUB_X(1)}), "refused");
  EXPECT_EQ(fake->calls.back(), "wave " + folder.os("app/bin/ding.wav"));
}

// What a window hears of the messages posted to it.
class MessageEvents : public gui::WindowEvents {
public:
  void onMessage(uint32_t message, uint64_t wParam, int64_t lParam) override {
    received.push_back({message, wParam, lParam});
  }
  struct Message {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
  };
  std::vector<Message> received;
};

TEST_F(Sound, TheEndOfAMidiFileIsPostedToTheWindow) {
  int argc = 1;
  char name[] = "sound-test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  MessageEvents events;
  gui::Window window = gui::Window::create(0, 0, {0, 0, 40, 30}, 0, &events);
  gui::Window plain = gui::Window::create(0, 0, {0, 0, 40, 30}, 0, nullptr);  // nobody listens
  ASSERT_TRUE(window.alive());
  ASSERT_TRUE(plain.alive());

  EXPECT_EQ(run("Util::playMidiFile", {YUB_X("a.mid"), YUB_X(plain.handle())}), "1");
  std::thread([end = fake->atEnd]() { end(1); }).join();
  EXPECT_EQ(run("Util::playMidiFile", {YUB_X("b.mid"), YUB_X(window.handle())}), "1");
  std::thread([end = fake->atEnd]() { end(2); }).join();  // from the player's thread
  QCoreApplication::processEvents();
  ASSERT_EQ(events.received.size(), 1u);
  EXPECT_EQ(events.received[0].message, 0x3B9u);  // MM_MCINOTIFY
  EXPECT_EQ(events.received[0].wParam, 1u);       // MCI_NOTIFY_SUCCESSFUL
  EXPECT_EQ(events.received[0].lParam, 2);        // the device

  // A window closed before the message arrives gets nothing.
  const int32_t closed = window.handle();
  window.destroy();
  util::guibridge::postWindowMessage(closed, 0x3B9, 1, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(events.received.size(), 1u);
  plain.destroy();
}

}  // namespace
}  // namespace runtime_test
