// The page view: its panes, loading and its saves.
#include "pageeditor/page_view.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <vector>

#include "gui/font.h"
#include "gui/gbk_input.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/coded_text.h"
#include "gui/text_feed.h"
#include "gui/text_rows.h"
#include "host/runtime/engine_report.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/proxies.h"
#include "objmodel/text.h"
#include "platform/ospath.h"
#include "pageeditor/brick_tree.h"
#include "pageeditor/clicked_brick.h"
#include "pageeditor/editor_texts.h"
#include "pageeditor/page_file.h"
#include "pageeditor/save_check.h"
#include "pageeditor/slow_page.h"
#include "pageeditor/section_splice.h"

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

// The page's extent in its window: the furthest right and bottom edge of any brick below the
// root (the root itself fills the window). Empty without a page.
QSize pageExtent(YUB_X& window) {
  YUB_X context, page, list, size;
  YUB_X key("$$I");
  int32_t count = 0;
  if (callWindow(window, "getContext", &context) != 1 ||
      objmodel::sendCall(context.getObject(), "get", &page, {&key}) != 1 ||
      objmodel::sendCall(page.getObject(), "enumSBs", &list) != 1 ||
      objmodel::sendCall(list.getObject(), "getSize", &size) != 1 || !size.getInt(count))
    return {};
  QSize extent;
  for (int32_t i = 1; i < count; ++i) {
    YUB_X index(i), brick, right, bottom;
    int32_t r = 0, b = 0;
    if (objmodel::sendCall(list.getObject(), "get", &brick, {&index}) != 1) continue;
    if (objmodel::sendCall(brick.getObject(), "getRightPos", &right) == 1 && right.getInt(r))
      extent.setWidth(std::max(extent.width(), r));
    if (objmodel::sendCall(brick.getObject(), "getBottom", &bottom) == 1 && bottom.getInt(b))
      extent.setHeight(std::max(extent.height(), b));
  }
  return extent;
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

// Watches the design window's input: `before` runs before a press, double click or key is
// handled and `after` once it has been (a double click's property dialog has closed by
// then); `after` also runs once a release has been handled. Each is told whether the input
// was a press (`before`) or a release (`after`). `relaid` runs around a resize of
// the window (false before, true after it was handled).
class DesignWatch final : public QObject {
public:
  DesignWatch(QWidget* design, std::function<void(bool)> before, std::function<void(bool)> after,
              std::function<void(bool)> relaid)
      : QObject(design), design_(design), before_(std::move(before)), after_(std::move(after)),
        relaid_(std::move(relaid)) {
    design->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != design_) {
      if (watched == top_ && event->type() == QEvent::WinIdChange && pressPending_)
        QMetaObject::invokeMethod(this, [this]() { endLostDrag(); }, Qt::QueuedConnection);
      return false;
    }
    if (event->type() == QEvent::Resize) {
      QPointer<QObject> alive = this;
      relaid_(false);
      watched->event(event);
      if (!alive.isNull()) relaid_(true);
      return true;
    }
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        watchTopLevel();
        [[fallthrough]];
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
        before_(event->type() == QEvent::MouseButtonPress);
        break;
      case QEvent::MouseButtonRelease:
        break;
      default:
        return false;
    }
    // Handled here and now (the page's own filter watches paints and leaving only), so
    // that `after` sees the result, also of a modal dialog the input opened.
    QPointer<QObject> alive = this;
    watched->event(event);
    if (alive.isNull()) return true;
    if (event->type() == QEvent::MouseButtonPress) pressPending_ = true;
    if (event->type() == QEvent::MouseButtonRelease) pressPending_ = false;
    after_(event->type() == QEvent::MouseButtonRelease);
    return true;
  }

private:
  void watchTopLevel() {
    QWidget* top = design_->window();
    if (top == top_) return;
    if (top_) top_->removeEventFilter(this);
    top_ = top;
    top_->installEventFilter(this);
  }

  // The press made the first web view of the program (an HTML brick placed): the window
  // system window of the frame was made anew for it, and the pointer's moves and its release
  // meanwhile went to the old one and are lost. The drag that press began would never end,
  // its mouse grab would keep every later click (a click on the tool box would place another
  // brick there): it ends where the pointer is now.
  void endLostDrag() {
    if (!pressPending_) return;
    const QPointF global = QCursor::pos();
    QMouseEvent release(QEvent::MouseButtonRelease, design_->mapFromGlobal(global), global,
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(design_, &release);
  }

  QWidget* design_;
  QPointer<QWidget> top_;  // the design window's top level, watched for a new window
  bool pressPending_ = false;  // a press was handled and its release has not come
  std::function<void(bool)> before_, after_;
  std::function<void(bool)> relaid_;
};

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
  previewArea_ = holdInScrollArea(preview_, previewArea_);
  if (edit_ == nullptr) {
    // The page is GBK text: a letter GBK lacks is refused as it is typed.
    edit_ = new gui::GbkPlainTextEdit(view);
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
  designArea_ = holdInScrollArea(design_, designArea_);
  if (QWidget* design = gui::qtWidget(paneOf(design_).handle()); design && !designWatch_) {
    designWatch_ = new DesignWatch(
        design, [this](bool press) { beforeDesignInput(press); },
        [this](bool release) { afterDesignInput(release); },
        [this](bool done) { designRelaid(done); });
  }
  if (edit_ != nullptr)
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this]() { sourceEdited(); });
  showTab(kDesignTab);
  loadPage();
}

bool PageView::command(int id) {
  switch (id) {
    case kCmdRefresh: loadPage(); return true;
    case kCmdSave: saveByTab(); return true;
    case kCmdSaveVisualDesign: saveVisualDesign(); return true;
    case kCmdCopyBrick:
      beforeDesignInput();
      callWindow(design_, "cloneCurObj", nullptr);
      afterDesignInput();
      return true;
    default: return false;
  }
}

void PageView::showTab(int tab) {
  // The tab left hands its unsaved edits to the other pane first; when it cannot (the reason
  // was said), it stays.
  if (tab != shownTab_ && !leaveTab(shownTab_)) tab = shownTab_;
  shownTab_ = tab;
  if (tabs_ != nullptr && tabs_->currentIndex() != tab) {
    const bool blocked = tabs_->blockSignals(true);
    tabs_->setCurrentIndex(tab);
    tabs_->blockSignals(blocked);
  }
  paneOf(preview_).show(false);
  if (previewArea_ != nullptr) previewArea_->hide();
  if (edit_ != nullptr) edit_->hide();
  paneOf(design_).show(false);
  if (designArea_ != nullptr) designArea_->hide();
  if (tab == kDesignTab) {
    paneOf(design_).show(true);
    if (designArea_ != nullptr) designArea_->show();
  }
  if (tab == kSourceTab && edit_ != nullptr) edit_->show();
  if (tab == kPreviewTab) {
    paneOf(preview_).show(true);
    if (previewArea_ != nullptr) previewArea_->show();
  }
}

int PageView::currentTab() const { return tabs_ != nullptr ? tabs_->currentIndex() : kDesignTab; }

bool PageView::leaveTab(int tab) {
  if (edit_ == nullptr) return true;
  // The edit cannot hold the file's bytes: its text is never written, and nothing is carried.
  if (altered()) return true;
  if (tab == kDesignTab && designChanged_) return carryDesignIntoSource();
  if (tab == kSourceTab && !(sourceFedPending_ && inDesignIsFed_) && sourceText() != inDesignText())
    return carrySourceIntoDesign();
  return true;
}

bool PageView::carryDesignIntoSource() {
  // The edit's text as the file's bytes: the design goes into it as a save would put it.
  std::string text;
  if (!sourceBytes(text)) return false;
  const std::string written = save_.writtenCode(designCode(design_, false));
  const std::optional<std::string> carried =
      designedPageText(PageFile::read, text, pagePath(), isTemplatePath(pagePath()));
  if (!carried) return false;
  showSource(gui::qtText(crlf_ ? replaceAll(*carried, "\r\n", "\n") : *carried));
  keepSourceInDesign();
  // The design is in the source now, and what later saves start from.
  save_.saved(written, designCode(design_, false));
  designLoaded();
  return true;
}

bool PageView::carrySourceIntoDesign() {
  std::string text;
  if (!sourceBytes(text)) return false;
  const std::string path = pagePath();
  std::optional<gui::TempFile> file = pageTextInTempFile(text, path);
  if (!file) {
    message(texts::kWriteFailed);
    return false;
  }
  const std::string loaded = platform::fromOsPath(file->osPath());
  loadDesign(loaded, &text);
  // The report names the page, not the file it was loaded from.
  compileReport_ = namingPage(compileReport_, file->osPath(), path);
  tellCompileReport();
  tellUnknownTypes();
  keepSourceInDesign();
  return true;
}

void PageView::onSize(int, int) { layout(); }

QScrollArea* PageView::holdInScrollArea(YUB_X& window, QScrollArea* area) {
  QWidget* page = gui::qtWidget(paneOf(window).handle());
  if (area != nullptr || page == nullptr || widget() == nullptr) return area;
  area = new QScrollArea(widget());
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(false);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidget(page);
  return area;
}

// The page's window fills the view and grows past it, behind scroll bars, as far as a brick
// reaches. A page laid out by percentages follows the larger window, so the extent is asked
// again after each growth (a few times at most: a brick sized past 100% would grow forever).
void PageView::fitPage(YUB_X& window, QScrollArea* area, bool onlyGrow) {
  QWidget* page = gui::qtWidget(paneOf(window).handle());
  if (area == nullptr || page == nullptr) return;
  QSize wanted = onlyGrow ? page->size().expandedTo(area->size()) : area->size();
  for (int round = 0; round < 3; ++round) {
    if (page->size() != wanted) page->resize(wanted);
    const QSize grown = wanted.expandedTo(pageExtent(window));
    if (grown == wanted) break;
    wanted = grown;
  }
}

void PageView::layout() {
  std::optional<gui::WindowRect> client = window_.clientRect();
  if (!client) return;
  const int width = client->width, height = client->height;
  const gui::WindowRect panes{0, 0, width, height - kTabBarHeight};
  for (QScrollArea* area : {previewArea_, designArea_})
    if (area != nullptr) area->setGeometry(0, 0, width, std::max(0, height - kTabBarHeight));
  if (previewArea_ == nullptr) paneOf(preview_).move(panes);
  if (designArea_ == nullptr) paneOf(design_).move(panes);
  fitPage(preview_, previewArea_, false);
  fitPage(design_, designArea_, false);
  if (edit_ != nullptr) edit_->setGeometry(0, 0, width, height - kTabBarHeight);
  if (tabs_ != nullptr) tabs_->setGeometry(0, height - kTabBarHeight, width, kTabBarHeight);
}

void PageView::loadPage() {
  const std::string path = pagePath();
  loadWindows(path);
  loadSource(path);
  if (edit_ != nullptr) keepSourceInDesign();
  layout();
}

void PageView::loadWindows(const std::string& path) {
  forgetStoppedRunaways();
  const int stops = slowScriptStops();
  Wrapper_YUB_IScadaWnd(preview_).loadScadaFile(path.c_str());
  std::string text;
  const bool read = readPage(path, text) == PageFile::read;
  {
    // The user stopped the page's runaway load in the preview: its copy here is stopped too.
    SameRunaway stopped(slowScriptStops() != stops);
    loadDesign(path, read ? &text : nullptr);
  }
  loadStopped_ = slowScriptStops() != stops;
  tellCompileReport();
  tellUnknownTypes();
}

void PageView::loadDesign(const std::string& path, const std::string* text) {
  Wrapper_YUB_IScadaWnd design(design_);
  compileReport_ = engineReportsDuring([&]() { design.loadScadaFile(path.c_str()); });
  if (mainFace_ != nullptr) {
    YUB_X face(mainFace_);
    design.setContextVar("$$main", &face);
  }
  layout();
  // The design as the page loaded, laid out in the window it shows in (percentages are
  // written from that layout).
  const std::string loaded = designCode(design_, false);
  // Decided once per load, so that a user who deletes every brick can still save the page.
  // (Sons listed by "[]" lines or written as members of the sons' path both count.)
  designLostBricks_ = text != nullptr &&
                      (sectionListsBricks(*text) || bricksOfSection(designSectionOf(*text)).size() > 1) &&
                      !sectionListsBricks(loaded) && bricksOfSection(loaded).size() <= 1;
  save_.loaded(loaded);
  designLoaded();
  if (text != nullptr) keepBricksTheLoadDeleted(path, *text);
  unknownTypes_ = text != nullptr ? unknownTypes(designSectionOf(*text), loaded)
                                  : std::vector<UnknownType>();
}

void PageView::keepBricksTheLoadDeleted(const std::string& path, const std::string& text) {
  const std::string section(designSectionOf(text));
  // Most pages show every section their design holds: only when one is missing is the
  // section loaded again, alone.
  if (section.empty() || !save_.lacksSectionsOf(section)) return;
  const gui::WindowRect size = paneOf(design_).clientRect().value_or(gui::WindowRect{});
  save_.keepLoadDeleted(reloadedDesignCode(section, path, size.width, size.height).page);
}

void PageView::tellUnknownTypes() {
  // Once: a save's reload of the same bricks does not say it again.
  const std::string named = describeUnknownTypes(unknownTypes_);
  if (named == unknownTold_) return;
  unknownTold_ = named;
  if (!named.empty()) message((std::string(texts::kUnknownTypes) + named).c_str());
}

void PageView::tellCompileReport() const {
  if (!compileReport_.empty())
    message((std::string(texts::kNotCompiled) + "\n" + compileReport_).c_str());
}

void PageView::loadSource(const std::string& path) {
  std::string text;
  const PageFile file = readPage(path, text);
  rememberDisk(file, text);
  if (file != PageFile::read || edit_ == nullptr) return;
  crlf_ = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos;
  showSourceBytes(std::move(text));
  sourceLoaded();
}

// The edit's text of a page's bytes, whole: lines end at CR LF (when the page's ends are
// those), LF or a lone CR, as the edit ends them.
static QString editTextOf(const std::string& bytes, bool crlf) {
  QString shown = gui::qtText(crlf ? replaceAll(bytes, "\r\n", "\n") : bytes);
  shown.replace(u'\r', u'\n');
  return shown;
}

void PageView::settleFedTexts() {
  if (loadedIsFed_) sourceLoadedText_ = fedText();
  if (inDesignIsFed_) sourceInDesign_ = fedText();
  loadedIsFed_ = inDesignIsFed_ = false;
}

void PageView::showSourceBytes(std::string bytes) {
  settleFedTexts();
  sourceFeed_.reset();
  edit_->setReadOnly(false);  // a part stopped earlier was read-only
  sourceFedPending_ = true;
  // A load: what goes in is the loaded text, no edit of it.
  loadedIsFed_ = inDesignIsFed_ = true;
  sourceFedText_.reset();
  sourceFedAltered_.reset();
  sourceFedBytes_ = bytes;
  auto coded = std::make_unique<gui::CodedText>(std::move(bytes), platform::CodePage::Gbk);
  sourceCoded_ = coded.get();
  sourceFeed_ = std::make_unique<gui::TextFeed>(*edit_, std::move(coded),
                                                [this](bool whole) { sourceFedIn(whole); });
}

void PageView::showSource(const QString& text) {
  settleFedTexts();
  sourceFeed_.reset();
  edit_->setReadOnly(false);  // a part stopped earlier was read-only
  sourceFedPending_ = true;
  sourceFedText_ = text;
  sourceFedAltered_.reset();
  sourceFedBytes_.clear();
  sourceCoded_ = nullptr;
  sourceFeed_ = std::make_unique<gui::TextFeed>(*edit_, text, [this](bool whole) { sourceFedIn(whole); });
}

void PageView::sourceFedIn(bool whole) {
  // Stopped: the text stays what was to go in; the edit shows a part of it, read-only.
  if (!whole) return;
  if (sourceCoded_ != nullptr) {
    // The bytes come back from the edit only when each converts back and each line end is
    // the one the edit's text is written back with.
    using End = gui::CodedText::End;
    const bool ends = crlf_ ? sourceCoded_->ends(End::Lf) + sourceCoded_->ends(End::Cr) > 0
                            : sourceCoded_->ends(End::CrLf) + sourceCoded_->ends(End::Cr) > 0;
    sourceAltered_ = sourceCoded_->lossy() || ends;
  }
  if (loadedIsFed_ || inDesignIsFed_) {
    const QString text = sourceFedText_ ? *sourceFedText_ : gui::unfoldedText(*edit_->document());
    if (loadedIsFed_) sourceLoadedText_ = text;
    if (inDesignIsFed_) sourceInDesign_ = text;
    loadedIsFed_ = inDesignIsFed_ = false;
  }
  sourceFedPending_ = false;
  sourceFedBytes_.clear();
  sourceFedBytes_.shrink_to_fit();
  sourceFedText_.reset();
  sourceFedAltered_.reset();
  sourceCoded_ = nullptr;
}

QString PageView::fedText() const {
  if (!sourceFedText_) sourceFedText_ = editTextOf(sourceFedBytes_, crlf_);
  return *sourceFedText_;
}

bool PageView::altered() const {
  if (!sourceFedPending_ || sourceCoded_ == nullptr) return sourceAltered_;
  // The bytes are not all in yet: their whole text says (once).
  if (!sourceFedAltered_) {
    const std::string back = gui::gbkText(fedText());
    sourceFedAltered_ = (crlf_ ? replaceAll(back, "\n", "\r\n") : back) != sourceFedBytes_;
  }
  return *sourceFedAltered_;
}

void PageView::keepSourceInDesign() {
  if (sourceFedPending_) {
    inDesignIsFed_ = true;
    return;
  }
  inDesignIsFed_ = false;
  sourceInDesign_ = sourceText();
}

QString PageView::sourceText() const {
  if (edit_ == nullptr) return {};
  // The fed text until the whole of it is in the edit.
  if (sourceFedPending_) return fedText();
  return gui::unfoldedText(*edit_->document());
}

bool PageView::sourceLoading() const { return sourceFeed_ != nullptr && sourceFeed_->feeding(); }

bool PageView::sourceBytes(std::string& text) {
  if (altered()) {
    message(texts::kNotRoundTrip);
    return false;
  }
  const QString typed = sourceText();
  text = gui::gbkText(typed);
  // A character GBK has no code for would be written as "?": the page keeps what was typed
  // only when its bytes read back as the same text.
  if (gui::qtText(text) != typed) {
    message(texts::kNotGbk);
    return false;
  }
  if (crlf_) text = replaceAll(text, "\n", "\r\n");
  return true;
}

bool PageView::editHolds(const std::string& bytes) const {
  if (altered() || edit_ == nullptr) return false;
  const QString typed = sourceText();
  std::string text = gui::gbkText(typed);
  if (gui::qtText(text) != typed) return false;
  if (crlf_) text = replaceAll(text, "\n", "\r\n");
  return text == bytes;
}

bool PageView::needsName() const {
  return document_->path.empty() || isDefaultPage(document_->path);
}

void PageView::rememberDisk(PageFile file, const std::string& text) {
  diskFile_ = file;
  diskText_ = file == PageFile::read ? text : std::string();
}

bool PageView::writeFile(const std::string& path, const std::string& text) {
  if (isDefaultPage(path)) {
    message(texts::kDefaultPageKept);
    return false;
  }
  const bool ownFile = path == pagePath();
  if (ownFile) {
    std::string now;
    const PageFile file = readPage(path, now);
    // A file that is gone holds nothing to lose.
    if (file != PageFile::missing && (file != diskFile_ || now != diskText_)) {
      std::string question = texts::kChangedOnDisk;
      question.replace(question.find("%s"), 2, platform::shownPath(path));
      const std::optional<int> answer =
          gui::messageBox(window_.handle(), question, texts::kAppName, gui::MB_OKCANCEL);
      if (!answer || *answer != gui::IDOK) return false;
    }
  }
  platform::WriteOutcome why;
  if (!writePage(path, text, &why)) {
    message((std::string(texts::kWriteFailed) + "\n" + platform::writeProblemText(why)).c_str());
    return false;
  }
  if (ownFile) rememberDisk(PageFile::read, text);
  return true;
}

SaveState PageView::saveState(SaveState::Kind kind) const {
  SaveState state;
  state.kind = kind;
  state.tab = currentTab();
  state.sourceChanged = sourceChanged_;
  state.designChanged = designChanged_;
  state.sourceAltered = altered();
  state.templateFile = isTemplatePath(pagePath());
  return state;
}

bool PageView::saveByTab() { return save(planSave(saveState(SaveState::Kind::byTab)), pagePath()); }

bool PageView::saveChanges() {
  return save(planSave(saveState(SaveState::Kind::changes)), pagePath());
}

bool PageView::saveAs(const std::string& path) {
  // Unsaved design changes go into the new file as the design save would write them (into
  // the edit's text when that was changed too): the text alone would leave them behind, and
  // the reload after it would drop them from the view as well.
  return save(planSave(saveState(SaveState::Kind::as)), path);
}

bool PageView::saveVisualDesign() {
  return save(planSave(saveState(SaveState::Kind::visual)), pagePath());
}

bool PageView::save(const SavePlan& plan, const std::string& path) {
  // What the user agreed to lose holds for this save only.
  lossAgreed_.clear();
  struct Forget {
    std::set<DesignKey>& agreed;
    ~Forget() { agreed.clear(); }
  } forget{lossAgreed_};
  if (plan.writes == SavePlan::Writes::refused) {
    message(texts::kNotEditing);
    return false;
  }
  // A design write's text is made before the design is carried into the edit: the carry
  // makes the design as it is now the one later changes are measured from, so the file's
  // text would then take no change at all.
  std::string text;
  if (plan.writes == SavePlan::Writes::design && !pageTextWithDesign(plan, path, text))
    return false;
  // The design the file holds once written, when the design window stays as it is.
  const std::string written =
      plan.reloadWindows ? std::string() : save_.writtenCode(designCode(design_, false));
  if (plan.carryDesignFirst && !carryDesignIntoSource()) return false;
  if (plan.writes == SavePlan::Writes::source && !sourceBytes(text)) return false;
  if (plan.backup && !backupPage(path)) {
    message(texts::kBackupFailed);
    return false;
  }
  if (!writeFile(path, text)) return false;
  afterSave(plan, path, written, text);
  return true;
}

bool PageView::pageTextWithDesign(const SavePlan& plan, const std::string& path,
                                  std::string& text) {
  // The edit's text when it was edited too (an edit that cannot hold the file's bytes is
  // never written: the file's text then).
  std::string into;
  PageFile file = PageFile::read;
  if (plan.designOverEdit) {
    if (!sourceBytes(into)) return false;
  } else {
    file = readPage(pagePath(), into);
    // The design window shows the section an edited source gave it, not the file's: the
    // design goes in over that section, so that the file takes what was shown (only what
    // the user changed in it rewritten) and not the file's section unchanged.
    if (file == PageFile::read && !(inDesignIsFed_ && loadedIsFed_) &&
        inDesignText() != loadedText()) {
      std::string shown = gui::gbkText(inDesignText());
      if (crlf_) shown = replaceAll(shown, "\n", "\r\n");
      const std::string_view section = designSectionOf(shown);
      if (!section.empty()) into = withSection(into, section);
    }
  }
  if (isDefaultPage(path)) {
    message(texts::kDefaultPageKept);
    return false;
  }
  if (designLostBricks_) {
    // Why the design came up without them, when the engine said so.
    message((std::string(texts::kDesignNotLoaded) +
             (compileReport_.empty() ? std::string() : "\n" + compileReport_))
                .c_str());
    return false;
  }
  std::optional<std::string> designed = designedPageText(file, into, path, plan.templateForm);
  if (!designed) return false;
  text = std::move(*designed);
  return true;
}

void PageView::afterSave(const SavePlan& plan, const std::string& path,
                         const std::string& written, const std::string& text) {
  // A visual save whose source edit touched only the design leaves the edit holding the file.
  if (plan.sourceLoaded || (!plan.reloadSource && path == pagePath() && editHolds(text)))
    sourceLoaded();
  if (plan.reloadWindows) {
    loadWindows(path);
  } else {
    // The file holds the design now: it is what later saves keep.
    save_.saved(written, designCode(design_, false));
    designLoaded();
  }
  if (plan.reloadSource) loadSource(path);
}

void PageView::beforeDesignInput(bool press) {
  const std::string now = designCode(design_, false);
  if (press) codeBeforePress_ = now;
  save_.beforeInput(now);
}

void PageView::afterDesignInput(bool release) {
  fitPage(design_, designArea_, true);  // a brick may now reach past the view
  if (!save_.inputPending()) return;
  if (release) sizeClickedBrick();
  if (save_.afterInput(designCode(design_, false))) setDesignChanged(true);
}

void PageView::sizeClickedBrick() {
  const std::optional<std::string> status = sizeClickedBricks(design_, codeBeforePress_);
  if (!status) return;
  // The status line told the size the click left: it tells the size given now.
  if (mainFace_ != nullptr) {
    YUB_X text(*status);
    objmodel::sendCall(mainFace_, "setStatusbarText", nullptr, {&text});
  }
  if (QWidget* pane = gui::qtWidget(paneOf(design_).handle())) pane->update();
  fitPage(design_, designArea_, true);
}

void PageView::designRelaid(bool done) {
  if (!done)
    save_.beforeLayout(designCode(design_, false));
  else
    save_.afterLayout(designCode(design_, false));
}

void PageView::setDesignChanged(bool changed) {
  const bool was = modified();
  designChanged_ = changed;
  if (was != modified() && onModifiedChanged) onModifiedChanged();
}

void PageView::designLoaded() { setDesignChanged(false); }

void PageView::sourceLoaded() {
  if (edit_ != nullptr && sourceFedPending_) {
    loadedIsFed_ = inDesignIsFed_ = true;
  } else if (edit_ != nullptr) {
    loadedIsFed_ = inDesignIsFed_ = false;
    sourceLoadedText_ = sourceInDesign_ = sourceText();
  }
  sourceEdited();
}

void PageView::sourceEdited() {
  const bool was = modified();
  // While the loaded text goes in, what the edit gets is no change.
  sourceChanged_ = edit_ != nullptr && !(sourceFedPending_ && loadedIsFed_) &&
                   sourceText() != loadedText();
  if (was != modified() && onModifiedChanged) onModifiedChanged();
}

std::optional<std::string> PageView::designedPageText(PageFile file, const std::string& text,
                                                      const std::string& path,
                                                      bool templateForm) {
  DesignSave::Request request;
  request.file = file;
  request.text = text;
  request.shown = designCode(design_, false);
  if (templateForm) request.templateCode = designCode(design_, true);
  request.templateForm = templateForm;
  request.templateFile = isTemplatePath(path);
  const std::string pageCode = save_.writtenCode(request.shown);
  DesignSave::Seams seams;
  seams.loadsBack = [&](const std::string& written, const std::string& expected, bool form,
                        bool tell) {
    return loadsBack(written, path, pageCode, expected, form, tell);
  };
  seams.agreeToLose = [this](const std::set<DesignKey>& lines) {
    if (std::includes(lossAgreed_.begin(), lossAgreed_.end(), lines.begin(), lines.end()))
      return true;  // asked already in this save
    const std::string question =
        texts::kWouldDropLines + describeLostLines(lines) + texts::kWouldDropLinesEnd;
    const std::optional<int> answer =
        gui::messageBox(window_.handle(), question, texts::kAppName, gui::MB_OKCANCEL);
    if (!answer || *answer != gui::IDOK) return false;
    lossAgreed_.insert(lines.begin(), lines.end());
    return true;
  };
  seams.refuse = [this](SpliceFault fault) { message(faultText(fault)); };
  return save_.pageText(request, seams);
}

bool PageView::loadsBack(const std::string& text, const std::string& path,
                         const std::string& pageCode, const std::string& expected,
                         bool templateForm, bool tell) {
  const gui::WindowRect size = paneOf(design_).clientRect().value_or(gui::WindowRect{});
  // A page whose load the user stopped as it opened loops here too: stopped again at once.
  SameRunaway stopped(loadStopped_);
  const std::string why =
      whyNotLoadedBack(text, expected, templateForm,
                       {path, size.width, size.height, pageCode, save_.checkedCode(pageCode),
                        save_.loadDeleted()});
  if (why.empty()) return true;
  if (tell) message(why.c_str());
  return false;
}

void PageView::setCurTool(const std::string& name) {
  YUB_X tool(name);
  callWindow(design_, "setCurTool", nullptr, {&tool});
}

void PageView::message(const char* gbkText) const {
  gui::messageBox(window_.handle(), gbkText, texts::kAppName, gui::MB_OK);
}

}  // namespace pageeditor
