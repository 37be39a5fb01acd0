// The replay thread and its control.
#include "wrapper.h"

#include <chrono>

#include "datastore/profile_text.h"
#include "objmodel/paths.h"
#include "platform/debug.h"
#include "platform/ospath.h"
#include "platform/whole_file.h"
#include "record_line.h"

namespace replay {

namespace {

// The whole file at a system path; none when it cannot be read.
std::optional<std::string> readFile(const std::string& systemPath) {
  // None when the system path has no OS form or the file cannot be read whole.
  std::optional<std::string> os = platform::osPathFor(systemPath);
  std::string bytes;
  if (!os || !platform::readWholeFile(*os, bytes)) return std::nullopt;
  return bytes;
}

bool isAbsolute(const std::string& path) {
  // A leading slash or backslash, or a colon in second place as in "C:", counts as absolute. Any
  // other path is joined to the ini folder.
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() >= 2 && path[1] == ':');
}

}  // namespace

std::chrono::milliseconds pauseBefore(int32_t speed, uint16_t previous, uint16_t t) {
  if (speed == 0 || t <= previous) return std::chrono::milliseconds(0);
  // Example: speed 4, previous 100 and t 103 give 2000·3 = 6000 ms of real time and a pause of
  // 1500 ms. At speed -1 the divisor is 1 and the pause is 6000 ms.
  const int64_t realMs = int64_t{2000} * (t - previous);
  return std::chrono::milliseconds(realMs / (speed < 0 ? 1 : speed));
}

std::optional<ReplayConfig> readReplayConfig(const std::string& iniText,
                                             const std::string& iniFolder) {
  using datastore::profile::findValue;
  using datastore::profile::intOfValue;
  std::optional<std::string> file = findValue(iniText, "Replay", "File");
  // An empty File value counts as missing.
  if (!file || file->empty()) return std::nullopt;
  ReplayConfig config;
  config.recordFile = isAbsolute(*file) ? *file : iniFolder + "/" + *file;
  auto flag = [&](const char* key) {
    std::optional<std::string> value = findValue(iniText, "Replay", key);
    // A missing Speed, DrainOnStop or Loop key reads as 0.
    return value ? intOfValue(*value) : 0;
  };
  config.speed = flag("Speed");
  config.drainOnStop = flag("DrainOnStop") != 0;
  config.loop = flag("Loop") != 0;
  return config;
}

}  // namespace replay

using replay::ReplayConfig;

DataRec_ThirdParty_Wrapper::~DataRec_ThirdParty_Wrapper() { Stop(); }

int DataRec_ThirdParty_Wrapper::LoadINI(const char* path) {
  ++loadCalls_;
  std::string given = path != nullptr ? path : "";
  std::optional<ReplayConfig> config;
  std::string folder;
  // The file and its folder are read before state_ is taken. A failed read or folder lookup leaves
  // config empty, and storing that unconfigures the wrapper.
  if (std::optional<std::string> text = replay::readFile(given);
      text && objmodel::getParentFolder(folder, given.c_str()))
    config = replay::readReplayConfig(*text, folder);
  std::lock_guard<std::mutex> hold(state_);
  lastIniPath_ = given;
  config_ = config;
  return config ? 1 : 0;
}

void DataRec_ThirdParty_Wrapper::Set_pIProcPkgs(IProcPkgs* sink) {
  std::lock_guard<std::mutex> hold(state_);
  sink_ = sink;
}

int DataRec_ThirdParty_Wrapper::Play() {
  ++playCalls_;
  std::lock_guard<std::mutex> serial(control_);
  std::unique_lock<std::mutex> hold(state_);
  if (running_) return 1;
  if (!config_ || sink_ == nullptr) return 0;
  // A joinable thread that is no longer running belongs to a finished replay. It must be joined
  // before thread_ is reassigned, because assigning to a joinable std::thread terminates the
  // program.
  if (thread_.joinable()) {  // a replay that ended by itself
    hold.unlock();
    thread_.join();
    hold.lock();
  }
  running_ = true;
  stopRequested_ = false;
  drain_ = config_->drainOnStop;
  try {
    // The thread gets copies of the configuration and the sink pointer, so a later LoadINI or
    // Set_pIProcPkgs affects only the next Play.
    thread_ = std::thread(&DataRec_ThirdParty_Wrapper::run, this, *config_, sink_);
  } catch (...) {
    // Thread creation can throw; the flag is reset so that playing() reports no replay.
    running_ = false;
    return 0;
  }
  return 1;
}

int DataRec_ThirdParty_Wrapper::Stop() {
  ++stopCalls_;
  std::lock_guard<std::mutex> serial(control_);
  {
    std::lock_guard<std::mutex> hold(state_);
    if (!thread_.joinable()) return 1;
    stopRequested_ = true;
  }
  wake_.notify_all();
  // The join runs without state_ held, because the thread takes state_ for every record and again
  // when it finishes.
  thread_.join();
  return 1;
}

std::string DataRec_ThirdParty_Wrapper::lastIniPath() const {
  std::lock_guard<std::mutex> hold(state_);
  return lastIniPath_;
}

bool DataRec_ThirdParty_Wrapper::playing() const {
  std::lock_guard<std::mutex> hold(state_);
  return running_;
}

// The caller holds state_. With DrainOnStop, a stop request does not interrupt the pass, and the
// remaining records go out without pauses.
bool DataRec_ThirdParty_Wrapper::stopping() const { return stopRequested_ && !drain_; }

void DataRec_ThirdParty_Wrapper::run(ReplayConfig config, IProcPkgs* sink) {
  // A pass that reaches the end of the file returns true, and with Loop the file is read again
  // from its first line. An unreadable file or an interrupting stop ends the loop.
  while (playOnce(config, *sink) && config.loop) {
    std::lock_guard<std::mutex> hold(state_);
    if (stopRequested_) break;  // a drained pass ends the replay
  }
  std::lock_guard<std::mutex> hold(state_);
  // Cleared under state_, so Play sees a finished thread and joins it before starting another.
  running_ = false;
}

bool DataRec_ThirdParty_Wrapper::playOnce(const ReplayConfig& config, IProcPkgs& sink) {
  std::optional<std::string> text = replay::readFile(config.recordFile);
  if (!text) {
    platform::debugOutput("replay: cannot read " + config.recordFile + "\n");
    return false;
  }
  std::optional<uint16_t> previousT;
  std::size_t lineNumber = 0;
  // When the text has no final newline, from = end + 1 steps past the end and the loop stops.
  for (std::size_t from = 0; from < text->size();) {
    std::size_t end = text->find('\n', from);
    if (end == std::string::npos) end = text->size();
    std::string_view line(text->data() + from, end - from);
    from = end + 1;
    // Every line is counted, skipped and malformed ones included, so messages give the line's
    // place in the file starting at 1.
    ++lineNumber;
    // Stripping "\r" first lets CRLF files parse, and a lone "\r" line is then skipped as empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (replay::isSkipped(line)) continue;
    std::optional<replay::RecordLine> record = replay::parseRecordLine(line);
    if (!record) {
      platform::debugOutput("replay: " + config.recordFile + " line " +
                            std::to_string(lineNumber) + " skipped: malformed\n");
      continue;
    }
    {
      std::unique_lock<std::mutex> hold(state_);
      if (stopping()) return false;
      const std::chrono::milliseconds pause =
          previousT ? replay::pauseBefore(config.speed, *previousT, record->t) : std::chrono::milliseconds(0);
      if (pause.count() > 0 && !stopRequested_) {
        // wait_for releases state_ while waiting and returns early once Stop sets stopRequested_
        // and notifies. Under DrainOnStop the pass then continues with no further pauses.
        wake_.wait_for(hold, pause, [this] { return stopRequested_; });
        if (stopping()) return false;
      }
    }
    // This is updated even when time goes backwards: after times 100, 90 and 95, the 95 record
    // waits 5 units measured from 90.
    previousT = record->t;
    // Delivery runs without state_, so a callback never holds it and Stop can flag a stop while a
    // callback runs.
    replay::deliver(*record, sink);
  }
  return true;
}
