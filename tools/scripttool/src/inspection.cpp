// Grabs of the dialog and the output pane's text for tests.
#include "inspection.h"

#include <QPixmap>
#include <QPlainTextEdit>
#include <QSaveFile>

#include "gui/text_rows.h"
#include "tool_dialog.h"

namespace scripttool {

void keepOutputShots(ToolDialog& dialog, const std::string& pngFile) {
  const QString png = QString::fromStdString(pngFile);
  dialog.onOutputShown = [&dialog, png] {
    dialog.grab().save(png, "PNG");
    QSaveFile text(png + ".txt");
    if (!text.open(QIODevice::WriteOnly)) return;
    text.write(gui::unfoldedText(*dialog.output()->document()).toUtf8());
    text.commit();
  };
}

}  // namespace scripttool
