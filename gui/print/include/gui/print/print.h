// Printing for the programs with windows (the browser, the page editor): what a page prints
// and the four print commands over one printer that keeps its settings between them, on Qt
// Print Support. Printing to a PDF file is one of the choices Qt's print dialog offers.
// GUI thread only.
#pragma once
#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace gui::print {

// A document's pages painted on a printer (each page after the first begun with
// QPrinter::newPage); false when nothing could be painted.
using Pages = std::function<bool(QPrinter&)>;

// One page: the picture scaled to the printer's printable area as large as it fits, keeping
// its aspect ratio, at the area's top left. False for an empty picture.
Pages imagePages(QImage picture);

// The text in the font (a pixel size is taken at the screen's 96 pixels an inch, so the
// print has the size the screen shows), long lines wrapped, as many pages as it needs, each
// with its number at the foot. An empty text prints one empty page.
Pages textPages(QString text, QFont font);

// What a window shows: a multi-line edit (the widget itself or its one child edit) prints its
// text in its font; any other widget prints the picture it paints, with its child controls.
// Nothing (a null Pages) for a null widget.
Pages widgetPages(QWidget* widget);

// The program's printer and its commands; dialogs are modal over the `window` given.
class Printing {
 public:
  Printing();
  ~Printing();
  Printing(const Printing&) = delete;
  Printing& operator=(const Printing&) = delete;

  // Print (57607): the print dialog; on OK the pages go to the printer chosen there. False
  // when the dialog was cancelled or nothing printed.
  bool print(const Pages& pages, QWidget* window);
  // Print direct (57608): the pages go to the current printer without a dialog; where the
  // system has no printer and no output file is chosen yet, as print.
  bool printDirect(const Pages& pages, QWidget* window);
  // Print preview (57609): a modal window showing the pages as they will print, from which
  // they can be printed.
  void preview(const Pages& pages, QWidget* window);
  // Print setup (57606): the page setup dialog (paper, orientation, margins), kept for the
  // next print. False when cancelled.
  bool setup(QWidget* window);

  // Names what is printed: the title's last part after any slash, so the print dialog's
  // proposed PDF file ("<home>/<name>.pdf") is a file of the home folder for a page path
  // such as "/moravintel/about.sca", not one of a folder that does not exist.
  void setDocumentName(const QString& title);

  QPrinter& printer() { return *printer_; }

  // The one printer of the program (made on first use).
  static Printing& ofProgram();

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace gui::print
