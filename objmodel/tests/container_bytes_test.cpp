// The container's byte-buffer mode and the list of live byte buffers that guards every
// data pointer handed back with a length.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "objmodel/byte_buffers.h"
#include "test_helpers.h"

using namespace objmodel_test;

namespace {

YUB_X D(const void* p) {
  YUB_X v;
  v.setData(const_cast<void*>(p));
  return v;
}

int32_t sizeOf(YUB_IEntry* box) {
  YUB_X size;
  call(box, "getByteBufferSize", &size);
  int32_t n = -1;
  size.getInt(n);
  return n;
}

uint8_t* pointerOf(YUB_IEntry* box) {
  YUB_X ptr;
  call(box, "getByteBufferPtr", &ptr);
  return static_cast<uint8_t*>(ptr.getData());
}

TEST(ContainerBytes, Methods) {
  auto* box = new YUB_Container();
  struct {
    const char* what;
    const char* method;
    std::vector<YUB_X> args;
    uint8_t answer;
    std::string result;
    int32_t size;
  } cases[] = {
      {"three arguments", "newByteBuffer", {I(1), I(2), I(3)}, 0, "'untouched'", 0},
      {"a size that does not convert", "newByteBuffer", {None()}, 0, "'untouched'", 0},
      {"new of 16", "newByteBuffer", {I(16)}, 1, "1", 16},
      {"size", "getByteBufferSize", {}, 1, "16", 16},
      {"shrink to 8", "ajustByteBufferSize", {I(8)}, 1, "1", 8},
      {"never grows", "ajustByteBufferSize", {I(32)}, 1, "0", 8},
      {"same size", "ajustByteBufferSize", {I(8)}, 1, "1", 8},
      {"adjust needs an int", "ajustByteBufferSize", {R(4)}, 0, "'untouched'", 8},
      {"size from text", "newByteBuffer", {S("12")}, 1, "1", 12},
      {"adjust to 0 frees", "ajustByteBufferSize", {I(0)}, 1, "1", 0},
      {"no argument: size 0", "newByteBuffer", {}, 1, "1", 0},
      {"negative size: none", "newByteBuffer", {I(-5)}, 1, "1", 0},
      {"data that is not a data value: uninitialised", "newByteBuffer", {I(7), I(4)}, 1, "1", 4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    YUB_X result("untouched");
    EXPECT_EQ(call(box, c.method, &result, c.args), c.answer);
    EXPECT_EQ(show(result), c.result);
    EXPECT_EQ(sizeOf(box), c.size);
  }
  call(box, "newByteBuffer", nullptr, {I(0)});
  EXPECT_EQ(pointerOf(box), nullptr);
  box->destroy();
}

TEST(ContainerBytes, ModesDropEachOther) {
  auto* box = new YUB_Container();
  fill(box, {{"a", I(1)}, {"", I(2)}});
  call(box, "newByteBuffer", nullptr, {I(4)});
  YUB_X r;
  call(box, "getSize", &r);
  EXPECT_EQ(show(r), "0");  // reading the size keeps the buffer
  call(box, "isEmpty", &r);
  EXPECT_EQ(show(r), "1");
  EXPECT_EQ(sizeOf(box), 4);
  call(box, "push", nullptr, {I(3)});
  EXPECT_EQ(tree(box), "{3}");
  EXPECT_EQ(sizeOf(box), 0);  // the buffer went; asking for it drops the element
  EXPECT_EQ(tree(box), "{}");
  fill(box, {{"a", I(1)}});
  EXPECT_EQ(pointerOf(box), nullptr);
  EXPECT_EQ(tree(box), "{}");
  box->destroy();
}

TEST(ContainerBytes, ContentAndCopies) {
  auto* box = new YUB_Container();
  auto* other = new YUB_Container();
  call(box, "newByteBuffer", nullptr, {I(16)});
  uint8_t* p = pointerOf(box);
  std::memcpy(p, "0123456789abcdef", 16);

  call(box, "newByteBuffer", nullptr, {I(16)});  // the same size keeps buffer and content
  EXPECT_EQ(pointerOf(box), p);
  EXPECT_EQ(std::memcmp(p, "0123456789abcdef", 16), 0);

  YUB_X r;
  EXPECT_EQ(call(other, "newByteBuffer", &r, {D(p + 2), I(6)}), 1);
  EXPECT_EQ(show(r), "1");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pointerOf(other)), 6), "234567");
  EXPECT_EQ(call(other, "newByteBuffer", nullptr, {D(p + 8), I(6)}), 1);  // same size: copied over
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pointerOf(other)), 6), "89abcd");

  // Data from the buffer being replaced is read before that buffer is freed.
  EXPECT_EQ(call(box, "newByteBuffer", nullptr, {D(p + 4), I(8)}), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(pointerOf(box)), 8), "456789ab");
  box->destroy();
  other->destroy();
}

// A data pointer with a length that reaches past its buffer, or into no buffer at all,
// is refused before anything changes.
TEST(ContainerBytes, DataPastItsBufferIsRefused) {
  auto* box = new YUB_Container();
  auto* other = new YUB_Container();
  call(box, "newByteBuffer", nullptr, {I(16)});
  uint8_t* p = pointerOf(box);
  char stack[32] = {};
  call(other, "newByteBuffer", nullptr, {I(3)});
  struct {
    const char* what;
    YUB_X data;
    int32_t length;
  } refused[] = {
      {"one byte too many", D(p), 17},
      {"inside, then past the end", D(p + 10), 7},
      {"memory that is no buffer", D(stack), 4},
      {"just before the buffer", D(p - 1), 2},
  };
  for (auto& c : refused) {
    SCOPED_TRACE(c.what);
    YUB_X r("untouched");
    EXPECT_EQ(call(other, "newByteBuffer", &r, {c.data, I(c.length)}), 0);
    EXPECT_EQ(show(r), "'untouched'");
    EXPECT_EQ(sizeOf(other), 3);
  }
  EXPECT_EQ(call(other, "newByteBuffer", nullptr, {D(p + 10), I(6)}), 1);
  box->destroy();
  other->destroy();
}

// The list follows every change of a buffer: made, shrunk, replaced, dropped, destroyed.
TEST(ContainerBytes, LiveBufferList) {
  using objmodel::byteRangeIsLive;
  auto* box = new YUB_Container();
  call(box, "newByteBuffer", nullptr, {I(16)});
  uint8_t* p = pointerOf(box);
  EXPECT_TRUE(byteRangeIsLive(p, 16));
  EXPECT_TRUE(byteRangeIsLive(p + 8, 8));
  EXPECT_TRUE(byteRangeIsLive(p + 16, 0));
  EXPECT_FALSE(byteRangeIsLive(p, 17));
  EXPECT_FALSE(byteRangeIsLive(p, -1));
  EXPECT_FALSE(byteRangeIsLive(nullptr, 0));

  call(box, "ajustByteBufferSize", nullptr, {I(8)});
  EXPECT_TRUE(byteRangeIsLive(p, 8));
  EXPECT_FALSE(byteRangeIsLive(p, 9));

  call(box, "newByteBuffer", nullptr, {I(32)});
  uint8_t* q = pointerOf(box);
  EXPECT_TRUE(byteRangeIsLive(q, 32));
  if (q != p) {
    EXPECT_FALSE(byteRangeIsLive(p, 1));
  }

  call(box, "push", nullptr, {I(1)});  // back to elements: the buffer is gone
  EXPECT_FALSE(byteRangeIsLive(q, 1));

  call(box, "newByteBuffer", nullptr, {I(4)});
  uint8_t* r = pointerOf(box);
  EXPECT_TRUE(byteRangeIsLive(r, 4));
  box->destroy();
  EXPECT_FALSE(byteRangeIsLive(r, 1));
}

// Buffers come and go on several threads at once; each thread sees its own as live.
TEST(ContainerBytes, LiveBufferListAcrossThreads) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 500; ++i) {
        auto* box = new YUB_Container();
        call(box, "newByteBuffer", nullptr, {I(8 + i % 7)});
        uint8_t* p = pointerOf(box);
        if (!objmodel::byteRangeIsLive(p, 8) || objmodel::byteRangeIsLive(p, 16)) ++failures[t];
        box->destroy();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
