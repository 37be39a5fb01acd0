/*
 * Keeps the id each brick was last held with and how many bricks answer each id. count adjusts
 * those tallies and lowers allUsedBelow_ whenever an id in the searched range is freed, so
 * firstFree resumes its upward scan there.
 */
#include "ctrl_id_index.h"

void CtrlIdIndex::count(int32_t id, int delta) {
  if (id == 0) return;
  int& n = counts_[id];
  n += delta;
  if (n > 0) return;
  counts_.erase(id);
  if (id >= base_ && id < allUsedBelow_) allUsedBelow_ = id;
}

void CtrlIdIndex::hold(ScadaBrick* brick, int32_t id, bool announces) {
  if (announces)
    silent_.erase(brick);
  else
    silent_.insert(brick);
  holdId(brick, id);
}

void CtrlIdIndex::holdId(ScadaBrick* brick, int32_t id) {
  // A brick held before first gives back its old id: moving it from 1003 to 1005 frees 1003 unless
  // another brick answers it.
  auto [at, fresh] = held_.try_emplace(brick, id);
  if (!fresh) {
    count(at->second, -1);
    at->second = id;
  }
  count(id, +1);
}

void CtrlIdIndex::changed(ScadaBrick* brick, int32_t id) {
  if (held_.count(brick) != 0) holdId(brick, id);
}

void CtrlIdIndex::forget(ScadaBrick* brick) {
  auto at = held_.find(brick);
  if (at == held_.end()) return;
  const int32_t id = at->second;
  held_.erase(at);
  silent_.erase(brick);
  count(id, -1);
}

int32_t CtrlIdIndex::firstFree() {
  while (counts_.count(allUsedBelow_) != 0) ++allUsedBelow_;
  return allUsedBelow_;
}
