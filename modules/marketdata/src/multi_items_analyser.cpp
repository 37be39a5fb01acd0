// The multi-items analyser: members, turnover flows and its script methods.
#include "multi_items_analyser.h"

#include "objmodel/named_call.h"
#include "objmodel/proxies.h"

namespace marketdata {

// Members are created in addItem and owned here alone, so each is destroyed with this analyser.
MultiItemsAnalyser::~MultiItemsAnalyser() {
  for (auto& [code, member] : members_) member->destroy();
}

// Runs under this analyser's lock, taken inside the source's publication. Reports and trade ticks
// go only to the member whose code matches, so codes outside the set are dropped. A group date and
// time reaches every member. The answer is always false.
bool MultiItemsAnalyser::onMessage(const RVK_Message& message) {
  Hold hold(lock());
  switch (message.getType()) {
    case RVK_Message_ItemReport::kType: {
      const auto& report = static_cast<const RVK_Message_ItemReport&>(message);
      auto found = members_.find(report.itemcode);
      if (found != members_.end()) found->second->onReport(report);
      break;
    }
    case RVK_Message_ItemTradeTick::kType: {
      const auto& tick = static_cast<const RVK_Message_ItemTradeTick&>(message);
      auto found = members_.find(tick.itemcode);
      if (found == members_.end()) break;
      // A tick counts towards the totals only when the member stored it and its type is
      // automatically matched. A direction other than the three constants adds to no total.
      std::optional<TickRecord> stored = found->second->addTick(tick);
      if (!stored || !isAutoMatched(stored->type)) break;
      if (stored->direction == kDirectionIn) totals_.in += stored->turnover;
      else if (stored->direction == kDirectionOut) totals_.out += stored->turnover;
      else if (stored->direction == kDirectionUnknown) totals_.unknown += stored->turnover;
      break;
    }
    case RVK_Message_GroupDateTime::kType:
      for (auto& [code, member] : members_)
        member->onGroup(static_cast<const RVK_Message_GroupDateTime&>(message));
      break;
  }
  return false;
}

// The lock covers the duplicate check through the insertion, so concurrent calls with one code
// make one member. If storing throws, the new member is destroyed instead of leaked.
void MultiItemsAnalyser::addItem(const std::string& code) {
  if (code.empty()) return;
  Hold hold(lock());
  if (members_.count(code) != 0) return;
  ItemAnalyser* member = ItemAnalyser::create();
  if (member == nullptr) return;
  member->markEmbedded();
  member->setItemcode(code);
  try {
    members_.emplace(code, member);
  } catch (...) {
    member->destroy();
  }
}

// Ticks the members already hold are not summed again, so later totals cover only ticks added
// after this call.
void MultiItemsAnalyser::clearTotals() {
  Hold hold(lock());
  totals_ = TurnoverTotals{};
}

std::size_t MultiItemsAnalyser::memberCount() const {
  Hold hold(lock());
  return members_.size();
}

ItemAnalyser* MultiItemsAnalyser::member(const std::string& code) const {
  Hold hold(lock());
  auto found = members_.find(code);
  return found == members_.end() ? nullptr : found->second;
}

// Needs exactly one present argument holding a container; otherwise it answers 0. Elements that
// cannot be read or are not strings are skipped silently, and addItem ignores empty or repeated
// codes, so a list with no usable code still answers 1. An exception answers 0 but keeps the codes
// added before it. The result is not touched.
uint8_t addItemsMethod(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  if (face == nullptr || !objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  const Wrapper_YUB_IContainer list(*r->argv[0]);
  if (!list.hasTarget()) return 0;
  try {
    MultiItemsAnalyser* self = Analyser::of<MultiItemsAnalyser>(face);
    for (int32_t i = 0, n = list.getSize(); i < n; ++i) {
      YUB_X index(i), element;
      std::string code;
      if (list.get(&index, &element) == 1 && element.isString() && element.getString(code))
        self->addItem(code);
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

namespace {

// The getters of the three totals (arguments not examined).
template <double TurnoverTotals::*total>
uint8_t getTotal(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  // With no result there is nothing to fill, so the call succeeds without reading the totals.
  if (face == nullptr) return 0;
  if (r->result == nullptr) return 1;
  MultiItemsAnalyser* self = Analyser::of<MultiItemsAnalyser>(face);
  double value;
  {
    Hold hold(self->lock());
    value = self->totalsLocked().*total;
  }
  r->result->setReal(value);  // outside the lock: it may release what the result held
  return 1;
}

uint8_t clearTurnoverFlow(YUB_IEntry* face, YUB_CallRecord*) noexcept {
  if (face == nullptr) return 0;
  Analyser::of<MultiItemsAnalyser>(face)->clearTotals();
  return 1;
}

// Minute bars belong to one item; a set of items has none, so the name is refused.
uint8_t noMinutesData(YUB_IEntry*, YUB_CallRecord*) noexcept { return 0; }

// Script names and their handlers; the table in methods() is built from this once and shared by
// every instance.
constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteAnalyser},
    {"addItems", &addItemsMethod},
    {"getTurnoverInMarket", &getTotal<&TurnoverTotals::in>},
    {"getTurnoverOutMarket", &getTotal<&TurnoverTotals::out>},
    {"getTurnoverUnknownDir", &getTotal<&TurnoverTotals::unknown>},
    {"clearTurnoverFlow", &clearTurnoverFlow},
    {"getMinutesData", &noMinutesData},
};

}  // namespace

const YUB_Container* MultiItemsAnalyser::methods() const noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace marketdata
