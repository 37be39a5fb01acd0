// The system's dialog provider: Qt widgets on the GUI thread when a QApplication exists,
// otherwise the console answers (message boxes on standard error, dialogs cancelled).
#include <unistd.h>

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

#include "gui/application.h"
#include "gui/chooser.h"
#include "gui/message_box.h"
#include "gui/qt_interop.h"
#include "platform/ospath.h"
#include "platform/script_lock.h"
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
    if (!::gui::userCanAnswer()) return std::nullopt;
    std::optional<uint32_t> chosen;
    guibridge::runOnGuiThread([&]() {
      QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
      QColor colour;
      {
        platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
        colour = QColorDialog::getColor(start, nullptr);
      }
      if (colour.isValid())
        chosen = static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
                 static_cast<uint32_t>(colour.blue()) << 16;
    });
    return chosen;
  }

  std::optional<std::string> selectFile(const std::string& initial,
                                        const std::string& filter) override {
    if (!::gui::userCanAnswer()) return std::nullopt;
    std::optional<std::string> chosen;
    guibridge::runOnGuiThread([&]() {
      QString start;
      if (!initial.empty())
        if (auto os = platform::toOsPath(initial)) start = QString::fromUtf8(os->c_str());
      QString file;
      {
        platform::ScriptLock::ModalLoop loop;  // other threads' scripts go on meanwhile
        file = QFileDialog::getOpenFileName(nullptr, QString(), start, ::gui::qtText(filter));
      }
      if (file.isEmpty()) return;
      std::string path = platform::fromOsPath(QFileInfo(file).absoluteFilePath().toStdString());
      for (char& c : path)
        if (c == '/') c = '\\';
      chosen = path;
    });
    return chosen;
  }
};

}  // namespace

std::shared_ptr<DialogProvider> makeSystemDialogs() { return std::make_shared<SystemDialogs>(); }

}  // namespace util
