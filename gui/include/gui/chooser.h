// The chooser seam: who answers the modal interactions of the window layer (popup menus,
// modal dialogs, message boxes). By default the user does; a test installs a chooser that
// answers at once, and is asked the same question the user would have been shown.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/export.h"
#include "gui/file_question.h"
#include "gui/window.h"

namespace gui {

// One line of a popup menu as shown: a separator, or an item with its id and GBK label.
struct MenuLine {
  bool separator = false;
  int id = 0;
  std::string label;
  // Menus with pop-ups show as one list in display order: a pop-up is a line of its own
  // (id 0) and its lines follow one level deeper.
  int depth = 0;
  bool popup = false;
  bool checked = false;
  bool enabled = true;
};

class Chooser {
public:
  virtual ~Chooser() = default;
  // A popup menu at a screen point: the id of the chosen item, 0 for dismissal.
  virtual int choosePopupMenu(const std::vector<MenuLine>& lines, WindowPoint at) = 0;
  // A modal dialog that is up (its window handle lives while this runs, so the chooser may
  // look at or work its controls): the result code the dialog ends with.
  virtual int chooseDialog(int32_t dialog) = 0;
  // A message box (texts in GBK, Windows MB_ type word): the id of the button pressed.
  virtual int chooseMessageBox(const std::string& text, const std::string& caption,
                               uint32_t type) = 0;
  // A file dialog (file_question.h): the file picked as the dialog would answer it, an
  // operating-system path (UTF-8); none for cancel. By default every file dialog is cancelled.
  virtual std::optional<std::string> chooseFileName(const FileQuestion& question) {
    (void)question;
    return std::nullopt;
  }
  // The colour dialog from `initial` (0x00BBGGRR): the colour picked; none for cancel, the
  // default.
  virtual std::optional<uint32_t> chooseColourValue(uint32_t initial) {
    (void)initial;
    return std::nullopt;
  }
};

// Installs `chooser` (null: the user again) and answers the one installed before.
GUI_API std::shared_ptr<Chooser> setChooser(std::shared_ptr<Chooser> chooser);
// The chooser in use; null when the user answers.
GUI_API std::shared_ptr<Chooser> currentChooser();

// True when a modal interaction asked for now would be answered: a chooser is installed, or
// a user sees a display (application.h, userCanAnswer). Without a display nobody answers a
// menu or dialog that a script asks for, so script calls answer as dismissed instead of
// waiting for ever.
GUI_API bool someoneCanAnswer();

}  // namespace gui
