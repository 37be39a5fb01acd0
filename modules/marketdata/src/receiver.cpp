// The frame data receiver: callbacks published as messages, and its script commands.
#include "receiver.h"

#include <cstring>
#include <new>
#include <string>

#include "future_analyser.h"
#include "hsi_members.h"
#include "item_analyser.h"
#include "item_ticks_analyser.h"
#include "multi_items_analyser.h"
#include "objmodel/named_call.h"
#include "objmodel/paths.h"
#include "objmodel/stubs.h"

namespace marketdata {

// An hour has 1800 two-second units and a minute has 30; the remainder is doubled into seconds.
// For t = 16701: 16701 / 1800 = 9 hours, remainder 501; 501 / 30 = 16 minutes, remainder 21,
// giving 42 seconds, so 91642. The largest t, 65535, gives 362430.
int32_t toHHMMSS(uint16_t t) noexcept {
  const int32_t u = t;
  return (u / 1800) * 10000 + ((u % 1800) / 30) * 100 + (u % 30) * 2;
}

// The constructor is private, so receivers come only from here. An allocation failure answers null
// instead of throwing out of a noexcept function.
TTFrameDataReceiver* TTFrameDataReceiver::create() noexcept {
  try {
    return new TTFrameDataReceiver();
  } catch (...) {
    return nullptr;
  }
}

// The library is stopped before anything is unlinked, so no callback starts a publication
// afterwards; detachAll then waits for one already running. The check makes a second call skip the
// wrapper.
void TTFrameDataReceiver::endContent() noexcept {
  if (wrapper_) {
    wrapper_->Stop();
    wrapper_.reset();
  }
  detachAll(this);
}

void TTFrameDataReceiver::destroy() noexcept {
  endContent();
  delete this;
}

// ---- callbacks ----------------------------------------------------------------------------

void TTFrameDataReceiver::report(const char* code, uint16_t t, double value, int32_t fieldId) {
  // Publishes synchronously on the calling library thread. A null code becomes an empty item code,
  // and the 2-second time becomes HHMMSS.
  RVK_Message_ItemReport m;
  m.itemcode = code != nullptr ? code : "";
  m.time = toHHMMSS(t);
  m.value = value;
  m.fieldId = fieldId;
  publish(this, m);
}

// Each price callback widens its float to double and tags it with its own field id; all of them
// share report.
void TTFrameDataReceiver::procOpen(const char* c, uint16_t t, float v) { report(c, t, v, kOpen); }
void TTFrameDataReceiver::procNominal(const char* c, uint16_t t, float v) {
  report(c, t, v, kNominal);
}
void TTFrameDataReceiver::procBid(const char* c, uint16_t t, float v) { report(c, t, v, kBid); }
void TTFrameDataReceiver::procAsk(const char* c, uint16_t t, float v) { report(c, t, v, kAsk); }
void TTFrameDataReceiver::procPrvClose(const char* c, uint16_t t, float v) {
  report(c, t, v, kPrvClose);
}
void TTFrameDataReceiver::procLow(const char* c, uint16_t t, float v) { report(c, t, v, kLow); }
void TTFrameDataReceiver::procHigh(const char* c, uint16_t t, float v) { report(c, t, v, kHigh); }
void TTFrameDataReceiver::procPrvOI(const char* c, uint16_t t, float v) {
  report(c, t, v, kPrvOI);
}
void TTFrameDataReceiver::procShares(const char* c, uint16_t t, double v) {
  report(c, t, v, kShares);
}
void TTFrameDataReceiver::procTurnover(const char* c, uint16_t t, double v) {
  report(c, t, v, kTurnover);
}

void TTFrameDataReceiver::procTradeTick(const char* code, char type, uint16_t t, uint16_t seq,
                                        float price, float shares, float turnover,
                                        uint8_t extraByte, uint16_t extraWord1,
                                        uint16_t extraWord2) {
  RVK_Message_ItemTradeTick m;
  m.itemcode = code != nullptr ? code : "";
  m.type = type;
  m.time = toHHMMSS(t);
  m.seq = seq;
  // The six trade values are assigned through the TradeFields base in one braced list, so their
  // order must follow that struct's members.
  static_cast<TradeFields&>(m) = {price, shares, turnover, extraByte, extraWord1, extraWord2};
  publish(this, m);
}

void TTFrameDataReceiver::procGroupDateTime(char group, int32_t date, uint16_t t) {
  RVK_Message_GroupDateTime m;
  m.group = group;
  m.date = date;
  m.time = toHHMMSS(t);
  publish(this, m);
}

// ---- script commands ----------------------------------------------------------------------

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

// Sets the new analyser into the result and registers it in the life-cycle list; false
// (nothing kept) when the result does not take it.
bool handOut(Analyser* analyser, YUB_CallRecord* r) {
  // The analyser goes into the life-cycle list only after the result holds it. On false the caller
  // still owns it and destroys it.
  if (r->result->setObject(static_cast<YUB_IEntry*>(analyser)) != 1) return false;
  objmodel::sendRuntime_putObjIntoLC(r->result);
  return true;
}

// "init" (path): the path resolved by the page path rules; registers the receiver with the
// library and loads that configuration, whose success is not reported.
uint8_t init(TTFrameDataReceiver& self, YUB_CallRecord* r) {
  // The receiver is given to the library as its callback target before the configuration is
  // loaded. The outcomes of resolving the path and of LoadINI are not checked; the answer is 1
  // once the argument is a string.
  if (!argcIs(r, 1) || !argsPresent(r) || !r->argv[0]->isString()) return 0;
  std::string path, resolved;
  r->argv[0]->getString(path);
  objmodel::resolvePagePath(path.c_str(), resolved);
  self.wrapper().Set_pIProcPkgs(&self);
  self.wrapper().LoadINI(resolved.c_str());
  return 1;
}

uint8_t play(TTFrameDataReceiver& self, YUB_CallRecord*) {
  self.wrapper().Play();
  return 1;
}

uint8_t stop(TTFrameDataReceiver& self, YUB_CallRecord*) {
  self.wrapper().Stop();
  return 1;
}

// The analyser factories: no argument, or one present argument that setup reads.
template <class A, void (*setup)(A&, YUB_CallRecord*)>
uint8_t makeAnalyser(TTFrameDataReceiver& self, YUB_CallRecord* r) {
  // Two arguments, or one that is null, answer 0. Without a result nothing could hold the
  // analyser, so none is made and the call still answers 1. Setup runs before attach, so no
  // publication reaches the analyser before its code or members are set.
  if (!(r->argc == 0 || (r->argc == 1 && r->argv[0] != nullptr))) return 0;
  if (r->result == nullptr) return 1;
  A* analyser = A::create();
  if (analyser == nullptr) return 0;
  if (!handOut(analyser, r)) {
    analyser->destroy();
    return 0;
  }
  setup(*analyser, r);
  RVK_IUnit::attach(&self, analyser);
  return 1;
}

// An argument that is a string names the item; any other leaves the code empty.
template <class A>
void codeFromArgument(A& analyser, YUB_CallRecord* r) {
  std::string code;
  if (r->argc == 1 && r->argv[0]->getString(code)) analyser.setItemcode(code);
}

void addListedItems(MultiItemsAnalyser& analyser, YUB_CallRecord* r) {
  // A list addItems refuses still leaves the analyser made and attached.
  if (r->argc == 1) addItemsMethod(static_cast<YUB_IEntry*>(&analyser), r);
}

// makeAnalyser accepts the one-argument form here, but the argument is not read.
void addIndexMembers(MultiItemsAnalyser& analyser, YUB_CallRecord*) {
  for (const char* code : kHsiMemberCodes) analyser.addItem(code);
}

// "newFutureAnalyser" (future code).
uint8_t newFutureAnalyser(TTFrameDataReceiver& self, YUB_CallRecord* r) {
  // Exactly one string argument is required. A missing result answers 1 without making anything,
  // as in makeAnalyser.
  std::string code;
  if (!argcIs(r, 1) || !argsPresent(r) || !r->argv[0]->getString(code)) return 0;
  if (r->result == nullptr) return 1;
  FutureAnalyser* analyser = FutureAnalyser::create();
  if (analyser == nullptr) return 0;
  if (!handOut(analyser, r)) {
    analyser->destroy();
    return 0;
  }
  analyser->future().setItemcode(code);
  analyser->futureTicks().setItemcode(code);
  // Only the index future gets a correlated item (the index itself, with nominal ticks
  // synthesized) and the index members. Any other code leaves those empty.
  if (code == kIndexFutureCode) {
    analyser->correlated().setItemcode(kIndexCode);
    analyser->correlated().setSynthesizeNominalTicks(true);
    for (const char* member : kHsiMemberCodes) analyser->members().addItem(member);
  }
  RVK_IUnit::attach(&self, analyser);
  return 1;
}

uint8_t deleteReceiver(TTFrameDataReceiver& self, YUB_CallRecord* r) {
  return self.answerDelete(r);
}

// A command name and its handler; entry compares names with strcmp and runs the first match.
struct Command {
  const char* name;
  uint8_t (*run)(TTFrameDataReceiver&, YUB_CallRecord*);
};

// Compared in this order.
constexpr Command kCommands[] = {
    {"init", &init},
    {"play", &play},
    {"stop", &stop},
    {"newItem", &makeAnalyser<ItemAnalyser, &codeFromArgument<ItemAnalyser>>},
    {"newItemTicksAnalyser",
     &makeAnalyser<ItemTicksAnalyser, &codeFromArgument<ItemTicksAnalyser>>},
    {"newMultiItems", &makeAnalyser<MultiItemsAnalyser, &addListedItems>},
    {"newMultiItemsHSIMembers", &makeAnalyser<MultiItemsAnalyser, &addIndexMembers>},
    {"newFutureAnalyser", &newFutureAnalyser},
    {"delete", &deleteReceiver},
};

}  // namespace

// An unsound record or an unknown name answers 0. After the receiver has ended, answerEnded gives
// the answer. An exception from a command is caught here and answers 0, since entry is noexcept.
uint8_t TTFrameDataReceiver::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  try {
    for (const Command& command : kCommands)
      if (std::strcmp(record->name, command.name) == 0) return command.run(*this, record);
  } catch (...) {
  }
  return 0;
}

}  // namespace marketdata
