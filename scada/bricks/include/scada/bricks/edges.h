// Margins and paddings of a brick: four sides in pixels, read from a script object and
// written back as design lines.
#pragma once
#include <cstdint>
#include <string>

class YUB_X;

struct scadaEdges {
  int32_t left = 0, right = 0, top = 0, bottom = 0;

  // All sides 0, then from an object value: "size" (all four), "sizeX" (left and right),
  // "sizeY" (top and bottom), "left", "right", "top", "bottom", in that order, so later keys
  // win. False (sides 0) when the value holds no object. Members that do not read as
  // integers are skipped.
  static bool read(YUB_X& value, scadaEdges& out);
  // Appends prefix.left, prefix.right, prefix.top, prefix.bottom value lines, each only
  // when that side is not 0.
  static void write(std::string& out, const char* prefix, const scadaEdges& edges);

  friend bool operator==(const scadaEdges&, const scadaEdges&) = default;
};
