// The rules by which an analyser takes reports, ticks and group messages.
#include "item_state.h"

namespace marketdata {

namespace {

// Stores value into field when it differs; true when it did.
template <class T>
bool store(T& field, T value) {
  // An unchanged value counts as no change, which keeps lastTime and synthetic ticks from moving
  // on repeated reports.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

bool ItemState::applyReport(const RVK_Message_ItemReport& report, const ItemRules& rules) {
  // Reports that arrive before a positive group date, or that carry another code, are dropped.
  if (date <= 0 || report.itemcode != itemcode) return false;
  const float asFloat = static_cast<float>(report.value);
  bool changed = false;
  switch (report.fieldId) {
    case kNominal: changed = store(nominal, asFloat); break;
    case kBid: changed = store(bid, asFloat); break;
    case kAsk: changed = store(ask, asFloat); break;
    case kOpen: changed = store(open, asFloat); break;
    case kHigh: changed = store(high, asFloat); break;
    case kLow: changed = store(low, asFloat); break;
    case kPrvClose: changed = store(prvClose, asFloat); break;
    // With keepPrvOI off, the field is left alone and the report counts as no change.
    case kPrvOI: changed = rules.keepPrvOI && store(prvOI, report.value); break;
    case kShares: changed = store(shares, report.value); break;
    case kTurnover: changed = store(turnover, report.value); break;
    default: return false;
  }
  if (!changed) return false;
  // lastTime only moves forward: a report stamped earlier than the latest applied one leaves it as
  // it is.
  if (report.time > lastTime) lastTime = report.time;
  // The synthetic tick has type ' ', the latest report time and the new nominal, and it keeps the
  // unknown direction. Because it counts as auto-matched, it later enters the bars.
  if (report.fieldId == kNominal && rules.synthesizeNominalTicks) {
    TickRecord made;
    made.type = ' ';
    made.time = lastTime;
    made.price = nominal;
    ticks.push_back(made);
  }
  return true;
}

uint8_t ItemState::directionOf(char type, float price) const {
  // Trades of type 'P' or 'U' skip the quote test. Example: with bid 10 and ask 11 the mid is
  // 10.5, so a price of 10.75 goes in, while 10.5 itself falls through to the tick test.
  if (type != 'P' && type != 'U') {
    if (ask > 0 && price >= ask) return kDirectionIn;
    if (bid > 0 && price <= bid) return kDirectionOut;
    if (bid > 0 && ask > 0) {
      const float mid = (ask + bid) * 0.5f;
      if (price < mid) return kDirectionOut;
      if (price > mid) return kDirectionIn;
    }
  }
  // Otherwise the move from the last stored tick decides, and an unchanged price repeats that
  // tick's direction.
  if (!ticks.empty()) {
    const TickRecord& last = ticks.back();
    if (price > last.price) return kDirectionIn;
    if (price < last.price) return kDirectionOut;
    return last.direction;
  }
  if (prvClose > 0) {
    if (price > prvClose) return kDirectionIn;
    if (price < prvClose) return kDirectionOut;
  }
  return kDirectionUnknown;
}

const TickRecord* ItemState::applyTick(const RVK_Message_ItemTradeTick& tick,
                                       const ItemRules& rules) {
  if (date <= 0 || tick.itemcode != itemcode) return nullptr;
  if (!ticks.empty()) {
    const TickRecord& last = ticks.back();
    // A tick that is not later than the last stored one in (time, seq) order is dropped, so
    // duplicates and late arrivals never enter the list.
    if (tick.time < last.time || (tick.time == last.time && tick.seq <= last.seq)) return nullptr;
  }
  if (rules.autoMatchedOnly && !isAutoMatched(tick.type)) return nullptr;
  TickRecord record;
  static_cast<TradeFields&>(record) = tick;
  record.type = tick.type;
  record.time = tick.time;
  record.seq = tick.seq;
  record.direction = directionOf(tick.type, tick.price);
  ticks.push_back(record);
  return &ticks.back();
}

void ItemState::applyGroup(const RVK_Message_GroupDateTime& group) {
  const char first = itemcode.empty() ? '\0' : itemcode[0];
  if (first != group.group) return;
  if (date != group.date) reset();
  date = group.date;
  time = group.time;
}

void ItemState::reset() {
  ItemState fresh;
  // The code is moved out before the assignment, since the assignment replaces every field.
  fresh.itemcode = std::move(itemcode);
  *this = std::move(fresh);
}

}  // namespace marketdata
