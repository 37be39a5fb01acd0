// The programs print as users print, on an X server: the real browser and page editor are
// started, Ctrl+P is pressed with xdotool, the print dialog's default (Qt's "Print to File
// (PDF)" where no printer is installed, a file named after the page in the home folder) is
// taken with Return, and the PDF file is read back: its pages, and that they are not blank.
// The browser also reports its lock-key panes after Caps Lock was switched on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <functional>

#include "gui/print/testing/pdf_pages.h"
#include "x_display.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Three minutes for each wait: a loaded machine may take long (a sanitized program starting
// on two busy cores), a passing wait ends as soon as its condition holds.
constexpr int kDeadlineMs = 180000;

// Polls `done` while the event loop runs, for at most `ms`.
bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(50);
  }
  return true;
}

// The mapped top-level windows of a process.
std::vector<x_test::TopWindow> windowsOf(const QProcess& process) {
  std::vector<x_test::TopWindow> out;
  for (const x_test::TopWindow& w : x_test::topWindows())
    if (w.mapped && w.pid == process.processId()) out.push_back(w);
  return out;
}

// A program folder of its own beside the build's data tree: everything of bin/ but the local
// web server (the browser would start one that outlives the test) and the program itself,
// copied so that it finds this folder as its own.
std::string install(const yubtest::TempFolder& folder, const std::string& program) {
  const fs::path build = fs::path(YUB_BIN_FOLDER).parent_path();
  fs::create_directories(folder.path("bin"));
  for (const auto& entry : fs::directory_iterator(YUB_BIN_FOLDER)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("yubHttpServer", 0) == 0 || name == program) continue;
    fs::create_symlink(entry.path(), folder.path("bin/" + name));
  }
  fs::copy_file(fs::path(YUB_BIN_FOLDER) / program, folder.path("bin/" + program));
  for (const char* tree : {"wwwroot", "yubBrowserData"})
    fs::create_directory_symlink(build / tree, folder.path(tree));
  fs::create_directories(folder.path("home"));
  return folder.path("bin/" + program);
}

class ProgramPrint : public ::testing::Test {
 protected:
  void start(const std::string& program, const QStringList& arguments,
             const QStringList& extraEnvironment = {}) {
    const std::string path = install(folder, program);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(folder.path("home")));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    for (const QString& pair : extraEnvironment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(folder.path("home")));
    process.start(QString::fromStdString(path), arguments);
    ASSERT_TRUE(process.waitForStarted());
  }
  void TearDown() override {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(20000)) {
      process.kill();
      process.waitForFinished();
    }
  }
  // Ctrl+P on the program's window, Return on the print dialog; the PDF written.
  QString printWithCtrlP() {
    std::vector<x_test::TopWindow> shown;
    EXPECT_TRUE(waitFor([&] { return !(shown = windowsOf(process)).empty(); }, kDeadlineMs))
        << "no window";
    if (shown.empty()) return {};
    const unsigned long main = shown.back().id;
    x_test::focus(main);
    EXPECT_TRUE(x_test::xdotool({"key", "ctrl+p"})) << "xdotool is missing (./yub installs it)";
    x_test::TopWindow dialog;
    EXPECT_TRUE(waitFor([&] {
      for (const x_test::TopWindow& w : windowsOf(process))
        if (w.id != main) return dialog = w, true;
      return false;
    }, kDeadlineMs)) << "no print dialog";
    if (dialog.id == 0) return {};
    x_test::focus(dialog.id);
    EXPECT_TRUE(x_test::xdotool({"key", "Return"}));
    QString pdf;
    const QDir home(QString::fromStdString(folder.path("home")));
    EXPECT_TRUE(waitFor([&] {
      for (const QString& name : home.entryList({"*.pdf"}, QDir::Files)) {
        QFile file(home.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().endsWith("%%EOF"))
          return pdf = home.filePath(name), true;
      }
      return false;
    }, kDeadlineMs)) << "no PDF in the home folder";
    return pdf;
  }
  // The PDF's pages, each with ink (rendered back where pdftoppm is installed).
  void expectPrinted(const QString& pdf, const QString& keep) {
    ASSERT_FALSE(pdf.isEmpty());
    // Kept for review beside the rendered picture.
    QFile::remove(QString(keep).replace(".png", ".pdf"));
    QFile::copy(pdf, QString(keep).replace(".png", ".pdf"));
    const auto pages = pdf_test::PdfFile(pdf).pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].pictures, 1) << "the page's picture";
    folder.write("rendered/.keep", "");
    if (auto inked = pdf_test::renderedInk(pdf, QString::fromStdString(folder.path("rendered")), keep)) {
      ASSERT_EQ(inked->size(), 1u);
      EXPECT_GT(inked->front(), 100) << "a blank page";
    }
  }

  yubtest::TempFolder folder;
  QProcess process;
};

TEST_F(ProgramPrint, TheBrowserPrintsItsHomePageWithCtrlP) {
  start("yubBrowser", {});
  expectPrinted(printWithCtrlP(), QString::fromStdString(yubtest::reviewPath("yub-print-browser.png")));
}

TEST_F(ProgramPrint, TheEditorPrintsTheDesignOfAPageWithCtrlP) {
  const fs::path page = fs::path(YUB_BIN_FOLDER).parent_path() / "wwwroot/moravintel/about.sca";
  start("yubSCADA_Tool", {QString::fromStdString(page.string())});
  expectPrinted(printWithCtrlP(), QString::fromStdString(yubtest::reviewPath("yub-print-editor.png")));
}

// Caps Lock on before the start: the browser's CAP pane shows it, the others stay blank.
TEST_F(ProgramPrint, TheBrowserShowsTheLocksOnInItsStatusBar) {
  ASSERT_TRUE(x_test::xdotool({"key", "Caps_Lock"})) << "xdotool is missing (./yub installs it)";
  start("yubBrowser", {}, {"YUB_SCREENSHOT=" + QString::fromStdString(folder.path("shot.png"))});
  ASSERT_TRUE(process.waitForFinished(kDeadlineMs));
  EXPECT_TRUE(x_test::xdotool({"key", "Caps_Lock"}));
  const QString report = QString::fromUtf8(process.readAllStandardOutput());
  EXPECT_TRUE(report.contains("\nlocks: CAP||\n")) << report.toStdString();
}

}  // namespace
