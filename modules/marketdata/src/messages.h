// The three kinds of message the market-data bus carries, and the numbering of the report
// fields every analyser shares. A message is built by its publisher for one publication and
// read by subscribers only while they handle it.
#pragma once
#include <cstdint>
#include <string>

namespace marketdata {

class RVK_Message {
public:
  virtual ~RVK_Message();
  virtual int getType() const noexcept = 0;

protected:
  RVK_Message() = default;
  RVK_Message(const RVK_Message&) = default;
  RVK_Message& operator=(const RVK_Message&) = default;
};

// The field a report sets. Ids outside 0..9 are ignored by every analyser.
enum ReportFieldId : int {
  kNominal = 0,
  kBid = 1,
  kAsk = 2,
  kOpen = 3,
  kHigh = 4,
  kLow = 5,
  kPrvClose = 6,  // 0..6 are kept as floats
  kPrvOI = 7,     // 7..9 as doubles
  kShares = 8,
  kTurnover = 9,
};

// One report field of one item changed (type 1).
class RVK_Message_ItemReport final : public RVK_Message {
public:
  static constexpr int kType = 1;
  int getType() const noexcept override { return kType; }

  std::string itemcode;
  int32_t time = 0;  // HHMMSS
  double value = 0;
  int32_t fieldId = 0;
};

// What a trade carries from the feed to the bars: the fields every record of a trade holds
// (the message, an analyser's tick, a bar's input), copied as one.
struct TradeFields {
  float price = 0;
  float shares = 0;
  float turnover = 0;
  // Carried through, never read.
  uint8_t extraByte = 0;
  uint16_t extraWord1 = 0;
  uint16_t extraWord2 = 0;
};

// One trade of one item (type 2).
class RVK_Message_ItemTradeTick final : public RVK_Message, public TradeFields {
public:
  static constexpr int kType = 2;
  int getType() const noexcept override { return kType; }

  std::string itemcode;
  char type = ' ';  // ' ' automatically matched, 'U', 'P' or another letter
  int32_t time = 0;  // HHMMSS
  uint16_t seq = 0;  // sequence within the second
};

// A tick of this type is an automatically matched trade (" " or "U"): the only ticks that
// make bars and turnover flows, and the only ones the ticks analyser keeps.
inline bool isAutoMatched(char tickType) noexcept { return tickType == ' ' || tickType == 'U'; }

// The trading date and time of every item whose code starts with `group` (type 3).
class RVK_Message_GroupDateTime final : public RVK_Message {
public:
  static constexpr int kType = 3;
  int getType() const noexcept override { return kType; }

  char group = 0;
  int32_t date = 0;
  int32_t time = 0;  // HHMMSS
};

}  // namespace marketdata
