// The participants of the market-data bus. A source hands each message synchronously to its
// subscribers, in order, on the publishing thread. Each unit has one recursive lock guarding
// its two lists; analysers guard their own data with the same lock.
//
// Lock order: a subscriber's lock may be taken while its source's lock is held (inside
// publish), never the reverse; attach, detach and detachAll never hold two locks at once.
#pragma once
#include <mutex>
#include <vector>

#include "messages.h"

namespace marketdata {

class RVK_IUnit {
public:
  RVK_IUnit() = default;
  RVK_IUnit(const RVK_IUnit&) = delete;
  RVK_IUnit& operator=(const RVK_IUnit&) = delete;
  virtual ~RVK_IUnit();

  // Handles one message of a source this unit subscribes to; the answer is not used.
  virtual bool onMessage(const RVK_Message& message);

  enum class List { Subscribers, Sources };

  // Appends subscriber to source's subscribers and source to subscriber's sources, each
  // unless already there, each under its owner's lock. A null unit changes nothing.
  static void attach(RVK_IUnit* source, RVK_IUnit* subscriber);
  // Removes the first occurrence of other from one of unit's lists, under unit's lock.
  static void detach(RVK_IUnit* unit, List list, RVK_IUnit* other);
  // Unlinks unit from every source and subscriber. Must run while unit can still be
  // called, before anything it owns is destroyed: it waits for a running publication of
  // any of its sources, and afterwards no unit refers to it.
  static void detachAll(RVK_IUnit* unit);
  // Calls onMessage of each subscriber of source in order, under source's lock.
  static void publish(RVK_IUnit* source, const RVK_Message& message);

  // The unit's lock: guards the lists and, in analysers, their data.
  std::recursive_mutex& lock() const noexcept { return lock_; }

  // Copies of the lists (tests and diagnostics).
  std::vector<RVK_IUnit*> subscribers() const;
  std::vector<RVK_IUnit*> sources() const;

private:
  std::vector<RVK_IUnit*> subscribers_;  // not owned
  std::vector<RVK_IUnit*> sources_;      // not owned
  mutable std::recursive_mutex lock_;
};

}  // namespace marketdata
