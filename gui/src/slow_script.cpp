// The slow-script question and the event-loop passes the watch needs.
#include "gui/slow_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "gui/application.h"
#include "gui/qt_interop.h"
#include "platform/script_watch.h"

namespace gui {
namespace {

using platform::ScriptWatch;

// Appends the question's texts (UTF-8: title, text, buttons, each followed by a line end) to
// the file YUB_QUESTION_LOG names, when it names one: the display tests read there what
// the user is asked, which no X property tells.
void logQuestion(const QMessageBox& box) {
  const char* log = std::getenv("YUB_QUESTION_LOG");
  if (log == nullptr || *log == '\0') return;
  QStringList lines{box.windowTitle(), box.text()};
  for (QAbstractButton* button : box.buttons()) lines << button->text();
  std::ofstream(log, std::ios::app | std::ios::binary) << lines.join('\n').toStdString() << '\n';
}

}  // namespace

ScriptWatch::Answer askAboutSlowScript(const std::string& what) {
  return askAboutSlowScript(what, nullptr);
}

ScriptWatch::Answer askAboutSlowScript(const std::string& what,
                                       const std::function<void(ScriptWatch::Answer)>& answered) {
  QMessageBox box(QMessageBox::Warning, qtText(kSlowScriptTitle),
                  qtText(slowScriptQuestionText(what)), QMessageBox::NoButton,
                  QApplication::activeWindow());
  QPushButton* stop = box.addButton(qtText(kSlowScriptStop), QMessageBox::AcceptRole);
  QPushButton* wait = box.addButton(qtText(kSlowScriptWait), QMessageBox::RejectRole);
  box.setDefaultButton(stop);
  box.setEscapeButton(wait);
  auto answerOf = [&box, stop] {
    return box.clickedButton() == stop ? ScriptWatch::Answer::Stop : ScriptWatch::Answer::Wait;
  };
  // The box ends (a button, Esc, closed) before its loop returns.
  if (answered) QObject::connect(&box, &QDialog::finished, &box, [&] { answered(answerOf()); });
  logQuestion(box);
  box.exec();
  return answerOf();
}

std::string slowScriptQuestionText(const std::string& what) {
  return kSlowScriptAsk + ("\n\n" + what + "\n\n") + kSlowScriptChoice;
}

void watchSlowScripts() {
  if (!hasApplication() || !isGuiThread()) return;
  const std::chrono::milliseconds limit = ScriptWatch::limitFromEnvironment();
  ScriptWatch::instance().watchCallingThread(&askAboutSlowScript, limit);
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
