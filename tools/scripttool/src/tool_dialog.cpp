// The dialog's controls, menus and commands.
#include "tool_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "api_catalog.h"
#include "gui/coded_text.h"
#include "gui/gbk_input.h"
#include "gui/lock_retry.h"
#include "gui/qt_interop.h"
#include "gui/text_feed.h"
#include "gui/text_rows.h"
#include "layout.h"
#include "script_tool.h"
#include "tool_face.h"
#include "tool_texts.h"

namespace scripttool {
namespace {

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace

ToolDialog::ToolDialog(ScriptTool& tool, QWidget* parent)
    : QDialog(parent), tool_(tool), client_(new QWidget(this)),
      icon_(loadToolIcon(tool.programFolder())) {
  setWindowTitle("yubScriptTool");
  setWindowIcon(icon_);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  frame->addWidget(client_);
  buildMenus();
  frame->setMenuBar(menuBar_);
  buildControls();
  client_->installEventFilter(this);
  showMaximizedOnStart();

  for (const ApiSubset& subset : kApiSubsets) subsets_->addItem(gui::qtText(subset.text));
  // The box names the subset the list shows from the start: the first, every API.
  subsets_->setCurrentIndex(0);
  tool_.initialise();
  connect(&flushTimer_, &QTimer::timeout, this, &ToolDialog::flushOutput);
  flushTimer_.start(kFlushMilliseconds);
  fillApiList();
  const bool debug = tool_.debugEnabled();
  add_->setEnabled(debug);
  save_->setEnabled(debug);

  connect(subsets_, &QComboBox::currentIndexChanged, this, &ToolDialog::fillApiList);
  connect(apiList_, &QListWidget::currentRowChanged, this, &ToolDialog::showCurrentApi);
  connect(add_, &QPushButton::clicked, this, &ToolDialog::addApi);
  connect(save_, &QPushButton::clicked, this, &ToolDialog::saveScript);
  connect(test_, &QPushButton::clicked, this,
          [this] { underLock([this, text = scriptToRun()] { tool_.test(text); }); });
}

ToolDialog::~ToolDialog() {
  flushTimer_.stop();
  gui::cancelRetries(this);  // a run still waiting for the lock goes with the dialog
}

void ToolDialog::underLock(std::function<void()> command) {
  gui::runUnderLock(this, std::move(command));
}

void ToolDialog::showMaximizedOnStart() {
  // The size of the dialog's template first: it is what restoring gives back. Without it
  // the window would take its layout's size, which is 0 wide (the client area places its
  // controls itself and asks for no size), and Qt never maps a window of no width: the
  // window manager would never be asked to show it, nor the X server without one. (Only a
  // window manager maximises: without one the dialog keeps this size.)
  resize(kNormalWidth, kNormalHeight);
  setWindowState(windowState() | Qt::WindowMaximized);
}

void ToolDialog::buildMenus() {
  menuBar_ = new QMenuBar(this);
  auto add = [this](QMenu* menu, Command id, const char* text, auto action) {
    QAction* item = menu->addAction(text);
    connect(item, &QAction::triggered, this, action);
    commands_[id] = item;
  };
  QMenu* file = menuBar_->addMenu("File");
  add(file, LoadScriptFile, "LoadScriptFile...", [this] { loadScriptFile(); });
  file->addSeparator();
  add(file, Exit, "Exit", [this] { reject(); });
  QMenu* debug = menuBar_->addMenu("Debug");
  add(debug, Execute, "Execute",
      [this] { underLock([this, text = scriptToRun()] { tool_.execute(text); }); });
  debug->addSeparator();
  add(debug, ClearAll, "ClearAll", [this] { underLock([this] { tool_.clearAll(); }); });
  debug->addSeparator();
  // Kept behind a run still waiting, as the user ordered them.
  add(debug, ClearOutput, "ClearOutput", [this] { underLock([this] { tool_.clearOutput(); }); });
  add(debug, ClearContext, "CleatContext",
      [this] { underLock([this] { tool_.clearContext(); }); });
  // X11 window managers keep their window menus to themselves: the About item has a menu
  // of its own.
  QMenu* help = menuBar_->addMenu(gui::qtText(texts::kHelpMenu));
  add(help, About, "关于 yubScriptTool(&A)...", [this] { showAbout(); });
}

void ToolDialog::buildControls() {
  // The strip above the list: the subset label and combo, then the three buttons.
  auto* label = new QLabel("Subset: ", client_);
  label->setGeometry(4, 6, 46, 18);
  subsets_ = new QComboBox(client_);
  subsets_->setGeometry(50, 3, 126, 24);
  add_ = new QPushButton("Add API...", client_);
  add_->setGeometry(180, 2, 82, 26);
  test_ = new QPushButton("Test YUB Script", client_);
  test_->setGeometry(266, 2, 114, 26);
  save_ = new QPushButton("Save YUB Script", client_);
  save_->setGeometry(384, 2, 114, 26);

  apiList_ = new QListWidget(client_);
  // The typed script is saved and run as GBK text: a letter GBK lacks is refused as it is
  // typed, never turned into "?" on the way to the file or the runner.
  editor_ = new gui::GbkPlainTextEdit(client_);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  output_ = new gui::RowsTextEdit(client_);
  output_->setReadOnly(true);
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layoutControls();
}

bool ToolDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) layoutControls();
  return QDialog::eventFilter(watched, event);
}

void ToolDialog::layoutControls() {
  const QRect c = client_->rect();
  ToolLayout layout = layoutFor({c.left(), c.top(), c.left() + c.width(), c.top() + c.height()});
  apiList_->setGeometry(toQRect(layout.list));
  editor_->setGeometry(toQRect(layout.editor));
  output_->setGeometry(toQRect(layout.output));
}

void ToolDialog::flushOutput() {
  std::optional<std::string> text = tool_.flushOutput();
  if (!text) return;
  // A long printed line goes in as rows, bit by bit: the pane never holds the tool up.
  outputFeed_.reset();
  outputFeed_ = std::make_unique<gui::TextFeed>(
      *output_, std::make_unique<gui::CodedText>(std::move(*text), platform::CodePage::Gbk));
  if (onOutputShown) onOutputShown();
}

void ToolDialog::fillApiList() {
  std::vector<std::string> names = tool_.fillApiList(subsets_->currentIndex());
  apiList_->clear();
  for (const std::string& name : names) apiList_->addItem(gui::qtText(name));
  shownRow_ = -1;
}

void ToolDialog::showCurrentApi() {
  const int row = apiList_->currentRow();
  const std::string text = row >= 0 ? gui::gbkText(apiList_->item(row)->text()) : std::string();
  std::optional<std::string> file = tool_.currentApiFile(subsets_->currentIndex(), row, text);
  if (!file) return;
  std::optional<std::string> script = ScriptTool::readScript(*file);
  if (!script) return;
  if (!mayDropTypedScript(texts::kAnotherScriptReplacesIt)) {
    // The list goes back to the row the editor's text belongs with.
    const bool blocked = apiList_->blockSignals(true);
    apiList_->setCurrentRow(shownRow_);
    apiList_->blockSignals(blocked);
    return;
  }
  shownRow_ = row;
  showScript(*script);
}

void ToolDialog::showScript(const std::string& fileText) {
  feed_.reset();
  // A part stopped earlier was read-only: the file's text is editable once it is in.
  editor_->setReadOnly(false);
  fileText_.clear();
  // The file's GBK bytes are converted as they go in: its first screen shows at once.
  feed_ = std::make_unique<gui::TextFeed>(
      *editor_, std::make_unique<gui::CodedText>(fileText, platform::CodePage::Gbk),
      [this](bool whole) {
        if (whole) fileText_ = editorText();
      });
}

bool ToolDialog::holdsTypedScript() const {
  if (editor_->isReadOnly()) return false;
  const QString text = editorText();
  return !text.isEmpty() && text != fileText_;
}

QString ToolDialog::editorText() const { return gui::unfoldedText(*editor_->document()); }

bool ToolDialog::loading() const { return feed_ != nullptr && feed_->feeding(); }

bool ToolDialog::mayDropTypedScript(const char* action) {
  if (!holdsTypedScript()) return true;
  switch (tool_.mayDropTypedScript(toFileText(gui::gbkText(editorText())), action)) {
    case ScriptTool::TypedScript::stays: return false;
    case ScriptTool::TypedScript::saved: fileText_ = editorText(); return true;
    case ScriptTool::TypedScript::mayGo: break;
  }
  return true;
}

void ToolDialog::reject() {
  if (mayDropTypedScript(texts::kToolCloses)) QDialog::reject();
}

void ToolDialog::addApi() {
  if (tool_.addApi()) fillApiList();
}

void ToolDialog::saveScript() {
  // A script still going in, or a part of one, would cut the file short.
  if (editor_->isReadOnly()) return;
  const int row = apiList_->currentRow();
  const std::string text = row >= 0 ? gui::gbkText(apiList_->item(row)->text()) : std::string();
  std::optional<std::string> file = tool_.currentApiFile(subsets_->currentIndex(), row, text);
  if (file && ScriptTool::saveScript(*file, toFileText(gui::gbkText(editorText()))))
    fileText_ = editorText();
}

void ToolDialog::loadScriptFile() {
  std::optional<std::string> script = tool_.loadScriptFile();
  if (script && mayDropTypedScript(texts::kLoadedFileReplacesIt)) showScript(*script);
}

void ToolDialog::showAbout() {
  AboutBox box(icon_, this);
  box.exec();
}

std::string ToolDialog::scriptToRun() const {
  const QTextCursor cursor = editor_->textCursor();
  const QString selected = gui::unfoldedSelection(cursor);
  return textToRun(gui::gbkText(editorText()), gui::gbkText(selected),
                   cursor.selectionStart(), cursor.selectionEnd());
}

}  // namespace scripttool
