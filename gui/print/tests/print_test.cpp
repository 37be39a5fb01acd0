// Printing to PDF files offscreen: what each kind of page prints (pages, and that they are
// not blank), and the four commands over the program's printer, their dialogs answered as a
// user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "gui/print/print.h"
#include "gui/print/testing/pdf_pages.h"
#include "gui/testing/when_shown.h"
#include "yubtest/review_picture.h"
#include "yubtest/temp_folder.h"

namespace {

using gui::print::Pages;
using pdf_test::PdfFile;

// A picture of a page: white with a dark frame and a red block, 600 x 400.
QImage pagePicture() {
  QImage image(600, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 4));
  p.drawRect(2, 2, 595, 395);
  p.fillRect(100, 100, 200, 100, Qt::red);
  return image;
}

QString lines(int n) {
  QString text;
  for (int i = 1; i <= n; ++i) text += QString("Line %1 of the text page\n").arg(i);
  return text;
}

class PrintTest : public ::testing::Test {
 protected:
  QString pdf(const char* name) { return QString::fromStdString(folder.os(name)); }
  // The pages printed straight to a PDF file.
  std::vector<pdf_test::PageInk> printToFile(const Pages& pages, const char* name, bool expectOk = true) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf(name));
    EXPECT_EQ(pages(printer), expectOk);
    return PdfFile(pdf(name)).pages();
  }
  // Every page rendered back has ink (when the renderer is installed).
  void expectRenderedInk(const char* name, std::size_t pageCount, const QString& keep = {}) {
    const std::string sub = std::string(name) + ".png";
    folder.write(sub + "/.keep", "");
    if (!keep.isEmpty()) {  // kept for review beside the rendered picture
      QFile::remove(QString(keep).replace(".png", ".pdf"));
      QFile::copy(pdf(name), QString(keep).replace(".png", ".pdf"));
    }
    if (auto inked = pdf_test::renderedInk(pdf(name), QString::fromStdString(folder.os(sub)), keep)) {
      ASSERT_EQ(inked->size(), pageCount);
      for (int n : *inked) EXPECT_GT(n, 0) << "a blank page";
    }
  }
  yubtest::TempFolder folder;
};

TEST_F(PrintTest, APictureFillsOnePageKeepingItsShape) {
  const auto pages = printToFile(gui::print::imagePages(pagePicture()), "picture.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].pictures, 1);
  expectRenderedInk("picture.pdf", 1, QString::fromStdString(yubtest::reviewPath("yub-print-picture.png")));

  // Drawn as large as the printable area allows, in the picture's proportions.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf("probe.pdf"));
  QImage tall(100, 1000, QImage::Format_RGB32);
  tall.fill(Qt::blue);
  EXPECT_TRUE(gui::print::imagePages(tall)(printer));
  EXPECT_EQ(PdfFile(pdf("probe.pdf")).pages().size(), 1u);

  EXPECT_FALSE(gui::print::imagePages(QImage())(printer));
}

TEST_F(PrintTest, TextBreaksIntoPagesInItsFont) {
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(16);
  struct Case {
    const char* name;
    QString text;
    std::size_t minPages, maxPages;
  } cases[] = {
      {"empty.pdf", "", 1, 1},
      {"short.pdf", lines(10), 1, 1},
      {"long.pdf", lines(300), 4, 12},
      // One line far wider than a page wraps instead of running off its edge.
      {"wide.pdf", QString(4000, 'x'), 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pages = printToFile(gui::print::textPages(c.text, font), c.name);
    ASSERT_GE(pages.size(), c.minPages);
    ASSERT_LE(pages.size(), c.maxPages);
    if (c.text.isEmpty()) continue;
    for (const auto& page : pages) EXPECT_GT(page.texts + page.fills, 0);
    expectRenderedInk(c.name, pages.size(),
                      std::string(c.name) == "long.pdf"
                          ? QString::fromStdString(yubtest::reviewPath("yub-print-text.png"))
                          : QString());
  }
  // The same text in a larger font takes more pages.
  QFont large = font;
  large.setPixelSize(32);
  EXPECT_GT(printToFile(gui::print::textPages(lines(300), large), "large.pdf").size(),
            printToFile(gui::print::textPages(lines(300), font), "again.pdf").size());
}

TEST_F(PrintTest, AWindowPrintsItsTextOrItsPicture) {
  EXPECT_FALSE(gui::print::widgetPages(nullptr));

  QPlainTextEdit edit;
  edit.setPlainText(lines(200));
  edit.resize(300, 200);
  const auto text = printToFile(gui::print::widgetPages(&edit), "edit.pdf");
  EXPECT_GE(text.size(), 2u);  // all of the text, not what the window shows
  EXPECT_GT(text[0].texts + text[0].fills, 0);
  EXPECT_EQ(text[0].pictures, 0);

  QWidget holder;  // a window around an edit, as the window layer makes them
  auto* inner = new QPlainTextEdit(&holder);
  inner->setPlainText("one line");
  EXPECT_EQ(printToFile(gui::print::widgetPages(&holder), "holder.pdf").size(), 1u);

  QWidget painted;
  painted.resize(200, 100);
  painted.setAutoFillBackground(true);
  QPalette palette = painted.palette();
  palette.setColor(QPalette::Window, Qt::darkGreen);
  painted.setPalette(palette);
  const auto picture = printToFile(gui::print::widgetPages(&painted), "window.pdf");
  ASSERT_EQ(picture.size(), 1u);
  EXPECT_EQ(picture[0].pictures, 1);
  expectRenderedInk("window.pdf", 1);
}

// The dialog that opens next is answered by `answer` once it shows (by its Show event).
template <typename Dialog, typename Answer>
void answerNextDialog(Answer answer) {
  gui::testing::whenShown<Dialog>([answer](Dialog& dialog) { answer(&dialog); });
}

TEST_F(PrintTest, PrintAsksThenPrintsWhereTheDialogSays) {
  QWidget window;
  gui::print::Printing printing;
  printing.printer().setOutputFormat(QPrinter::PdfFormat);
  printing.printer().setOutputFileName(pdf("dialog.pdf"));
  answerNextDialog<QPrintDialog>([](QPrintDialog* d) { d->reject(); });
  EXPECT_FALSE(printing.print(gui::print::imagePages(pagePicture()), &window));
  EXPECT_FALSE(QFile::exists(pdf("dialog.pdf")));

  answerNextDialog<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
  EXPECT_TRUE(printing.print(gui::print::imagePages(pagePicture()), &window));
  EXPECT_EQ(PdfFile(pdf("dialog.pdf")).pages().size(), 1u);

  EXPECT_FALSE(printing.print(Pages(), &window));  // nothing to print: no dialog
}

TEST_F(PrintTest, TheDocumentIsNamedWithoutItsFolders) {
  // On X Qt's print dialog proposes "<current folder>/<name without suffix>.pdf": a page path
  // kept whole proposed "/root//moravintel/about.pdf", a file of a folder that is not there.
  gui::print::Printing printing;
  const struct {
    const char* title;
    const char* name;
  } cases[] = {
      {"/moravintel/about.sca", "about.sca"},
      {"/index.sca", "index.sca"},
      {"关于", "关于"},
      {"", ""},
  };
  for (const auto& c : cases) {
    printing.setDocumentName(QString::fromUtf8(c.title));
    EXPECT_EQ(printing.printer().docName(), QString::fromUtf8(c.name)) << c.title;
  }
}

TEST_F(PrintTest, PrintDirectNeedsNoDialogOnceAPrinterIsChosen) {
  QWidget window;
  gui::print::Printing printing;
  printing.printer().setOutputFormat(QPrinter::PdfFormat);
  printing.printer().setOutputFileName(pdf("direct.pdf"));
  EXPECT_TRUE(printing.printDirect(gui::print::textPages(lines(5), QFont()), &window));
  EXPECT_EQ(PdfFile(pdf("direct.pdf")).pages().size(), 1u);
}

TEST_F(PrintTest, PreviewShowsThePagesThatWouldPrint) {
  QWidget window;
  gui::print::Printing printing;
  int shown = -1;
  answerNextDialog<QPrintPreviewDialog>([&shown](QPrintPreviewDialog* d) {
    auto* preview = d->findChild<QPrintPreviewWidget*>();
    shown = preview != nullptr ? preview->pageCount() : -2;
    d->reject();
  });
  QFont font;
  font.setPixelSize(16);
  printing.preview(gui::print::textPages(lines(300), font), &window);
  EXPECT_EQ(shown, int(printToFile(gui::print::textPages(lines(300), font), "count.pdf").size()));
}

TEST_F(PrintTest, SetupKeepsWhatWasChosen) {
  // Qt's warning that its page setup dialog does not suit the PDF printer (the printer when
  // none is installed) tells a user nothing: the program's message handler never sees it.
  static QStringList messages;
  const QtMessageHandler outer = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
  QWidget window;
  gui::print::Printing printing;
  auto chooseLandscape = [](QPageSetupDialog* d) {
    auto* landscape = d->findChild<QRadioButton*>("landscape");
    ASSERT_NE(landscape, nullptr);
    landscape->click();
  };
  answerNextDialog<QPageSetupDialog>([&](QPageSetupDialog* d) {
    chooseLandscape(d);
    d->reject();
  });
  EXPECT_FALSE(printing.setup(&window));
  EXPECT_EQ(printing.printer().pageLayout().orientation(), QPageLayout::Portrait);
  answerNextDialog<QPageSetupDialog>([&](QPageSetupDialog* d) {
    chooseLandscape(d);
    d->accept();
  });
  EXPECT_TRUE(printing.setup(&window));
  EXPECT_EQ(printing.printer().pageLayout().orientation(), QPageLayout::Landscape);
  qInstallMessageHandler(outer);
  EXPECT_TRUE(messages.filter(QStringLiteral("QPageSetupDialog")).isEmpty()) << messages.join('\n').toStdString();
}

}  // namespace
