// Times the pixel image's operations through its entry, with the real runtime and the "GDI"
// factories mounted: "scaleTo" 3072 x 3072, "rotate" 30, "median" 3, "grayScale" and
// "negative" of one 2048 x 2048 image, which the program first writes as a PNG (and loads
// back through "GDI::newDirectImage") so that the Pillow script can time the same picture.
// Not a test; prints the median of 5 runs of each operation in milliseconds.
//
//   pixel_image_bench [PNG_PATH [RUNTIME_LIBRARY GDI_MODULE]]
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/dylib.h"
#include "platform/ospath.h"

namespace {

constexpr int kSide = 2048;
constexpr int kRuns = 5;

int fail(const char* what) {
  std::fprintf(stderr, "pixel_image_bench: %s\n", what);
  return 1;
}

// An opaque picture with gradients, stripes and a disc, so no operation meets a uniform area.
QImage testPicture() {
  QImage picture(kSide, kSide, QImage::Format_ARGB32);
  for (int y = 0; y < kSide; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2, dy = y - kSide / 2;
      const bool disc = dx * dx + dy * dy < (kSide / 3) * (kSide / 3);
      const uint32_t r = (x * 255 / kSide) ^ ((y / 16) % 2 ? 0x3F : 0);
      const uint32_t g = disc ? 200 - (y & 63) : (y * 255 / kSide);
      const uint32_t b = ((x + y) * 7) & 0xFF;
      line[x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  }
  return picture;
}

using Clock = std::chrono::steady_clock;

double medianOf(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string pngPath = argc >= 2 ? argv[1] : "/tmp/yub_pixel_bench.png";
  const std::string runtimePath = argc == 4 ? argv[2] : BENCH_RUNTIME;
  const std::string modulePath = argc == 4 ? argv[3] : BENCH_GDI_MODULE;
  if (!testPicture().save(QString::fromStdString(pngPath), "PNG"))
    return fail("cannot write the PNG");

  void* library = platform::openLibrary(runtimePath);
  if (library == nullptr) return fail("cannot load the runtime");
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  YUB_IEntry* kernel = create && freeRuntime ? create() : nullptr;
  if (kernel == nullptr) return fail("unusable runtime");
  objmodel::setRuntimeEntry(kernel);

  int status = 0;
  {
    YUB_X module(modulePath), id, path(platform::fromOsPath(pngPath)), source, width;
    if (objmodel::sendCall(kernel, "Runtime::amountModule", &id, {&module}) != 1 ||
        objmodel::sendCall(kernel, "GDI::newDirectImage", &source, {&path}) != 1 ||
        objmodel::sendCall(source.getObject(), "getWidth", &width) != 1) {
      status = fail("cannot mount the factories or load the PNG");
    } else {
      int32_t w = 0;
      width.getInt(w);
      std::printf("image %s: %d pixels wide; median of %d runs, ms\n", pngPath.c_str(), w, kRuns);
      struct Operation {
        const char* label;
        const char* name;
        std::vector<YUB_X> args;
        bool inPlace;
      } operations[] = {
          {"scaleTo 3072x3072", "scaleTo", {YUB_X(3072), YUB_X(3072)}, false},
          {"rotate 30", "rotate", {YUB_X(30)}, false},
          {"median 3", "median", {YUB_X(3)}, true},
          {"grayScale", "grayScale", {}, true},
          {"negative", "negative", {}, true},
      };
      for (Operation& op : operations) {
        std::vector<YUB_X*> args;
        for (YUB_X& a : op.args) args.push_back(&a);
        std::vector<double> ms;
        for (int run = 0; run < kRuns; ++run) {
          YUB_X target, out;
          // In-place operations work on a fresh copy each run; the copy is not timed.
          if (op.inPlace)
            objmodel::sendCall(source.getObject(), "copy", &target);
          else
            target.assign(&source);
          YUB_CallRecord record{};
          record.name = op.name;
          record.result = op.inPlace ? nullptr : &out;
          record.argc = static_cast<uint16_t>(args.size());
          for (std::size_t i = 0; i < args.size(); ++i) record.argv[i] = args[i];
          const auto start = Clock::now();
          const uint8_t answer = target.getObject()->entry(&record);
          ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
          if (answer != 1) status = fail(op.name);
        }
        std::printf("%-18s %8.1f\n", op.label, medianOf(ms));
      }
    }
  }
  objmodel::setRuntimeEntry(nullptr);
  freeRuntime();
  platform::closeLibrary(library);
  return status;
}
