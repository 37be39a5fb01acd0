// dlgScada: a SCADA page shown as a modal dialog ("Dlg Scada", 899 x 492 client pixels) with
// values passed in through the page's context and read back after OK. Its script face answers
// "delete", "onOK", "onCancel", "setBgnTransparent" and "clearBgnTransparent"; none of them
// shows the dialog. The page inside ends the dialog through its "$$scadaWndParent".
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gui/window.h"
#include "objmodel/script_object.h"
#include "objmodel/value.h"

class CwndSCADA;

namespace gui {
class ModalDialog;
}

class dlgScada : public objmodel::ScriptObject, public gui::WindowEvents {
public:
  // The fixed client size of the dialog (599 x 303 dialog units of the 8-point dialog font).
  static constexpr int kClientWidth = 899;
  static constexpr int kClientHeight = 492;
  static constexpr int kPageId = 100;
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  dlgScada();
  virtual ~dlgScada();

  uint8_t entry(YUB_CallRecord* record) noexcept override;

  std::string pagePath;
  // Makes pageVars an object when needed and sets the entry; false when that fails.
  bool setPageVar(const char* name, YUB_X* value);
  // Shows the dialog owned by the active top-level window (none: centred on the screen),
  // loads the page and waits; answers 1 (OK) or 2 (Cancel, Escape, the close box).
  int runModal();
  // The page window (alive until the dialog ends); its context is read after OK.
  CwndSCADA* page() { return page_.get(); }
  // The dialog's window handle while it runs; 0 otherwise.
  int32_t handle() const;
  bool bgnTransparent() const { return bgnTransparent_ != 0; }

  // Ends a running dialog; "onOK" first copies the runner's extern variables to the context.
  void onOK();
  void onCancel();
  void setBgnTransparent(bool on) { bgnTransparent_ = on ? 1 : 0; }

  // gui::WindowEvents: the page window follows the dialog's client area.
  void onSize(int width, int height) override;

protected:
  void endContent() noexcept override;
  void destroy() noexcept override { delete this; }

private:
  void initDialog();
  void sizeToPage();
  void endWith(int code);
  void teardown() noexcept;

  YUB_X pageVars_;
  std::unique_ptr<CwndSCADA> page_;
  uint8_t bgnTransparent_ = 1;
  std::unique_ptr<gui::ModalDialog> dialog_;
  bool running_ = false;
  bool busy_ = false;  // initialising or running: an end of the object waits
  int earlyEnd_ = 0;  // an end asked for before the dialog ran
  bool teardownPending_ = false;
};

namespace scada {
// Runs the page modally with the "$" entries of `object` as input; after OK the object is
// emptied and gets a deep copy of the page's "$$dlgOutput" (when set). 1 for OK, else 0.
int doModal(const std::string& path, YUB_IEntry* object);
// A brick's property page in this modal dialog (the page window's DesignSurface runs it):
// the page edits the brick through `edited` ("$$editObj"); after OK its "$$echoProps" goes
// to `echo`. True for OK.
bool runPropertyPage(const std::string& page, YUB_X& edited, YUB_X& echo);
}  // namespace scada
