// The script tool's dialog: a thin widget over ScriptTool. On the left the subset combo, the
// three buttons and the API list; on the right the script editor above the read-only output
// pane; menus "File", "Debug" and 帮助 (the About item). Texts cross between GBK and
// QString here only.
#pragma once
#include <QDialog>
#include <QIcon>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "gui/gbk_input.h"

class QAction;
class QComboBox;
class QListWidget;
class QMenuBar;
class QPushButton;

namespace gui {
class TextFeed;
}

namespace scripttool {

class ScriptTool;

class ToolDialog : public QDialog {
  Q_OBJECT
public:
  // The menu commands, by the ids the tool has always used.
  enum Command {
    LoadScriptFile = 32771,
    Execute = 32772,
    Exit = 32773,
    ClearOutput = 32774,
    ClearContext = 32775,
    ClearAll = 32776,
    About = 0x0010,  // the About item, numbered as system-menu items are
  };
  // How often the output pane follows the buffer.
  static constexpr int kFlushMilliseconds = 300;
  // The dialog's size when it is not maximised: the size of its template.
  static constexpr int kNormalWidth = 640;
  static constexpr int kNormalHeight = 480;

  // Builds the controls and runs the tool's initialisation: the subsets without a
  // selection, the print handlers, the output timer, the folder listing, the debug switch.
  // The dialog carries the tool's icon and asks to be shown maximised.
  explicit ToolDialog(ScriptTool& tool, QWidget* parent = nullptr);
  ~ToolDialog() override;

  QComboBox* subsets() const { return subsets_; }
  QListWidget* apiList() const { return apiList_; }
  QPlainTextEdit* editor() const { return editor_; }
  QPlainTextEdit* output() const { return output_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* testButton() const { return test_; }
  QPushButton* saveButton() const { return save_; }
  QAction* command(Command id) const { return commands_.at(id); }
  QWidget* client() const { return client_; }

  // Timer 1: the pane takes the buffer's text when it changed (bit by bit, long lines as
  // rows); otherwise it is not touched.
  void flushOutput();

  // Told each time the output pane has taken new text (the inspection hook listens here).
  std::function<void()> onOutputShown;

  // Esc, "Exit" and closing the window: asked first when the editor holds typed text.
  void reject() override;
  // The editor holds text that was typed (not as loaded from or saved to a file). A script
  // still going in, or the part of one whose loading Esc stopped, is not (it is read-only).
  bool holdsTypedScript() const;
  // The editor's text, each line whole (a long line shows as rows).
  QString editorText() const;
  // True while a script's file still goes into the editor.
  bool loading() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showMaximizedOnStart();
  void buildMenus();
  void buildControls();
  void layoutControls();
  void fillApiList();
  void showCurrentApi();
  void addApi();
  void saveScript();
  void loadScriptFile();
  void showAbout();
  std::string scriptToRun() const;
  // Runs a command that runs scripts or lets go of their values: at once when the script
  // lock can be had, else kept, in order with the commands after it, until it frees (a
  // worker of a window a script made may keep it for long). The text to run is the one the
  // user asked for when asking.
  void underLock(std::function<void()> command);
  // Typed text may be replaced or dropped (asked when there is any, `action` saying why).
  bool mayDropTypedScript(const char* action);
  // The editor shows a file's text, put in bit by bit while the tool answers (Esc in the
  // editor stops it, the part shown then read-only and never saved): once it is all in, it
  // is what counts as not typed.
  void showScript(const std::string& fileText);

  ScriptTool& tool_;
  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
  QComboBox* subsets_ = nullptr;
  QListWidget* apiList_ = nullptr;
  gui::GbkPlainTextEdit* editor_ = nullptr;
  gui::RowsTextEdit* output_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* test_ = nullptr;
  QPushButton* save_ = nullptr;
  std::map<Command, QAction*> commands_;
  QIcon icon_;
  QTimer flushTimer_;
  QString fileText_;  // the editor's text as last loaded from or saved to a file
  std::unique_ptr<gui::TextFeed> feed_;  // the last file's text on its way into the editor
  std::unique_ptr<gui::TextFeed> outputFeed_;  // the output buffer on its way into the pane
  int shownRow_ = -1;  // the API list's row whose script the editor was given
};

}  // namespace scripttool
