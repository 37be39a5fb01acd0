// A page window's loads and closes as handed-over calls see them (page_phase.h).
#include "scada/window/page_phase.h"

#include <cassert>

namespace scada {

PagePhase::Scope::Scope(PagePhase& phase, Kind kind, int depth) : phase_(phase), kind_(kind) {
  if (!phase_.busy()) phase_.depth_ = depth;
  ++(kind_ == Kind::Load ? phase_.loads_ : phase_.closes_);
}

PagePhase::Scope::~Scope() {
  int& count = kind_ == Kind::Load ? phase_.loads_ : phase_.closes_;
  assert(count > 0 && "every phase left was entered");
  --count;
}

PagePhase::LoadAnswer PagePhase::load(int depth) const {
  if (closes_ > 0) return LoadAnswer::Refuse;
  if (loads_ > 0 && depth > depth_) return LoadAnswer::Queue;
  return LoadAnswer::Run;
}

}  // namespace scada
