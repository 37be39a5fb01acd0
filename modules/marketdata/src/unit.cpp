// The bus: links between units and synchronous publication.
#include "unit.h"

#include <algorithm>

namespace marketdata {

RVK_Message::~RVK_Message() = default;

RVK_IUnit::~RVK_IUnit() = default;

bool RVK_IUnit::onMessage(const RVK_Message&) { return false; }

namespace {

// Keeps a list free of repeats, so attaching twice delivers a message once.
void appendOnce(std::vector<RVK_IUnit*>& list, RVK_IUnit* unit) {
  if (std::find(list.begin(), list.end(), unit) == list.end()) list.push_back(unit);
}

// A unit not in the list leaves it unchanged.
void removeFirst(std::vector<RVK_IUnit*>& list, RVK_IUnit* unit) {
  auto found = std::find(list.begin(), list.end(), unit);
  if (found != list.end()) list.erase(found);
}

}  // namespace

// The two locks are taken one after the other, never together, keeping the lock order. In between,
// the source may already publish to the subscriber before the subscriber's sources list names the
// source.
void RVK_IUnit::attach(RVK_IUnit* source, RVK_IUnit* subscriber) {
  if (source == nullptr || subscriber == nullptr) return;
  {
    std::lock_guard<std::recursive_mutex> hold(source->lock_);
    appendOnce(source->subscribers_, subscriber);
  }
  std::lock_guard<std::recursive_mutex> hold(subscriber->lock_);
  appendOnce(subscriber->sources_, source);
}

void RVK_IUnit::detach(RVK_IUnit* unit, List list, RVK_IUnit* other) {
  if (unit == nullptr) return;
  std::lock_guard<std::recursive_mutex> hold(unit->lock_);
  removeFirst(list == List::Subscribers ? unit->subscribers_ : unit->sources_, other);
}

// The lists are copied and the lock dropped before any other unit's lock is taken, so no two locks
// are held at once.
void RVK_IUnit::detachAll(RVK_IUnit* unit) {
  if (unit == nullptr) return;
  std::vector<RVK_IUnit*> sources, subscribers;
  {
    std::lock_guard<std::recursive_mutex> hold(unit->lock_);
    sources = unit->sources_;
    subscribers = unit->subscribers_;
  }
  for (RVK_IUnit* source : sources) {
    detach(source, List::Subscribers, unit);  // waits for the source's running publication
    detach(unit, List::Sources, source);
  }
  for (RVK_IUnit* subscriber : subscribers) {
    // Taking this unit's own lock waits for its own running publication to finish.
    detach(unit, List::Subscribers, subscriber);
    detach(subscriber, List::Sources, unit);
  }
}

void RVK_IUnit::publish(RVK_IUnit* source, const RVK_Message& message) {
  if (source == nullptr) return;
  // The lock is held through the whole delivery, so every onMessage runs under it, and a detach on
  // this source waits until all subscribers are done.
  std::lock_guard<std::recursive_mutex> hold(source->lock_);
  // Index, not iterator: a subscriber handling the message may attach another one to
  // this source (same thread, recursive lock), which may reallocate the list.
  for (std::size_t i = 0; i < source->subscribers_.size(); ++i)
    source->subscribers_[i]->onMessage(message);
}

std::vector<RVK_IUnit*> RVK_IUnit::subscribers() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return subscribers_;
}

std::vector<RVK_IUnit*> RVK_IUnit::sources() const {
  std::lock_guard<std::recursive_mutex> hold(lock_);
  return sources_;
}

}  // namespace marketdata
