// The screenshot hook: waits for the home page, grabs the screen, reports and quits.
#include "browser/frame/screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "browser/frame/main_frame.h"
#include "gui/qt_interop.h"
#include "gui/qt_window.h"
#include "gui/window.h"
#include "objmodel/named_call.h"
#include "objmodel/proxies.h"

namespace browser {
namespace {

constexpr int kPollMs = 100;
constexpr int kGiveUpMs = 20000;
// Time for the first page's own timers and paints once it is current.
constexpr int kSettleMs = 500;

std::string mainBarTitle(CMainFrame& frame) {
  YUB_X current = frame.mainBar().scadaWindow(), next;
  for (const char* step : {"$$I", "sons", "title"}) {
    YUB_X key(step);
    if (Wrapper_YUB_IContainer(current).get(&key, &next) != 1) return {};
    current = next;
  }
  std::string text;
  Wrapper_YUB_IContainer(current).getString("text", text);
  return gui::qtText(text).toStdString();
}

bool pageShows(CMainFrame& frame) {
  std::string title, url;
  return frame.view() == nullptr || frame.view()->currentPageTitleAndUrl(title, url);
}

std::string currentUrl(CMainFrame& frame) {
  std::string title, url;
  if (frame.view() != nullptr) frame.view()->currentPageTitleAndUrl(title, url);
  return url;
}

// The main bar's address box focused and the text typed into it key by key, then Return,
// as a user types: every key goes through the application's key handling.
void typeIntoAddressBox(CMainFrame& frame, const std::string& text) {
  YUB_X current = frame.mainBar().scadaWindow(), next;
  for (const char* step : {"$$I", "sons", "roundEdit", "sons", "edit"}) {
    YUB_X key(step);
    if (Wrapper_YUB_IContainer(current).get(&key, &next) != 1) return;
    current = next;
  }
  if (current.deref() == nullptr || !current.deref()->isObject()) return;
  // The box shows the current address: it is emptied first, as a user selects it to type
  // over it.
  YUB_X empty("");
  objmodel::sendCall(current.deref()->getObject(), "setWindowText", nullptr, {&empty});
  objmodel::sendCall(current.deref()->getObject(), "setFocus", nullptr);
  QWidget* edit = gui::qtWidget(gui::focusedWindow());
  if (edit == nullptr) return;
  auto press = [edit](int key, const QString& typed) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(edit, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(edit, &up);
  };
  for (char c : text) {
    const QChar typed = QChar::fromLatin1(c);
    press(typed.isLetter() ? Qt::Key_A + (typed.toUpper().unicode() - 'A') : typed.unicode(),
          QString(typed));
  }
  press(Qt::Key_Return, "\r");
}

void report(CMainFrame& frame, const std::string& file, const std::string& typeText) {
  QScreen* screen = frame.screen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect();
  bool saved = false;
  if (screen != nullptr) saved = screen->grabWindow(0).save(QString::fromStdString(file), "PNG");
  int bars = 0;
  for (hostgui::ToolbarSCADA* bar : {&frame.menuBar(), &frame.mainBar(), &frame.navBar()})
    if (gui::Window(bar->windowHandle()).isVisible()) ++bars;
  int panes = 0;
  if (QStatusBar* status = frame.frameStatusBar())
    panes = int(status->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size());
  const std::string url = currentUrl(frame);
  std::printf("window: frameless %d maximised %d %dx%d screen %dx%d\n",
              frame.windowFlags().testFlag(Qt::FramelessWindowHint) ? 1 : 0,
              frame.isFrameMaximized() ? 1 : 0, frame.frameGeometry().width(),
              frame.frameGeometry().height(), area.width(), area.height());
  std::printf("bars: %d\npanes: %d\n", bars, panes);
  // The lock-key panes as shown: "CAP|NUM|SCRL" with every lock on.
  std::printf("locks: %s|%s|%s\n", frame.statusPane(1)->text().toStdString().c_str(),
              frame.statusPane(2)->text().toStdString().c_str(),
              frame.statusPane(3)->text().toStdString().c_str());
  std::printf("title: %s\n", mainBarTitle(frame).c_str());
  std::printf("current: %s\n", gui::qtText(url).toStdString().c_str());
  std::printf("shot: %s %d\n", file.c_str(), saved ? 1 : 0);
  std::fflush(stdout);
  if (typeText.empty()) {
    QApplication::exit(saved ? 0 : 1);
    return;
  }
  if (typeText.size() > 1 && typeText[0] == '#')
    frame.onCommand(std::atoi(typeText.c_str() + 1));  // a menu command, as if chosen
  else
    typeIntoAddressBox(frame, typeText);
  // The typed address opens on the view's own time: the current page is looked at until it
  // changes or the wait gives up.
  auto* poll = new QTimer(&frame);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  const std::string before = currentUrl(frame);
  QObject::connect(poll, &QTimer::timeout, &frame, [&frame, poll, clock, before, saved, file] {
    const std::string now = currentUrl(frame);
    if (now == before && clock->elapsed() < kGiveUpMs / 4) return;
    poll->stop();
    std::printf("typed: %s\n", gui::qtText(now).toStdString().c_str());
    std::fflush(stdout);
    // The typed page is grabbed too, once it had time to paint, beside the first file.
    QTimer::singleShot(kSettleMs, &frame, [&frame, file, saved] {
      QString typedFile = QString::fromStdString(file);
      typedFile.insert(typedFile.endsWith(".png") ? typedFile.size() - 4 : typedFile.size(),
                       "-typed");
      if (QScreen* screen = frame.screen()) screen->grabWindow(0).save(typedFile, "PNG");
      QApplication::exit(saved ? 0 : 1);
    });
  });
  poll->start(kPollMs);
}

}  // namespace

void scheduleScreenshot(CMainFrame& frame, const std::string& file, const std::string& typeText) {
  auto* poll = new QTimer(&frame);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(poll, &QTimer::timeout, &frame, [&frame, file, typeText, poll, clock] {
    if (!pageShows(frame) && clock->elapsed() < kGiveUpMs) return;
    poll->stop();
    poll->deleteLater();
    QTimer::singleShot(kSettleMs, &frame,
                       [&frame, file, typeText] { report(frame, file, typeText); });
  });
  poll->start(kPollMs);
}

}  // namespace browser
