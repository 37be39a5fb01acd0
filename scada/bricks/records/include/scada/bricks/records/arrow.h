// The arrow heads of the line-like bricks (Line, Arc, Bezier): a start and an end arrow, each
// read from a sub-object of the brick ("startArrow", "endArrow"), drawn at a line end in the
// direction of the line, and written back as dotted lines of the design text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/dc.h"

class YUB_IX;

struct scadaArrow {
  int32_t type = 0;    // scadaEnum::arrowTypes; 0 none, -1 an unknown name (draws nothing)
  int32_t length = 0;  // along the line, pixels; drawn at least 10
  int32_t width = 0;   // across the line, pixels; drawn at least 8

  // One drawn part of a head, its points rounded to pixels.
  struct Stroke {
    enum Kind { Line, Hollow, Filled };  // a segment, or a polygon outlined / filled
    Kind kind = Line;
    std::vector<gui::Point> points;
    friend bool operator==(const Stroke&, const Stroke&) = default;
  };

  // Zeros, then from an object: "type" (scadaEnum::arrowTypeOf), "length" and "width"
  // (ints). False, with zeros, when the value is not an object.
  static bool read(const YUB_IX& value, scadaArrow& out);
  // Appends prefix.type (the name), prefix.length and prefix.width as value lines; nothing
  // for type 0. Answers 1.
  static bool write(std::string& out, std::string_view prefix, const scadaArrow& arrow);
  // The head whose point is `tip`, pointing from `from` towards `tip` (a zero-length line
  // points along +x); empty for the types that are not drawn.
  static std::vector<Stroke> strokes(const scadaArrow& arrow, gui::Point tip, gui::Point from);
  // Draws the strokes with the DC's pen: filled heads in the pen's colour, hollow ones with
  // the hollow brush; the DC's brush is the same afterwards.
  static void draw(const scadaArrow& arrow, gui::Point tip, gui::Point from, gui::Dc& dc);
};
