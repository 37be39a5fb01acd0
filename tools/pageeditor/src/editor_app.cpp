// Start-up and shut-down of the editor.
#include "pageeditor/editor_app.h"

#include <filesystem>

#include "gui/message_box.h"
#include "host/scripts/script_path.h"
#include "pageeditor/editor_texts.h"
#include "platform/codec.h"

namespace pageeditor {

bool EditorApp::initInstance(const std::vector<std::string>& arguments) {
  if (!runtime_.loadRuntimeAndModules(programFolder_)) return false;
  frame_ = std::make_unique<EditorFrame>();
  // The page's path as the console host takes its script's: a drive path as it is, a leading
  // "\" a page of the web root (how the browser hands its pages over), else an
  // operating-system path.
  std::error_code noFolder;
  const std::string current = std::filesystem::current_path(noFolder).string();
  // A path GBK cannot hold would reach the system with "?" in it: another page, or none.
  std::string gbk;
  if (!arguments.empty() && !platform::convert(arguments.front(), platform::CodePage::Utf8,
                                               platform::CodePage::Gbk, gbk)) {
    gui::messageBox(0, texts::kPathNotGbk, texts::kAppName, gui::MB_OK);
    frame_->showMaximized();
    return true;
  }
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
