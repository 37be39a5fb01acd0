// The slow-script question and the event-loop passes the watch needs.
#include "gui/slow_script.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "gui/application.h"
#include "gui/qt_interop.h"
#include "platform/script_watch.h"

namespace gui {
namespace {

using platform::ScriptWatch;

ScriptWatch::Answer askUser(const std::string& what) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Slow script"),
                  qtText(slowScriptQuestionText(what)), QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* stop = box.addButton(QStringLiteral("Stop Script"), QMessageBox::AcceptRole);
  QPushButton* wait = box.addButton(QStringLiteral("Wait"), QMessageBox::RejectRole);
  box.setDefaultButton(stop);
  box.setEscapeButton(wait);
  box.exec();
  return box.clickedButton() == stop ? ScriptWatch::Answer::Stop : ScriptWatch::Answer::Wait;
}

}  // namespace

std::string slowScriptQuestionText(const std::string& what) {
  return "A script is keeping this program from answering:\n\n" + what +
         "\n\nStop the script, or wait for it to finish?";
}

void watchSlowScripts() {
  if (!hasApplication() || !isGuiThread()) return;
  const std::chrono::milliseconds limit = ScriptWatch::limitFromEnvironment();
  ScriptWatch::instance().watchCallingThread(&askUser, limit);
  static QTimer* beat = nullptr;
  if (beat != nullptr) return;
  // Four passes a limit: a thread that is in an event loop (a message box a script opened,
  // say) is never taken for one a script holds, and the timer wakes a sleeping program at
  // most a few times a second.
  beat = new QTimer(QCoreApplication::instance());
  beat->setInterval(std::max<std::chrono::milliseconds>(limit / 4, std::chrono::milliseconds(25)));
  QObject::connect(beat, &QTimer::timeout, [] { ScriptWatch::instance().eventLoopPassed(); });
  beat->start();
}

}  // namespace gui
