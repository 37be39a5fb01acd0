// The margin and padding records of a brick.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class YUB_IX;

struct scadaEdges {
  int32_t left = 0, right = 0, top = 0, bottom = 0;

  // All sides 0, then in this order when present: "size" (all four), "sizeX" (left and
  // right), "sizeY" (top and bottom), "left", "right", "top", "bottom"; later keys win.
  // False when the value is not an object.
  static bool read(const YUB_IX& value, scadaEdges& out);
  // prefix.left, prefix.right, prefix.top, prefix.bottom, each only when not 0.
  static std::string write(std::string_view prefix, const scadaEdges& edges);
  friend bool operator==(const scadaEdges&, const scadaEdges&) = default;
};
