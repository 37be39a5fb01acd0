// The control ids the bricks under one group answer, kept as bricks come and go, so that a
// page of HTML bricks, each taking the first id from 1000 that no brick under its group
// answers, does not try ids one by one against the whole tree for every brick.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

class ScadaBrick;

class CtrlIdIndex {
public:
  // Searches count up from `base`.
  explicit CtrlIdIndex(int32_t base) : base_(base), allUsedBelow_(base) {}

  // `brick` answers `id` now (0: no id); an earlier answer it was held with is forgotten.
  // A brick that does not `announce` may change its answer without telling (recheck).
  void hold(ScadaBrick* brick, int32_t id, bool announces);
  // The brick's answer changed: held again with `id` when it is held at all.
  void changed(ScadaBrick* brick, int32_t id);
  void forget(ScadaBrick* brick);
  // The first id from the base that no held brick answers.
  int32_t firstFree();
  // Holds each brick that does not announce its changes with what it answers now.
  template <class Answer>
  void recheck(Answer&& answer) {
    for (ScadaBrick* brick : silent_) holdId(brick, answer(brick));
  }

private:
  void count(int32_t id, int delta);
  void holdId(ScadaBrick* brick, int32_t id);

  int32_t base_;
  // Every id from the base up to (not including) this one is answered; an answer in that
  // range going lowers it, and the next search starts here.
  int32_t allUsedBelow_;
  std::unordered_map<ScadaBrick*, int32_t> held_;  // every brick under the group, with its id
  std::unordered_map<int32_t, int> counts_;        // nonzero ids, with the bricks answering them
  std::unordered_set<ScadaBrick*> silent_;         // held bricks that do not announce changes
};
