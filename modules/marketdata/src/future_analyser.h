// FutureAnalyser: watches an index future together with the index it follows and the
// index's member stocks, through four embedded analysers that receive every message it
// receives, and puts their figures side by side in a snapshot.
#pragma once
#include <atomic>
#include <memory>

#include "analyser.h"
#include "item_analyser.h"
#include "item_ticks_analyser.h"
#include "multi_items_analyser.h"

namespace marketdata {

struct PeriodSnapshot {
  int32_t date = 0, time = 0;
  float futureNominal = 0, corrNominal = 0;
  double turnoverAll = 0, turnoverFlowIn = 0, turnoverFlowOut = 0, turnoverUnknownDir = 0,
         turnoverFlowDif = 0;
  int32_t futureTicksCount = 0, corrTicksCount = 0;
};

class FutureAnalyser final : public Analyser {
public:
  static FutureAnalyser* create() noexcept { return make<FutureAnalyser>(); }

  bool onMessage(const RVK_Message& message) override;

  ItemAnalyser& future() const noexcept { return *future_; }
  ItemTicksAnalyser& futureTicks() const noexcept { return *futureTicks_; }
  ItemAnalyser& correlated() const noexcept { return *correlated_; }
  MultiItemsAnalyser& members() const noexcept { return *members_; }

  // Holds the locks of the future item, the correlated item and the members analyser, in
  // this order (the one place that holds three; none of them is a source).
  PeriodSnapshot computeSnapshot() const;

  // Throws std::bad_alloc when an embedded analyser cannot be made.
  FutureAnalyser();

  // Freed at once while no script was given an embedded analyser. Once one was, the values
  // holding it count nothing of this analyser and may outlive it: it leaves the bus and is
  // kept, with its embedded analysers, until the library unloads.
  void destroy() noexcept override;
  void notePartHandedOut() noexcept { partsHandedOut_ = true; }

protected:
  const YUB_Container* methods() const noexcept override;

private:
  ~FutureAnalyser() override = default;
  friend struct KeptFutureAnalysers;

  struct Destroy {
    void operator()(Analyser* embedded) const noexcept { embedded->destroy(); }
  };
  template <class A>
  static std::unique_ptr<A, Destroy> embed();

  // Destroyed in reverse order: members, correlated, ticks, future.
  std::unique_ptr<ItemAnalyser, Destroy> future_;
  std::unique_ptr<ItemTicksAnalyser, Destroy> futureTicks_;
  std::unique_ptr<ItemAnalyser, Destroy> correlated_;
  std::unique_ptr<MultiItemsAnalyser, Destroy> members_;
  std::atomic<bool> partsHandedOut_{false};
};

}  // namespace marketdata
