// The browser's application object: the face of the main frame that every page and bar
// page receives as `$$main` and that scripts reach through "Util::getApp". It answers 34
// method names from one table; every other name goes to an extension container, so scripts
// can keep their own values on `$$main`. Pages queue page commands on it ("asynRefreshPage",
// "asynReloadPage", "requestNewPage") that the frame runs on its 10 ms timer.
//
// It is never put into the runtime's life-cycle list: reference counts sent for it change
// nothing and it lives as long as its frame. Calls arriving on another thread than the GUI
// thread (page workers) are run on the GUI thread while the caller waits; the wait lets go
// of the caller's script lock and gives up when the caller is asked to stop (answer 0).
#pragma once
#include <cstdint>
#include <string>

#include "browser/frame/app_window.h"
#include "browser/core/frame_model.h"
#include "objmodel/abi.h"
#include "objmodel/value.h"

namespace browser {

// The type-to-search switch ("switchSmartKeyboard"): process-wide, off at start. The key
// pipeline reads it before it offers typed characters to the search dialog.
bool typeToSearchOn();
void setTypeToSearch(bool on);

class AppObject final : public YUB_IEntry {
public:
  // The extension container is made at once (needs the runtime; without one it stays none
  // and unknown names are refused).
  AppObject(FrameModel& model, AppWindow& window);
  ~AppObject();
  AppObject(const AppObject&) = delete;
  AppObject& operator=(const AppObject&) = delete;

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  // Adds a page-command record at the end of the queue (made a container when it is not
  // one). True.
  bool pushAsyncCmd(YUB_X& record);
  // One timer tick: runs, front first, the records queued before the tick began; records
  // that those queue wait for the next tick. Records without an object, with an unknown
  // name, or whose page has gone are dropped.
  void runAsyncCmd();
  // Records waiting.
  int32_t queuedCount();

  YUB_X& extension() { return extension_; }
  FrameModel& model() { return model_; }
  AppWindow& window() { return window_; }

  // The handlers of the method table, by the table's names; each checks its arguments,
  // answers the handled byte and writes the result only when the record has one.
  struct Methods;

private:
  uint8_t dispatch(YUB_CallRecord* record) noexcept;
  void runOne(YUB_X& record);

  FrameModel& model_;
  AppWindow& window_;
  YUB_X extension_;
  YUB_X queue_;
};

}  // namespace browser
