// The browser's start-up and shut-down around its windows: the runtime and the nine modules,
// the frame's configuration and lists, the blacklist and the local HTTP server. The program
// makes the QApplication first and destroys it last; its windows are destroyed before
// exitInstance.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "browser/core/frame_host.h"
#include "browser/core/frame_model.h"
#include "host/runtime/runtime_binding.h"

namespace browser {

// The file a user names on the command line (an operating-system argument), in the system's
// form: a path whose second character is ":" is a drive path of the system and kept as it is
// ("Z:/home/me/a.sca", "C:\\x\\a.sca"); any other is an operating-system path, made absolute
// against the current folder and written in drive form ("Z:/…"). Unset when the path holds a
// letter GBK lacks: turned into "?" it would name another file, or none.
std::optional<std::string> commandLineFile(const std::string& argument);

// An address a user names on the command line as they would type it into the address box
// ("edit:///home/me/p.txt", "SCADA:///index.sca", "http://…", "file:///…"): a page scheme's
// address, in the system's text (UTF-8 given, GBK kept); unset for anything else (a file,
// commandLineFile).
std::optional<std::string> commandLineAddress(const std::string& argument);

class BrowserApp {
public:
  explicit BrowserApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}
  ~BrowserApp() { exitInstance(); }
  BrowserApp(const BrowserApp&) = delete;
  BrowserApp& operator=(const BrowserApp&) = delete;

  // In this order: the runtime loaded and the modules mounted (a missing runtime is no
  // failure: every named call is then skipped and the defaults hold), the frame's
  // configuration read, the blacklist read, the HTTP server started unless one runs, and
  // the first user's lists loaded with a default desktop (as the view's creation does).
  void initInstance(FrameHost& host);

  // Only the runtime and the nine modules, for a program whose main frame owns its lists
  // and reads them itself (the frame's creation does the rest of initInstance). False when
  // no runtime could be loaded (the browser runs on without one).
  bool loadRuntime() { return runtime_.loadRuntimeAndModules(programFolder_); }

  // The frame's values released while the runtime still lives, then every module slot
  // unmounted in mount order and the runtime freed and closed. Nothing when not started.
  void exitInstance();

  hostkit::RuntimeBinding& runtime() { return runtime_; }
  FrameModel* frame() { return frame_.get(); }
  const std::string& programFolder() const { return programFolder_; }

private:
  std::string programFolder_;
  hostkit::RuntimeBinding runtime_;
  std::unique_ptr<FrameModel> frame_;
};

}  // namespace browser
