// Running a served page template (".yubx") through the script engine: the request is given to
// the page as `$$request` and what the page prints becomes the response. Pages run on a few
// page threads at once, taking turns on the process's script lock (a page's thread hands it
// over at its next instruction when another asks), so a page that loops holds one thread and
// its share of the lock, never the other clients' pages. A page that runs past its time is
// stopped through its thread's stop request (as a page window stops its workers) and answered
// at once. The first page thread is the runner's own, or the program's main thread, where a
// GUI application a page needs is made and lives (see hostkit/gui_on_demand.h): pages go there
// first, the other threads take pages only while it is busy, and once the application exists
// every page runs there, since a page's windows belong to the application's thread.
#pragma once
#include <chrono>
#include <cstddef>
#include <deque>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    Busy,       // other pages held every page thread for the whole time a page may take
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

  // pageTime: how long one page may run, and how long a page waits for a page thread;
  // outputBytes: how much one page may print; threads: the page threads (at least one, the
  // first of them the caller's with Thread::Caller).
  PageRunner(Duration pageTime, std::size_t outputBytes, Thread thread = Thread::Own,
             int threads = 1);
  ~PageRunner();
  PageRunner(const PageRunner&) = delete;
  PageRunner& operator=(const PageRunner&) = delete;

  // Replaces the runtime's print services with the capturing ones (once per process, after
  // the runtime is loaded); false without a runtime.
  static bool installCapture();

  // "SE::compileFileYubx" with the page's system path and a variables object holding
  // `$$request`, its output captured, on a page thread; the calling thread waits for it.
  PageResult run(const std::string& systemPath, const PageRequest& request);

  // With Thread::Caller: runs pages as the first page thread, on the calling thread, until
  // stopAll().
  void runPages() { runThread(0); }

  // Stops the pages running now and refuses every later one (answered Stopped).
  void stopAll();

private:
  struct Job;
  void runThread(int index);
  bool takes(int index) const;  // under jobLock_
  void watch();
  // The watchdog's list: a page's stop request with the time it must end by.
  void watchPage(const std::shared_ptr<platform::ThreadStop>& stop);
  void forgetPage(const std::shared_ptr<platform::ThreadStop>& stop);

  const Duration pageTime_;
  const std::size_t outputBytes_;

  // The watchdog: requests a running page's stop once its deadline passes.
  std::mutex watchLock_;
  std::condition_variable watchWake_;
  std::vector<std::pair<std::shared_ptr<platform::ThreadStop>,
                        std::chrono::steady_clock::time_point>> running_;
  bool closing_ = false;
  std::thread watchdog_;

  // The pages waiting for a page thread, in the order they came.
  std::mutex jobLock_;
  std::condition_variable jobWake_;  // a page came, the first thread became busy, or the end
  std::condition_variable jobDone_;  // a page was taken or finished
  std::deque<Job*> queue_;
  bool firstBusy_ = false;   // the first page thread runs a page
  bool pagesEnded_ = false;  // the page threads take no more pages
  std::vector<std::thread> threads_;  // the runner's own page threads
};

}  // namespace httpserver
