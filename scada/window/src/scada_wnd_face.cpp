#include "scada_wnd_face.h"

#include <cstring>

#include "objmodel/named_call.h"
#include "scada/window/cwnd_scada.h"

namespace scada {

uint8_t ScadaWndFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (window_ != nullptr) return window_->entry(record);
  if (std::strcmp(record->name, "delete") == 0 && record->argc == 0) {
    delete this;
    return 1;
  }
  return 0;
}

}  // namespace scada
