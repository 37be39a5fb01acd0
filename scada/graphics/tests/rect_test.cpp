// The rectangle object through its entry: members, getters, edges, point tests, copies,
// growing and shrinking, its text and its type word.
#include "graphics_test_support.h"
#include "objmodel/proxies.h"

namespace {

using gfx_test::call;
using gfx_test::intOf;
using gfx_test::realOf;

// Tests run against the real runtime and reach the rectangle only through calls on its entry.
class RectTest : public gfx_test::RealRuntime {
protected:
  // Creates a rectangle from four reals into held and returns its entry; the held value keeps the
  // object alive for the test.
  YUB_IEntry* newRect(YUB_X& held, double x, double y, double w, double h) {
    YUB_X vx(x), vy(y), vw(w), vh(h);
    EXPECT_EQ(gdi("GDI::newRect", &held, {&vx, &vy, &vw, &vh}), 1);
    return held.getObject();
  }
  // Calls a method that must answer 1 and returns its out value read as a real.
  static double realCall(YUB_IEntry* target, const char* name, std::vector<YUB_X*> args = {}) {
    YUB_X out;
    EXPECT_EQ(call(target, name, &out, std::move(args)), 1) << name;
    return realOf(out);
  }
};

TEST_F(RectTest, BadArgumentsAnswerZero) {
  YUB_X held, out(7), one(1), text("x"), obj;
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  struct Case {
    const char* name;
    std::vector<YUB_X*> args;
  } cases[] = {
      {"get", {}},
      {"get", {&one}},
      {"get", {&text, &text}},
      {"getPtr", {&one}},
      {"getX", {&one}},
      {"setX", {}},
      {"ptInRect", {}},
      {"ptInRect", {&one, &text, &one}},
      {"ptInRect", {&one, &obj}},
      {"cloneRect", {&one}},
      {"cloneRect", {&one, &one, &one}},
      {"cloneRect", {&one, &one, &one, &obj}},
      {"deflateRect", {&one}},
      {"inflateRect", {&obj, &one}},
      {"isType", {}},
      {"isType", {&one}},
      {"delete", {&one}},
      {"isRectEmpty", {&one}},
      {"nosuch", {}},
  };
  // Each of these calls has a wrong count or kind of argument, or an unknown name: it answers 0
  // and leaves the out value at 7. The width is unchanged afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    out.setInt(7);
    EXPECT_EQ(call(rect, c.name, &out, c.args), 0);
    EXPECT_EQ(intOf(out), 7);
  }
  EXPECT_EQ(realCall(rect, "getWidth"), 30);
}

TEST_F(RectTest, GettersAndEdges) {
  YUB_X held;
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  struct Case {
    const char* name;
    double expected;
  } cases[] = {
      {"getLeft", 10},    {"getX", 10},       {"getTop", 20},   {"getY", 20},
      {"getWidth", 30},   {"getHeight", 40},  {"getRight", 40}, {"getBottom", 60},
      {"getCenterX", 25}, {"getCenterY", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(realCall(rect, c.name), c.expected);
  }
}

TEST_F(RectTest, MembersByName) {
  YUB_X held;
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  struct Case {
    const char* member;
    double expected;  // -1: refused
  } cases[] = {
      {"Left", -1}, {"X", -1}, {"right", -1}, {"", -1},      {"x", 10},
      {"left", 10}, {"y", 20}, {"top", 20},   {"width", 30}, {"height", 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    YUB_X name(c.member), out(7);
    EXPECT_EQ(call(rect, "get", &out, {&name}), c.expected < 0 ? 0 : 1);
    EXPECT_EQ(c.expected < 0 ? intOf(out) : realOf(out), c.expected < 0 ? 7 : c.expected);
    // Without an out value even a refused name answers 1.
    EXPECT_EQ(call(rect, "get", nullptr, {&name}), 1);  // nothing asked: nothing looked up
  }
  // A reference to a member reads and writes it.
  YUB_X name("width"), ref, value(12);
  // The reference writes into the member itself, so the width read afterwards is 12.
  ASSERT_EQ(call(rect, "getPtr", &ref, {&name}), 1);
  ASSERT_TRUE(ref.isRef());
  ref.deref()->assign(&value);
  EXPECT_EQ(realCall(rect, "getWidth"), 12);
}

TEST_F(RectTest, SettersStoreWhateverTheyAreGiven) {
  YUB_X held;
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  struct Case {
    const char* setter;
    const char* getter;
    YUB_X value;
    double read;
  } cases[] = {
      {"setX", "getX", YUB_X("12.5"), 12.5}, {"setLeft", "getLeft", YUB_X("no number"), 0},
      {"setTop", "getY", YUB_X(7), 7},       {"setY", "getTop", YUB_X(-2.25), -2.25},
      {"setWidth", "getWidth", YUB_X(), 0},  {"setHeight", "getHeight", YUB_X(3.5), 3.5},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.setter);
    EXPECT_EQ(call(rect, c.setter, nullptr, {&c.value}), 1);
    EXPECT_EQ(realCall(rect, c.getter), c.read);
  }
  YUB_X name("x"), out;
  ASSERT_EQ(call(rect, "get", &out, {&name}), 1);
  // setLeft and setX share the member, and get returns the stored text itself, not a number.
  EXPECT_STREQ(out.getCStr(), "no number");  // the text the last x setter stored
  // A reference is followed: the member takes the value, not the reference.
  YUB_X target(99), ref;
  // The rectangle stores 99, the value held at the time of the call, so changing the target
  // afterwards does not affect it.
  ref.setRef(&target);
  EXPECT_EQ(call(rect, "setX", nullptr, {&ref}), 1);
  target.setInt(1);
  EXPECT_EQ(realCall(rect, "getX"), 99);
}

TEST_F(RectTest, PointsInside) {
  YUB_X held, other, container, image;
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  newRect(other, 40, 60, 1, 1);
  objmodel::sendUtil_newObject(&container);
  newImage(image);
  struct Case {
    const char* what;
    std::vector<YUB_X> args;
    int32_t expected;
  } cases[] = {
      {"far corner", {YUB_X(40), YUB_X(60)}, 1},
      {"near corner", {YUB_X(10), YUB_X("20")}, 1},
      {"just right of it", {YUB_X(40.01), YUB_X(60)}, 0},
      {"just above it", {YUB_X(10), YUB_X(19.99)}, 0},
      {"a rectangle's corner", {other}, 1},
      {"an object without get", {image}, 0},
      {"an object without x and y", {container}, 0},
      {"no object", {YUB_X(5)}, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<YUB_X*> args;
    for (YUB_X& a : c.args) args.push_back(&a);
    YUB_X out;
    EXPECT_EQ(call(rect, "ptInRect", &out, args), 1);
    EXPECT_EQ(intOf(out), c.expected);
    // ptInArea gives the same answer as ptInRect for every case.
    EXPECT_EQ(call(rect, "ptInArea", &out, args), 1);
    EXPECT_EQ(intOf(out), c.expected);
  }
  // A script object with numbers x and y qualifies; a text member does not.
  Wrapper_YUB_IContainer point(container);
  YUB_X kx("x"), ky("y"), vx(15), vy(25.5), text("15");
  point.set(&kx, &vx);
  point.set(&ky, &vy);
  EXPECT_EQ(intCall(rect, "ptInRect", {&container}), 1);
  // Unlike a text argument passed directly, a text member of the object makes it unusable as a
  // point.
  point.set(&kx, &text);
  EXPECT_EQ(intCall(rect, "ptInRect", {&container}), 0);
}

TEST_F(RectTest, CopyingGrowingShrinking) {
  YUB_X held, other;
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  auto edges = [&](YUB_IEntry* r) {
    return std::vector<double>{realCall(r, "getX"), realCall(r, "getY"), realCall(r, "getWidth"),
                               realCall(r, "getHeight")};
  };
  YUB_X five(5), half(0.5);
  // Deflate by (5, 5) moves the origin in by 5 and shrinks each size by twice that: 15, 25, 20,
  // 30; inflate undoes it.
  EXPECT_EQ(intCall(rect, "deflateRect", {&five, &five}), 1);
  EXPECT_EQ(edges(rect), (std::vector<double>{15, 25, 20, 30}));
  EXPECT_EQ(intCall(rect, "inflateRect", {&five, &five}), 1);
  EXPECT_EQ(edges(rect), (std::vector<double>{10, 20, 30, 40}));
  // 0.5 and 5 grow the rectangle on both sides: x 10 - 0.5 = 9.5, y 20 - 5 = 15, width 30 + 1 =
  // 31, height 40 + 10 = 50.
  EXPECT_EQ(intCall(rect, "inflateRect", {&half, &five}), 1);
  EXPECT_EQ(edges(rect), (std::vector<double>{9.5, 15, 31, 50}));

  YUB_IEntry* second = newRect(other, 1, 2, 3, 4);
  EXPECT_EQ(intCall(rect, "cloneRect", {&other}), 1);
  EXPECT_EQ(edges(rect), (std::vector<double>{1, 2, 3, 4}));
  YUB_X a(7), b("8"), c(-3), d(4.5);
  // Four values set the edges directly, including a text "8" and a negative width.
  EXPECT_EQ(intCall(second, "cloneRect", {&a, &b, &c, &d}), 1);
  EXPECT_EQ(edges(second), (std::vector<double>{7, 8, -3, 4.5}));
  EXPECT_EQ(edges(rect), (std::vector<double>{1, 2, 3, 4}));  // the argument is not changed

  // Width -3 is not empty; only a zero width or height is.
  EXPECT_EQ(intCall(second, "isRectEmpty"), 0);
  EXPECT_EQ(intCall(second, "isRectNull"), 0);
  YUB_X zero(0);
  call(second, "setHeight", nullptr, {&zero});
  EXPECT_EQ(intCall(second, "isRectEmpty"), 1);
  EXPECT_EQ(intCall(second, "isRectNull"), 0);
  // setRectEmpty zeroes all four members, which is what isRectNull asks for; a zero height alone
  // is only empty.
  EXPECT_EQ(call(second, "setRectEmpty", nullptr), 1);
  EXPECT_EQ(intCall(second, "isRectNull"), 1);
  EXPECT_EQ(edges(second), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(RectTest, TextAndType) {
  YUB_X held, text, ignored(3);
  YUB_IEntry* rect = newRect(held, 10, 20, 30, 40);
  // The argument is ignored; the text gives each member with four decimals.
  ASSERT_EQ(call(rect, "toString", &text, {&ignored}), 1);
  EXPECT_STREQ(text.getCStr(), "[x: 10.0000, y: 20.0000, width: 30.0000, height: 40.0000]");
  struct Case {
    const char* word;
    int32_t expected;
  } cases[] = {{"rect", 1}, {"RECT", 1}, {"Rect", 1}, {"pen", 0}, {"rectangle", 0}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    YUB_X word(c.word);
    EXPECT_EQ(intCall(rect, "isType", {&word}), c.expected);
  }
  // After delete answers 1, the held value is cleared so the test no longer holds the rectangle.
  EXPECT_EQ(call(rect, "delete", nullptr), 1);
  held.clear();
}

}  // namespace
