// libFuzzer target: compiles arbitrary bytes and runs them, with the runtime's kernel and its
// utility module in this process (script_run and the kernel's code instrumented), so what a
// script does at run time is fuzzed, not only how it parses.
//
// What the runs may reach is chosen by construction:
//   - the utility module answers only the families that compute (numbers, texts, objects,
//     elements, colours, encodings, printing to standard output, which goes to /dev/null):
//     every other "Util::" name (files, folders, processes, the environment, the network,
//     sessions, the console's input, dialogs, cursors, sound, speech, workbooks, time with
//     its sleeps, locks and events with their waits) is replaced by a handler that refuses;
//   - a text naming any other namespace ("Runtime::", "SE::", "DS::" ...) or including a file
//     is not run, and no module library is mounted;
//   - a stop request ends each run after kRunMs (the interpreter looks at it at every
//     instruction boundary), so endless loops end.
// A broken rule of the runner traps or is reported by the sanitizers.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "kernel.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/thread_stop.h"
#include "script/runner.h"
#include "util/family.h"

namespace util {
// The families a run may use (families.cpp lists them all).
std::span<const Row> frameRows();
std::span<const Row> operatorRows();
std::span<const Row> comparisonRows();
std::span<const Row> mathRows();
std::span<const Row> typeTestRows();
std::span<const Row> numberRows();
std::span<const Row> numberTextRows();
std::span<const Row> objectRows();
std::span<const Row> elementRows();
std::span<const Row> outputRows();
std::span<const Row> dataStoreRows();
std::span<const Row> stringRows();
std::span<const Row> colourRows();
std::span<const Row> encodingRows();
}  // namespace util

namespace {

constexpr int kRunMs = 300;

// Answers 0 and does nothing: what every name that would touch the machine gets.
uint8_t refuse(YUB_IEntry*, YUB_CallRecord*) noexcept { return 0; }

// Replaces every "Util::" name outside the allowed families by `refuse`.
void fenceUtility(YUB_IEntry* kernel) {
  std::set<std::string> allowed;
  for (auto rows : {util::frameRows(), util::operatorRows(), util::comparisonRows(),
                    util::mathRows(), util::typeTestRows(), util::numberRows(),
                    util::numberTextRows(), util::objectRows(), util::elementRows(),
                    util::outputRows(), util::dataStoreRows(), util::stringRows(),
                    util::colourRows(), util::encodingRows()})
    for (const util::Row& row : rows) allowed.insert(row.name);
  YUB_X list;
  if (objmodel::sendCall(kernel, "Util::enumAPIs", &list) != 1 || !list.isObject()) std::abort();
  YUB_X size;
  int32_t count = 0;
  objmodel::sendCall(list.getObject(), "getSize", &size);
  if (!size.getInt(count) || count < 100) std::abort();
  YUB_X refuser;
  refuser.setMethod(&refuse);
  int32_t fenced = 0;
  for (int32_t i = 0; i < count; ++i) {
    YUB_X index(i), name, value;
    objmodel::sendCall(list.getObject(), "get", &value, {&index, &name});
    const char* text = name.getCStr();
    if (text == nullptr || allowed.count(text) != 0) continue;
    YUB_X key(text);
    // Through the module's own table, which "Util::injectAPI" replaces in place.
    YUB_CallRecord r{"Util::injectAPI", nullptr, 2, {&key, &refuser}};
    if (kernel->entry(&r) != 1) std::abort();
    ++fenced;
  }
  // The name that changes the table is fenced last.
  YUB_X key("Util::injectAPI");
  YUB_CallRecord r{"Util::injectAPI", nullptr, 2, {&key, &refuser}};
  if (kernel->entry(&r) != 1 || fenced < 50) std::abort();
}

// Whether the text may run: no namespace but "Util", no include.
bool mayRun(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("include") != std::string::npos) return false;
  for (std::size_t at = lower.find("::"); at != std::string::npos; at = lower.find("::", at + 2)) {
    std::size_t start = at;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(lower[start - 1])) ||
                         lower[start - 1] == '_' || static_cast<unsigned char>(lower[start - 1]) >= 0x80))
      --start;
    if (lower.compare(start, at - start, "util") != 0) return false;
  }
  return true;
}

// Requests the stop of the fuzzing thread's run when it takes longer than kRunMs.
class Watch {
public:
  Watch() : thread_([this] { loop(); }) {}
  void begin(std::shared_ptr<platform::ThreadStop> stop) {
    std::lock_guard<std::mutex> hold(guard_);
    stop_ = std::move(stop);
    deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunMs);
    changed_.notify_all();
  }
  void end() {
    std::lock_guard<std::mutex> hold(guard_);
    stop_.reset();
  }

private:
  [[noreturn]] void loop() {
    std::unique_lock<std::mutex> hold(guard_);
    for (;;) {
      if (!stop_) {
        changed_.wait(hold);
        continue;
      }
      if (changed_.wait_until(hold, deadline_) == std::cv_status::timeout && stop_) {
        stop_->request();
        stop_.reset();
      }
    }
  }
  std::mutex guard_;
  std::condition_variable changed_;
  std::shared_ptr<platform::ThreadStop> stop_;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};

YUB_Runtime* g_kernel = nullptr;
Watch* g_watch = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // What the scripts print and the errors they report would bury the fuzzer's log.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  setenv("YUB_DEBUG_LOG", "/dev/null", 1);
  g_kernel = new YUB_Runtime();
  objmodel::setRuntimeEntry(g_kernel);
  fenceUtility(g_kernel);
  g_watch = new Watch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size > 16384 || !mayRun(text)) return -1;
  auto stop = std::make_shared<platform::ThreadStop>();
  platform::ThreadStopScope scope(stop);
  auto* runner = new script::MyScriptRunner();
  YUB_X source{std::string(text)}, loaded;
  objmodel::sendCall(runner, "loadScript", &loaded, {&source});
  int32_t ok = 0;
  if (loaded.getInt(ok) && ok == 1) {
    g_watch->begin(stop);
    objmodel::sendCall(runner, "run", nullptr);
    g_watch->end();
  }
  objmodel::sendCall(runner, "delete", nullptr);
  return 0;
}
