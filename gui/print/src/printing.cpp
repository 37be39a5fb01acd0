// The print commands over the program's one printer.
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "gui/print/print.h"
#include "platform/script_lock.h"

namespace gui::print {
namespace {

// Qt warns that its page setup dialog "cannot be used on non-native printers" whenever the
// printer is its PDF writer (no printer installed), yet the dialog sets that printer's page
// as well: the warning tells the user nothing, so it is dropped while the dialog is made.
QtMessageHandler gOuterHandler = nullptr;

void dropNonNativeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QPageSetupDialog:"))) return;
  if (gOuterHandler != nullptr) gOuterHandler(type, context, message);
}

// A print dialog's modal loop: other threads' scripts go on while it is up (a page script
// may have asked for it).
int modal(QDialog& dialog) {
  platform::ScriptLock::ModalLoop loop;
  return dialog.exec();
}

}  // namespace

Printing::Printing() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printing::~Printing() = default;

Printing& Printing::ofProgram() {
  // Never destroyed: a printer must not outlive the GUI application it was made in, and the
  // program's one may be asked for until the application ends.
  static Printing* printing = new Printing;
  return *printing;
}

void Printing::setDocumentName(const QString& title) {
  printer_->setDocName(title.section(QLatin1Char('/'), -1));
}

bool Printing::print(const Pages& pages, QWidget* window) {
  if (!pages) return false;
  QPrintDialog dialog(printer_.get(), window);
  if (modal(dialog) != QDialog::Accepted) return false;
  return pages(*printer_);
}

bool Printing::printDirect(const Pages& pages, QWidget* window) {
  if (!pages) return false;
  const bool toFile = printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty();
  if (!toFile && QPrinterInfo::availablePrinters().isEmpty()) return print(pages, window);
  return pages(*printer_);
}

void Printing::preview(const Pages& pages, QWidget* window) {
  if (!pages) return;
  QPrintPreviewDialog dialog(printer_.get(), window);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&pages](QPrinter* printer) { pages(*printer); });
  modal(dialog);
}

bool Printing::setup(QWidget* window) {
  gOuterHandler = qInstallMessageHandler(&dropNonNativeWarning);
  QPageSetupDialog dialog(printer_.get(), window);
  qInstallMessageHandler(gOuterHandler);
  return modal(dialog) == QDialog::Accepted;
}

}  // namespace gui::print
