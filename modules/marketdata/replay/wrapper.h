// DataRec_ThirdParty_Wrapper: the data-receiver library's control object. It replays a
// recorded market-data file (formats: README.md) to an IProcPkgs on a thread of its own.
//
// The constructor starts no thread and touches no file. LoadINI reads a configuration
// (again whenever called; it takes effect at the next Play). Play starts one replay thread;
// Stop ends it and returns only after it has ended, so no callback runs after Stop returns.
// Every operation may be called from any thread, but never from inside a callback.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "proc_pkgs.h"

namespace replay {

struct ReplayConfig {
  std::string recordFile;  // system path
  int32_t speed = 0;       // 0 as fast as possible; N > 0 N times real time; < 0 real time
  bool drainOnStop = false;
  bool loop = false;
};

// How long the replay waits before a record at time t that follows one at time previous
// (both in 2-second units): nothing at speed 0 or when t does not grow; otherwise the
// difference in real time divided by the speed (a negative speed counts as 1), to the
// millisecond.
std::chrono::milliseconds pauseBefore(int32_t speed, uint16_t previous, uint16_t t);

// The [Replay] section of an ini text whose own folder (system path) is iniFolder; none
// when the section or its File key is missing.
std::optional<ReplayConfig> readReplayConfig(const std::string& iniText,
                                             const std::string& iniFolder);

}  // namespace replay

class DataRec_ThirdParty_Wrapper {
public:
  DataRec_ThirdParty_Wrapper() = default;
  ~DataRec_ThirdParty_Wrapper();  // Stop
  DataRec_ThirdParty_Wrapper(const DataRec_ThirdParty_Wrapper&) = delete;
  DataRec_ThirdParty_Wrapper& operator=(const DataRec_ThirdParty_Wrapper&) = delete;

  // Reads the configuration at path (a system path). 1 when it holds a usable [Replay]
  // section; 0 otherwise, and the wrapper is then unconfigured.
  int LoadINI(const char* path);
  // The object the next Play delivers to.
  void Set_pIProcPkgs(IProcPkgs* sink);
  // Starts the replay thread; 1 when one runs afterwards. Does nothing while one runs, and
  // answers 0 without a configuration or an IProcPkgs.
  int Play();
  // Ends the replay (with DrainOnStop, after the rest of the file has been delivered at full
  // speed) and waits for the thread. Always 1; nothing to do when none runs.
  int Stop();

  // Counters and the last path given to LoadINI, for tests and diagnostics.
  int loadCalls() const noexcept { return loadCalls_; }
  int playCalls() const noexcept { return playCalls_; }
  int stopCalls() const noexcept { return stopCalls_; }
  std::string lastIniPath() const;
  bool playing() const;

private:
  void run(replay::ReplayConfig config, IProcPkgs* sink);
  // One pass over the file; false when a stop ends the replay.
  bool playOnce(const replay::ReplayConfig& config, IProcPkgs& sink);
  bool stopping() const;  // state_ held

  std::mutex control_;  // serialises Play and Stop, joins included; the thread never takes it
  mutable std::mutex state_;
  std::condition_variable wake_;
  std::optional<replay::ReplayConfig> config_;
  IProcPkgs* sink_ = nullptr;
  std::string lastIniPath_;
  std::thread thread_;
  bool running_ = false;        // the thread has not finished
  bool stopRequested_ = false;
  bool drain_ = false;          // the running replay's DrainOnStop
  std::atomic<int> loadCalls_{0}, playCalls_{0}, stopCalls_{0};
};
