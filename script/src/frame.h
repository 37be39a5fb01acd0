// ScriptFrame: one activation of a script function, and where each of its slots' values
// lives while it runs.
//
//   slot                                   value used                       lives
//   name entry, literal, `static` variable the slot record's own value       the program
//   local variable, parameter, temporary   the frame's cell for the slot     the activation
//   extern (top-level) variable            the context member of that name   the context
//
// Two refinements keep calls cheap: temporaries that only operators write share a cell when
// their lives never meet (shared_cells.h), and a parameter of a frame its caller's loop made
// directly reads and writes the argument itself (bindArguments), its cell still holding the
// reference for everything that asks about the binding.
//
// A parameter is bound by reference to its argument, except that a constant argument (a
// literal of the caller's code) bound to a parameter its function may write is copied into
// the parameter's cell: the function writes its own copy, and the literal stays what the
// caller's text says (tagFUNCINFO::writtenParams).
//
// Each slot is resolved once per frame; a context member found by name is looked up again
// after the runner's context changed (contextEpoch), never kept across such a change.
#pragma once
#include <atomic>
#include <cassert>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objmodel/value.h"
#include "platform/stack_room.h"
#include "script/program.h"
#include "script/runner.h"
#include "steps.h"

namespace script {

// The most script calls (functions, methods, runs, event texts) one thread nests. A level
// made by a script call costs a few native frames, but one made through native code (a page
// window's event that fires itself) may cost many: besides this count, a level is refused
// when the thread's native stack is short (platform::stackShort), whatever lies between two
// levels. No page script recurses that deep on purpose.
inline constexpr int kMaxScriptNesting = 1000;

// A frame made directly by its caller's instruction loop (ScriptFrame::directBinding) costs
// a bounded native frame of its own (the loop's frame, or a method call's and the loop's):
// under 1 KiB in a release build, about 7 KiB in a sanitized one. Its stack is checked only
// on levels whose depth is a multiple of this, so a run of direct levels passes at most this
// many less one past the floor, well inside platform::stackMargin. Every other frame (a
// native re-entry, a call made the general way, a level made for the first time) checks the
// stack itself.
inline constexpr int kDirectStackCheckLevels = 16;

// A call refused for the nesting limit or the stack, kept per run (until the thread's
// outermost frame ends) so that a runaway recursion reports each call site once, however
// often it is refused there, and tells the count when the run ends.
struct RefusedSite {
  const void* caller = nullptr;  // the calling function (null: native code)
  int32_t pc = -1;               // the caller's instruction
  const void* callee = nullptr;  // the function refused (or its name when none)
  bool stack = false;            // refused for the stack, not the level count
  uint64_t count = 0;
  std::string name;              // the refused function as its script names it
};

// What one nesting level of a thread reuses for the frames of one function made on it, so
// that calls do not allocate once the levels have been reached.
struct FrameStorage {
  // Per slot, in two arrays so that the instruction loop reads a slot's value pointer at
  // an 8-byte stride: where the value lives (the static value, this frame's cell, or the
  // context member found for an extern slot; null: resolved when used), and the slot's
  // value in this activation (locals, temporaries).
  std::vector<YUB_X*> values;
  std::vector<YUB_X> cells;
  std::deque<YUB_X> lateCells;  // local slots the function gained while running (data blocks)
  YUB_X blanks[kMaxOperands];   // frame-owned none values for operands that yield no value

  // The binding worked out for the function last bound in this storage; a frame of the same
  // function (with as many slots, and no program freed since) reuses it.
  const tagFUNCINFO* plannedFunction = nullptr;
  std::size_t plannedSlots = 0;
  std::size_t plannedCode = 0;  // the function's instruction count
  uint64_t plannedGeneration = 0;
  // Every instruction of the function is there, and every slot its calls and conditions
  // name lies among the bound slots: the instruction loop may then skip those checks.
  bool slotsChecked = false;
  // The function's steps (steps.h), made with the binding when slotsChecked holds.
  std::vector<Step> steps;
  std::vector<uint32_t> externSlots;  // looked up again by every frame
  // The cells the activation may fill (in `cells`), parameters' aside: each is cleared when
  // the frame ends, so the next frame finds its locals and temporaries none.
  std::vector<YUB_X*> usedCells;
  // The parameter slots that are locals (a parameter also declared static or extern reads
  // and writes its storage's value, and its cell only ever holds a reference), whose cells
  // every frame's entry writes (a reference to the argument, a copy of it, or none) before
  // anything can read them: when the frame ends they only let go of a text or an object, and
  // otherwise keep what they held until the next entry. A direct frame's values point at the
  // arguments themselves (bindArguments) and stay so when it ends (leaveDirect); a frame made
  // the general way points them at their cells again when it is made.
  std::vector<uint32_t> parameterSlots;
  // slotsChecked holds, the function has at most kMaxOperands parameters, and each
  // parameter is a local variable of its own among the bound slots (not also declared
  // static or extern, no name given twice): a call the caller's loop resolved itself may
  // bind the parameters straight to the arguments (ScriptFrame::directBinding). Other
  // functions are called the general way, whose binding order and storages decide what
  // such parameters mean. Never set while generalCallsOnly holds.
  bool directCalls = false;
  // plannedFunction when directCalls holds, else null: what a direct call compares first.
  const tagFUNCINFO* directFunction = nullptr;
};

// One nesting level keeps the binding of the last few functions run on it, each in storage
// of its own: a loop that calls a constructor and a method by turns (or a function that
// calls two others) finds its binding again instead of working it out at every call.
inline constexpr int kBindingsPerLevel = 4;
// (Which binding the level's latest frame used is kept by the thread, ThreadFrames::latest.)
struct ThreadLevel {
  FrameStorage bindings[kBindingsPerLevel];
  unsigned next = 0;  // the binding replaced next when none fits
};

// Whether the binding was worked out for fn as it stands (its slots and code, the programs
// of its generation).
inline bool bindingFits(const FrameStorage& store, const tagFUNCINFO* fn,
                        uint64_t generation) noexcept {
  return store.plannedFunction == fn && store.plannedSlots == fn->values.size() &&
         store.plannedCode == fn->code.size() && store.plannedGeneration == generation;
}

// The level's binding that fits fn, the latest one (`latest`, the level's entry in
// ThreadFrames::latest) tried first and made the one found; null when none fits. The look
// past the latest is kept out of line: a call that follows another function's on the same
// level (a constructor, then a method) takes it.
FrameStorage* otherBinding(ThreadLevel& level, FrameStorage*& latest, const tagFUNCINFO* fn,
                           uint64_t generation) noexcept;
[[gnu::always_inline]] inline FrameStorage* fittingBinding(ThreadLevel& level,
                                                           FrameStorage*& latest,
                                                           const tagFUNCINFO* fn,
                                                           uint64_t generation) noexcept {
  if (bindingFits(*latest, fn, generation)) [[likely]]
    return latest;
  return otherBinding(level, latest, fn, generation);
}

class ScriptFrame;

// CallLayout::directOperands for a call whose target is fn, argument shift + k being
// operand k (1 for a method, whose "$this" comes first): the operand count, or one past
// kMaxOperands when the call passes a constant to a parameter fn may write.
inline int32_t directOperandsOf(const CallLayout& call, const tagFUNCINFO& fn,
                                int shift) noexcept {
  const uint32_t copies = (uint32_t{call.constantOperands} << shift) & fn.writtenParams;
  return copies == 0 ? call.operandCount : kMaxOperands + 1;
}

// The nesting levels of one thread. Frames are made and dropped strictly in nested order on
// one thread, so the storage of a level belongs to the one frame that holds it.
struct ThreadFrames {
  std::vector<std::unique_ptr<ThreadLevel>> levels;  // never more than kMaxScriptNesting
  int depth = 0;
  int levelCount = 0;  // levels.size(), kept where the direct path reads it in one load
  // Per level that exists, the binding its latest frame used, tried first by the next
  // (fittingBinding); one load away from the thread's record, where the level's own field
  // was three.
  FrameStorage* latest[kMaxScriptNesting] = {};
  ScriptFrame* top = nullptr;           // the innermost frame
  const YUB_X* methodSelf = nullptr;    // see ScriptFrame::markMethodSelf
  // Below this stack position no level is entered (platform::stackFloor, measured once when
  // the thread first runs a script).
  uintptr_t stackFloor = platform::stackFloor();
  // The calls refused in the current run, at most kMaxRefusedSites call sites, and the
  // refusals beyond those sites; reported when the run ends (ScriptFrame::endRun).
  static constexpr std::size_t kMaxRefusedSites = 8;
  std::vector<RefusedSite> refused;
  uint64_t refusedElsewhere = 0;
};

// Changes whenever compiled functions are freed (see noteProgramsFreed).
inline std::atomic<uint64_t> programsFreedCount{1};

// To be called whenever compiled functions are freed: bindings worked out for them are not
// reused, even by a function that a later allocation places at the same address.
void noteProgramsFreed() noexcept;

// Whether every script call is made the general way (a frame made by the constructor that
// takes `what`, its parameters bound by reference in their cells), none directly on a
// directBinding. Both ways give the same results; the tests run programs both ways and
// compare. Off unless the environment variable YUB_SCRIPT_GENERAL_CALLS is "1" when first
// asked; setGeneralCallsOnly changes it for every frame bound after (no binding worked out
// before is reused).
bool generalCallsOnly() noexcept;
void setGeneralCallsOnly(bool on) noexcept;
inline uint64_t programGeneration() noexcept {
  return programsFreedCount.load(std::memory_order_acquire);
}

class ScriptFrame {
public:
  // Takes the next nesting level of the calling thread and binds the function (null: a
  // frame that runs nothing). Beyond kMaxScriptNesting the frame is not made: ok() is false
  // and one line naming `what` goes to the debugger output. `caller`, when given, is the
  // thread's innermost frame, whose instruction loop makes this frame for its call with no
  // other native code in between: the thread's frames and stop flags are taken from it
  // instead of being looked up again. `self`, when given, is the object value of "$this"
  // that the native making a class method's frame keeps alive for it (as markMethodSelf
  // gives it, without the thread's record).
  ScriptFrame(MyScriptRunner& owner, tagFUNCINFO* fn, const char* what,
              ScriptFrame* caller = nullptr, const YUB_X* self = nullptr) noexcept
      : runner(owner), function(fn) {
    if (caller == nullptr || fn == nullptr || !enterAgain(*caller, self))
      enter(what, caller, self);
  }
  // The binding a frame of fn made by the caller's instruction loop for its call in
  // progress takes without any of the general entry's work: the next level's latest
  // binding, when that level exists (the nesting limit is not reached), no method mark
  // waits, and the binding was planned for fn as it stands with directCalls. Null
  // otherwise: the general constructor then decides.
  static FrameStorage* directBinding(const ScriptFrame& caller, const tagFUNCINFO* fn) noexcept {
    // The caller is a running frame, its thread's innermost.
    assert(caller.thread_ != nullptr && caller.thread_->top == &caller);
    ThreadFrames& t = *caller.thread_;
    const int depth = t.depth;
    if (t.methodSelf != nullptr || depth >= t.levelCount) [[unlikely]]
      return nullptr;
    if (depth % kDirectStackCheckLevels == 0 && platform::stackShort(t.stackFloor)) [[unlikely]]
      return nullptr;
    // fittingBinding, for a binding with directCalls only.
    FrameStorage* latest = t.latest[depth];
    if (latest->directFunction == fn && bindingFits(*latest, fn, programGeneration())) [[likely]]
      return latest;
    return otherDirectBinding(t, depth, fn);
  }
  // The frame of fn in the binding directBinding gave, made directly by the caller's call
  // (a direct frame); self: a class method's "$this" value the caller keeps for it. Its
  // caller, a frame of the same runner, keeps the runner running meanwhile: the frame is not
  // counted there. It ends with leaveDirect, never with the destructor.
  ScriptFrame(MyScriptRunner& owner, tagFUNCINFO* fn, ScriptFrame& caller, FrameStorage& store,
              const YUB_X* self) noexcept
      : runner(owner),
        function(fn),
        thread_(caller.thread_),
        threadFlags_(caller.threadFlags_),
        outer_(&caller),
        ownedArgument_(self),
        direct_(true),
        store_(&store),
        values_(store.values.data()),
        cells_(store.cells.data()),
        boundSlots_(static_cast<uint32_t>(store.plannedSlots)),
        epoch_(owner.contextEpoch()) {
    // A binding covers the slots it was planned for; the caller runs on the same runner.
    assert(store.values.size() >= fn->values.size() && store.cells.size() >= fn->values.size());
    assert(&caller.runner == &owner && owner.running_ > 0);
    for (uint32_t i : store.externSlots) values_[i] = nullptr;
    ++thread_->depth;
    thread_->top = this;
  }
  // The end of a direct frame, in place of the destructor: its used cells released, the
  // level given back. The values of its parameters bound to arguments keep pointing at the
  // arguments and their cells at a reference to them, which owns nothing: the next frame on
  // the binding binds them again (bindArguments, or pointParametersAtCells for a frame made
  // the general way). A parameter left without an argument lives in its cell
  // (markCellParameters), which is released here.
  void leaveDirect() noexcept {
    // Left in the reverse order entered, on the thread that entered it; its caller is a
    // frame, so no run ends here.
    assert(direct_ && store_ != nullptr && thread_->top == this && thread_->depth > 1);
    for (YUB_X* cell : store_->usedCells)
      if (!cell->isNone()) cell->clear();
#ifndef NDEBUG
    if (!extrasUsed_)
      for (uint32_t slot : store_->parameterSlots)
        assert(!cells_[slot].isString() && !cells_[slot].isObject());
#endif
    if (extrasUsed_) [[unlikely]]
      leaveDirectRest();
    // Whatever a release ran has left again.
    assert(thread_->top == this);
    ThreadFrames& t = *thread_;
    --t.depth;
    t.top = outer_;
  }
  // A direct frame has parameters that got no argument: they live in their cells, which
  // its end releases.
  void markCellParameters() noexcept {
    extrasUsed_ = true;  // what leaveDirect tests for its rarer work
  }
  // Undoes the making of a direct frame whose arguments could not be bound (nothing of the
  // frame was used): the level is given back.
  void abandonDirect() noexcept {
    assert(direct_ && thread_->top == this);
    --thread_->depth;
    thread_->top = outer_;
  }
  // Releases every value the activation held.
  ~ScriptFrame() {
    if (store_ == nullptr) return;
    // Frames are left in the reverse order they were entered, on the thread that entered
    // them: this one is its thread's innermost, and the level it holds is the deepest.
    assert(thread_->top == this && thread_->depth > 0 && runner.running_ > 0);
    // Released before the level is given back: code that a release runs nests deeper. Only
    // cells this activation used can hold anything.
    for (YUB_X* cell : store_->usedCells)
      if (!cell->isNone()) cell->clear();
    for (uint32_t slot : store_->parameterSlots) {
      YUB_X* cell = &cells_[slot];
      if (cell->isString() || cell->isObject()) [[unlikely]] cell->clear();
      values_[slot] = cell;
    }
    // Whatever a release ran has left again.
    assert(thread_->top == this);
    if (extrasUsed_) releaseExtras();
    --runner.running_;
    --thread_->depth;
    thread_->top = outer_;
    if (!thread_->refused.empty() && thread_->depth == 0) [[unlikely]]
      endRun(*thread_);
  }
  ScriptFrame(const ScriptFrame&) = delete;
  ScriptFrame& operator=(const ScriptFrame&) = delete;

  bool ok() const noexcept { return store_ != nullptr; }
  // See FrameStorage::slotsChecked; false for a frame that is not ok.
  bool slotsChecked() const noexcept { return store_ != nullptr && store_->slotsChecked; }

  // The function's steps; only for a frame whose slotsChecked holds.
  const Step* steps() const noexcept {
    assert(slotsChecked());
    return store_->steps.data();
  }

  // The running thread's own stop and yield requests (platform/thread_stop.h), as they were
  // when the thread's frames below this one were made by native code.
  const std::atomic<uint32_t>* threadFlags() const noexcept { return threadFlags_; }

  // The value the slot denotes in this frame; null when it denotes none (a bad index, an
  // extern slot without a context object or without a name).
  YUB_X* slotValue(int32_t slot) noexcept {
    if (static_cast<uint32_t>(slot) < boundSlots_)
      if (YUB_X* v = values_[static_cast<uint32_t>(slot)]) return v;
    return resolveSlow(slot);
  }

  // The slots bound when the frame was made, for the instruction loop's own copy of
  // slotValue's fast path (kept in registers, where the frame's fields would be read again
  // after every store into a value). Neither changes while the frame lives.
  YUB_X* const* boundValues() const noexcept { return values_; }
  uint32_t boundSlotCount() const noexcept { return boundSlots_; }

  // The value of the variable registered under the name; null when there is none.
  YUB_X* findVariable(std::string_view name) noexcept;

  // A frame-owned none value standing for operand i. Out of line: rare, and kept out of the
  // instruction loop's registers.
  YUB_X* blank(int i) noexcept;

  // Binds the parameters of a frame made on a directBinding (whose parameter slots are all
  // bound): each of the first argc to its argument (followed to the end of its references),
  // any further one to none. A bound parameter's value is the argument itself, so that its
  // reads and writes reach it without following a reference; its cell refers to the
  // argument for everything that asks about the binding (quiet_points.h). (A call that
  // passes a constant to a parameter the function writes is never made directly: see
  // CallLayout::directOperands.)
  void bindArguments(YUB_X* const* args, uint16_t argc) noexcept {
    assert(store_ != nullptr && store_->directCalls);
    // Copies, so that the writes into the cells cannot make the compiler read them again.
    YUB_X** const values = values_;
    YUB_X* const cells = cells_;
    const int32_t* const params = function->params;
    const int32_t count = function->paramCount;
    const int32_t bound = count < argc ? count : argc;
    for (int32_t i = 0; i < bound; ++i) {
      const auto slot = static_cast<uint32_t>(params[i]);
      assert(slot < boundSlots_);
      cells[slot].setRef(args[i]);
      values[slot] = args[i];
    }
    for (int32_t i = bound; i < count; ++i) {
      const auto slot = static_cast<uint32_t>(params[i]);
      cells[slot].clear();
      values[slot] = &cells[slot];
    }
    if (bound < count) markCellParameters();
  }

  // The cell a parameter is bound in: the activation's element at the slot index.
  YUB_X* parameterCell(int32_t slot) noexcept {
    if (slot >= 0 && static_cast<uint32_t>(slot) < boundSlots_ && store_ != nullptr)
      return &cells_[slot];
    return lateParameterCell(slot);
  }

  // Forgets the context members found so far when the runner's context changed since; the
  // instruction loop asks at every instruction, before any slot of it is resolved.
  void followContext() noexcept {
    if (epoch_ != runner.contextEpoch()) forgetExterns();
  }

  MyScriptRunner& runner;
  tagFUNCINFO* const function;
  int32_t returnSlot = -1;
  // The call instruction this frame runs while a call is in progress (set before each call
  // by the instruction loop; -1 before the first): what its caller's frame borrows while a
  // callee hands the script lock over (quiet_points.h).
  int32_t pc = -1;
  uint8_t returned = 0;
  // While its call runs, the references into containers this frame had taken for later
  // instructions were dropped for a hand-over: they are taken again (the "getPtr"
  // instructions that made them run again) when the call returns, before the frame goes on.
  bool retakePending = false;
  // Set while it takes them again: nothing of this frame is dropped meanwhile.
  bool retaking = false;

  // ---- the calling thread's frames, for hand-over decisions (quiet_points.h) --------------
  // The frame this one was made under on the same thread (its caller or a native's caller);
  // null for the thread's outermost frame.
  ScriptFrame* outer() const noexcept { return outer_; }
  // Made directly by the instruction loop of the outer frame for its call at outer()->pc
  // (a script function, or a class method reached through the class object alone), with no
  // other native code in between.
  bool direct() const noexcept { return direct_; }
  // A value the native call that made this frame keeps alive for it (a method's "$this").
  const YUB_X* ownedArgument() const noexcept { return ownedArgument_; }
  // Whether the value is where one of this frame's slots lives: its own cells (locals,
  // parameters, temporaries), its function's literals and statics, the context members its
  // extern slots found. All of them outlive the frame's activation.
  bool holds(const YUB_IX* value) const noexcept;
  // The frame's parameter cells, as bound.
  YUB_X* boundParameter(int32_t i) noexcept;

  // What the call in progress entered, set by the instruction loop around each call it
  // dispatches itself (null otherwise): the script function, or the object whose method it
  // called. A frame made for that function, or for a class method of that object, is direct.
  const void* callingTarget = nullptr;
  // The next frame made on the calling thread runs a class method whose "$this" the calling
  // native keeps in `self` (an object value): when the caller's call entered that object,
  // the frame is direct. Taken by the next frame made; cleared where none is made.
  static void markMethodSelf(const YUB_X* self) noexcept;
  static void clearMethodSelf() noexcept;
  // The calling thread's innermost frame; null when none runs on it.
  static ScriptFrame* innermost() noexcept;
  // clearMethodSelf for a call this frame makes: through this frame's thread record,
  // without a thread-local look-up. (A frame this frame's call makes for a class method
  // takes its "$this" value with the frame, not through the mark.)
  void clearCalleeMethodSelf() noexcept {
    if (thread_ != nullptr) {
      thread_->methodSelf = nullptr;
    } else {
      clearMethodSelf();
    }
  }

private:
  // The common case of a call made by the caller's instruction loop, inline: the level's
  // latest binding fits the function, and no method mark waits. False, having changed
  // nothing, otherwise.
  bool enterAgain(ScriptFrame& caller, const YUB_X* self) noexcept {
    // The caller is a running frame, its thread's innermost.
    assert(caller.thread_ != nullptr && caller.thread_->top == &caller);
    ThreadFrames& t = *caller.thread_;
    const int depth = t.depth;
    // A level exists only below kMaxScriptNesting; a short stack is refused by enter.
    if (t.methodSelf != nullptr || depth >= t.levelCount || platform::stackShort(t.stackFloor))
      return false;
    FrameStorage* found =
        fittingBinding(*t.levels[static_cast<std::size_t>(depth)], t.latest[depth], function,
                       programGeneration());
    if (found == nullptr) return false;
    FrameStorage& store = *found;
    const std::size_t count = function->values.size();
    // A binding covers the slots it was planned for.
    assert(store.values.size() >= count && store.cells.size() >= count);
    for (uint32_t i : store.externSlots) store.values[i] = nullptr;
    pointParametersAtCells(store);
    store_ = &store;
    values_ = store.values.data();
    cells_ = store.cells.data();
    boundSlots_ = static_cast<uint32_t>(count);
    thread_ = &t;
    threadFlags_ = caller.threadFlags_;
    ++t.depth;
    ++runner.running_;
    epoch_ = runner.contextEpoch();
    outer_ = t.top;
    t.top = this;
    takeCallingTarget(self);
    return true;
  }
  // Every other case: the nesting limit, a short stack, a new level, another binding.
  void enter(const char* what, ScriptFrame* caller, const YUB_X* self) noexcept;
  // A refused call: its line the first time its call site refuses in the run, else counted.
  void refuse(ThreadFrames& t, const char* what, bool stack) noexcept;
  // The run's last frame ended: the count of each call site refused more than once.
  static void endRun(ThreadFrames& t) noexcept;
  // Whether the outer frame's call in progress made this frame directly: it entered this
  // function, or the object whose "$this" value self is (which the frame then keeps as its
  // owned argument).
  void takeCallingTarget(const YUB_X* self) noexcept {
    if (outer_ == nullptr || outer_->callingTarget == nullptr) return;
    if (outer_->callingTarget == function) {
      direct_ = true;
    } else if (self != nullptr && outer_->callingTarget == self->getObject()) {
      direct_ = true;
      ownedArgument_ = self;
    }
  }
  void releaseExtras() noexcept;
  // directBinding past the level's latest binding.
  static FrameStorage* otherDirectBinding(ThreadFrames& t, int depth,
                                          const tagFUNCINFO* fn) noexcept;
  // leaveDirect's work for blanks or late cells handed out, and for parameters in cells
  // (both flagged by extrasUsed_): a parameter bound to an argument holds a reference in
  // its cell, which owns nothing.
  void leaveDirectRest() noexcept;
  // A frame made the general way reads and writes its parameters in their cells: a direct
  // frame on the same binding left their values pointing at its arguments (leaveDirect).
  static void pointParametersAtCells(FrameStorage& store) noexcept {
    if (!store.directCalls) return;
    for (uint32_t slot : store.parameterSlots) store.values[slot] = &store.cells[slot];
  }
  void plan(FrameStorage& store, std::size_t count, uint64_t generation);
  YUB_X* resolveSlow(int32_t slot) noexcept;
  YUB_X* lateParameterCell(int32_t slot) noexcept;
  YUB_X* lateCell(int32_t slot) noexcept;
  YUB_X* externValue(int32_t slot, const tagVALUEINFO& record) noexcept;
  void forgetExterns() noexcept;

  ThreadFrames* thread_ = nullptr;  // the calling thread's frames (null: none taken)
  const std::atomic<uint32_t>* threadFlags_ = nullptr;
  ScriptFrame* outer_ = nullptr;
  const YUB_X* ownedArgument_ = nullptr;
  bool direct_ = false;
  // Blanks or late cells were handed out, or a direct frame's parameters live in their cells
  // (markCellParameters).
  bool extrasUsed_ = false;
  FrameStorage* store_ = nullptr;
  YUB_X** values_ = nullptr;  // store_->values.data()
  YUB_X* cells_ = nullptr;    // store_->cells.data()
  uint32_t boundSlots_ = 0;  // slots the function had when the frame was made
  uint32_t epoch_ = 0;       // the runner's context epoch the extern hits belong to
};

}  // namespace script
