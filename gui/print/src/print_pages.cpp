// What a page prints: a picture on one page, a text over as many pages as it needs, or what
// a window shows.
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include "gui/print/print.h"

namespace gui::print {

namespace {

// The screen resolution that pixel-sized fonts are drawn at.
constexpr double kScreenDpi = 96.0;

// The multi-line edit a window is or holds alone; null for any other window.
QPlainTextEdit* plainEditOf(QWidget* widget) {
  if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) return edit;
  const auto edits = widget->findChildren<QPlainTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return edits.size() == 1 ? edits.front() : nullptr;
}

QTextEdit* richEditOf(QWidget* widget) {
  if (auto* edit = qobject_cast<QTextEdit*>(widget)) return edit;
  const auto edits = widget->findChildren<QTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return edits.size() == 1 ? edits.front() : nullptr;
}

}  // namespace

Pages imagePages(QImage picture) {
  return [picture = std::move(picture)](QPrinter& printer) {
    if (picture.isNull()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's top left; its size is the printer's.
    const QSize fitted = picture.size().scaled(printer.width(), printer.height(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), fitted), picture);
    return painter.end();
  };
}

Pages textPages(QString text, QFont font) {
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / kScreenDpi);
  return [text = std::move(text), font](QPrinter& printer) {
    QTextDocument document;
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    // The document lays itself out on the printer's page, breaks it into pages and numbers
    // them; an unopened printer leaves the painter inactive.
    document.print(&printer);
    return printer.printerState() != QPrinter::Error;
  };
}

Pages widgetPages(QWidget* widget) {
  if (widget == nullptr) return {};
  if (QPlainTextEdit* edit = plainEditOf(widget)) return textPages(edit->toPlainText(), edit->font());
  if (QTextEdit* edit = richEditOf(widget)) return textPages(edit->toPlainText(), edit->font());
  return imagePages(widget->grab().toImage());
}

}  // namespace gui::print
