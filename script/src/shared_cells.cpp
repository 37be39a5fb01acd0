// Shared cells (see shared_cells.h): spans of temporaries, widened over loops, given cells
// by sweeping them in order of their start and reusing the cell whose span ended first.
#include "shared_cells.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

#include "script/program.h"


namespace script {

std::vector<int32_t> sharedCells(const tagFUNCINFO& f, const std::vector<bool>& temporary) {
  const std::size_t count = temporary.size();
  std::vector<int32_t> cell(count);
  for (std::size_t s = 0; s < count; ++s) cell[s] = static_cast<int32_t>(s);

  struct Span {
    int32_t from, to;
  };
  // Temporaries written by an operator call and by nothing else.
  enum : uint8_t { kUnwritten, kOperator, kOther };
  std::vector<uint8_t> writer(count, kUnwritten);
  for (const auto& ins : f.code) {
    if (ins == nullptr) return cell;
    if (ins->kind != INS_CALL) continue;
    const int32_t r = ins->call.resultSlot;
    if (r < 0 || static_cast<std::size_t>(r) >= count) continue;
    uint8_t& w = writer[static_cast<std::size_t>(r)];
    w = ins->call.builtinOp != 0 && w != kOther ? kOperator : kOther;
  }
  std::vector<bool> shares(count);
  for (std::size_t s = 0; s < count; ++s) shares[s] = temporary[s] && writer[s] == kOperator;
  std::vector<Span> span(count, Span{-1, -1});
  std::vector<Span> loops;  // a control target at or before its instruction: [target, at]
  auto mention = [&](int32_t slot, int32_t at) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= count || !shares[slot]) return;
    Span& s = span[static_cast<std::size_t>(slot)];
    if (s.from < 0) s.from = at;
    s.to = at;
  };
  for (std::size_t i = 0; i < f.code.size(); ++i) {
    const tagINSTRUCTION* ins = f.code[i].get();
    const auto at = static_cast<int32_t>(i);
    if (ins->kind == INS_CALL) {
      const CallLayout& call = ins->call;
      if (call.operandCount > kMaxOperands) return cell;
      for (int32_t k = 0; k < call.operandCount; ++k) mention(call.operands[k], at);
      mention(call.objectSlot, at);
      mention(call.resultSlot, at);
      continue;
    }
    forEachControlField(*ins, [&](FieldRole role, const char*, int32_t value) {
      if (role == FieldRole::SLOT) {
        mention(value, at);
      } else if (value >= 0 && value <= at) {
        loops.push_back({value, at});
      }
    });
  }

  // Overlapping loops merged: disjoint spans, in order, so that one pass widens each
  // temporary's span over every loop it touches (a widened span meets no further loop).
  std::sort(loops.begin(), loops.end(), [](Span a, Span b) { return a.from < b.from; });
  std::vector<Span> merged;
  for (Span l : loops) {
    if (!merged.empty() && l.from <= merged.back().to) {
      merged.back().to = std::max(merged.back().to, l.to);
    } else {
      merged.push_back(l);
    }
  }
  std::vector<int32_t> order;
  for (std::size_t s = 0; s < count; ++s) {
    Span& t = span[s];
    if (t.from < 0) continue;  // never named, or no sharer: keeps its own cell
    auto first = std::lower_bound(merged.begin(), merged.end(), t.from,
                                  [](Span l, int32_t from) { return l.to < from; });
    for (auto l = first; l != merged.end() && l->from <= t.to; ++l) {
      t.from = std::min(t.from, l->from);
      t.to = std::max(t.to, l->to);
    }
    order.push_back(static_cast<int32_t>(s));
  }

  // In order of start, each temporary takes the cell whose last span ended first, when it
  // ended before this one starts; otherwise its own.
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return span[a].from < span[b].from; });
  using Busy = std::pair<int32_t, int32_t>;  // the end of the cell's last span, the cell
  std::priority_queue<Busy, std::vector<Busy>, std::greater<Busy>> cells;
  for (int32_t s : order) {
    const Span& t = span[static_cast<std::size_t>(s)];
    if (!cells.empty() && cells.top().first < t.from) {
      cell[static_cast<std::size_t>(s)] = cells.top().second;
      cells.pop();
    }
    cells.push({t.to, cell[static_cast<std::size_t>(s)]});
  }
  return cell;
}

}  // namespace script
