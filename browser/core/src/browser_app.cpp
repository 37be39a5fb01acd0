// The browser's start-up and shut-down sequence.
#include "browser/core/browser_app.h"

#include <QFile>
#include <QFileInfo>

#include "browser/base/command_text.h"
#include "browser/core/http_server.h"
#include "platform/codec.h"
#include "platform/ospath.h"

namespace browser {

std::string commandLineFile(const std::string& argument) {
  if (argument.size() >= 2 && argument[1] == ':') return platform::fromOsPath(argument);
  const QString path = QFileInfo(QString::fromLocal8Bit(argument.c_str())).absoluteFilePath();
  return platform::fromOsPath(QFile::encodeName(path).toStdString());
}

std::optional<std::string> commandLineAddress(const std::string& argument) {
  if (kindOfCommand(argument) == kPageNone) return std::nullopt;
  std::string gbk;
  if (!platform::convert(argument, platform::CodePage::Utf8, platform::CodePage::Gbk, gbk))
    return std::nullopt;
  return gbk;
}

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
