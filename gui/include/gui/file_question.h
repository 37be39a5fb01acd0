// The file and colour questions every program asks the same way: one dialog, the chosen file
// turned into the system's path form in one place, and the chooser seam (chooser.h) answering
// in tests. Call on the GUI thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/export.h"

class QWidget;

namespace gui {

struct FileQuestion {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  // The dialog's title (GBK); empty: the toolkit's own ("Open", "Save As").
  std::string title;
  // The file types in Qt's form (GBK), "Pages (*.sca *.SCA);;* (*)"; empty: every file.
  std::string filter;
  // Where the dialog starts (a system path: a folder, or for saving the file proposed); empty:
  // the folder the last file dialog showed.
  std::string start;
  // The suffix given to a name typed without one ("sca", no dot), before the
  // overwrite question sees the name.
  std::string defaultSuffix;
  // Saving only: the dialog asks before it names a file that exists.
  bool confirmOverwrite = true;
};

// The file picked, in the system's form ("Z:/home/user/a.sca", GBK); none when cancelled.
// `owner` is the window the dialog is modal over (may be null).
GUI_API std::optional<std::string> chooseOpenFile(FileQuestion question, QWidget* owner = nullptr);
GUI_API std::optional<std::string> chooseSaveFile(FileQuestion question, QWidget* owner = nullptr);

// The colour picked from `initial` (0x00BBGGRR, the form scripts use); none when cancelled.
GUI_API std::optional<uint32_t> chooseColour(uint32_t initial, QWidget* owner = nullptr);

// The system's form of a file a file dialog answered (an operating-system path in UTF-8,
// relative ones taken from the current folder): absolute, in drive form, GBK.
GUI_API std::string systemPathOfChosenFile(std::string_view osPath);

}  // namespace gui
