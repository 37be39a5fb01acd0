// The screenshot hook: waits for the home page, grabs the screen, reports and quits.
#include "frame/screenshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "frame/main_frame.h"
#include "gui/qt_interop.h"
#include "gui/window.h"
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

void report(CMainFrame& frame, const std::string& file) {
  QScreen* screen = frame.screen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect();
  bool saved = false;
  if (screen != nullptr) saved = screen->grabWindow(0).save(QString::fromStdString(file), "PNG");
  int bars = 0;
  for (ToolbarSCADA* bar : {&frame.menuBar(), &frame.mainBar(), &frame.navBar()})
    if (gui::Window(bar->windowHandle()).isVisible()) ++bars;
  int panes = 0;
  if (QStatusBar* status = frame.frameStatusBar())
    panes = int(status->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size());
  std::string title, url;
  if (frame.view() != nullptr) frame.view()->currentPageTitleAndUrl(title, url);
  std::printf("window: frameless %d maximised %d %dx%d screen %dx%d\n",
              frame.windowFlags().testFlag(Qt::FramelessWindowHint) ? 1 : 0,
              frame.isFrameMaximized() ? 1 : 0, frame.frameGeometry().width(),
              frame.frameGeometry().height(), area.width(), area.height());
  std::printf("bars: %d\npanes: %d\n", bars, panes);
  std::printf("title: %s\n", mainBarTitle(frame).c_str());
  std::printf("current: %s\n", gui::qtText(url).toStdString().c_str());
  std::printf("shot: %s %d\n", file.c_str(), saved ? 1 : 0);
  std::fflush(stdout);
  QApplication::exit(saved ? 0 : 1);
}

}  // namespace

void scheduleScreenshot(CMainFrame& frame, const std::string& file) {
  auto* poll = new QTimer(&frame);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(poll, &QTimer::timeout, &frame, [&frame, file, poll, clock] {
    if (!pageShows(frame) && clock->elapsed() < kGiveUpMs) return;
    poll->stop();
    poll->deleteLater();
    QTimer::singleShot(kSettleMs, &frame, [&frame, file] { report(frame, file); });
  });
  poll->start(kPollMs);
}

}  // namespace browser
