// The system's dialog provider: the GUI layer's questions on the GUI thread when a user (or a
// test's chooser) can answer, otherwise the console answers (message boxes on standard error,
// dialogs cancelled).
#include <unistd.h>

#include <cstdio>

#include "gui/application.h"
#include "gui/chooser.h"
#include "gui/file_question.h"
#include "gui/message_box.h"
#include "util/desktop/backend_slot.h"
#include "util/desktop/dialog_provider.h"
#include "util/desktop/gui_bridge.h"
#include "util/text/os_text.h"

namespace util {
namespace {

// Message boxes of a program without windows: the text on standard error, converted to
// UTF-8 when a terminal shows it.
void writeToStandardError(const std::string& text, const std::string& caption) {
  std::string line = caption.empty() ? text : "[" + caption + "] " + text;
  line += '\n';
  if (isatty(STDERR_FILENO) == 1)
    line = ostext::toOsLossy(line);
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}


class SystemDialogs final : public DialogProvider {
public:
  void messageBox(int32_t owner, const std::string& text, const std::string& caption) override {
    // Offscreen nobody sees the box: the console's answer, unless a chooser answers.
    if ((::gui::userCanAnswer() || ::gui::currentChooser() != nullptr) &&
        ::gui::messageBox(owner, text, caption, ::gui::MB_OK))
      return;
    writeToStandardError(text, caption);
  }

  std::optional<uint32_t> selectColor(uint32_t initial) override {
    if (!::gui::someoneCanAnswer()) return std::nullopt;
    std::optional<uint32_t> chosen;
    guibridge::runOnGuiThread([&]() { chosen = ::gui::chooseColour(initial); });
    return chosen;
  }

  std::optional<std::string> selectFile(const std::string& initial,
                                        const std::string& filter) override {
    if (!::gui::someoneCanAnswer()) return std::nullopt;
    ::gui::FileQuestion question;
    question.filter = filter;
    question.start = initial;
    std::optional<std::string> chosen;
    guibridge::runOnGuiThread([&]() { chosen = ::gui::chooseOpenFile(question); });
    // Scripts get the file with the system's own separators.
    if (chosen)
      for (char& c : *chosen)
        if (c == '/') c = '\\';
    return chosen;
  }
};

}  // namespace

std::shared_ptr<DialogProvider> makeSystemDialogs() { return std::make_shared<SystemDialogs>(); }

}  // namespace util
