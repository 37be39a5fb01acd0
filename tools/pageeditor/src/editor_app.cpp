// Start-up and shut-down of the editor.
#include "editor_app.h"

#include "page_file.h"

namespace pageeditor {

bool EditorApp::initInstance(const std::vector<std::string>& arguments) {
  if (!runtime_.loadRuntimeAndModules(programFolder_)) return false;
  frame_ = std::make_unique<EditorFrame>();
  if (!arguments.empty() && !arguments.front().empty())
    frame_->openDocument(commandLinePath(arguments.front()));
  else
    frame_->newDocument();
  frame_->showMaximized();
  return true;
}

void EditorApp::exitInstance() {
  frame_.reset();
  runtime_.unloadRuntimeAndModules();
}

}  // namespace pageeditor
