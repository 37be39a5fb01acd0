// Times "queryGo" of the computer player on a fixed mid-game position through the real
// runtime and the real module library: 30 stones, 15 each, no five and no open-four threat
// for either side, so every call runs the search. Not a test; prints the median of 20 calls.
//
//   five_bench [RUNTIME_LIBRARY FIVE_MODULE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/named_call.h"
#include "objmodel/value.h"
#include "platform/debug.h"
#include "platform/dylib.h"

namespace {

// Stones in the order played, stone 1 first; stone 1 is to move afterwards.
constexpr int32_t kPosition[30] = {81,  138, 97,  141, 145, 153, 96,  156, 108, 83,
                                   161, 84,  48,  54,  115, 144, 67,  94,  56,  174,
                                   172, 53,  143, 169, 142, 158, 170, 79,  68,  63};
constexpr int kCalls = 20;

// The master the player asks for the judge.
class Master final : public YUB_IEntry {
public:
  explicit Master(YUB_IEntry* judge) { judge_.setObject(judge); }
  uint8_t entry(YUB_CallRecord* r) noexcept override {
    if (r->name == nullptr || std::string(r->name) != "getJudge" || r->argc != 0) return 0;
    if (r->result) r->result->assign(&judge_);
    return 1;
  }
  void release() { judge_.clear(); }

private:
  YUB_X judge_;
};

int fail(const char* what) {
  std::fprintf(stderr, "five_bench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string runtimePath = argc == 3 ? argv[1] : FIVE_BENCH_RUNTIME;
  const std::string modulePath = argc == 3 ? argv[2] : FIVE_BENCH_MODULE;
  void* library = platform::openLibrary(runtimePath);
  if (library == nullptr) return fail("cannot load the runtime");
  auto create = reinterpret_cast<YUB_GetObjPtrRuntimeFn>(
      platform::findSymbol(library, "YUB_getObjPtr_Runtime"));
  auto freeRuntime =
      reinterpret_cast<YUB_FreeRuntimeFn>(platform::findSymbol(library, "YUB_freeRuntime"));
  YUB_IEntry* kernel = create && freeRuntime ? create() : nullptr;
  if (kernel == nullptr) return fail("unusable runtime");
  objmodel::setRuntimeEntry(kernel);
  platform::setDebugSink([](std::string_view) {});  // "newGame" writes a line there

  int status = 0;
  YUB_X path(modulePath), id, judge, player;
  if (objmodel::sendCall(kernel, "Runtime::amountModule", &id, {&path}) != 1 ||
      objmodel::sendCall(kernel, "Five::newJudge", &judge) != 1 ||
      objmodel::sendCall(kernel, "Five::newComputerPlayer", &player) != 1) {
    status = fail("cannot mount the module or make its objects");
  } else {
    for (int i = 0; i < 30; ++i) {
      YUB_X stone(i % 2 == 0 ? 1 : 2), place(kPosition[i]);
      objmodel::sendCall(judge.getObject(), "input", nullptr, {&stone, &place});
    }
    Master master(judge.getObject());
    YUB_X type(1), masterValue;
    masterValue.setObject(&master);
    objmodel::sendCall(player.getObject(), "newGame", nullptr, {&type, &masterValue});

    std::vector<double> ms;
    int32_t place = -1;
    for (int i = 0; i <= kCalls; ++i) {  // the first call warms the caches and is not kept
      YUB_X result;
      const auto start = std::chrono::steady_clock::now();
      objmodel::sendCall(player.getObject(), "queryGo", &result);
      const auto end = std::chrono::steady_clock::now();
      result.getInt(place);
      if (i > 0) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("queryGo on 30 stones: place %d, median %.2f ms, min %.2f ms, max %.2f ms (%d calls)\n",
                place, (ms[kCalls / 2 - 1] + ms[kCalls / 2]) / 2, ms.front(), ms.back(), kCalls);

    masterValue.clear();
    master.release();
    player.clear();
    judge.clear();
    objmodel::sendCall(kernel, "Runtime::unAmountModule", nullptr, {&id});
  }
  objmodel::setRuntimeEntry(nullptr);
  freeRuntime();
  platform::closeLibrary(library);
  return status;
}
