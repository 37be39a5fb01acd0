// One page template run, its request handed in, its output captured, its time bounded.
#include "httpserver/page_run.h"

#include "hostkit/output_capture.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "platform/thread_stop.h"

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
  capture.attach();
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
  bool done = false;
};

PageRunner::PageRunner(Duration pageTime, std::size_t outputBytes, Thread thread)
    : pageTime_(pageTime), outputBytes_(outputBytes), watchdog_([this] { watch(); }) {
  if (thread == Thread::Own) pageThread_ = std::thread([this] { runPages(); });
}

PageRunner::~PageRunner() {
  stopAll();
  watchdog_.join();
  if (pageThread_.joinable()) pageThread_.join();
}

void PageRunner::runPages() {
  std::unique_lock<std::mutex> lock(jobLock_);
  while (true) {
    jobWake_.wait(lock, [this] { return job_ != nullptr || pagesEnded_; });
    if (job_ == nullptr) return;
    Job& job = *job_;
    lock.unlock();
    {
      platform::ThreadStopScope scope(job.stop);
      job.compiled = runTemplate(job.systemPath, job.request, outputBytes_, job.result.output,
                                 job.overflowed);
    }
    lock.lock();
    job.done = true;
    job_ = nullptr;
    jobDone_.notify_all();
  }
}

bool PageRunner::installCapture() { return hostkit::installPrintHandlers(); }

void PageRunner::watch() {
  std::unique_lock<std::mutex> lock(watchLock_);
  while (!closing_) {
    if (!current_) {
      watchWake_.wait(lock);
    } else if (watchWake_.wait_until(lock, deadline_) == std::cv_status::timeout &&
               current_ && std::chrono::steady_clock::now() >= deadline_) {
      current_->request();
      current_.reset();
    }
  }
}

void PageRunner::stopAll() {
  {
    std::lock_guard<std::mutex> lock(watchLock_);
    closing_ = true;
    if (current_) current_->request();
    watchWake_.notify_all();
  }
  std::lock_guard<std::mutex> lock(jobLock_);
  pagesEnded_ = true;
  jobWake_.notify_all();
}

PageResult PageRunner::run(const std::string& systemPath, const PageRequest& request) {
  PageResult result;
  std::unique_lock<std::timed_mutex> one(running_, std::defer_lock);
  if (!one.try_lock_for(pageTime_)) {
    result.outcome = PageResult::Outcome::Busy;
    return result;
  }
  auto stop = std::make_shared<platform::ThreadStop>();
  {
    std::lock_guard<std::mutex> lock(watchLock_);
    if (closing_) {
      result.outcome = PageResult::Outcome::Stopped;
      return result;
    }
    current_ = stop;
    deadline_ = std::chrono::steady_clock::now() + pageTime_;
    watchWake_.notify_all();
  }
  Job job{systemPath, request, stop, result};
  {
    std::unique_lock<std::mutex> lock(jobLock_);
    if (!pagesEnded_) {
      job_ = &job;
      jobWake_.notify_all();
      // The page thread ends only with no job in hand: this one is run first.
      jobDone_.wait(lock, [&job] { return job.done; });
    }
  }
  {
    std::lock_guard<std::mutex> lock(watchLock_);
    if (current_ == stop) current_.reset();
  }
  if (!job.done)
    result.outcome = PageResult::Outcome::Stopped;
  else if (job.overflowed)
    result.outcome = PageResult::Outcome::TooLarge;
  else if (stop->requested())
    result.outcome = PageResult::Outcome::Stopped;
  else
    result.outcome = job.compiled ? PageResult::Outcome::Done : PageResult::Outcome::Failed;
  return result;
}

}  // namespace httpserver
