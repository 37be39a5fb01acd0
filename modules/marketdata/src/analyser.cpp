// The script face every analyser shares.
#include "analyser.h"

#include "objmodel/container.h"
#include "objmodel/named_call.h"

namespace marketdata {

uint8_t Analyser::entry(YUB_CallRecord* record) noexcept {
  // An ended analyser is answered through answerEnded without consulting its name table.
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methods(), record);
}

void Analyser::destroy() noexcept {
  detachAll(this);
  delete this;
}

uint8_t deleteAnalyser(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // Refused for a null face, for any arguments and for an embedded analyser.
  if (self == nullptr || !objmodel::argcIs(r, 0)) return 0;
  Analyser* analyser = Analyser::of<Analyser>(self);
  if (analyser->embedded()) return 0;
  return analyser->answerDelete(r);
}

}  // namespace marketdata
