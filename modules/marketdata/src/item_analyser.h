// ItemAnalyser: follows one traded item (reports, the day's ticks with trade directions,
// the group's date and time) and answers scripts with its report and its minute bars.
// Messages arrive on the publishing thread, script calls on script threads; the unit lock
// guards everything.
#pragma once
#include <optional>
#include <string>

#include "analyser.h"
#include "item_state.h"
#include "minute_bars.h"

namespace marketdata {

class ItemAnalyser final : public Analyser {
public:
  static ItemAnalyser* create() noexcept { return make<ItemAnalyser>(); }

  bool onMessage(const RVK_Message& message) override;

  // The three message handlers, each under the lock. addTick answers the stored record
  // (with its direction), or none when the tick was dropped.
  bool onReport(const RVK_Message_ItemReport& report);
  std::optional<TickRecord> addTick(const RVK_Message_ItemTradeTick& tick);
  void onGroup(const RVK_Message_GroupDateTime& group);

  void setItemcode(std::string code);
  std::string itemcode() const;
  void setSynthesizeNominalTicks(bool on);

  // The data; the caller holds lock().
  const ItemState& stateLocked() const noexcept { return state_; }

  // What the minute bars need, copied in one hold of the lock; no ticks without a date.
  BarInput barInput() const;

  // Default-constructed by make(); use create().
  ItemAnalyser() = default;

protected:
  const YUB_Container* methods() const noexcept override;

private:
  ~ItemAnalyser() override = default;

  ItemRules rules_;
  ItemState state_;
};

// "getMinutesData" (N) of any analyser that can give a BarInput.
uint8_t answerMinutesData(YUB_CallRecord* record, const BarInput& input) noexcept;

}  // namespace marketdata
