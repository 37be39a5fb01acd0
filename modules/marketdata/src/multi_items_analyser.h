// MultiItemsAnalyser: follows a set of items at once (for instance an index's members) with
// one item analyser per member code, and sums the turnover of the members' automatically
// matched trades by trade direction into three market-wide totals.
#pragma once
#include <map>
#include <string>

#include "analyser.h"
#include "item_analyser.h"

namespace marketdata {

struct TurnoverTotals {
  double in = 0;       // direction 255
  double out = 0;      // direction 1
  double unknown = 0;  // direction 0
};

class MultiItemsAnalyser final : public Analyser {
public:
  static MultiItemsAnalyser* create() noexcept { return make<MultiItemsAnalyser>(); }

  bool onMessage(const RVK_Message& message) override;

  // Adds a member for the code; an empty code or one already present is ignored.
  void addItem(const std::string& code);
  std::size_t memberCount() const;
  // The member analyser of the code, or null (tests).
  ItemAnalyser* member(const std::string& code) const;

  // The three totals back to 0; the members keep their data.
  void clearTotals();
  // The totals; the caller holds lock().
  const TurnoverTotals& totalsLocked() const noexcept { return totals_; }

  MultiItemsAnalyser() = default;

protected:
  const YUB_Container* methods() const noexcept override;

private:
  ~MultiItemsAnalyser() override;

  std::map<std::string, ItemAnalyser*> members_;  // owned, never handed out
  TurnoverTotals totals_;
};

// "addItems" (a list of codes), also run by a receiver's "newMultiItems" on its own record.
uint8_t addItemsMethod(YUB_IEntry* self, YUB_CallRecord* record) noexcept;

}  // namespace marketdata
