// The yubHttpServer program as a child of the test: started on the arguments given, its
// first line read, ended by SIGTERM (or SIGKILL when the test leaves it running).
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace httptest {

// A child running the server, its standard output read through a pipe and its standard
// error in a file.
class ServerProcess {
public:
  explicit ServerProcess(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    err_ = std::tmpfile();
    std::vector<char*> argv{const_cast<char*>(YUB_HTTP_SERVER)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      int input = ::open("/dev/null", O_RDONLY);
      if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(pipeEnds[1], 1) < 0 ||
          ::dup2(fileno(err_), 2) < 0)
        ::_exit(127);
      ::close(pipeEnds[0]);
      ::execv(YUB_HTTP_SERVER, argv.data());
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    out_ = pipeEnds[0];
  }
  ~ServerProcess() {
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    if (out_ >= 0) ::close(out_);
    if (err_ != nullptr) std::fclose(err_);
  }

  // The first line the program writes; "" when it ends first.
  std::string firstLine() {
    std::string line;
    char c;
    while (::read(out_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  // Sends SIGTERM to the child (started here) and waits for it.
  int terminate() {
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGTERM);
    return wait();
  }
  // The exit status; -1 when the child has not ended within the bound (then it is left
  // running, for the destructor to end).
  int wait(int seconds = 30) {
    if (pid_ <= 0 || status_ >= 0) return status_;
    for (int tick = 0; tick < seconds * 100; ++tick) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
      if (ended < 0 && errno != EINTR) return -1;
      pollfd none{-1, 0, 0};
      ::poll(&none, 1, 10);
    }
    return -1;
  }
  pid_t pid() const { return pid_; }
  std::string errors() {
    std::string text;
    std::rewind(err_);
    char buffer[1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err_)) > 0;)
      text.append(buffer, n);
    return text;
  }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::FILE* err_ = nullptr;
  int status_ = -1;
};

// The port a started server names on its first line; 0 when it names none.
inline int portOf(const std::string& line) {
  const std::string marker = "on http://127.0.0.1:";
  const std::size_t at = line.find(marker);
  return at == std::string::npos ? 0 : std::stoi(line.substr(at + marker.size()));
}

}  // namespace httptest
