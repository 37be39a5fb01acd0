// The tool's questions answered by widgets: message boxes through the window layer (whose
// chooser seam answers them in tests), the open-file dialog and the API name dialog.
#pragma once
#include <QDialog>

#include "prompts.h"

class QLineEdit;

namespace scripttool {

// The API name dialog: caption "Dialog", the label "API Name:", one edit, OK and Cancel.
class ApiNameDialog : public QDialog {
  Q_OBJECT
public:
  explicit ApiNameDialog(QWidget* parent = nullptr);
  QLineEdit* nameEdit() const { return edit_; }

private:
  QLineEdit* edit_;
};

class WidgetPrompts : public Prompts {
public:
  // owner: the window the dialogs are shown over (may be null).
  explicit WidgetPrompts(QWidget* owner = nullptr) : owner_(owner) {}
  void setOwner(QWidget* owner) { owner_ = owner; }

  void showMessage(const std::string& text) override;
  std::optional<std::string> chooseScriptFile(const std::string& initialName,
                                              const std::string& filter,
                                              const std::string& defaultSuffix) override;
  std::optional<std::string> askApiName() override;
  std::optional<int> askYesNoCancel(const std::string& text) override;
  std::optional<std::string> chooseSaveFile(const std::string& folder, const std::string& filter,
                                            const std::string& defaultSuffix) override;

private:
  QWidget* owner_;
};

}  // namespace scripttool
