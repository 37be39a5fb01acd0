// The page view: its panes, loading and the three ways of saving.
#include "page_view.h"

#include <QPlainTextEdit>
#include <QTabBar>
#include <QWidget>
#include <cctype>

#include "editor_texts.h"
#include "gui/font.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/text.h"
#include "page_file.h"
#include "section_splice.h"

namespace pageeditor {
namespace {

// A named call to a window object; 0 without one.
uint8_t callWindow(YUB_X& window, const char* name, YUB_X* result,
                   std::initializer_list<YUB_X*> args = {}) {
  return objmodel::sendCall(Wrapper_YUB(window).getTarget(), name, result, args);
}

// The design code the window gives; empty when the call fails or gives no text.
std::string designCode(YUB_X& window, bool templateForm) {
  YUB_X result;
  if (callWindow(window, templateForm ? "getTemplateDesignCode" : "getDesignCode", &result) != 1 ||
      !result.isString())
    return {};
  std::string code;
  result.getString(code);
  return code;
}

gui::Window paneOf(YUB_X& window) {
  return gui::Window(Wrapper_YUB_IScadaWnd(window).getWndHandle());
}

// A page template: the extension ".scat" without regard to case.
bool isTemplatePath(const std::string& path) {
  std::string extension;
  objmodel::getFileExtension(extension, path.c_str());
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".scat";
}

std::string replaceAll(const std::string& text, const char* from, const char* to) {
  std::string out;
  objmodel::replaceAll(out, to, text.c_str(), from);
  return out;
}

const char* faultText(SpliceFault fault) {
  switch (fault) {
    case SpliceFault::unreadable: return texts::kUnreadable;
    case SpliceFault::badMarkers: return texts::kBadMarkers;
    case SpliceFault::noDesignCode: return texts::kNoDesignCode;
    case SpliceFault::none: break;
  }
  return "";
}

}  // namespace

PageView::PageView(std::shared_ptr<PageDocument> document, YUB_IEntry* mainFace)
    : document_(std::move(document)), mainFace_(mainFace) {
  objmodel::sendRuntime("SCADA::newScadaObj", &preview_);
  objmodel::sendRuntime("SCADA::newScadaObj", &design_);
  YUB_X on(1);
  callWindow(design_, "setDesignMode", nullptr, {&on});
  window_ = gui::Window::create(0, 0, gui::WindowRect{0, 0, 640, 480}, 0, this);
}

PageView::~PageView() {
  // Each object ends at once, taking its window with it, before the view's window goes.
  if (preview_.isObject()) objmodel::sendRuntime("Runtime::decReferCountTo0", nullptr, {&preview_});
  if (design_.isObject()) objmodel::sendRuntime("Runtime::decReferCountTo0", nullptr, {&design_});
  preview_.clear();
  design_.clear();
  window_.destroy();
}

QWidget* PageView::widget() const { return gui::qtWidget(window_.handle()); }

void PageView::initialUpdate() {
  QWidget* view = widget();
  if (view == nullptr) return;
  if (tabs_ == nullptr) {
    tabs_ = new QTabBar(view);
    tabs_->setObjectName(QStringLiteral("tabs%1").arg(kTabsId));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setExpanding(false);
    tabs_->addTab(QStringLiteral("设计"));
    tabs_->addTab(QStringLiteral("源码"));
    tabs_->addTab(QStringLiteral("预览"));
    QObject::connect(tabs_, &QTabBar::currentChanged, tabs_, [this](int tab) { showTab(tab); });
    tabs_->show();
  }
  if (paneOf(preview_).handle() == 0)
    Wrapper_YUB_IScadaWnd(preview_).createWnd(window_.handle(), kPreviewId);
  if (edit_ == nullptr) {
    edit_ = new QPlainTextEdit(view);
    edit_->setObjectName(QStringLiteral("edit%1").arg(kEditId));
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    gui::FontDesc font;
    font.height = 12;
    font.weight = 900;
    font.face = "system";
    QFont qtFont = gui::qtFont(font);
    qtFont.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    edit_->setFont(qtFont);
  }
  if (paneOf(design_).handle() == 0)
    Wrapper_YUB_IScadaWnd(design_).createWnd(window_.handle(), kDesignId);
  showTab(kDesignTab);
  loadPage();
}

bool PageView::command(int id) {
  switch (id) {
    case kCmdRefresh: loadPage(); return true;
    case kCmdSave: saveByTab(); return true;
    case kCmdSaveVisualDesign: saveVisualDesign(); return true;
    case kCmdCopyBrick: callWindow(design_, "cloneCurObj", nullptr); return true;
    default: return false;
  }
}

void PageView::showTab(int tab) {
  if (tabs_ != nullptr && tabs_->currentIndex() != tab) {
    const bool blocked = tabs_->blockSignals(true);
    tabs_->setCurrentIndex(tab);
    tabs_->blockSignals(blocked);
  }
  paneOf(preview_).show(false);
  if (edit_ != nullptr) edit_->hide();
  paneOf(design_).show(false);
  if (tab == kDesignTab) paneOf(design_).show(true);
  if (tab == kSourceTab && edit_ != nullptr) edit_->show();
  if (tab == kPreviewTab) paneOf(preview_).show(true);
}

int PageView::currentTab() const { return tabs_ != nullptr ? tabs_->currentIndex() : kDesignTab; }

void PageView::onSize(int, int) { layout(); }

void PageView::layout() {
  std::optional<gui::WindowRect> client = window_.clientRect();
  if (!client) return;
  const int width = client->width, height = client->height;
  const gui::WindowRect panes{0, 0, width, height - kTabBarHeight};
  paneOf(preview_).move(panes);
  paneOf(design_).move(panes);
  if (edit_ != nullptr) edit_->setGeometry(0, 0, width, height - kTabBarHeight);
  if (tabs_ != nullptr) tabs_->setGeometry(0, height - kTabBarHeight, width, kTabBarHeight);
}

void PageView::loadPage() {
  const std::string path = pagePath();
  loadWindows(path);
  loadSource(path);
  layout();
}

void PageView::loadWindows(const std::string& path) {
  Wrapper_YUB_IScadaWnd(preview_).loadScadaFile(path.c_str());
  Wrapper_YUB_IScadaWnd design(design_);
  design.loadScadaFile(path.c_str());
  if (mainFace_ != nullptr) {
    YUB_X face(mainFace_);
    design.setContextVar("$$main", &face);
  }
  // Decided once per load, so that a user who deletes every brick can still save the page.
  std::string text;
  designLostBricks_ = readPage(path, text) == PageFile::read && sectionListsBricks(text) &&
                      !sectionListsBricks(designCode(design_, false));
  layout();
}

void PageView::loadSource(const std::string& path) {
  std::string text;
  if (readPage(path, text) != PageFile::read || edit_ == nullptr) return;
  crlf_ = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos;
  edit_->setPlainText(gui::qtText(crlf_ ? replaceAll(text, "\r\n", "\n") : text));
  std::string back = gui::gbkText(edit_->toPlainText());
  sourceAltered_ = (crlf_ ? replaceAll(back, "\n", "\r\n") : back) != text;
}

bool PageView::writeSource(const std::string& path) {
  if (sourceAltered_) {
    message(texts::kNotRoundTrip);
    return false;
  }
  const QString typed = edit_ != nullptr ? edit_->toPlainText() : QString();
  std::string text = gui::gbkText(typed);
  // A character GBK has no code for would be written as "?": the page keeps what was typed
  // only when its bytes read back as the same text.
  if (gui::qtText(text) != typed) {
    message(texts::kNotGbk);
    return false;
  }
  if (crlf_) text = replaceAll(text, "\n", "\r\n");
  if (!writePage(path, text)) {
    message(texts::kWriteFailed);
    return false;
  }
  return true;
}

bool PageView::saveByTab() {
  const std::string path = pagePath();
  switch (currentTab()) {
    case kSourceTab:
      if (!writeSource(path)) return false;
      loadWindows(path);
      return true;
    case kPreviewTab:
      message(texts::kNotEditing);
      return false;
    default:
      if (!saveDesign(isTemplatePath(path), false)) return false;
      loadWindows(path);
      loadSource(path);
      return true;
  }
}

bool PageView::saveVisualDesign() { return saveDesign(false, true); }

bool PageView::saveDesign(bool templateForm, bool backup) {
  if (designLostBricks_) {
    message(texts::kDesignNotLoaded);
    return false;
  }
  const std::string path = pagePath();
  const std::string code = designCode(design_, templateForm);
  std::string text;
  const PageFile file = readPage(path, text);
  Splice splice = spliceDesignSection(file, text, code);
  if (splice.fault != SpliceFault::none) {
    message(faultText(splice.fault));
    return false;
  }
  if (backup && !backupPage(path)) {
    message(texts::kBackupFailed);
    return false;
  }
  if (!writePage(path, splice.text)) {
    message(texts::kWriteFailed);
    return false;
  }
  return true;
}

bool PageView::saveAs(const std::string& path) {
  if (!writeSource(path)) return false;
  loadWindows(path);
  loadSource(path);
  return true;
}

void PageView::setCurTool(const std::string& name) {
  YUB_X tool(name);
  callWindow(design_, "setCurTool", nullptr, {&tool});
}

void PageView::message(const char* gbkText) const {
  gui::messageBox(window_.handle(), gbkText, texts::kAppName, gui::MB_OK);
}

}  // namespace pageeditor
