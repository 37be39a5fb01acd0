#include "scada/bricks/brick_face.h"

#include <cstring>

#include "objmodel/named_call.h"

namespace scada {

uint8_t BrickFace::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  if (ScadaBrick* target = brick()) return target->entry(record);
  return std::strcmp(record->name, "delete") == 0 ? answerDelete(record) : 0;
}

}  // namespace scada
