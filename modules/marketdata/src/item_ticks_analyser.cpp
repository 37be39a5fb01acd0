// The item ticks analyser: message handling, the ten-tick statistics and its script methods.
#include "item_ticks_analyser.h"

#include "item_methods.h"
#include "result_object.h"

namespace marketdata {

// Example: with 12 ticks the window starts at index 2. priceAvg is weighted by shares: 100 shares
// at 10 and 300 at 12 give 4600 / 400 = 11.5. When the window holds no shares, priceAvg stays 0.
TicksStat computeTicksStat(const std::vector<TickRecord>& ticks) {
  TicksStat stat;
  if (ticks.empty()) return stat;
  // The size is compared first because size() minus the window would wrap below zero when there
  // are fewer than ten ticks.
  const std::size_t first = ticks.size() > kTicksStatWindow ? ticks.size() - kTicksStatWindow : 0;
  // Begin, min and max start at the window's first tick, and end is taken from the newest tick.
  stat.priceBegin = stat.priceMin = stat.priceMax = ticks[first].price;
  stat.priceEnd = ticks.back().price;
  double weighted = 0;  // beyond float: ten products of volume and price
  for (std::size_t i = first; i < ticks.size(); ++i) {
    const TickRecord& tick = ticks[i];
    stat.totalShares += tick.shares;
    weighted += static_cast<double>(tick.shares) * tick.price;
    if (tick.price < stat.priceMin) stat.priceMin = tick.price;
    if (tick.price > stat.priceMax) stat.priceMax = tick.price;
  }
  if (stat.totalShares > 0) stat.priceAvg = static_cast<float>(weighted / stat.totalShares);
  return stat;
}

bool ItemTicksAnalyser::onMessage(const RVK_Message& message) {
  // Unlike the item analyser, this one holds the lock across the whole dispatch. kRules drops
  // field 7 and every tick that is not auto-matched.
  Hold hold(lock());
  switch (message.getType()) {
    case RVK_Message_ItemReport::kType:
      state_.applyReport(static_cast<const RVK_Message_ItemReport&>(message), kRules);
      break;
    case RVK_Message_ItemTradeTick::kType:
      state_.applyTick(static_cast<const RVK_Message_ItemTradeTick&>(message), kRules);
      break;
    case RVK_Message_GroupDateTime::kType:
      state_.applyGroup(static_cast<const RVK_Message_GroupDateTime&>(message));
      break;
  }
  return false;
}

void ItemTicksAnalyser::setItemcode(std::string code) {
  Hold hold(lock());
  state_.itemcode = std::move(code);
}

std::string ItemTicksAnalyser::itemcode() const {
  Hold hold(lock());
  return state_.itemcode;
}

namespace {

// "getTicksStat" (arguments not examined): date, time and the six figures.
uint8_t getTicksStat(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  if (face == nullptr) return 0;
  // Without a result the call succeeds and writes nothing.
  if (r->result == nullptr) return 1;
  ItemTicksAnalyser* analyser = Analyser::of<ItemTicksAnalyser>(face);
  // The result object is made before the lock is taken, in the same order as getReport.
  ResultObject out(*r->result);
  if (!out.ok()) return 0;
  Hold hold(analyser->lock());
  const ItemState& s = analyser->stateLocked();
  // The figures are computed inside the hold, since they read the ticks vector that the publishing
  // thread appends to.
  const TicksStat stat = computeTicksStat(s.ticks);
  out.setInt("date", s.date);
  out.setInt("time", s.time);
  out.setReal("priceBegin", stat.priceBegin);
  out.setReal("priceMin", stat.priceMin);
  out.setReal("priceMax", stat.priceMax);
  out.setReal("priceAvg", stat.priceAvg);
  out.setReal("priceEnd", stat.priceEnd);
  out.setReal("totalShares", stat.totalShares);
  return 1;
}

// The ticks analyser offers scripts no report and no minute bars.
constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteAnalyser},
    {"setItemcode", &setItemcodeMethod<ItemTicksAnalyser>},
    {"getItemcode", &getItemcodeMethod<ItemTicksAnalyser>},
    {"getTicksStat", &getTicksStat},
};

}  // namespace

const YUB_Container* ItemTicksAnalyser::methods() const noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace marketdata
