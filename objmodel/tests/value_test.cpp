// The dynamic value: conversions, order, copies, references and the reference counts
// it announces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "test_helpers.h"
#include "yubtest/fake_runtime.h"

using namespace objmodel_test;
using yubtest::FakeRuntime;
using yubtest::RuntimeScope;

namespace {

uint8_t dummyHandler(YUB_IEntry*, YUB_CallRecord*) noexcept { return 1; }

// Any YUB_IEntry that is not registered with the runtime.
struct Plain final : YUB_IEntry {
  uint8_t entry(YUB_CallRecord*) noexcept override { return 0; }
};

// A null string (copies of it become "", so tables hold this marker instead).
const char* const kNull = nullptr;

TEST(Value, ConversionsToInt) {
  Plain object;
  struct {
    const char* what;
    YUB_X value;
    uint8_t ok;
    int32_t expected;
  } cases[] = {
      {"none fails", None(), 0, 99},
      {"object fails", YUB_X(static_cast<YUB_IEntry*>(&object)), 0, 99},
      {"int", I(-7), 1, -7},
      {"real 2.5 rounds up", R(2.5), 1, 3},
      {"real 2.4", R(2.4), 1, 2},
      {"real -2.5 rounds toward zero", R(-2.5), 1, -2},
      {"real -2.7", R(-2.7), 1, -2},
      {"real -0.4", R(-0.4), 1, 0},
      {"real beyond the range", R(3e9), 1, std::numeric_limits<int32_t>::min()},
      {"real below the range", R(-3e9), 1, std::numeric_limits<int32_t>::min()},
      {"NaN", R(std::nan("")), 1, std::numeric_limits<int32_t>::min()},
      {"float widened", YUB_X(1.5f), 1, 2},
      {"text with blanks, sign and letters", S("  -12abc"), 1, -12},
      {"empty text is 0", S(""), 1, 0},
      {"letters only are 0", S("abc"), 1, 0},
      {"text of a real stops at the point", S("3.7"), 1, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t out = 99;
    EXPECT_EQ(c.value.getInt(out), c.ok);
    EXPECT_EQ(out, c.expected);
  }
  YUB_X nullString(kNull);
  int32_t out = 99;
  EXPECT_EQ(nullString.getInt(out), 0);
  EXPECT_EQ(out, 99);
}

TEST(Value, ConversionsToRealAndNumber) {
  struct {
    const char* what;
    YUB_X value;
    uint8_t realOk;
    double real;
    uint8_t numberOk;
  } cases[] = {
      {"int widens", I(3), 1, 3.0, 1},
      {"real", R(-1.25), 1, -1.25, 1},
      {"text is parsed by getReal only", S("5"), 1, 5.0, 0},
      {"text with exponent", S(" 2.5e2x"), 1, 250.0, 0},
      {"none", None(), 0, 99.0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    double real = 99.0, number = 99.0;
    EXPECT_EQ(c.value.getReal(real), c.realOk);
    EXPECT_EQ(real, c.real);
    EXPECT_EQ(c.value.getNumber(number), c.numberOk);
    if (c.numberOk) {
      EXPECT_EQ(number, c.real);
    }
  }
  YUB_X nullString(kNull);
  double real = 99.0;
  EXPECT_EQ(nullString.getReal(real), 0);
  EXPECT_EQ(real, 99.0);
}

TEST(Value, GetStringAndCStr) {
  std::string out = "kept";
  EXPECT_EQ(I(5).getString(out), 0);  // numbers are not turned into text here
  EXPECT_EQ(out, "kept");
  YUB_X nullString(kNull);
  EXPECT_EQ(nullString.getString(out), 1);
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(nullString.getCStr(), nullptr);
  EXPECT_EQ(S("\xC4\xE3\xBA\xC3").getString(out), 1);  // GBK 你好
  EXPECT_EQ(out, "\xC4\xE3\xBA\xC3");
  EXPECT_EQ(I(1).getCStr(), nullptr);
}

TEST(Value, CompareOrdersKindsThenValues) {
  Plain object;
  YUB_X obj(static_cast<YUB_IEntry*>(&object));
  YUB_X method;
  method.setMethod(&dummyHandler);
  struct {
    const char* what;
    YUB_X a, b;
    int sign;
  } cases[] = {
      {"none = none", None(), None(), 0},
      {"none < int", None(), I(0), -1},
      {"int > none", I(0), None(), 1},
      {"ints by value", I(2), I(3), -1},
      {"int 5 < real 1.5", I(5), R(1.5), -1},
      {"real > int", R(1.5), I(5), 1},
      {"reals by value", R(2.5), R(1.5), 1},
      {"NaN equals a real", R(std::nan("")), R(1.0), 0},
      {"int < string", I(3), S("1"), -1},
      {"string > real", S("a"), R(9), 1},
      {"strings ignore ASCII case", S("Hello"), S("hELLO"), 0},
      {"strings by bytes", S("abc"), S("abd"), -1},
      {"double-byte bytes compare as they are", S("\xB0\xA1"), S("\xB0\xC1"), -1},
      {"int 3 < object", I(3), obj, -1},
      {"string < method", S("z"), method, -1},
      {"object = anything", obj, I(3), 0},
      {"method = none", method, None(), 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    int got = c.a.compare(&c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
  }
  YUB_X null1(kNull), null2(kNull), empty("");
  EXPECT_EQ(null1.compare(&null2), 0);
  EXPECT_LT(null1.compare(&empty), 0);
  EXPECT_GT(empty.compare(&null1), 0);
  EXPECT_EQ(null1.compare(&obj), -1);
}

TEST(Value, SettersReplaceContent) {
  YUB_X v("text");
  v.setInt(4);  // frees the string (the sanitizer checks the leak)
  EXPECT_TRUE(v.isInt());
  v.setInt(5);
  EXPECT_EQ(show(v), "5");
  v.setReal(0.5);
  EXPECT_TRUE(v.isReal() && v.isNumber());
  int payload = 0;
  v.setData(&payload);
  EXPECT_EQ(v.getData(), &payload);
  EXPECT_EQ(v.getObject(), nullptr);
  v.setMethod(&dummyHandler);
  EXPECT_EQ(v.getMethod(), &dummyHandler);
  v.setString(std::string("ab"));
  EXPECT_STREQ(v.getCStr(), "ab");
  v.setString(static_cast<const char*>(nullptr));
  EXPECT_TRUE(v.isString());
  EXPECT_EQ(v.getCStr(), nullptr);
  EXPECT_EQ(v.clear(), 1);
  EXPECT_TRUE(v.isNone());
}

// A text value rewritten again and again (a loop appending to a variable) reuses its buffer;
// the content must still be exactly each new text, also when the new text lies inside the
// old one or is far shorter.
TEST(Value, TextRewrittenInPlaceKeepsExactContent) {
  YUB_X v("");
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    expected += "abc";
    std::string next = std::string(v.getCStr()) + "abc";
    v.setString(next);
    ASSERT_EQ(std::string(v.getCStr()), expected) << "step " << i;
  }
  struct {
    const char* what;
    std::size_t skip;  // the new text is the old one from this offset (inside the buffer)
  } cases[] = {{"same text", 0}, {"suffix", 1}, {"far suffix", 5000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = v.getCStr();
    v.setString(v.getCStr() + c.skip);
    EXPECT_EQ(std::string(v.getCStr()), before.substr(c.skip));
  }
  v.setString("x");  // a short text after a long one
  EXPECT_STREQ(v.getCStr(), "x");
  v.setInt(3);  // and the buffer is freed when the kind changes (the sanitizer checks)
  EXPECT_EQ(show(v), "3");
}

TEST(Value, AssignCopies) {
  YUB_X target("old"), nullString(kNull);
  EXPECT_EQ(target.assign(&nullString), 1);
  ASSERT_NE(target.getCStr(), nullptr);  // a null string becomes ""
  EXPECT_STREQ(target.getCStr(), "");

  YUB_X source("text");
  target.assign(&source);
  EXPECT_STREQ(target.getCStr(), "text");
  EXPECT_NE(target.getCStr(), source.getCStr());

  YUB_X copy(target);  // copies go through assign too
  EXPECT_STREQ(copy.getCStr(), "text");

  EXPECT_EQ(target.assign(&target), 1);  // self-assignment keeps the content
  EXPECT_STREQ(target.getCStr(), "text");

  YUB_X intValue(1), ref;
  ref.setRef(&intValue);
  target.assign(&ref);  // the reference is copied, not followed
  EXPECT_EQ(target.getRef(), &intValue);
}

TEST(Value, DerefFollowsChainsAndStopsOnCycles) {
  YUB_X end(7), mid, head;
  mid.setRef(&end);
  head.setRef(&mid);
  EXPECT_EQ(head.deref(), &end);
  EXPECT_EQ(head.getRef(), &mid);
  EXPECT_EQ(end.deref(), &end);

  YUB_X nullRef;
  nullRef.setRef(nullptr);
  EXPECT_EQ(nullRef.deref(), &nullRef);

  YUB_X a, b;  // a -> b -> a: bounded, ends on a reference
  a.setRef(&b);
  b.setRef(&a);
  YUB_IX* stop = a.deref();
  EXPECT_TRUE(stop == &a || stop == &b);
}

// ---- reference counting -------------------------------------------------------------

class ValueCounting : public ::testing::Test {
protected:
  FakeRuntime rt;
  RuntimeScope scope{&rt};
  Plain one, two;
  void SetUp() override {
    rt.put(&one);
    rt.put(&two);
  }
};

TEST_F(ValueCounting, TakingAndLettingGoAnnounce) {
  {
    YUB_X v(static_cast<YUB_IEntry*>(&one));
    EXPECT_EQ(rt.countOf(&one), 2);
    ASSERT_EQ(rt.calls.size(), 1u);
    EXPECT_EQ(rt.calls[0].name, "Runtime::incReferCount");
    EXPECT_EQ(rt.calls[0].object, &one);
    rt.calls.clear();
    v.clear();
    v.clear();  // the second clear sends nothing
    ASSERT_EQ(rt.calls.size(), 1u);
    EXPECT_EQ(rt.calls[0].name, "Runtime::decReferCount");
    EXPECT_EQ(rt.calls[0].object, &one);
  }
  EXPECT_EQ(rt.countOf(&one), 1);
}

TEST_F(ValueCounting, ReplacingTakesTheNewObjectBeforeLettingTheOldGo) {
  YUB_X v(static_cast<YUB_IEntry*>(&one));
  rt.calls.clear();
  v.setObject(&two);
  ASSERT_EQ(rt.calls.size(), 2u);
  EXPECT_EQ(rt.calls[0].name, "Runtime::incReferCount");
  EXPECT_EQ(rt.calls[0].object, &two);
  EXPECT_EQ(rt.calls[1].name, "Runtime::decReferCount");
  EXPECT_EQ(rt.calls[1].object, &one);
  v.setInt(1);
  EXPECT_EQ(rt.countOf(&one), 1);
  EXPECT_EQ(rt.countOf(&two), 1);
}

// Taking the object already held, by setObject or by assigning a value holding it,
// changes nothing: the object's only reference must not be dropped on the way.
TEST_F(ValueCounting, SameObjectIsNoChange) {
  YUB_X v(static_cast<YUB_IEntry*>(&one));
  rt.counts[&one] = 1;  // v is the only holder
  rt.calls.clear();
  EXPECT_EQ(v.setObject(&one), 1);
  YUB_X alias(static_cast<YUB_IEntry*>(&one));
  rt.calls.clear();
  EXPECT_EQ(v.assign(&alias), 1);
  EXPECT_EQ(v.assign(&v), 1);
  EXPECT_TRUE(rt.calls.empty());
  EXPECT_EQ(v.getObject(), &one);
  alias.clear();
  EXPECT_EQ(rt.countOf(&one), 1);
  v.clear();
  EXPECT_EQ(rt.deleted, 1);
  rt.put(&one);  // keep the fixture's view simple
}

TEST_F(ValueCounting, NullObjectIsAnnouncedToo) {
  YUB_X v;
  v.setObject(nullptr);
  EXPECT_TRUE(v.isObject());
  ASSERT_EQ(rt.calls.size(), 1u);
  EXPECT_EQ(rt.calls[0].name, "Runtime::incReferCount");
}

TEST(ValueNoRuntime, NothingIsAnnounced) {
  FakeRuntime rt;  // not installed
  Plain object;
  YUB_X v(static_cast<YUB_IEntry*>(&object));
  v.setObject(nullptr);
  v.clear();
  EXPECT_TRUE(rt.calls.empty());
}

// The value being assigned lives inside the container that this value's release
// deletes: it is copied before the container goes.
TEST(ValueAliasing, AssignFromInsideTheObjectReleased) {
  FakeRuntime rt;
  RuntimeScope scope(&rt);
  YUB_X holder = newObject(rt);
  auto* box = static_cast<YUB_Container*>(holder.getObject());
  YUB_X inner = newObject(rt);
  call(box, "push", nullptr, {S("inside")});
  call(box, "push", nullptr, {inner});
  inner.clear();  // the second element is now the inner container's only holder

  holder.assign(&box->unitAt(0)->value);  // box dies with this
  EXPECT_STREQ(holder.getCStr(), "inside");
  EXPECT_EQ(rt.deleted, 2);

  YUB_X again = newObject(rt);
  box = static_cast<YUB_Container*>(again.getObject());
  YUB_X sub = newObject(rt);
  call(box, "push", nullptr, {sub});
  YUB_IEntry* subObject = sub.getObject();
  sub.clear();
  again.assign(&box->unitAt(0)->value);  // takes the sub-container before the box goes
  EXPECT_EQ(again.getObject(), subObject);
  EXPECT_EQ(rt.countOf(subObject), 1);
  again.clear();
  EXPECT_TRUE(rt.counts.empty());
}

}  // namespace

// Joining texts straight into a value, its own text on either side or both.
TEST(ValueText, JoinedTextMayUseTheValuesOwnText) {
  struct Case {
    const char* start;  // the value's text before
    int first;          // 0: "xy", 1: the value's own text
    int second;
    const char* joined;
  };
  const Case cases[] = {
      {"abc", 1, 0, "abcxy"}, {"abc", 0, 1, "xyabc"}, {"abc", 1, 1, "abcabc"},
      {"", 1, 1, ""},         {"", 0, 0, "xyxy"},     {"abc", 0, 0, "xyxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.first) + std::to_string(c.second));
    YUB_X v(c.start);
    const std::string_view own(v.getCStr());
    ASSERT_EQ(v.setJoinedText(c.first ? own : "xy", c.second ? own : "xy"), 1);
    EXPECT_STREQ(v.getCStr(), c.joined);
  }
  // Appending to itself again and again: the buffer grows and keeps every byte.
  YUB_X grown("a");
  std::string expected = "a";
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(grown.setJoinedText(grown.getCStr(), "bc"), 1);
    expected += "bc";
  }
  EXPECT_EQ(std::string(grown.getCStr()), expected);
  YUB_X number(5);  // a value without a text simply takes the joined one
  ASSERT_EQ(number.setJoinedText("", ""), 1);
  EXPECT_TRUE(number.isString());
  EXPECT_STREQ(number.getCStr(), "");
}
