// Drawing benchmark (not a test): 1,000 mixed primitives as a page's bricks issue them, painted
// into a 1280 x 800 back buffer; prints the median, fastest and slowest of 50 paints.
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "gui/image_dc.h"

namespace {

using namespace gui;

// The back buffer's size and the number of timed paints; box() keeps every shape inside these
// bounds.
constexpr int kWidth = 1280, kHeight = 800, kRuns = 50;

// A deterministic sequence, so every run paints the same scene.
struct Lcg {
  // Every Lcg starts from this same seed, so makeScene builds the same 1,000 steps in each run.
  uint32_t s = 12345;
  // Answers a value in [0, n); the low 8 bits of the new state are dropped before the modulo. n
  // must be positive.
  int next(int n) {
    s = s * 1103515245u + 12345u;
    return int((s >> 8) % uint32_t(n));
  }
};

// A 64 x 64 opaque image whose colour varies with position and seed, so the ten images differ;
// each channel wraps through & 0xFF, e.g. seed 3, x 10 gives red (40 + 60) & 0xFF = 100.
Image sampleImage(int seed) {
  std::vector<Argb> px(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      px[y * 64 + x] = 0xFF000000u | uint32_t((x * 4 + seed * 20) & 0xFF) << 16 |
                       uint32_t((y * 4) & 0xFF) << 8 | uint32_t((seed * 40) & 0xFF);
  return Image::fromArgb(64, 64, px);
}

// The scene: each step one brick-like drawing call (or the few calls of one brick part).
struct Op {
  // Always i % 20 from makeScene; the --kinds report uses it to index its 20 totals.
  int kind;
  std::function<void(Dc&)> draw;
};

std::vector<Op> makeScene(const std::vector<Image>& images) {
  std::vector<Op> ops;
  Lcg r;
  const std::string cjk[] = {"\xD6\xD0\xCE\xC4", "\xCE\xC2\xB6\xC8 25.3", "\xB1\xA8\xBE\xAF",
                             "\xC9\xE8\xB1\xB8\xD7\xB4\xCC\xAC"};  // 中文 温度 报警 设备状态
  const std::string latin[] = {"Pump 1", "Valve A-12", "OK", "Flow 12.5 m3/h"};
  FontDesc song;
  song.height = 18;
  song.face = "\xCB\xCE\xCC\xE5";
  FontDesc arial;
  arial.height = 14;
  arial.face = "Arial";
  // Left and top lie in [0, kWidth - maxW) and [0, kHeight - maxH), width and height in [10, maxW)
  // and [10, maxH), so the right edge stays below kWidth; with maxW 200 the width is 10 +
  // next(190), 10 to 199.
  auto box = [&](int maxW, int maxH) {
    int x = r.next(kWidth - maxW), y = r.next(kHeight - maxH);
    return Rect{x, y, x + 10 + r.next(maxW - 10), y + 10 + r.next(maxH - 10)};
  };
  for (int i = 0; i < 1000; ++i) {
    // Kinds cycle 0 to 19, so every 20 steps hold one of each; several kinds share a case to
    // weight fills, lines and texts more heavily.
    int kind = i % 20;
    Rect b = box(200, 120);
    // Rect holds left, top, right, bottom; RectF holds x, y, width, height.
    RectF bf{double(b.left), double(b.top), double(b.width()), double(b.height())};
    // c1 is opaque and c2 has alpha 0xC0; pens, brushes and text colours take c & 0xFFFFFF,
    // dropping the alpha.
    Argb c1 = 0xFF000000u | uint32_t(r.next(0xFFFFFF)),
         c2 = 0xC0000000u | uint32_t(r.next(0xFFFFFF));
    switch (kind) {
      case 0:
      case 1:
      case 2:  // solid background fills, some translucent
        ops.push_back({kind, [=](Dc& dc) { dc.fillArgb(bf, kind == 2 ? c2 : c1); }});
        break;
      case 3:
      case 4:  // gradient backgrounds
        ops.push_back({kind, [=](Dc& dc) {
                         // A horizontal gradient across the middle height, its two ends one pixel
                         // outside the rectangle.
                         dc.fillGradient(bf, {bf.x - 1, bf.y + bf.height / 2}, c1,
                                         {bf.x + bf.width + 1, bf.y + bf.height / 2}, c2);
                       }});
        break;
      case 5:
      case 6:  // border outlines
        ops.push_back({kind, [=](Dc& dc) { dc.outlineArgb(bf, c1); }});
        break;
      case 7:  // a rect brick
        ops.push_back({kind, [=](Dc& dc) {
                         // The null brush leaves the rectangle unfilled, so only the pen's outline
                         // is drawn.
                         dc.selectBrush(Brush::null());
                         dc.selectPen({PS_SOLID, 1, c1 & 0xFFFFFF});
                         dc.rectangle(b);
                       }});
        break;
      case 8:
      case 9:  // a background clipped to an ellipse border
        ops.push_back({kind, [=](Dc& dc) {
                         // The region is built anew in every paint, so its cost is part of the
                         // timing; pushClip and popClip must pair so later steps draw unclipped.
                         Region e = Region::ellipse(b);
                         dc.pushClip(e);
                         dc.fillArgb(bf, c1);
                         dc.popClip();
                       }});
        break;
      case 10:
      case 11:
      case 12: {  // lines with arrow heads
        Point a{b.left, b.top}, z{b.right, b.bottom};
        ops.push_back(
            {kind, [=](Dc& dc) {
               dc.setBkMode(TRANSPARENT);
               dc.selectPen({kind == 12 ? PS_DASH : PS_SOLID, kind == 11 ? 2 : 1, c1 & 0xFFFFFF});
               dc.moveTo(a);
               dc.lineTo(z);
               dc.selectBrush(Brush::solid(c1 & 0xFFFFFF));
               // Three points back from the line's end z, with z in the middle, make the arrow
               // head.
               const Point head[] = {{z.x - 10, z.y - 3}, z, {z.x - 3, z.y - 10}};
               dc.polygon(head);
             }});
        break;
      }
      case 13:
      case 14:
      case 15: {  // short texts
        bool chinese = kind != 15;
        // The string is chosen once while the scene is built, so every paint draws the same text;
        // this extra r.next call also shifts all later boxes and colours.
        std::string text = chinese ? cjk[r.next(4)] : latin[r.next(4)];
        ops.push_back({kind, [=](Dc& dc) {
                         dc.selectFont(chinese ? song : arial);
                         dc.setBkMode(TRANSPARENT);
                         dc.setTextColor(c1 & 0xFFFFFF);
                         dc.textOut({b.left, b.top}, text, &b);
                       }});
        break;
      }
      case 16:  // a menu text
        ops.push_back({kind, [=](Dc& dc) {
                         dc.selectFont(song);
                         dc.drawText("&File \xCE\xC4\xBC\xFE", b,
                                     DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                       }});
        break;
      case 17:  // ellipse and round rect shapes
        ops.push_back({kind, [=](Dc& dc) {
                         dc.selectPen({PS_SOLID, 1, 0});
                         dc.selectBrush(Brush::solid(c1 & 0xFFFFFF));
                         // Alternates in blocks by step: i = 17 draws an ellipse, i = 37 a round
                         // rect.
                         if (i % 40 < 20)
                           dc.ellipse(b);
                         else
                           dc.roundRect(b, 10, 10);
                       }});
        break;
      case 18:  // arcs and Bezier curves
        ops.push_back(
            {kind, [=](Dc& dc) {
               dc.selectPen({PS_SOLID, 1, c1 & 0xFFFFFF});
               if (i % 40 < 20) {
                 dc.arc(b, {b.right, b.top}, {b.left, b.bottom});
               } else {
                 const Point pts[] = {
                     {b.left, b.bottom}, {b.left, b.top}, {b.right, b.bottom}, {b.right, b.top}};
                 dc.polyBezier(pts);
               }
             }});
        break;
      // Of the 50 kind-19 steps only i = 19, 119, …, 919 draw an image, picked by i / 100 (0 to
      // 9); the other 40 draw a sunken edge.
      case 19:  // every other time an image (10 in all), else a 3-D edge
        if (i % 100 == 19) {
          const Image& img = images[size_t(i / 100) % images.size()];
          // The image is held by reference, so the images vector must outlive the scene and stay
          // unchanged while it is drawn.
          ops.push_back({kind, [=, &img](Dc& dc) { dc.drawImage(img, bf); }});
        } else {
          ops.push_back({kind, [=](Dc& dc) { dc.drawEdge(b, EDGE_SUNKEN, BF_RECT); }});
        }
        break;
    }
  }
  return ops;
}

}  // namespace

int main(int argc, char** argv) {
  // An offscreen platform unless one is already set, so the benchmark runs without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  std::vector<Image> images;
  for (int i = 0; i < 10; ++i) images.push_back(sampleImage(i));
  auto scene = makeScene(images);

  ImageDc dc(kWidth, kHeight);
  // Each paint first clears the buffer to opaque white, so every run starts from the same pixels.
  auto paint = [&] {
    dc.fillArgb({0, 0, kWidth, kHeight}, 0xFFFFFFFF);
    for (auto& op : scene) op.draw(dc);
  };
  // Untimed, so first-use costs stay out of the 50 measurements.
  paint();  // warm-up: fonts and glyph caches
  // Wall time, and the thread's CPU time, which a busy machine disturbs less.
  auto cpuMs = [] {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  };
  std::vector<double> ms, cpu;
  for (int i = 0; i < kRuns; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = cpuMs();
    paint();
    cpu.push_back(cpuMs() - c0);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Sorted so that index size / 2 (25 of 50) is the median, front the fastest and back the
  // slowest; the CPU list is sorted on its own, so its median may come from another paint.
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  std::printf(
      "%zu primitives, %dx%d, %d paints: median %.2f ms (CPU %.2f ms), fastest %.2f ms, "
      "slowest %.2f ms\n",
      scene.size(), kWidth, kHeight, kRuns, ms[ms.size() / 2], cpu[cpu.size() / 2], ms.front(),
      ms.back());
  // "--kinds" prints per-kind times; any other first argument is taken as a path for a PNG of the
  // last paint.
  if (argc > 1 && std::string(argv[1]) == "--kinds") {
    // Time spent per kind of step over 20 paints, to see where a paint's time goes.
    std::vector<double> perKind(20);
    for (int run = 0; run < 20; ++run)
      for (auto& op : scene) {
        auto t0 = std::chrono::steady_clock::now();
        op.draw(dc);
        // Dividing each step's time by 20 turns the sum over 20 paints into one paint's average; a
        // kind's total covers all 50 of its steps.
        perKind[size_t(op.kind)] +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count() /
            20;
      }
    for (size_t k = 0; k < perKind.size(); ++k) std::printf("kind %2zu: %.3f ms\n", k, perKind[k]);
  } else if (argc > 1) {
    dc.image().savePng(argv[1]);
  }
  return 0;
}
