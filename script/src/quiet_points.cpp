// Quiet points (see quiet_points.h): the temporaries alive at each instruction boundary of a
// function, worked out once per thread and function, and the walk over the thread's frames.
#include "quiet_points.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frame.h"
#include "script/program.h"

namespace script {
namespace {

// The temporaries alive at each boundary b (before instruction b): made before b and read
// at b or later, with the index of their last reader.
struct LiveTemporaries {
  std::size_t instructions = 0;
  std::size_t slots = 0;
  struct Entry {
    int32_t slot;
    int32_t lastReader;
  };
  std::vector<uint32_t> offsets;  // entries of boundary b: [offsets[b], offsets[b + 1])
  std::vector<Entry> entries;
  std::vector<int32_t> maker;  // per slot: the instruction that writes it, -1 for none
};

bool isTemporary(const tagFUNCINFO& f, int32_t slot) {
  const tagVALUEINFO* v = f.slot(slot);
  return v != nullptr && v->kind == SLOT_VALUE && v->storage == VAR_STATIC && v->temporary;
}

std::unique_ptr<LiveTemporaries> workOut(const tagFUNCINFO& f) {
  auto table = std::make_unique<LiveTemporaries>();
  const std::size_t n = f.code.size();
  table->instructions = n;
  table->slots = f.values.size();
  std::vector<int32_t> maker(table->slots, -1), lastReader(table->slots, -1);
  auto read = [&](int32_t slot, int32_t at) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < table->slots)
      lastReader[slot] = std::max(lastReader[slot], at);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const tagINSTRUCTION* ins = f.code[i].get();
    if (ins == nullptr) continue;
    const auto at = static_cast<int32_t>(i);
    if (ins->kind == INS_CALL) {
      const CallLayout& call = ins->call;
      for (int32_t k = 0; k < call.operandCount && k < kMaxOperands; ++k) read(call.operands[k], at);
      read(call.objectSlot, at);
      const int32_t r = call.resultSlot;
      if (r >= 0 && static_cast<std::size_t>(r) < table->slots && maker[r] < 0) maker[r] = at;
      continue;
    }
    forEachControlField(*ins, [&](FieldRole role, const char*, int32_t value) {
      if (role == FieldRole::SLOT) read(value, at);
    });
  }
  std::vector<std::vector<LiveTemporaries::Entry>> live(n + 1);
  for (std::size_t s = 0; s < table->slots; ++s) {
    const auto slot = static_cast<int32_t>(s);
    if (maker[s] < 0 || lastReader[s] <= maker[s] || !isTemporary(f, slot)) continue;
    for (int32_t b = maker[s] + 1; b <= lastReader[s]; ++b)
      live[static_cast<std::size_t>(b)].push_back({slot, lastReader[s]});
  }
  table->offsets.reserve(n + 2);
  for (const auto& at : live) {
    table->offsets.push_back(static_cast<uint32_t>(table->entries.size()));
    table->entries.insert(table->entries.end(), at.begin(), at.end());
  }
  table->offsets.push_back(static_cast<uint32_t>(table->entries.size()));
  table->maker = std::move(maker);
  return table;
}

struct ThreadTables {
  uint64_t generation = 0;
  std::unordered_map<const tagFUNCINFO*, std::unique_ptr<LiveTemporaries>> byFunction;
};

thread_local ThreadTables t_tables;

// The function's table, worked out again when the function changed; null without memory.
const LiveTemporaries* tableOf(const tagFUNCINFO& f) noexcept {
  try {
    ThreadTables& t = t_tables;
    const uint64_t generation = programGeneration();
    if (t.generation != generation) {
      t.byFunction.clear();  // an address may now belong to another function
      t.generation = generation;
    }
    std::unique_ptr<LiveTemporaries>& table = t.byFunction[&f];
    if (!table || table->instructions != f.code.size() || table->slots != f.values.size())
      table = workOut(f);
    return table.get();
  } catch (...) {
    return nullptr;
  }
}

// How deep a path of "getPtr" steps may be taken again (`$a.b.c...` has one step per
// member): far more than any page writes; a deeper one keeps the lock as before.
constexpr int kMaxRetakeSteps = 64;

// Adds the instruction that made the temporary in slot (a "getPtr") to out, after those
// making its own temporary operands that hold references; false when the slot was made
// otherwise, so that taking it again would run other work twice. Operands that are
// variables, literals or statics are read afresh; a temporary holding a plain value keeps
// it (written once per evaluation, by an instruction before the call).
bool addMakers(ScriptFrame& frame, const LiveTemporaries& table, int32_t slot,
               std::vector<int32_t>* out, int steps) {
  if (steps > kMaxRetakeSteps || slot < 0 || static_cast<std::size_t>(slot) >= table.slots)
    return false;
  const int32_t at = table.maker[static_cast<std::size_t>(slot)];
  if (at < 0 || static_cast<std::size_t>(at) >= frame.function->code.size()) return false;
  const tagINSTRUCTION* ins = frame.function->code[static_cast<std::size_t>(at)].get();
  if (ins == nullptr || ins->kind != INS_CALL || ins->call.special != SPECIAL_GETPTR) return false;
  const CallLayout& call = ins->call;
  auto operand = [&](int32_t from) {
    if (from < 0 || !isTemporary(*frame.function, from)) return true;
    YUB_X* value = frame.slotValue(from);
    if (value == nullptr) return false;
    return !value->isRef() || addMakers(frame, table, from, out, steps + 1);
  };
  if (!operand(call.objectSlot)) return false;
  for (int32_t k = 0; k < call.operandCount && k < kMaxOperands; ++k)
    if (!operand(call.operands[k])) return false;
  if (out != nullptr) out->push_back(at);
  return true;
}

// What the temporaries alive at a boundary borrow: nothing; only references that "getPtr"
// made and that can be taken again; or something that must be kept.
enum class Borrowed { Nothing, Retakable, Kept };

// `strict` leaves out the temporaries whose last reader is the instruction at the boundary
// (the call an outer frame runs: its operands and result stay as they are).
Borrowed borrowedAt(ScriptFrame& frame, int32_t boundary, bool strict) noexcept {
  if (frame.function == nullptr || boundary < 0) return Borrowed::Kept;
  const LiveTemporaries* table = tableOf(*frame.function);
  if (table == nullptr || static_cast<std::size_t>(boundary) >= table->offsets.size() - 1)
    return Borrowed::Kept;
  const auto b = static_cast<std::size_t>(boundary);
  Borrowed borrowed = Borrowed::Nothing;
  for (uint32_t e = table->offsets[b]; e < table->offsets[b + 1]; ++e) {
    const LiveTemporaries::Entry& entry = table->entries[e];
    if (strict && entry.lastReader == boundary) continue;
    YUB_X* value = frame.slotValue(entry.slot);
    if (value == nullptr) return Borrowed::Kept;
    if (!value->isRef()) continue;
    try {
      if (!strict || frame.retaking || !addMakers(frame, *table, entry.slot, nullptr, 0))
        return Borrowed::Kept;
    } catch (...) {
      return Borrowed::Kept;
    }
    borrowed = Borrowed::Retakable;
  }
  return borrowed;
}

// Drops the references borrowedAt found retakable around the frame's call.
void dropReferences(ScriptFrame& frame) noexcept {
  const LiveTemporaries* table = tableOf(*frame.function);
  if (table == nullptr) return;
  const auto b = static_cast<std::size_t>(frame.pc);
  for (uint32_t e = table->offsets[b]; e < table->offsets[b + 1]; ++e) {
    const LiveTemporaries::Entry& entry = table->entries[e];
    if (entry.lastReader == frame.pc) continue;
    YUB_X* value = frame.slotValue(entry.slot);
    if (value != nullptr && value->isRef()) value->clear();
  }
  frame.retakePending = true;
}

// Whether every parameter bound by reference refers to something the thread's frames keep.
bool parametersOwned(ScriptFrame& frame, ScriptFrame& innermost) noexcept {
  if (frame.function == nullptr) return true;
  for (int32_t i = 0; i < frame.function->paramCount && i < kMaxOperands; ++i) {
    YUB_X* cell = frame.boundParameter(i);
    if (cell == nullptr) return false;
    if (!cell->isRef()) continue;
    const YUB_IX* target = cell->getRef();
    if (target == frame.ownedArgument()) continue;
    bool kept = false;
    for (ScriptFrame* f = &innermost; f != nullptr && !kept; f = f->outer())
      kept = f->holds(target);
    if (!kept) return false;
  }
  return true;
}

}  // namespace

bool quietAt(ScriptFrame& innermost, int32_t pc) noexcept {
  if (borrowedAt(innermost, pc, false) != Borrowed::Nothing) return false;
  bool retake = false;
  for (ScriptFrame* f = &innermost; f != nullptr; f = f->outer()) {
    if (!parametersOwned(*f, innermost)) return false;
    ScriptFrame* caller = f->outer();
    if (caller == nullptr) break;
    if (!f->direct()) return false;
    const Borrowed borrowed = borrowedAt(*caller, caller->pc, true);
    if (borrowed == Borrowed::Kept) return false;
    retake = retake || borrowed == Borrowed::Retakable;
  }
  if (retake)
    for (ScriptFrame* f = innermost.outer(); f != nullptr; f = f->outer())
      if (borrowedAt(*f, f->pc, true) == Borrowed::Retakable) dropReferences(*f);
  return true;
}

bool retakeList(ScriptFrame& frame, std::vector<int32_t>& out) noexcept {
  out.clear();
  if (frame.function == nullptr || frame.pc < 0) return true;
  const LiveTemporaries* table = tableOf(*frame.function);
  if (table == nullptr || static_cast<std::size_t>(frame.pc) >= table->offsets.size() - 1)
    return false;
  try {
    const auto b = static_cast<std::size_t>(frame.pc);
    for (uint32_t e = table->offsets[b]; e < table->offsets[b + 1]; ++e) {
      const LiveTemporaries::Entry& entry = table->entries[e];
      if (entry.lastReader == frame.pc) continue;
      addMakers(frame, *table, entry.slot, &out, 0);  // those made otherwise were never dropped
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace script
