// One page template run, its request handed in, its output captured, its time bounded.
#include "httpserver/page_run.h"

#include "host/runtime/gui_on_demand.h"
#include "host/runtime/output_capture.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "platform/script_lock.h"
#include "platform/thread_stop.h"

#include <algorithm>

namespace httpserver {
namespace {

void setMember(const Wrapper_YUB_IContainer& object, const char* name, const std::string& text) {
  YUB_X key(name), value(text);
  object.set(&key, &value);
}

// Runs the template with `$$request`, its output kept to outputBytes; true when it compiled
// and ran. overflowed tells whether output was dropped.
bool runTemplate(const std::string& systemPath, const PageRequest& request,
                 std::size_t outputBytes, std::string& output, bool& overflowed) {
  YUB_X variables, requestObject;
  objmodel::sendUtil_assureObject(&variables);
  objmodel::sendUtil_assureObject(&requestObject);
  Wrapper_YUB_IContainer fields(requestObject);
  setMember(fields, "method", request.method);
  setMember(fields, "path", request.path);
  setMember(fields, "query", request.query);
  setMember(fields, "contentType", request.contentType);
  setMember(fields, "body", request.body);
  YUB_X name("$$request");
  Wrapper_YUB_IContainer(variables).set(&name, &requestObject);

  hostkit::OutputCapture capture;
  capture.limitTo(outputBytes);
  capture.attachForThisThread();
  YUB_X path(systemPath);
  const bool compiled =
      objmodel::sendRuntime("SE::compileFileYubx", nullptr, {&path, &variables}) == 1;
  capture.detach();
  output = capture.buffer();
  overflowed = capture.overflowed();
  return compiled;
}

}  // namespace

struct PageRunner::Job {
  const std::string& systemPath;
  const PageRequest& request;
  std::shared_ptr<platform::ThreadStop> stop;
  PageResult& result;
  bool compiled = false;
  bool overflowed = false;
  bool taken = false;
  bool done = false;
};

PageRunner::PageRunner(Duration pageTime, std::size_t outputBytes, Thread thread, int threads)
    : pageTime_(pageTime), outputBytes_(outputBytes), watchdog_([this] { watch(); }) {
  if (thread == Thread::Own) threads_.emplace_back([this] { runThread(0); });
  for (int index = 1; index < threads; ++index)
    threads_.emplace_back([this, index] { runThread(index); });
}

PageRunner::~PageRunner() {
  stopAll();
  watchdog_.join();
  for (std::thread& thread : threads_) thread.join();
}

bool PageRunner::takes(int index) const {
  if (queue_.empty()) return false;
  if (index == 0) return true;
  // The first thread is where the GUI application lives once a page made it: the pages'
  // windows and dialogs belong there.
  return firstBusy_ && !hostkit::GuiOnDemand::made();
}

void PageRunner::runThread(int index) {
  std::unique_lock<std::mutex> lock(jobLock_);
  while (true) {
    jobWake_.wait(lock, [this, index] { return pagesEnded_ || takes(index); });
    if (pagesEnded_) return;  // the pages still waiting are answered Stopped by their callers
    Job& job = *queue_.front();
    queue_.pop_front();
    job.taken = true;
    if (index == 0) {
      firstBusy_ = true;
      jobWake_.notify_all();  // the other threads may take what waits now
    }
    jobDone_.notify_all();
    lock.unlock();
    watchPage(job.stop);
    {
      // The stop request first: a thread that holds the script lock can then be asked to
      // hand it over to the other page threads.
      platform::ThreadStopScope scope(job.stop);
      platform::ScriptLock::Hold scripts;
      job.compiled = runTemplate(job.systemPath, job.request, outputBytes_, job.result.output,
                                 job.overflowed);
    }
    forgetPage(job.stop);
    lock.lock();
    job.done = true;
    if (index == 0) {
      firstBusy_ = false;
      jobWake_.notify_all();
    }
    jobDone_.notify_all();
  }
}

bool PageRunner::installCapture() { return hostkit::installPrintHandlers(); }

void PageRunner::watchPage(const std::shared_ptr<platform::ThreadStop>& stop) {
  std::lock_guard<std::mutex> lock(watchLock_);
  if (closing_) {
    stop->request();
    return;
  }
  running_.emplace_back(stop, std::chrono::steady_clock::now() + pageTime_);
  watchWake_.notify_all();
}

void PageRunner::forgetPage(const std::shared_ptr<platform::ThreadStop>& stop) {
  std::lock_guard<std::mutex> lock(watchLock_);
  std::erase_if(running_, [&stop](const auto& page) { return page.first == stop; });
}

void PageRunner::watch() {
  std::unique_lock<std::mutex> lock(watchLock_);
  while (!closing_) {
    if (running_.empty()) {
      watchWake_.wait(lock);
      continue;
    }
    auto first = running_.front().second;
    for (const auto& page : running_) first = std::min(first, page.second);
    watchWake_.wait_until(lock, first);
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(running_, [now](const auto& page) {
      if (page.second > now) return false;
      page.first->request();
      return true;
    });
  }
}

void PageRunner::stopAll() {
  {
    std::lock_guard<std::mutex> lock(watchLock_);
    closing_ = true;
    for (const auto& page : running_) page.first->request();
    running_.clear();
    watchWake_.notify_all();
  }
  std::lock_guard<std::mutex> lock(jobLock_);
  pagesEnded_ = true;
  jobWake_.notify_all();
  jobDone_.notify_all();
}

PageResult PageRunner::run(const std::string& systemPath, const PageRequest& request) {
  PageResult result;
  auto stop = std::make_shared<platform::ThreadStop>();
  Job job{systemPath, request, stop, result};
  {
    std::unique_lock<std::mutex> lock(jobLock_);
    if (pagesEnded_) {
      result.outcome = PageResult::Outcome::Stopped;
      return result;
    }
    queue_.push_back(&job);
    jobWake_.notify_all();
    // A page waits its turn at most as long as a page may run.
    jobDone_.wait_for(lock, pageTime_, [this, &job] { return job.taken || pagesEnded_; });
    if (!job.taken) {
      std::erase(queue_, &job);
      result.outcome = pagesEnded_ ? PageResult::Outcome::Stopped : PageResult::Outcome::Busy;
      return result;
    }
    // A page taken runs to its end (its stop request ends it at its time, or with the server).
    jobDone_.wait(lock, [&job] { return job.done; });
  }
  if (job.overflowed)
    result.outcome = PageResult::Outcome::TooLarge;
  else if (stop->requested())
    result.outcome = PageResult::Outcome::Stopped;
  else
    result.outcome = job.compiled ? PageResult::Outcome::Done : PageResult::Outcome::Failed;
  return result;
}

}  // namespace httpserver
