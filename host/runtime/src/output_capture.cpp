// The capturing print handlers and the one lock between them and the host's capture.
#include "host/runtime/output_capture.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/thread_stop.h"

namespace hostkit {

// Guards the current pointer and every member of every capture.
struct CaptureAccess {
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  static OutputCapture*& processWide() {
    static OutputCapture* capture = nullptr;
    return capture;
  }
  // The captures attached for one thread each (a server running pages on several threads
  // at once): what those threads print goes there and nowhere else.
  static std::vector<std::pair<std::thread::id, OutputCapture*>>& perThread() {
    static auto* captures = new std::vector<std::pair<std::thread::id, OutputCapture*>>;
    return *captures;
  }
  // The capture the calling thread's output goes to: its own, else the process's.
  static OutputCapture* current() {
    const std::thread::id me = std::this_thread::get_id();
    for (const auto& [thread, capture] : perThread())
      if (thread == me) return capture;
    return processWide();
  }
  // Appends under the lock when a capture is current; the separator follows the text when
  // asked. False when there is no capture.
  static bool append(std::string_view text, bool withSeparator) {
    bool overflowed;
    {
      std::lock_guard<std::mutex> hold(lock());
      OutputCapture* capture = current();
      if (capture == nullptr) return false;
      std::string& buffer = capture->buffer_;
      const std::size_t adding = text.size() + (withSeparator ? capture->separator_.size() : 0);
      overflowed = adding > capture->limit_ - std::min(buffer.size(), capture->limit_);
      if (overflowed) {
        capture->overflowed_ = true;
      } else {
        buffer.append(text);
        if (withSeparator) buffer.append(capture->separator_);
        capture->changed_ = true;
      }
    }
    if (overflowed) {
      if (std::shared_ptr<platform::ThreadStop> stop = platform::currentThreadStop()) stop->request();
    }
    return true;
  }
  // Sets the current capture's separator; false when there is none.
  static bool setSeparator(std::string separator) {
    std::lock_guard<std::mutex> hold(lock());
    OutputCapture* capture = current();
    if (capture == nullptr) return false;
    capture->separator_ = std::move(separator);
    return true;
  }
  // The current capture's separator; nullopt when there is none.
  static std::optional<std::string> separator() {
    std::lock_guard<std::mutex> hold(lock());
    OutputCapture* capture = current();
    if (capture == nullptr) return std::nullopt;
    return capture->separator_;
  }
  static bool attached() {
    std::lock_guard<std::mutex> hold(lock());
    return current() != nullptr;
  }
};

namespace {

using Access = CaptureAccess;

// "Util::toString" of one argument; nullopt when it is missing, refused or gives no string.
std::optional<std::string> textOf(YUB_X* argument) {
  if (argument == nullptr) return std::nullopt;
  YUB_X text;
  std::string out;
  if (objmodel::sendRuntime("Util::toString", &text, {argument}) != 1 || !text.isString() ||
      !text.getString(out))
    return std::nullopt;
  return out;
}

// Appends the arguments in order, each followed by the separator except, when lineEnd,
// the last, after which "\r\n" comes. A failed conversion stops the call (refused);
// what was appended before stays.
uint8_t appendArguments(YUB_CallRecord* r, bool lineEnd) {
  if (!Access::attached()) return 1;
  const uint16_t count = r->argc;
  for (uint16_t i = 0; i < count; ++i) {
    std::optional<std::string> text = textOf(r->argv[i]);
    if (!text) return 0;
    Access::append(*text, !lineEnd || i + 1 < count);
  }
  if (lineEnd) Access::append("\r\n", false);
  return 1;
}

constexpr objmodel::NamedHandler kInjections[] = {
    {"Util::print", &utilPrint},
    {"Util::echo", &utilPrint},
    {"Util::printLine", &utilPrintLine},
    {"Util::printLn", &utilPrintLine},
    {"Util::\xB4\xF2\xD3\xA1\xD0\xD0", &utilPrintLine},  // "Util::打印行" in GBK
    {"Util::echoLine", &utilPrintLine},
    {"Util::echoLn", &utilPrintLine},
    {"Util::setSep", &utilSetSep},
    {"Util::getSep", &utilGetSep},
};

}  // namespace

OutputCapture::~OutputCapture() { detach(); }

void OutputCapture::attach() {
  std::lock_guard<std::mutex> hold(Access::lock());
  Access::processWide() = this;
}

void OutputCapture::attachForThisThread() {
  std::lock_guard<std::mutex> hold(Access::lock());
  auto& captures = Access::perThread();
  const std::thread::id me = std::this_thread::get_id();
  for (auto& [thread, capture] : captures)
    if (thread == me) {
      capture = this;
      return;
    }
  captures.emplace_back(me, this);
}

void OutputCapture::detach() {
  std::lock_guard<std::mutex> hold(Access::lock());
  if (Access::processWide() == this) Access::processWide() = nullptr;
  auto& captures = Access::perThread();
  std::erase_if(captures, [this](const auto& entry) { return entry.second == this; });
}

std::optional<std::string> OutputCapture::takeChanged() {
  std::lock_guard<std::mutex> hold(Access::lock());
  if (!changed_) return std::nullopt;
  changed_ = false;
  return buffer_;
}

void OutputCapture::clear() {
  std::lock_guard<std::mutex> hold(Access::lock());
  buffer_.clear();
  changed_ = true;
}

void OutputCapture::appendLine(std::string_view text) {
  std::lock_guard<std::mutex> hold(Access::lock());
  buffer_.append(text);
  buffer_.append("\r\n");
  changed_ = true;
}

std::string OutputCapture::buffer() const {
  std::lock_guard<std::mutex> hold(Access::lock());
  return buffer_;
}

void OutputCapture::limitTo(std::size_t bytes) {
  std::lock_guard<std::mutex> hold(Access::lock());
  limit_ = bytes;
}

bool OutputCapture::overflowed() const {
  std::lock_guard<std::mutex> hold(Access::lock());
  return overflowed_;
}

std::string OutputCapture::separator() const {
  std::lock_guard<std::mutex> hold(Access::lock());
  return separator_;
}

uint8_t utilPrint(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  try {
    return appendArguments(r, false);
  } catch (...) {
    return 0;
  }
}

uint8_t utilPrintLine(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  try {
    return appendArguments(r, true);
  } catch (...) {
    return 0;
  }
}

uint8_t utilSetSep(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  try {
    if (!Access::attached()) return 1;
    std::string separator;
    if (r->argc != 1 || r->argv[0] == nullptr || !r->argv[0]->isString() ||
        !r->argv[0]->getString(separator))
      return 0;
    Access::setSeparator(std::move(separator));
    return 1;
  } catch (...) {
    return 0;
  }
}

uint8_t utilGetSep(YUB_IEntry*, YUB_CallRecord* r) noexcept {
  try {
    if (r->result == nullptr) return 1;
    if (std::optional<std::string> separator = Access::separator()) r->result->setString(*separator);
    return 1;
  } catch (...) {
    return 0;
  }
}

bool installPrintHandlers() noexcept {
  if (objmodel::runtimeEntry() == nullptr) return false;
  bool all = true;
  for (const objmodel::NamedHandler& row : kInjections) {
    YUB_X name(row.name), handler;
    handler.setMethod(row.handler);
    all = objmodel::sendRuntime("Util::injectAPI", nullptr, {&name, &handler}) == 1 && all;
  }
  return all;
}

}  // namespace hostkit
