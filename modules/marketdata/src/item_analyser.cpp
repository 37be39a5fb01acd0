// The item analyser: message handling and its script methods.
#include "item_analyser.h"

#include "item_methods.h"
#include "objmodel/named_call.h"
#include "result_object.h"

namespace marketdata {

// Only the three message types reach a handler, and each handler takes the lock itself. Any other
// type is ignored, and the answer is false in every case.
bool ItemAnalyser::onMessage(const RVK_Message& message) {
  switch (message.getType()) {
    case RVK_Message_ItemReport::kType:
      onReport(static_cast<const RVK_Message_ItemReport&>(message));
      break;
    case RVK_Message_ItemTradeTick::kType:
      addTick(static_cast<const RVK_Message_ItemTradeTick&>(message));
      break;
    case RVK_Message_GroupDateTime::kType:
      onGroup(static_cast<const RVK_Message_GroupDateTime&>(message));
      break;
  }
  return false;
}

bool ItemAnalyser::onReport(const RVK_Message_ItemReport& report) {
  Hold hold(lock());
  return state_.applyReport(report, rules_);
}

// The record is copied out before the hold ends, because applyTick answers a pointer into the
// ticks vector and the next stored tick may reallocate that vector.
std::optional<TickRecord> ItemAnalyser::addTick(const RVK_Message_ItemTradeTick& tick) {
  Hold hold(lock());
  const TickRecord* stored = state_.applyTick(tick, rules_);
  if (stored == nullptr) return std::nullopt;
  return *stored;
}

void ItemAnalyser::onGroup(const RVK_Message_GroupDateTime& group) {
  Hold hold(lock());
  state_.applyGroup(group);
}

void ItemAnalyser::setItemcode(std::string code) {
  Hold hold(lock());
  state_.itemcode = std::move(code);
}

std::string ItemAnalyser::itemcode() const {
  Hold hold(lock());
  return state_.itemcode;
}

void ItemAnalyser::setSynthesizeNominalTicks(bool on) {
  Hold hold(lock());
  rules_.synthesizeNominalTicks = on;
}

// The input is built before the lock is taken and then filled in one hold, so the header and the
// ticks come from the same moment. Each kept tick gets the state's date, since a stored record has
// none. With a date below 1 only the header is answered, and buildMinuteBars then gives no bars.
BarInput ItemAnalyser::barInput() const {
  BarInput input;
  Hold hold(lock());
  input.date = state_.date;
  input.prvClose = state_.prvClose;
  input.open = state_.open;
  if (state_.date < 1) return input;
  for (const TickRecord& tick : state_.ticks) {
    if (!isAutoMatched(tick.type)) continue;
    ITEM_TRADETICKDATA copy;
    static_cast<TradeFields&>(copy) = tick;
    copy.date = state_.date;
    copy.time = tick.time;
    copy.direction = tick.direction;
    input.ticks.push_back(copy);
  }
  return input;
}

uint8_t answerMinutesData(YUB_CallRecord* r, const BarInput& input) noexcept {
  try {
    int32_t minutes = 0;
    // A minutes argument that is not an integer fails the call. Building and writing run on the
    // copied input, outside any analyser lock.
    if (!r->argv[0]->getInt(minutes)) return 0;
    return writeMinuteBars(buildMinuteBars(input, minutes), *r->result) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

namespace {

ItemAnalyser* self(YUB_IEntry* face) { return Analyser::of<ItemAnalyser>(face); }

// "getReport" (arguments not examined): the thirteen fields, set inside the lock.
uint8_t getReport(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  if (face == nullptr) return 0;
  // A call without a result succeeds and writes nothing.
  if (r->result == nullptr) return 1;
  ItemAnalyser* analyser = self(face);
  // Made and emptied before the lock: emptying may release the last reference to another
  // analyser, whose end waits for a publication that may be waiting for this lock.
  ResultObject out(*r->result);
  if (!out.ok()) return 0;
  Hold hold(analyser->lock());
  // The reference is valid only while this hold lasts.
  const ItemState& s = analyser->stateLocked();
  out.setInt("date", s.date);
  out.setInt("time", s.time);
  out.setInt("lastTime", s.lastTime);
  out.setReal("prvClose", s.prvClose);
  out.setReal("open", s.open);
  out.setReal("high", s.high);
  out.setReal("low", s.low);
  out.setReal("nominal", s.nominal);
  out.setReal("bid", s.bid);
  out.setReal("ask", s.ask);
  out.setReal("shares", s.shares);
  out.setReal("turnover", s.turnover);
  out.setReal("prvOI", s.prvOI);
  return 1;
}

// "getMinutesData" (N: a number of minutes).
uint8_t getMinutesData(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  if (face == nullptr || !objmodel::argcIs(r, 1) || !objmodel::argsPresent(r)) return 0;
  if (r->result == nullptr) return 1;
  try {
    // barInput copies under the lock and returns before the bars are built, so building them does
    // not hold the lock that message handling needs.
    return answerMinutesData(r, self(face)->barInput());
  } catch (...) {
    return 0;
  }
}

// These are the names scripts call; delete and the two item-code methods are shared with the item
// ticks analyser.
constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteAnalyser},
    {"setItemcode", &setItemcodeMethod<ItemAnalyser>},
    {"getItemcode", &getItemcodeMethod<ItemAnalyser>},
    {"getReport", &getReport},
    {"getMinutesData", &getMinutesData},
};

}  // namespace

const YUB_Container* ItemAnalyser::methods() const noexcept {
  // The table is built on the first call and kept for the process; C++ runs that first
  // construction once even with concurrent callers.
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace marketdata
