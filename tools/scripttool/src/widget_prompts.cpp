// Message boxes, the open-file dialog and the API name dialog.
#include "widget_prompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>

#include "gui/file_question.h"
#include "gui/gbk_input.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "platform/codec.h"
#include "platform/gbk.h"

namespace scripttool {

// The edit is created with this dialog as its parent, so Qt deletes it with the dialog. The label,
// the edit and the button row stack vertically; OK calls accept and Cancel calls reject, and that
// result is what askApiName reads back from exec.
ApiNameDialog::ApiNameDialog(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
  setWindowTitle("Dialog");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("API Name:", this));
  // The name becomes a GBK file and list entry: a letter GBK lacks would become "?".
  gui::keepGbk(edit_);
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The box is owned by no window (0). When gui::messageBox gives no answer, the text, which is GBK,
// is converted to UTF-8 by platform::convertLossy and written to stderr with a line end, so the
// message still reaches the user.
void WidgetPrompts::showMessage(const std::string& text) {
  if (!gui::messageBox(0, text, "yubScriptTool", gui::MB_OK)) {
    std::string line = platform::convertLossy(text, platform::CodePage::Gbk,
                                              platform::CodePage::Utf8) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

// Example: initialName "C:\app\bin\*.yub;*.txt" with filter "yub" gives the start folder
// "C:\app\bin" and the filter "yub (*.yub *.txt)". Without a separator, the folder is empty and
// the whole name is read as patterns; empty pieces between ';' are dropped.
std::optional<std::string> WidgetPrompts::chooseScriptFile(const std::string& initialName,
                                                           const std::string& filter,
                                                           const std::string& defaultSuffix) {
  // The proposed name is "<folder>\<patterns>": the folder to open and the patterns shown.
  const std::size_t split = platform::gbk::lastSeparator(initialName);
  const std::string folder = split == std::string::npos ? std::string() : initialName.substr(0, split);
  const QString patterns =
      gui::qtText(split == std::string::npos ? initialName : initialName.substr(split + 1));
  QStringList wildcards = patterns.split(';', Qt::SkipEmptyParts);
  gui::FileQuestion question;
  question.filter = gui::gbkText(gui::qtText(filter) + " (" + wildcards.join(' ') + ")");
  question.start = folder;
  question.defaultSuffix = defaultSuffix;
  return gui::chooseOpenFile(question, owner_);
}

// Unlike showMessage, there is no stderr fallback here: an empty answer from the window layer is
// passed to the caller unchanged.
std::optional<int> WidgetPrompts::askYesNoCancel(const std::string& text) {
  return gui::messageBox(0, text, "yubScriptTool", gui::MB_YESNOCANCEL);
}

// Unlike chooseScriptFile, the filter is passed to the dialog as given, with no patterns added to
// it.
std::optional<std::string> WidgetPrompts::chooseSaveFile(const std::string& folder,
                                                         const std::string& filter,
                                                         const std::string& defaultSuffix) {
  gui::FileQuestion question;
  question.filter = filter;
  question.start = folder;
  question.defaultSuffix = defaultSuffix;
  return gui::chooseSaveFile(question, owner_);
}

// The dialog is modal over owner_. Closing it or pressing Cancel gives nullopt; OK with an empty
// edit gives "". The edit's text is converted back to GBK before it is returned.
std::optional<std::string> WidgetPrompts::askApiName() {
  ApiNameDialog dialog(owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return gui::gbkText(dialog.nameEdit()->text());
}

}  // namespace scripttool
