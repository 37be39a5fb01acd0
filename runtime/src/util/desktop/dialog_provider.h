// The modal dialogs behind the dialog services. The system's provider shows Qt widgets
// when the process has a QApplication and otherwise answers as the console does (message
// boxes on standard error, every dialog cancelled); tests put a recording fake in place.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace util {

class DialogProvider {
public:
  virtual ~DialogProvider() = default;

  // A message box with an OK button; texts in GBK; owner a window handle or 0 (none).
  // Returns when the user has closed it.
  virtual void messageBox(int32_t owner, const std::string& text, const std::string& caption) = 0;

  // The colour dialog opened on `initial` (0x00BBGGRR); the chosen colour, nullopt when
  // cancelled.
  virtual std::optional<uint32_t> selectColor(uint32_t initial) = 0;

  // The open-file dialog. initial: a full system path ("Z:\dir\name") or ""; filter: in Qt's
  // form ("Text (*.txt);;All (*.*)") or "". The chosen file as a full system path with "\"
  // separators, nullopt when cancelled.
  virtual std::optional<std::string> selectFile(const std::string& initial,
                                                const std::string& filter) = 0;
};

// The provider in use: the one installed by setDialogProvider, else the system's.
std::shared_ptr<DialogProvider> dialogProvider();

// Installs a provider (null restores the system's) and returns the one installed before.
std::shared_ptr<DialogProvider> setDialogProvider(std::shared_ptr<DialogProvider> provider);

}  // namespace util
