// Running a served page template (".yubx") through the script engine: the request is given to
// the page as `$$request` and what the page prints becomes the response. The runtime's named
// calls are made one at a time in a process, so one page runs at a time; a page that runs
// past its time is stopped through its thread's stop request (as a page window stops its
// workers), so a page looping for ever holds the runner only that long. Pages run on one
// thread, the page thread: the runner's own, or the program's main thread, where a GUI
// application a page needs is made and lives (see hostkit/gui_on_demand.h).
#pragma once
#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
class ThreadStop;
}

namespace httpserver {

// The request as the page sees it, every member a string in the system's text (GBK):
// "method", "path" (decoded), "query" (decoded, "" when there is none), "contentType" (the
// header, "" when absent) and "body" (the bytes as sent, up to a first zero byte).
struct PageRequest {
  std::string method;
  std::string path;
  std::string query;
  std::string contentType;
  std::string body;
};

struct PageResult {
  enum class Outcome {
    Done,       // ran to its end; output holds what it printed
    Failed,     // the template could not be read or did not compile
    Stopped,    // ran past its time (or the server is stopping) and was stopped
    Busy,       // another page held the runner for the whole time a page may take
    TooLarge,   // printed more than a page may, and was stopped
  };
  Outcome outcome = Outcome::Failed;
  std::string output;  // everything the page printed, in order
};

class PageRunner {
public:
  using Duration = std::chrono::milliseconds;

  enum class Thread {
    Own,     // pages run on a thread the runner makes
    Caller,  // pages run on the thread that calls runPages()
  };

  // pageTime: how long one page may run, and how long a page waits for the runner;
  // outputBytes: how much one page may print.
  PageRunner(Duration pageTime, std::size_t outputBytes, Thread thread = Thread::Own);
  ~PageRunner();
  PageRunner(const PageRunner&) = delete;
  PageRunner& operator=(const PageRunner&) = delete;

  // Replaces the runtime's print services with the capturing ones (once per process, after
  // the runtime is loaded); false without a runtime.
  static bool installCapture();

  // "SE::compileFileYubx" with the page's system path and a variables object holding
  // `$$request`, its output captured, on the page thread; the calling thread waits for it.
  PageResult run(const std::string& systemPath, const PageRequest& request);

  // With Thread::Caller: runs the pages handed in, on the calling thread, until stopAll().
  void runPages();

  // Stops the page running now and refuses every later one (answered Stopped).
  void stopAll();

private:
  struct Job;
  void watch();

  const Duration pageTime_;
  const std::size_t outputBytes_;
  std::timed_mutex running_;  // held by the page that runs

  // The watchdog: requests the running page's stop once its deadline passes.
  std::mutex watchLock_;
  std::condition_variable watchWake_;
  std::shared_ptr<platform::ThreadStop> current_;  // the running page's stop request
  std::chrono::steady_clock::time_point deadline_;
  bool closing_ = false;
  std::thread watchdog_;

  // The page handed to the page thread.
  std::mutex jobLock_;
  std::condition_variable jobWake_;  // a job came, or the page thread is to end
  std::condition_variable jobDone_;
  Job* job_ = nullptr;
  bool pagesEnded_ = false;  // the page thread takes no more jobs
  std::thread pageThread_;   // with Thread::Own
};

}  // namespace httpserver
