// What an analyser knows of one traded item: its latest report fields, the trade ticks of
// the current trading day with their trade directions, and its group's date and time.
// Plain data and rules, no lock: the analyser that holds it guards it with its unit lock.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "messages.h"

namespace marketdata {

// Trade directions.
inline constexpr uint8_t kDirectionIn = 255;   // active buying: turnover flowing in
inline constexpr uint8_t kDirectionOut = 1;    // active selling: turnover flowing out
inline constexpr uint8_t kDirectionUnknown = 0;

struct TickRecord : TradeFields {
  char type = ' ';
  int32_t time = 0;  // HHMMSS
  uint16_t seq = 0;
  uint8_t direction = kDirectionUnknown;
};

// How an analyser kind treats messages.
struct ItemRules {
  bool keepPrvOI = true;            // the ticks analyser ignores field 7
  bool autoMatchedOnly = false;     // the ticks analyser stores only " " and "U" ticks
  bool synthesizeNominalTicks = false;  // a changed nominal becomes a tick
};

struct ItemState {
  std::string itemcode;
  int32_t lastTime = 0;  // latest report time at which a field changed
  float prvClose = 0, open = 0, high = 0, low = 0, nominal = 0, bid = 0, ask = 0;
  double shares = 0, turnover = 0, prvOI = 0;
  std::vector<TickRecord> ticks;  // oldest first
  int32_t date = 0;               // trading date of the group; 0 none yet
  int32_t time = 0;               // group time of the latest group message

  // Applies a report of this item once the date is known; a value equal to the stored
  // one changes nothing (not even lastTime). True when a field changed.
  bool applyReport(const RVK_Message_ItemReport& report, const ItemRules& rules);
  // Stores a tick of this item once the date is known, in (time, seq) order, with its
  // direction; the stored record, or none when the tick was dropped.
  const TickRecord* applyTick(const RVK_Message_ItemTradeTick& tick, const ItemRules& rules);
  // Takes the group's date and time when the group is this item's (the first character of
  // the code, the zero character for an empty code); a new date resets everything first.
  void applyGroup(const RVK_Message_GroupDateTime& group);
  // Back to the state of a new analyser, keeping the code.
  void reset();

  // The trade direction a tick of this type and price gets now.
  uint8_t directionOf(char type, float price) const;
};

}  // namespace marketdata
