// The file and colour questions: the chosen file in the system's form, the chooser answering
// in place of the dialog, and the real dialogs started as asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <functional>
#include <unistd.h>

#include "gui/chooser.h"
#include "gui/file_question.h"
#include "gui/gbk_input.h"
#include "gui/testing/when_shown.h"
#include "platform/ospath.h"

using namespace gui;
using gui::testing::whenShown;

namespace {

// Answers the file and colour questions with set answers and keeps the questions asked.
class FileAnswers : public Chooser {
public:
  std::optional<std::string> file;
  std::optional<uint32_t> colour;
  std::vector<FileQuestion> asked;
  std::vector<uint32_t> colourStarts;

  int choosePopupMenu(const std::vector<MenuLine>&, WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }
  std::optional<std::string> chooseFileName(const FileQuestion& question) override {
    asked.push_back(question);
    return file;
  }
  std::optional<uint32_t> chooseColourValue(uint32_t initial) override {
    colourStarts.push_back(initial);
    return colour;
  }
};

// A chooser that only answers the questions every chooser must.
class MenuOnlyChooser : public Chooser {
public:
  int choosePopupMenu(const std::vector<MenuLine>&, WindowPoint) override { return 0; }
  int chooseDialog(int32_t) override { return 0; }
  int chooseMessageBox(const std::string&, const std::string&, uint32_t) override { return 0; }
};

class InstalledChooser {
public:
  explicit InstalledChooser(std::shared_ptr<Chooser> chooser) : before_(setChooser(chooser)) {}
  ~InstalledChooser() { setChooser(before_); }

private:
  std::shared_ptr<Chooser> before_;
};

std::string currentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// The name box of a file dialog. Its name is set there, not by selectFile: selectFile leaves
// the box alone once it has the keyboard, and when the dialog's window gets activated depends
// on the machine's load.
QLineEdit& nameBox(QFileDialog& dialog) {
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  EXPECT_NE(name, nullptr);
  return *name;
}

FileQuestion question(std::string title, std::string filter, std::string start,
                      std::string suffix = {}) {
  FileQuestion q;
  q.title = std::move(title);
  q.filter = std::move(filter);
  q.start = std::move(start);
  q.defaultSuffix = std::move(suffix);
  return q;
}

}  // namespace

TEST(FileQuestion, TheChosenFileTakesTheSystemsForm) {
  const std::string here = platform::fromOsPath(currentFolder());
  const struct {
    std::string answered;
    std::string system;
  } cases[] = {
      {"/tmp/a page.sca", "Z:/tmp/a page.sca"},
      {"/tmp/\xE4\xB8\xAD\xE6\x96\x87.sca", "Z:/tmp/\xD6\xD0\xCE\xC4.sca"},  // UTF-8 to GBK
      {"/tmp/x/../y.sca", "Z:/tmp/y.sca"},
      {"a.sca", here + "/a.sca"},  // relative: from the current folder
  };
  for (const auto& c : cases) EXPECT_EQ(systemPathOfChosenFile(c.answered), c.system) << c.answered;
}

TEST(FileQuestion, TheChooserIsAskedInPlaceOfTheDialog) {
  auto answers = std::make_shared<FileAnswers>();
  InstalledChooser scope(answers);
  answers->file = "/tmp/\xE4\xB8\xAD.sca";
  EXPECT_EQ(chooseOpenFile(question("Open", "Pages (*.sca)", "Z:/tmp")),
            "Z:/tmp/\xD6\xD0.sca");
  EXPECT_EQ(chooseSaveFile(question("", "Pages (*.sca)", "Z:/tmp/a.sca", "sca")),
            "Z:/tmp/\xD6\xD0.sca");
  ASSERT_EQ(answers->asked.size(), 2u);
  EXPECT_EQ(answers->asked[0].kind, FileQuestion::Kind::Open);
  EXPECT_EQ(answers->asked[0].title, "Open");
  EXPECT_EQ(answers->asked[0].filter, "Pages (*.sca)");
  EXPECT_EQ(answers->asked[0].start, "Z:/tmp");
  EXPECT_EQ(answers->asked[1].kind, FileQuestion::Kind::Save);
  EXPECT_EQ(answers->asked[1].defaultSuffix, "sca");
  EXPECT_TRUE(answers->asked[1].confirmOverwrite);

  // Cancelled, or answered with nothing: no file.
  answers->file = std::nullopt;
  EXPECT_EQ(chooseOpenFile({}), std::nullopt);
  answers->file = "";
  EXPECT_EQ(chooseSaveFile({}), std::nullopt);

  answers->colour = 0x00336699;
  EXPECT_EQ(chooseColour(0x00FF0000), 0x00336699u);
  answers->colour = std::nullopt;
  EXPECT_EQ(chooseColour(0x00FF0000), std::nullopt);
  EXPECT_EQ(answers->colourStarts, (std::vector<uint32_t>{0x00FF0000, 0x00FF0000}));
}

TEST(FileQuestion, AChooserThatKnowsNoFilesCancelsThem) {
  InstalledChooser scope(std::make_shared<MenuOnlyChooser>());
  EXPECT_EQ(chooseOpenFile(question("", "* (*)", "")), std::nullopt);
  EXPECT_EQ(chooseColour(0), std::nullopt);
}

TEST(FileQuestion, TheOpenDialogShowsTheTitleFiltersAndFolderAsked) {
  const QString folder = QDir::tempPath();
  QString shownTitle, shownFolder;
  QStringList shownFilters;
  QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
  whenShown<QFileDialog>([&](QFileDialog& dialog) {
    shownTitle = dialog.windowTitle();
    shownFolder = dialog.directory().absolutePath();
    shownFilters = dialog.nameFilters();
    mode = dialog.acceptMode();
    static_cast<QDialog&>(dialog).done(QDialog::Rejected);
  });
  const std::string start = platform::fromOsPath(folder.toStdString());
  EXPECT_EQ(chooseOpenFile(question("Pick", "Pages (*.sca);;* (*)", start)),
            std::nullopt);
  EXPECT_EQ(shownTitle, "Pick");
  EXPECT_EQ(shownFolder, QDir(folder).absolutePath());
  EXPECT_EQ(shownFilters, (QStringList{"Pages (*.sca)", "* (*)"}));
  EXPECT_EQ(mode, QFileDialog::AcceptOpen);
}

TEST(FileQuestion, TheSaveDialogAddsTheDefaultSuffix) {
  const QString folder = QDir::tempPath();
  bool confirms = false;
  whenShown<QFileDialog>([&](QFileDialog& dialog) {
    confirms = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
    nameBox(dialog).setText("about");
    static_cast<QDialog&>(dialog).accept();
  });
  const std::string start = platform::fromOsPath((folder + "/start.sca").toStdString());
  EXPECT_EQ(chooseSaveFile(question("", "Pages (*.sca)", start, "sca")),
            platform::fromOsPath((QDir(folder).absolutePath() + "/about.sca").toStdString()));
  EXPECT_TRUE(confirms);
}

// A name holding a letter GBK lacks would reach the system as another name ("?" in its
// place): it is refused with a word in Chinese, and the dialog asks again.
TEST(FileQuestion, ANameGbkCannotHoldIsRefusedAndAskedAgain) {
  const QString folder = QDir::tempPath();
  QString told;
  bool nameBoxGuarded = false;
  whenShown<QFileDialog>([&](QFileDialog& dialog) {
    nameBoxGuarded = keepsGbk(&nameBox(dialog));
    nameBox(dialog).setText(QStringLiteral("na\u00efve"));  // as a picked file names it
    whenShown<QMessageBox>([&](QMessageBox& box) {
      told = box.text();
      // The dialog again: a name GBK holds this time.
      whenShown<QFileDialog>([](QFileDialog& again) {
        nameBox(again).setText(QStringLiteral("nave"));
        static_cast<QDialog&>(again).accept();
      });
      box.accept();
    });
    static_cast<QDialog&>(dialog).accept();
  });
  const std::string start = platform::fromOsPath((folder + "/start.sca").toStdString());
  EXPECT_EQ(chooseSaveFile(question("", "Pages (*.sca)", start, "sca")),
            platform::fromOsPath((QDir(folder).absolutePath() + "/nave.sca").toStdString()));
  EXPECT_TRUE(nameBoxGuarded);
  EXPECT_TRUE(told.startsWith(QStringLiteral("\u201c\u00ef\u201d\u4e0d\u5728 GBK"))) << told.toStdString();
}

TEST(FileQuestion, TheColourDialogStartsFromTheColourGiven) {
  QColor shown;
  whenShown<QColorDialog>([&](QColorDialog& dialog) {
    shown = dialog.currentColor();
    dialog.setCurrentColor(QColor(0x10, 0x20, 0x30));
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_EQ(chooseColour(0x00030201), 0x00302010u);  // 0x00BBGGRR both ways
  EXPECT_EQ(shown, QColor(0x01, 0x02, 0x03));
}
