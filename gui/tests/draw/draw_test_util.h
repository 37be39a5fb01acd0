// Small picture helpers for the drawing tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/image_dc.h"

namespace drawtest {

inline constexpr gui::ColorRef kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF,
                               kGreen = 0x00FF00, kBlue = 0xFF0000;

// A DC of the given size painted white.
inline void paintWhite(gui::ImageDc& dc) {
  dc.fillArgb({0, 0, double(dc.width()), double(dc.height())}, 0xFFFFFFFF);
}

inline gui::ColorRef at(const gui::ImageDc& dc, int x, int y) {
  return gui::colorRefOf(dc.image().pixel(x, y));
}

// The smallest rectangle holding every pixel that is not white (right, bottom exclusive);
// empty when all are white.
inline gui::Rect inkBox(const gui::ImageDc& dc) {
  gui::Rect box{dc.width(), dc.height(), 0, 0};
  for (int y = 0; y < dc.height(); ++y)
    for (int x = 0; x < dc.width(); ++x)
      if (at(dc, x, y) != kWhite) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.isEmpty() ? gui::Rect{} : box;
}

inline int countColor(const gui::ImageDc& dc, gui::ColorRef c,
                      gui::Rect area = {0, 0, 1 << 20, 1 << 20}) {
  int n = 0;
  for (int y = std::max(0, area.top); y < std::min(dc.height(), area.bottom); ++y)
    for (int x = std::max(0, area.left); x < std::min(dc.width(), area.right); ++x)
      if (at(dc, x, y) == c) ++n;
  return n;
}

// Colour channels within a tolerance.
inline bool near(gui::ColorRef a, gui::ColorRef b, int tolerance) {
  return std::abs(gui::redOf(a) - gui::redOf(b)) <= tolerance &&
         std::abs(gui::greenOf(a) - gui::greenOf(b)) <= tolerance &&
         std::abs(gui::blueOf(a) - gui::blueOf(b)) <= tolerance;
}

inline std::string str(const gui::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

}  // namespace drawtest
