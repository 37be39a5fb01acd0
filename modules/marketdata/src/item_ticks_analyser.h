// ItemTicksAnalyser: follows one item like the item analyser but keeps only automatically
// matched trades (" " and "U"), no previous open interest and no synthetic ticks, and
// answers price and volume figures over the last ten ticks.
#pragma once
#include <string>

#include "analyser.h"
#include "item_state.h"

namespace marketdata {

// Figures over the last (at most) ten ticks; all 0 without ticks.
struct TicksStat {
  float priceBegin = 0, priceMin = 0, priceMax = 0, priceAvg = 0, priceEnd = 0;
  double totalShares = 0;
};

// The statistics over the window of the last kTicksStatWindow ticks.
inline constexpr std::size_t kTicksStatWindow = 10;
TicksStat computeTicksStat(const std::vector<TickRecord>& ticks);

class ItemTicksAnalyser final : public Analyser {
public:
  static ItemTicksAnalyser* create() noexcept { return make<ItemTicksAnalyser>(); }

  bool onMessage(const RVK_Message& message) override;

  void setItemcode(std::string code);
  std::string itemcode() const;

  // The data; the caller holds lock().
  const ItemState& stateLocked() const noexcept { return state_; }

  ItemTicksAnalyser() = default;

protected:
  const YUB_Container* methods() const noexcept override;

private:
  ~ItemTicksAnalyser() override = default;

  static constexpr ItemRules kRules{.keepPrvOI = false, .autoMatchedOnly = true,
                                    .synthesizeNominalTicks = false};
  ItemState state_;
};

}  // namespace marketdata
