// The page context's "$$scadaWnd": a small object that passes every call to its page window
// while the window lives and answers 0 once the window has gone. It is listed and counted
// like any script object, so the window never holds a count on itself and a window the
// host releases is freed even though its page keeps "$$scadaWnd".
#pragma once
#include "objmodel/script_object.h"

namespace scada {

class ScadaWndFace final : public objmodel::ScriptObject {
public:
  // Told when the runtime's final "delete" takes the face while its window lives.
  using EndingHook = void (*)(YUB_IEntry* window, const ScadaWndFace* face) noexcept;
  ScadaWndFace(YUB_IEntry* window, EndingHook ending) : window_(window), ending_(ending) {}
  // While attached: the window's answer ("delete" included: a script deleting its window),
  // but for the runtime's final "delete", which ends the face alone. Detached: "delete" is
  // the shared end of script objects, anything else is 0.
  uint8_t entry(YUB_CallRecord* record) noexcept override;
  // The window is going: later calls answer 0.
  void detach() { window_ = nullptr; }

protected:
  void endContent() noexcept override {}
  void destroy() noexcept override { delete this; }

private:
  YUB_IEntry* window_;
  EndingHook ending_;
};

}  // namespace scada
