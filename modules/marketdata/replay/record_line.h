// One line of a replay record file and its delivery to an IProcPkgs (formats: README.md).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "proc_pkgs.h"

namespace replay {

struct RecordLine {
  char kind = 0;        // 'G', 'R', 'T' or 'O'
  std::string op;       // R: the field name; O: the letter A..F
  std::string code;
  char group = 0;       // G
  char type = ' ';      // T
  int32_t date = 0;     // G
  uint16_t t = 0;       // raw time, 2-second units
  uint16_t seq = 0;
  double value = 0;     // R
  float price = 0, shares = 0, turnover = 0;
  uint8_t extraByte = 0;
  uint16_t extraWord1 = 0, extraWord2 = 0;
  int32_t a = 0, b = 0;  // O
};

// The record on a line; none for a line that is not one (malformed). Empty lines and lines
// starting with "#" are no records either: isSkipped tells them apart.
std::optional<RecordLine> parseRecordLine(std::string_view line);
bool isSkipped(std::string_view line);

// Calls the operation the record names.
void deliver(const RecordLine& record, IProcPkgs& sink);

}  // namespace replay
