// The future analyser: forwarding, the period snapshot and its script methods.
#include "future_analyser.h"

#include <mutex>
#include <new>
#include <vector>

#include "result_object.h"

namespace marketdata {

template <class A>
std::unique_ptr<A, FutureAnalyser::Destroy> FutureAnalyser::embed() {
  // A null from create becomes std::bad_alloc, so the FutureAnalyser constructor fails. Members
  // already built are then destroyed through their Destroy deleter.
  A* made = A::create();
  if (made == nullptr) throw std::bad_alloc();
  // Marked so that script "delete" is refused: the part lives exactly as long as this analyser.
  made->markEmbedded();
  return std::unique_ptr<A, Destroy>(made);
}

FutureAnalyser::FutureAnalyser()
    : future_(embed<ItemAnalyser>()),
      futureTicks_(embed<ItemTicksAnalyser>()),
      correlated_(embed<ItemAnalyser>()),
      members_(embed<MultiItemsAnalyser>()) {}

// Every message goes to all four parts in this order, and false is returned whatever they return.
bool FutureAnalyser::onMessage(const RVK_Message& message) {
  future_->onMessage(message);
  futureTicks_->onMessage(message);
  correlated_->onMessage(message);
  members_->onMessage(message);
  return false;
}

// The analysers kept for the embedded analysers scripts were given, freed when the library
// unloads.
struct KeptFutureAnalysers {
  std::mutex lock;
  std::vector<FutureAnalyser*> analysers;

  // Runs at static destruction and frees every analyser that destroy kept.
  ~KeptFutureAnalysers() {
    for (FutureAnalyser* analyser : analysers) delete analyser;
  }
  static KeptFutureAnalysers& instance() {
    static KeptFutureAnalysers kept;
    return kept;
  }
};

void FutureAnalyser::destroy() noexcept {
  // If no part was handed out, no script can reach the parts, so the usual unlink and delete
  // apply.
  if (!partsHandedOut_.load()) {
    Analyser::destroy();
    return;
  }
  // Once a script holds a part's face, freeing this object would free that part under it. The
  // object is therefore kept and freed only when the kept list is destroyed.
  detachAll(this);  // off the bus: it takes no more messages
  KeptFutureAnalysers& kept = KeptFutureAnalysers::instance();
  std::lock_guard<std::mutex> hold(kept.lock);
  try {
    kept.analysers.push_back(this);
  } catch (...) {
    // No room to remember it: it stays allocated for good rather than freed under its parts.
  }
}

PeriodSnapshot FutureAnalyser::computeSnapshot() const {
  PeriodSnapshot s;
  // Takes three recursive locks in a fixed order: future, correlated, members. The ticks part is
  // neither locked nor read.
  Hold a(future_->lock()), b(correlated_->lock()), c(members_->lock());
  const ItemState& future = future_->stateLocked();
  const ItemState& corr = correlated_->stateLocked();
  const TurnoverTotals& totals = members_->totalsLocked();
  s.date = future.date;
  s.time = future.lastTime;
  // A nominal of 0 or below falls back to the previous close; for example, nominal 0 with prvClose
  // 21500 gives 21500.
  s.futureNominal = future.nominal > 0 ? future.nominal : future.prvClose;
  s.corrNominal = corr.nominal > 0 ? corr.nominal : corr.prvClose;
  s.turnoverFlowIn = totals.in;
  s.turnoverFlowOut = totals.out;
  s.turnoverUnknownDir = totals.unknown;
  s.turnoverAll = totals.in + totals.out + totals.unknown;
  // Example: in 300, out 120 and unknown 50 give turnoverAll 470 and flowDif 180.
  s.turnoverFlowDif = totals.in - totals.out;
  s.futureTicksCount = static_cast<int32_t>(future.ticks.size());
  s.corrTicksCount = static_cast<int32_t>(corr.ticks.size());
  return s;
}

namespace {

FutureAnalyser* self(YUB_IEntry* face) { return Analyser::of<FutureAnalyser>(face); }

// The four getters: the embedded analyser's own script face (arguments not examined).
template <Analyser& (*part)(FutureAnalyser&)>
uint8_t getEmbedded(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  if (face == nullptr) return 0;
  // With no result slot, the call succeeds without marking a part as handed out.
  if (r->result == nullptr) return 1;
  // Marked before the face is returned, so a later destroy keeps this object alive.
  self(face)->notePartHandedOut();
  r->result->setObject(static_cast<YUB_IEntry*>(&part(*self(face))));
  return 1;
}

Analyser& futurePart(FutureAnalyser& f) { return f.future(); }
Analyser& futureTicksPart(FutureAnalyser& f) { return f.futureTicks(); }
Analyser& correlatedPart(FutureAnalyser& f) { return f.correlated(); }
Analyser& membersPart(FutureAnalyser& f) { return f.members(); }

// "getPeriodAnlySnapshot" (arguments not examined).
uint8_t getPeriodAnlySnapshot(YUB_IEntry* face, YUB_CallRecord* r) noexcept {
  if (face == nullptr) return 0;
  if (r->result == nullptr) return 1;
  const PeriodSnapshot s = self(face)->computeSnapshot();
  ResultObject out(*r->result);
  // Fails if the result cannot be made into an object; by then the snapshot has already been
  // taken.
  if (!out.ok()) return 0;
  out.setInt("date", s.date);
  out.setInt("time", s.time);
  out.setReal("futureNominal", s.futureNominal);
  out.setReal("corrNominal", s.corrNominal);
  out.setReal("turnoverAll", s.turnoverAll);
  out.setReal("turnoverFlowIn", s.turnoverFlowIn);
  out.setReal("turnoverFlowOut", s.turnoverFlowOut);
  out.setReal("turnoverUnknownDir", s.turnoverUnknownDir);
  out.setReal("turnoverFlowDif", s.turnoverFlowDif);
  out.setInt("futureTicksCount", s.futureTicksCount);
  out.setInt("corrTicksCount", s.corrTicksCount);
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"delete", &deleteAnalyser},
    {"getItemFuture", &getEmbedded<&futurePart>},
    {"getItemFutureTA", &getEmbedded<&futureTicksPart>},
    {"getItemCorr", &getEmbedded<&correlatedPart>},
    {"getCorrMembersObj", &getEmbedded<&membersPart>},
    {"getPeriodAnlySnapshot", &getPeriodAnlySnapshot},
};

}  // namespace

const YUB_Container* FutureAnalyser::methods() const noexcept {
  // Built on the first call only; a function-local static is initialised once, even with
  // concurrent callers.
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace marketdata
