// The browser's start-up and shut-down sequence.
#include "browser/core/browser_app.h"

#include <QFile>
#include <QFileInfo>

#include "browser/base/command_text.h"
#include "browser/core/http_server.h"
#include "platform/codec.h"
#include "platform/ospath.h"

namespace browser {

namespace {

// The operating-system path in the system's drive form; unset when GBK cannot hold it.
std::optional<std::string> systemPath(const std::string& osPath) {
  std::string gbk;
  // The GBK text is only a check that the path can be held in GBK; it is discarded, and the
  // original operating-system path is the one converted.
  if (!platform::convert(osPath, platform::CodePage::Utf8, platform::CodePage::Gbk, gbk))
    return std::nullopt;
  return platform::fromOsPath(osPath);
}

}  // namespace

std::optional<std::string> commandLineFile(const std::string& argument) {
  // A ':' as the second character marks a drive-form path, which is taken as it is; any other
  // argument is made absolute against the current folder, read and written in the local 8-bit
  // encoding.
  if (argument.size() >= 2 && argument[1] == ':') return systemPath(argument);
  const QString path = QFileInfo(QString::fromLocal8Bit(argument.c_str())).absoluteFilePath();
  return systemPath(QFile::encodeName(path).toStdString());
}

std::optional<std::string> commandLineAddress(const std::string& argument) {
  // Only text that kindOfCommand recognises as a page command becomes an address; it is returned
  // in GBK, or unset when GBK cannot hold it.
  if (kindOfCommand(argument) == kPageNone) return std::nullopt;
  std::string gbk;
  if (!platform::convert(argument, platform::CodePage::Utf8, platform::CodePage::Gbk, gbk))
    return std::nullopt;
  return gbk;
}

void BrowserApp::initInstance(FrameHost& host) {
  // The runtime and modules load first because the frame's constructor reads the ini through the
  // data-store module; the server is ensured before resetUser opens the home-page desktop.
  runtime_.loadRuntimeAndModules(programFolder_);
  frame_ = std::make_unique<FrameModel>(host, programFolder_);
  frame_->loadBlacklist();
  ensureHttpServer(programFolder_);
  frame_->resetUser(frame_->userName());
}

void BrowserApp::exitInstance() {
  // The frame goes first, while the runtime it calls into is still loaded.
  frame_.reset();
  runtime_.unloadRuntimeAndModules();
}

}  // namespace browser
