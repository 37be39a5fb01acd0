// Start-up and shut-down of the editor.
#include "pageeditor/editor_app.h"

#include <filesystem>

#include "host/scripts/script_path.h"

namespace pageeditor {

bool EditorApp::initInstance(const std::vector<std::string>& arguments) {
  if (!runtime_.loadRuntimeAndModules(programFolder_)) return false;
  frame_ = std::make_unique<EditorFrame>();
  // The page's path as the console host takes its script's: a drive path as it is, a leading
  // "\" a page of the web root (how the browser hands its pages over), else an
  // operating-system path.
  std::error_code noFolder;
  const std::string current = std::filesystem::current_path(noFolder).string();
  const std::string page =
      arguments.empty() ? std::string() : hostscripts::systemScriptPath(arguments.front(), current);
  if (!page.empty())
    frame_->openDocument(page);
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
