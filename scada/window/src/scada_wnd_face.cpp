#include "scada_wnd_face.h"

#include <cstring>

#include "objmodel/named_call.h"
#include "scada/bricks/brick_face.h"
#include "threads/gui_marshal.h"

namespace scada {

uint8_t ScadaWndFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  const bool isDelete = std::strcmp(record->name, "delete") == 0;
  // Once the window has gone (it detaches under the script lock, which the caller holds)
  // the face answers on any thread: a stopped worker whose runner lets go of the page's last
  // value of it at the program's end is not served by the GUI thread any more.
  if (window_ == nullptr) return isDelete ? answerDelete(record) : 0;
  // A worker's call runs on the GUI thread, where the window comes and goes.
  if (offGuiThread()) return entryOnGuiThread(this, record);
  if (window_ != nullptr && isDelete && !mayReach(this)) {
    // The runtime's final "delete" while the window lives: the face goes, not the window.
    YUB_IEntry* window = window_;
    window_ = nullptr;
    if (ending_ != nullptr) ending_(window, this);
    return answerDelete(record);
  }
  if (window_ != nullptr) return window_->entry(record);
  return isDelete ? answerDelete(record) : 0;
}

}  // namespace scada
