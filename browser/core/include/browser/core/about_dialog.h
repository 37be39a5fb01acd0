// The about box: the browser's name and version and a list box the box fills as it opens.
// Opened by the application's about command and by the application object's "showAbout".
#pragma once
#include <QDialog>

class QLabel;
class QListWidget;

namespace browser {

class AboutDialog final : public QDialog {
  Q_OBJECT
public:
  explicit AboutDialog(QWidget* parent = nullptr);

  QLabel* firstLine() const { return firstLine_; }
  QListWidget* list() const { return list_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  QLabel* firstLine_;
  QListWidget* list_;
};

// Shows the about box modally over `parent`.
void showAboutBox(QWidget* parent);

}  // namespace browser
