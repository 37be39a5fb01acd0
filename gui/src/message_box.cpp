#include "gui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "gui/chooser.h"
#include "gui/gui_thread.h"
#include "window_record.h"
#include "gui/qt_interop.h"
#include "window_text.h"
#include "platform/gui_demand.h"
#include "platform/script_lock.h"

namespace gui {
namespace {

struct ButtonRow {
  QMessageBox::StandardButton button;
  int id;
};

constexpr ButtonRow kButtons[] = {
    {QMessageBox::Ok, IDOK},         {QMessageBox::Cancel, IDCANCEL},
    {QMessageBox::Abort, IDABORT},   {QMessageBox::Retry, IDRETRY},
    {QMessageBox::Ignore, IDIGNORE}, {QMessageBox::Yes, IDYES},
    {QMessageBox::No, IDNO},
};

QMessageBox::StandardButtons buttonsOf(uint32_t type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
  }
}

}  // namespace

std::optional<int> messageBox(int32_t owner, const std::string& text, const std::string& caption,
                              uint32_t type) {
  if (std::shared_ptr<Chooser> chooser = currentChooser()) {
    platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
    return chooser->chooseMessageBox(text, caption, type);
  }
  platform::needGuiApplication();  // a host that makes it on demand makes it now
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  std::optional<int> answer;
  runOnGuiThread([&]() {
    QWidget* parent = owner != 0 ? detail::WindowRecord::widgetOf(owner) : nullptr;
    // On the heap: code that runs while the box is up may destroy its owner, which takes
    // the box with it (the box then counts as closed).
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, qtText(caption),
                                                qtText(text), buttonsOf(type), parent);
    int pressed = 0;
    {
      platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
      pressed = box->exec();
    }
    if (box.isNull()) pressed = QMessageBox::NoButton;
    delete box.data();
    answer = IDCANCEL;
    for (const ButtonRow& row : kButtons)
      if (row.button == pressed) answer = row.id;
    // Closed without a button: a set without Cancel answers its way out.
    if ((type & 0xF) == MB_OK && *answer == IDCANCEL) answer = IDOK;
    if ((type & 0xF) == MB_YESNO && *answer == IDCANCEL) answer = IDNO;
    if ((type & 0xF) == MB_ABORTRETRYIGNORE && *answer == IDCANCEL) answer = IDABORT;
  });
  return answer;
}

}  // namespace gui
