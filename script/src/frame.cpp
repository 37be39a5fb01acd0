// Frames: the per-thread nesting levels and their reused storage, slot binding and the slow
// paths of slot resolution.
#include "frame.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "objmodel/named_call.h"
#include "platform/debug.h"
#include "platform/thread_stop.h"
#include "script/runner.h"
#include "shared_cells.h"

namespace script {
namespace {

thread_local ThreadFrames t_frames;

// Where a slot's value lives when the frame is made; null: the slow path decides.
YUB_X* boundValue(tagVALUEINFO* record, YUB_X& cell) noexcept {
  if (record == nullptr) return nullptr;
  if (record->kind != SLOT_VALUE) return &record->value;
  switch (record->storage) {
    case VAR_STATIC:
      return record->temporary ? &cell : &record->value;
    case VAR_LOCAL:
      return &cell;
    default:  // VAR_EXTERN, or a storage no compiler makes
      return nullptr;
  }
}

// Whether every instruction is there and every slot that the instruction loop resolves
// without a range check (a call's operands and result, a condition) is below count.
bool slotsInRange(const tagFUNCINFO& f, std::size_t count) noexcept {
  auto in = [count](int32_t s) { return s >= 0 && static_cast<std::size_t>(s) < count; };
  for (const auto& ins : f.code) {
    if (ins == nullptr) return false;
    switch (ins->kind) {
      case INS_CALL: {
        const CallLayout& call = ins->call;
        if (call.operandCount > kMaxOperands) return false;
        for (int32_t k = 0; k < call.operandCount; ++k)
          if (!in(call.operands[k])) return false;
        if (call.resultSlot >= 0 && !in(call.resultSlot)) return false;
        break;
      }
      case INS_IF:
        if (!in(ins->ifs.condSlot)) return false;
        break;
      case INS_IFELSE:
        if (!in(ins->ifElse.condSlot)) return false;
        break;
      case INS_WHILE:
      case INS_KIND10:
        if (!in(ins->loop.condSlot)) return false;
        break;
      case INS_DOWHILE:
        if (!in(ins->doWhile.condSlot)) return false;
        break;
      default:  // a return checks its slot itself; the rest name none
        break;
    }
  }
  return true;
}

// A script function's name as its script writes it: "f" for "Util::f", "Ns::f" as it is, and
// "m of class C" for the method "Util::m@C".
std::string scriptNameOf(const std::string& full) {
  std::string name = full;
  if (name.rfind("Util::", 0) == 0) name.erase(0, 6);
  const std::size_t at = name.find('@');
  if (at == std::string::npos) return name;
  return name.substr(0, at) + " of class " + name.substr(at + 1);
}

// The line of a refused call; with a count, the summary at the end of its run.
std::string refusalLine(bool stack, const std::string& name, uint64_t count = 0) {
  std::string line = "YUB Script Err-- calls nested deeper than ";
  line += stack ? std::string("the thread's stack allows")
                : std::to_string(kMaxScriptNesting);
  line += ", not run: " + name;
  if (count > 0) line += " (" + std::to_string(count) + " times in this run)";
  return line + "\n";
}

}  // namespace

FrameStorage* otherBinding(ThreadLevel& level, FrameStorage*& latest, const tagFUNCINFO* fn,
                           uint64_t generation) noexcept {
  for (unsigned k = 0; k < kBindingsPerLevel; ++k) {
    if (bindingFits(level.bindings[k], fn, generation)) {
      latest = &level.bindings[k];
      return latest;
    }
  }
  return nullptr;
}

FrameStorage* ScriptFrame::otherDirectBinding(ThreadFrames& t, int depth,
                                              const tagFUNCINFO* fn) noexcept {
  FrameStorage* other = otherBinding(*t.levels[static_cast<std::size_t>(depth)], t.latest[depth],
                                     fn, programGeneration());
  return other != nullptr && other->directCalls ? other : nullptr;
}

void ScriptFrame::enter(const char* what, ScriptFrame* caller, const YUB_X* self) noexcept {
  // A thread-local costs a call into the dynamic linker in a library; the caller's frame
  // already holds what it would give.
  // A caller is a running frame, its thread's innermost.
  assert(caller == nullptr || (caller->thread_ != nullptr && caller->thread_->top == caller));
  ThreadFrames& t = caller != nullptr ? *caller->thread_ : t_frames;
  // A method's mark is this frame's, made or not; a self given with the frame stands in
  // for it.
  const YUB_X* mark = std::exchange(t.methodSelf, nullptr);
  if (self == nullptr) self = mark;
  if (t.depth >= kMaxScriptNesting) [[unlikely]] {
    refuse(t, what, false);
    return;
  }
  if (platform::stackShort(t.stackFloor)) [[unlikely]] {
    refuse(t, what, true);
    return;
  }
  try {
    if (t.levels.size() <= static_cast<std::size_t>(t.depth)) {
      t.levels.push_back(std::make_unique<ThreadLevel>());
      t.latest[t.depth] = &t.levels.back()->bindings[0];
      t.levelCount = static_cast<int>(t.levels.size());
    }
    ThreadLevel& level = *t.levels[static_cast<std::size_t>(t.depth)];
    FrameStorage*& latest = t.latest[t.depth];
    const std::size_t count = function ? function->values.size() : 0;
    const uint64_t generation = programGeneration();
    FrameStorage* store = function != nullptr ? fittingBinding(level, latest, function, generation)
                                              : nullptr;
    if (store != nullptr) {
      for (uint32_t i : store->externSlots) store->values[i] = nullptr;
      pointParametersAtCells(*store);
    } else {
      store = latest = &level.bindings[level.next++ % kBindingsPerLevel];
      plan(*store, count, generation);
    }
    // A binding covers the slots it was planned for.
    assert(store->values.size() >= count && store->cells.size() >= count);
    store_ = store;
    values_ = store->values.data();
    cells_ = store->cells.data();
    boundSlots_ = static_cast<uint32_t>(count);
  } catch (...) {
    return;  // out of memory: the frame runs nothing
  }
  // The innermost frame, when there is one, is this thread's.
  assert(t.top == nullptr || t.top->thread_ == &t);
  thread_ = &t;
  // The flags can only change through native code (a stop scope); a frame the caller's loop
  // makes directly runs under the caller's.
  threadFlags_ = caller != nullptr ? caller->threadFlags_ : platform::currentThreadFlags();
  ++t.depth;
  ++runner.running_;
  epoch_ = runner.contextEpoch();
  outer_ = t.top;
  t.top = this;
  takeCallingTarget(self);
}

void ScriptFrame::refuse(ThreadFrames& t, const char* what, bool stack) noexcept {
  try {
    const ScriptFrame* caller = t.top;
    const void* callee = function != nullptr ? static_cast<const void*>(function)
                                             : static_cast<const void*>(what);
    const void* callerFunction = caller != nullptr ? caller->function : nullptr;
    const int32_t pc = caller != nullptr ? caller->pc : -1;
    // A run that refuses at the same call site again (a recursion that branches, or is
    // entered again by a loop) only counts.
    for (RefusedSite& site : t.refused) {
      if (site.caller == callerFunction && site.pc == pc && site.callee == callee &&
          site.stack == stack) {
        ++site.count;
        return;
      }
    }
    if (t.refused.size() >= ThreadFrames::kMaxRefusedSites) {
      ++t.refusedElsewhere;
      return;
    }
    // A script function is named as its script names it; "run" and the like as given.
    std::string name = function != nullptr && !function->name.empty()
                           ? scriptNameOf(function->name)
                           : std::string(what ? what : "");
    // Outside any run (a native caller whose stack is short) there is no end to wait for:
    // the debug output counts the line by this place instead.
    if (t.depth == 0) {
      platform::debugOutput(refusalLine(stack, name));
      return;
    }
    platform::debugOutputAsCounted(refusalLine(stack, name));
    t.refused.push_back({callerFunction, pc, callee, stack, 1, std::move(name)});
  } catch (...) {
  }
}

void ScriptFrame::endRun(ThreadFrames& t) noexcept {
  std::vector<RefusedSite> sites;
  sites.swap(t.refused);
  const uint64_t elsewhere = std::exchange(t.refusedElsewhere, 0);
  try {
    for (const RefusedSite& site : sites)
      if (site.count > 1)
        platform::debugOutputAsCounted(refusalLine(site.stack, site.name, site.count));
    if (elsewhere > 0)
      platform::debugOutputAsCounted("YUB Script Err-- " + std::to_string(elsewhere) +
                            " more calls nested too deep in this run, not run\n");
  } catch (...) {
  }
}

void ScriptFrame::releaseExtras() noexcept {
  if (!store_->lateCells.empty()) store_->lateCells.clear();
  for (YUB_X& b : store_->blanks) b.clear();
  extrasUsed_ = false;
}

void ScriptFrame::leaveDirectRest() noexcept {
  for (uint32_t slot : store_->parameterSlots) {
    YUB_X* cell = &cells_[slot];
    if (cell->isString() || cell->isObject()) cell->clear();
  }
  releaseExtras();
}

void ScriptFrame::markMethodSelf(const YUB_X* self) noexcept { t_frames.methodSelf = self; }

void ScriptFrame::clearMethodSelf() noexcept { t_frames.methodSelf = nullptr; }

ScriptFrame* ScriptFrame::innermost() noexcept { return t_frames.top; }

bool ScriptFrame::holds(const YUB_IX* value) const noexcept {
  if (store_ == nullptr || value == nullptr) return false;
  const std::vector<uint32_t>& parameters = store_->parameterSlots;
  for (uint32_t i = 0; i < boundSlots_; ++i) {
    if (&cells_[i] == value) return true;
    // A parameter's value may be its caller's argument (bindArguments), which is not this
    // frame's to keep.
    if (values_[i] == value && std::find(parameters.begin(), parameters.end(), i) == parameters.end())
      return true;
  }
  return false;
}

YUB_X* ScriptFrame::boundParameter(int32_t i) noexcept {
  if (function == nullptr || i < 0 || i >= function->paramCount || i >= kMaxOperands)
    return nullptr;
  const int32_t slot = function->params[i];
  if (store_ == nullptr || slot < 0 || static_cast<uint32_t>(slot) >= boundSlots_) return nullptr;
  return &cells_[slot];
}

// Works out where each slot's value lives and which slots the frame must look after.
void ScriptFrame::plan(FrameStorage& store, std::size_t count, uint64_t generation) {
  store.plannedFunction = nullptr;  // invalid until complete
  store.directFunction = nullptr;
  // The parameter cells of the function planned before may still hold what its last frame
  // bound (a reference, nothing owned; also in the cell of a parameter declared static or
  // extern, which parameterSlots leaves out); every other cell is none: each frame released
  // its own.
  for (std::size_t i = 0; i < store.plannedSlots && i < store.cells.size(); ++i)
    if (!store.cells[i].isNone()) store.cells[i].clear();
  store.parameterSlots.clear();
  if (store.values.size() < count) {
    store.values.resize(count);
    store.cells.resize(count);
  }
  store.externSlots.clear();
  store.usedCells.clear();
  std::vector<bool> parameter(count, false);
  bool repeated = false;  // a parameter slot named twice
  if (function != nullptr) {  // parameters are bound in their cell whatever their storage
    for (int32_t i = 0; i < function->paramCount && i < kMaxOperands; ++i) {
      const int32_t p = function->params[i];
      if (p < 0 || static_cast<std::size_t>(p) >= count) continue;
      if (parameter[p]) {
        repeated = true;
        continue;
      }
      parameter[p] = true;
      const tagVALUEINFO* record = function->values[static_cast<std::size_t>(p)].get();
      if (record != nullptr && record->kind == SLOT_VALUE && record->storage == VAR_LOCAL)
        store.parameterSlots.push_back(static_cast<uint32_t>(p));
    }
  }
  std::vector<bool> temporary(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    tagVALUEINFO* record = function->values[i].get();
    store.values[i] = boundValue(record, store.cells[i]);
    temporary[i] = store.values[i] == &store.cells[i] && !parameter[i] &&
                   record->kind == SLOT_VALUE && record->storage == VAR_STATIC &&
                   record->temporary;
    if (record && record->kind == SLOT_VALUE && record->storage == VAR_EXTERN)
      store.externSlots.push_back(static_cast<uint32_t>(i));
  }
  const std::vector<int32_t> cellOf =
      function != nullptr ? sharedCells(*function, temporary) : std::vector<int32_t>();
  for (std::size_t i = 0; i < count; ++i) {
    if (store.values[i] != &store.cells[i] || parameter[i]) continue;
    const auto cell = static_cast<std::size_t>(cellOf[i]);
    store.values[i] = &store.cells[cell];
    if (cell == i) store.usedCells.push_back(&store.cells[i]);
  }
  // The steps first: the binding stays invalid when making them runs out of memory.
  store.slotsChecked = function != nullptr && slotsInRange(*function, count);
  if (store.slotsChecked) {
    lowerFunction(*function, store.steps);
  } else {
    store.steps.clear();
  }
  // A direct frame binds each parameter by pointing its slot's value at the argument: right
  // only for a parameter whose value is its own cell, and bound once.
  store.directCalls = store.slotsChecked && function->paramCount <= kMaxOperands &&
                      !repeated && !generalCallsOnly();
  for (int32_t i = 0; store.directCalls && i < function->paramCount; ++i) {
    const int32_t p = function->params[i];
    store.directCalls = p >= 0 && static_cast<std::size_t>(p) < count &&
                        store.values[static_cast<std::size_t>(p)] ==
                            &store.cells[static_cast<std::size_t>(p)];
  }
  store.plannedFunction = function;
  store.directFunction = store.directCalls ? function : nullptr;
  store.plannedSlots = count;
  store.plannedCode = function ? function->code.size() : 0;
  store.plannedGeneration = generation;
}

void noteProgramsFreed() noexcept { programsFreedCount.fetch_add(1, std::memory_order_acq_rel); }

namespace {
// -1: not read from the environment yet; else 0 or 1.
std::atomic<int> generalCalls{-1};
}  // namespace

bool generalCallsOnly() noexcept {
  int on = generalCalls.load(std::memory_order_relaxed);
  if (on < 0) {
    const char* value = std::getenv("YUB_SCRIPT_GENERAL_CALLS");
    on = value != nullptr && std::strcmp(value, "1") == 0 ? 1 : 0;
    generalCalls.store(on, std::memory_order_relaxed);
  }
  return on == 1;
}

void setGeneralCallsOnly(bool on) noexcept {
  generalCalls.store(on ? 1 : 0, std::memory_order_relaxed);
  noteProgramsFreed();  // bindings planned the other way are worked out again
}

YUB_X* ScriptFrame::blank(int i) noexcept {
  // Operand positions of one call; only a running frame hands blanks out.
  assert(i >= 0 && i < kMaxOperands && store_ != nullptr);
  YUB_X* b = &store_->blanks[i];
  b->clear();
  extrasUsed_ = true;
  return b;
}

// A parameter slot the function gained after the frame was made (or none at all).
YUB_X* ScriptFrame::lateParameterCell(int32_t slot) noexcept {
  if (slot < 0 || store_ == nullptr) return nullptr;
  return function && function->slot(slot) ? lateCell(slot) : nullptr;
}

YUB_X* ScriptFrame::findVariable(std::string_view name) noexcept {
  if (function == nullptr) return nullptr;
  const auto it = function->nameIndex.find(name);
  return it == function->nameIndex.end() ? nullptr : slotValue(it->second);
}

YUB_X* ScriptFrame::resolveSlow(int32_t slot) noexcept {
  if (store_ == nullptr || function == nullptr) return nullptr;
  tagVALUEINFO* record = function->slot(slot);
  if (record == nullptr) return nullptr;
  if (static_cast<uint32_t>(slot) < boundSlots_) {
    if (record->kind == SLOT_VALUE && record->storage == VAR_EXTERN)
      return externValue(slot, *record);
    return nullptr;
  }
  // A slot the function gained after this frame was made.
  if (record->kind != SLOT_VALUE) return &record->value;
  switch (record->storage) {
    case VAR_STATIC:
      return record->temporary ? lateCell(slot) : &record->value;
    case VAR_LOCAL:
      return lateCell(slot);
    case VAR_EXTERN:
      return externValue(slot, *record);
    default:
      return nullptr;
  }
}

YUB_X* ScriptFrame::lateCell(int32_t slot) noexcept {
  // Only slots past the bound ones live here.
  assert(slot >= 0 && static_cast<uint32_t>(slot) >= boundSlots_ && store_ != nullptr);
  const std::size_t index = static_cast<std::size_t>(slot) - boundSlots_;
  extrasUsed_ = true;
  try {
    // Growing a deque at its end keeps every element where it is.
    while (store_->lateCells.size() <= index) store_->lateCells.emplace_back();
  } catch (...) {
    return nullptr;
  }
  return &store_->lateCells[index];
}

void ScriptFrame::forgetExterns() noexcept {
  epoch_ = runner.contextEpoch();
  if (store_ == nullptr) return;
  for (uint32_t i : store_->externSlots) values_[i] = nullptr;
}

// The member of the runner's current context named like the slot ("getPtr" makes a missing
// one). The member found stays the slot's value until the context changes.
YUB_X* ScriptFrame::externValue(int32_t slot, const tagVALUEINFO& record) noexcept {
  followContext();
  YUB_IEntry* context = runner.contextObject();
  if (context == nullptr || record.name.empty()) return nullptr;
  YUB_X name(record.name), found;
  if (objmodel::sendCall(context, "getPtr", &found, {&name}) != 1 || !found.isRef()) return nullptr;
  // Every value of the system is a YUB_X; a reference only ever points at one.
  auto* member = static_cast<YUB_X*>(found.getRef());
  if (static_cast<uint32_t>(slot) < boundSlots_)
    values_[static_cast<uint32_t>(slot)] = member;
  return member;
}

}  // namespace script
