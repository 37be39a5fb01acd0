// The questions the tool asks its user: a message, a script file to load, a new API's name.
// The dialog asks them through this seam; the widget answers come from widget_prompts.h, and
// tests answer them directly.
#pragma once
#include <optional>
#include <string>

namespace scripttool {

class Prompts {
public:
  virtual ~Prompts() = default;
  // A message box with an OK button (GBK text).
  virtual void showMessage(const std::string& text) = 0;
  // The open-file dialog: the chosen file's system path, nullopt when cancelled.
  // initialName is the proposed name, filter the filter text, defaultSuffix the extension
  // given to a name typed without one.
  virtual std::optional<std::string> chooseScriptFile(const std::string& initialName,
                                                      const std::string& filter,
                                                      const std::string& defaultSuffix) = 0;
  // The API name dialog: the name typed (GBK, possibly empty) on OK, nullopt on Cancel.
  virtual std::optional<std::string> askApiName() = 0;
  // A question with Yes, No and Cancel (GBK text): the answer as the window layer's message
  // boxes give it (gui::IDYES, IDNO, IDCANCEL); nullopt when nobody can be asked.
  virtual std::optional<int> askYesNoCancel(const std::string& text) = 0;
  // The save-file dialog: the chosen file's system path (defaultSuffix given to a name typed
  // without an extension, an existing file replaced only when the user says so), nullopt
  // when cancelled.
  virtual std::optional<std::string> chooseSaveFile(const std::string& folder,
                                                    const std::string& filter,
                                                    const std::string& defaultSuffix) = 0;
};

}  // namespace scripttool
