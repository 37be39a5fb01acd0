/*
 * Asks the user for a file to open or save, or for a colour. When a Chooser is current, it answers
 * instead of the Qt dialogs. The script lock's ModalLoop is held around every modal wait, so other
 * threads' scripts keep running. The open and save entry points only set the kind and share
 * askFile. askFile insists that the picked path has a GBK form and turns the answer into an
 * absolute system path.
 */
#include "gui/file_question.h"

#include <QColor>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include "gui/chooser.h"
#include "gui/gbk_input.h"
#include "gui/qt_interop.h"
#include "platform/ospath.h"
#include "platform/script_lock.h"

namespace gui {
namespace {

// “ß”不在 GBK 字符集里，这个名字不能用。请换一个名字或文件夹。
QString gbkLackingPathText(const QString& lacking) {
  // Keeps gbkRefusalText only up to its first U+FF0C character, then appends a fixed sentence.
  return gbkRefusalText(lacking).section(QChar(0xff0c), 0, 0) +
         QStringLiteral("\uff0c\u8fd9\u4e2a\u540d\u5b57\u4e0d\u80fd\u7528\u3002"
                        "\u8bf7\u6362\u4e00\u4e2a\u540d\u5b57\u6216\u6587\u4ef6\u5939\u3002");
}

std::optional<std::string> askFile(const FileQuestion& question, QWidget* owner) {
  std::optional<std::string> chosen;
  if (std::shared_ptr<Chooser> chooser = currentChooser()) {
    platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
    chosen = chooser->chooseFileName(question);
  } else {
    QString start;
    // If the start path has no OS form, the dialog opens with an empty start directory.
    if (!question.start.empty())
      if (std::optional<std::string> os = platform::toOsPath(question.start))
        start = QFile::decodeName(QByteArray::fromStdString(*os));
    QFileDialog dialog(owner, qtText(question.title), start, qtText(question.filter));
    const bool saving = question.kind == FileQuestion::Kind::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!question.defaultSuffix.empty()) dialog.setDefaultSuffix(qtText(question.defaultSuffix));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.confirmOverwrite);
    // The name is used as GBK: a letter GBK lacks is refused as it is typed, and a file
    // picked whose path holds one is refused with a word (its GBK form would name another).
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) keepGbk(name);
    // Cancelling, or accepting with no selection, ends with no answer. A path holding letters GBK
    // lacks triggers a warning and then the same dialog reopens, keeping what the user had
    // entered.
    for (;;) {
      int answer = QDialog::Rejected;
      {
        platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
        answer = dialog.exec();
      }
      if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) break;
      const QString file = dialog.selectedFiles().first();
      const QString lacking = lettersGbkLacks(file);
      if (lacking.isEmpty()) {
        chosen = QFile::encodeName(file).toStdString();
        break;
      }
      // The warning box is modal too, so it also runs under ModalLoop.
      platform::ScriptLock::ModalLoop loop;
      QMessageBox::warning(&dialog, dialog.windowTitle(), gbkLackingPathText(lacking));
    }
  }
  // An empty name, which a Chooser may return, counts as no answer.
  if (!chosen || chosen->empty()) return std::nullopt;
  return systemPathOfChosenFile(*chosen);
}

}  // namespace

std::optional<std::string> chooseOpenFile(FileQuestion question, QWidget* owner) {
  question.kind = FileQuestion::Kind::Open;
  return askFile(question, owner);
}

std::optional<std::string> chooseSaveFile(FileQuestion question, QWidget* owner) {
  question.kind = FileQuestion::Kind::Save;
  return askFile(question, owner);
}

std::optional<uint32_t> chooseColour(uint32_t initial, QWidget* owner) {
  platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
  if (std::shared_ptr<Chooser> chooser = currentChooser())
    return chooser->chooseColourValue(initial);
  // The initial value is read as 0x00BBGGRR: 0x0000FF is pure red. The result is packed back the
  // same way, and a cancelled dialog gives nullopt.
  const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
  const QColor colour = QColorDialog::getColor(start, owner);
  if (!colour.isValid()) return std::nullopt;
  return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
         static_cast<uint32_t>(colour.blue()) << 16;
}

// The OS bytes are decoded and made absolute against the current directory, then converted back to
// the system path form.
std::string systemPathOfChosenFile(std::string_view osPath) {
  const QString file =
      QFile::decodeName(QByteArray(osPath.data(), static_cast<qsizetype>(osPath.size())));
  return platform::fromOsPath(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
}

}  // namespace gui
