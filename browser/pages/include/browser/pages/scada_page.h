// The SCADA page: a "SCADA:" command or a page file shown in a SCADA page window made by
// the SCADA module ("SCADA::newScadaObj") and driven by method name. Every load gives the
// page a fresh context holding only `$$main`, the frame's face. Without the SCADA module
// the window object is none and the page shows nothing. GUI thread only.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "objmodel/value.h"
#include "browser/pages/failure_note.h"
#include "browser/pages/page.h"

namespace browser {

// The address of a page file opened from disk, as the page and its history both keep it:
// "SCADA://" + the path with every "\" separator written as "/".
std::string scadaAddressOf(const std::string& path);

class CyubPage_SCADA final : public YUB_IPage {
public:
  CyubPage_SCADA();
  ~CyubPage_SCADA() override;
  CyubPage_SCADA(const CyubPage_SCADA&) = delete;
  CyubPage_SCADA& operator=(const CyubPage_SCADA&) = delete;

  bool save() override { return false; }
  int getType() override { return kPageScada; }
  // Once: the window object's window as a child of the parent, with the first free id
  // from 4000, shown. True.
  bool createWnd(int32_t parentWindow) override;
  // "SCADA:" in any case: the command kept and the path after its first eight bytes
  // loaded; true. Any other text, or a value that is no command: false.
  bool openCmd(YUB_X& command) override;
  bool ownsCtrlId(int id) override;
  // Destroys the window (the window object stays) and forgets the note.
  void destroyWnd() override;
  // Shown: raised, focused and activated; hidden: lowered.
  void show(bool visible) override;
  void resize() override;
  void goBack() override {}
  void goForward() override {}
  // The same file again with a fresh context.
  void refresh() override { loadFile(std::nullopt); }
  // The file path, or the note while the path is empty. True.
  bool getTitle(std::string& out) override;
  bool getTabTitle(std::string& out) override { return getTitle(out); }
  // The command. True.
  bool getUrl(std::string& out) override;
  bool activate(bool) override { return false; }
  // The title as a person reads it: the file's path in this host's form, or the note.
  ShownTitle shownTitle() const;

  // A page file from disk: the command scadaAddressOf(path), the note the path, then
  // loaded. True.
  bool openPath(const std::string& path);
  // Loads the path (or the current file again) with a fresh context holding `$$main`,
  // then fits the window. A file that is missing or unreadable, or whose script does not
  // compile, leaves the page empty: the failure note then tells the path and the reason.
  void loadFile(const std::optional<std::string>& path);
  // The failure note of the last load (not shown when it loaded).
  const FailureNote& failure() const { return failure_; }

  YUB_X& windowObject() { return window_; }
  // True when the object stands for this page's window: the window object itself, or the
  // face its page scripts know it by (the context's `$$scadaWnd`, which passes every call on
  // to the window while it lives and answers 0 once the window is released). False for null.
  bool isWindow(YUB_IEntry* object);
  int32_t windowHandle() const;
  const std::string& command() const { return command_; }
  const std::string& filePath() const { return filePath_; }
  const std::string& note() const { return note_; }

private:
  int32_t parent_ = 0;
  std::string command_;
  std::string filePath_;
  std::string note_;
  YUB_X window_;
  FailureNote failure_;
};

}  // namespace browser
