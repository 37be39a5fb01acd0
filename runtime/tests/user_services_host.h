// The console, dialog, cursor, speech, sound, workbook and download services called by name
// through a kernel made in this test program, so that their backends can be replaced by
// recording fakes; and what the tests need to read results and redirect standard streams.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "system_services_host.h"

namespace user_test {

// A value as the tables write it: "none", "7", "2.5" (reals keep a point), "'text'",
// "object", "null object".
inline std::string show(const YUB_IX& v) {
  if (v.isReal()) {
    double d = 0;
    v.getReal(d);
    char buf[64];
    std::string text(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
  }
  if (v.isObject()) return v.getObject() ? "object" : "null object";
  int32_t i = 0;
  if (v.isNone()) return "none";
  if (v.isInt() && v.getInt(i)) return std::to_string(i);
  if (v.isString()) return v.getCStr() ? "'" + std::string(v.getCStr()) + "'" : "null string";
  return "other";
}

class ServicesTest : public system_test::KernelHost {
protected:
  static std::string show(const YUB_IX& v) { return user_test::show(v); }

  // The outcome of a call: the result as show() writes it when the call answered 1,
  // "refused" when it answered 0 and left the result, else the answer and the result.
  std::string outcome(const char* name, std::vector<YUB_X> args) {
    YUB_X result("<untouched>");
    YUB_CallRecord record{};
    record.name = name;
    record.result = &result;
    record.argc = static_cast<uint16_t>(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = &args[i];
    const uint8_t answer = kernel->entry(&record);
    const std::string shown = show(result);
    if (answer == 1) return shown;
    if (shown == "'<untouched>'") return "refused";
    return std::to_string(answer) + ":" + shown;
  }
};

// Redirects one standard descriptor (0, 1 or 2) while it lives.
class Redirect {
public:
  Redirect(int fd, int replacement) : fd_(fd), saved_(dup(fd)) {
    if (fd == STDOUT_FILENO) std::fflush(stdout);
    if (fd == STDERR_FILENO) std::fflush(stderr);
    if (replacement >= 0) dup2(replacement, fd);
    else close(fd);
  }
  ~Redirect() {
    if (fd_ == STDOUT_FILENO) std::fflush(stdout);
    dup2(saved_, fd_);
    close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

private:
  int fd_;
  int saved_;
};

// Collects what is written to a standard descriptor while it lives.
class Capture {
public:
  explicit Capture(int fd) : file_(std::tmpfile()), redirect_(fd, fileno(file_)), fd_(fd) {}
  ~Capture() { std::fclose(file_); }
  std::string text() {
    std::fflush(fd_ == STDERR_FILENO ? stderr : stdout);
    std::string out;
    std::rewind(file_);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) out.append(buf, n);
    return out;
  }

private:
  std::FILE* file_;
  Redirect redirect_;
  int fd_;
};

}  // namespace user_test
