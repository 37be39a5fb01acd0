// The page window's input that could not run when it came: a click, a key, a list selection
// or a Return in an edit arriving while another thread keeps the script lock. The GUI thread
// never waits for that thread; the event is kept here and delivered, oldest first, once the
// lock can be had (the window's next tick, or the next event, which delivers what is kept
// before itself). So nothing the user did is lost and nothing runs out of order.
//
// An event is kept as the call that delivers it, holding plain values only (coordinates,
// control ids, widget handles): what it works on is looked up when it runs, so an event for
// a brick that went meanwhile finds nothing and does nothing.
//
// Mouse moves merge: a move kept right after another move replaces it (only the last place
// matters to the page). The queue is bounded; past the bound an event is refused, and the
// refusals are counted and reported, one line when they begin and one with their count once
// the queue drains: nothing goes without a word.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

namespace scada {

class KeptInput {
public:
  // Events kept at most: a page busy for seconds meets a few hundred of them; past the
  // bound the user is typing into a page that does not answer, and more would only run
  // long after the user gave up.
  static constexpr std::size_t kLimit = 1024;

  enum class Kind { Move, Other };
  using Delivery = std::function<void()>;

  // Keeps the event at the end of the queue (a move after a move takes its place). False
  // when the queue is full: refused, counted, and the first refusal of a run written to
  // the debug output.
  bool keep(Kind kind, Delivery deliver);
  bool empty() const { return events_.empty(); }
  std::size_t size() const { return events_.size(); }
  // Delivers the kept events oldest first, each taken out before it runs (an event that
  // arrives meanwhile is kept behind the rest), while `goOn` answers true before each one;
  // stops at the first false, the rest kept. A nested call while one is delivering does
  // nothing: the outer one goes on in order. Answers whether the queue is empty afterwards.
  bool deliver(const std::function<bool()>& goOn);
  // Lets every kept event go undelivered (the page they were for has gone).
  void discard();
  // Events refused since the window was made.
  std::uint64_t refused() const { return refusedTotal_; }

private:
  struct Event {
    Kind kind;
    Delivery deliver;
  };
  void reportRefusals();

  std::deque<Event> events_;
  bool delivering_ = false;
  std::uint64_t refusedTotal_ = 0;
  std::uint64_t refusedNow_ = 0;  // refused since the queue was last empty
};

}  // namespace scada
