// Message boxes, the open-file dialog and the API name dialog.
#include "widget_prompts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstdio>

#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "platform/gbk.h"
#include "platform/ospath.h"

namespace scripttool {

ApiNameDialog::ApiNameDialog(QWidget* parent) : QDialog(parent), edit_(new QLineEdit(this)) {
  setWindowTitle("Dialog");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("API Name:", this));
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void WidgetPrompts::showMessage(const std::string& text) {
  if (!gui::messageBox(0, text, "yubScriptTool", gui::MB_OK)) {
    std::string line = platform::convertLossy(text, platform::CodePage::Gbk,
                                              platform::CodePage::Utf8) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

std::optional<std::string> WidgetPrompts::chooseScriptFile(const std::string& initialName,
                                                           const std::string& filter,
                                                           const std::string& defaultSuffix) {
  // The proposed name is "<folder>\<patterns>": the folder to open and the patterns shown.
  const std::size_t split = platform::gbk::lastSeparator(initialName);
  const std::string folder = split == std::string::npos ? std::string() : initialName.substr(0, split);
  const QString patterns =
      gui::qtText(split == std::string::npos ? initialName : initialName.substr(split + 1));
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(gui::qtText(defaultSuffix));
  if (std::optional<std::string> os = platform::toOsPath(folder))
    dialog.setDirectory(QString::fromUtf8(os->c_str()));
  QStringList wildcards = patterns.split(';', Qt::SkipEmptyParts);
  dialog.setNameFilter(gui::qtText(filter) + " (" + wildcards.join(' ') + ")");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return platform::fromOsPath(
      QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString());
}

std::optional<int> WidgetPrompts::askYesNoCancel(const std::string& text) {
  return gui::messageBox(0, text, "yubScriptTool", gui::MB_YESNOCANCEL);
}

std::optional<std::string> WidgetPrompts::chooseSaveFile(const std::string& folder,
                                                         const std::string& filter,
                                                         const std::string& defaultSuffix) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(gui::qtText(defaultSuffix));
  if (std::optional<std::string> os = platform::toOsPath(folder))
    dialog.setDirectory(QString::fromUtf8(os->c_str()));
  dialog.setNameFilters(gui::qtText(filter).split(QStringLiteral(";;")));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return platform::fromOsPath(
      QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString());
}

std::optional<std::string> WidgetPrompts::askApiName() {
  ApiNameDialog dialog(owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return gui::gbkText(dialog.nameEdit()->text());
}

}  // namespace scripttool
