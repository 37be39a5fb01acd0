// The editor's start-up and shut-down around its frame: the runtime and the nine modules
// loaded as the browser loads them, the frame made, the command line's page opened (else a
// new document), the frame shown maximised; at the end the frame with its views goes before
// the modules are unmounted and the runtime freed. The program makes the QApplication first
// and destroys it last.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/runtime_binding.h"
#include "pageeditor/editor_frame.h"

namespace pageeditor {

// Written to standard output when the program folder holds no usable runtime.
inline constexpr char kNoRuntimeLine[] = "ERROR: load YUB runtime faile!\n";

class EditorApp {
public:
  explicit EditorApp(std::string programFolder) : programFolder_(std::move(programFolder)) {}
  ~EditorApp() { exitInstance(); }
  EditorApp(const EditorApp&) = delete;
  EditorApp& operator=(const EditorApp&) = delete;

  // False, with nothing made, when the runtime cannot be loaded. `arguments` are the
  // command line's arguments after the program (Qt's own taken out): the first names the page
  // to open; one whose path GBK cannot hold is refused with a message, and nothing opens.
  bool initInstance(const std::vector<std::string>& arguments);
  // The frame and its views destroyed, then every module unmounted and the runtime freed.
  void exitInstance();

  EditorFrame* frame() { return frame_.get(); }
  hostkit::RuntimeBinding& runtime() { return runtime_; }

private:
  std::string programFolder_;
  hostkit::RuntimeBinding runtime_;
  std::unique_ptr<EditorFrame> frame_;
};

}  // namespace pageeditor
