// The browser's start-up and shut-down sequence.
#include "core/browser_app.h"

#include "core/http_server.h"

namespace browser {

void BrowserApp::initInstance(FrameHost& host) {
  runtime_.loadRuntimeAndModules(programFolder_);
  frame_ = std::make_unique<FrameModel>(host, programFolder_);
  frame_->loadBlacklist();
  ensureHttpServer(programFolder_);
  frame_->resetUser(frame_->userName());
}

void BrowserApp::exitInstance() {
  frame_.reset();
  runtime_.unloadRuntimeAndModules();
}

}  // namespace browser
