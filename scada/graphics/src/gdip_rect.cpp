// The rectangle script object and its 29 methods.
#include "scada/graphics/gdip_rect.h"

#include <iterator>
#include <string>

#include "scada/graphics/args.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace {

using namespace graphics;

// Every handler below is reached through the rect class's table, so self is taken as a GDIP_Rect
// without a check.
GDIP_Rect& rectOf(YUB_IEntry* self) noexcept { return *static_cast<GDIP_Rect*>(self); }

// The member that "get" and "getPtr" name (exact case): "x"/"left", "y"/"top", "width",
// "height"; null for any other name.
YUB_X* memberNamed(GDIP_Rect& rect, const std::string& name) noexcept {
  // Names are exact case: "X" or "Left" gives null, and "get" or "getPtr" then answers 0.
  if (name == "x" || name == "left") return &rect.x;
  if (name == "y" || name == "top") return &rect.y;
  if (name == "width") return &rect.width;
  if (name == "height") return &rect.height;
  return nullptr;
}

// Each member is replaced by a real, whatever it held before (a text, a reference).
void setAll(GDIP_Rect& rect, double x, double y, double width, double height) noexcept {
  rect.x.setReal(x);
  rect.y.setReal(y);
  rect.width.setReal(width);
  rect.height.setReal(height);
}

uint8_t get(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name;
  if (!argsAre(r, 1) || !textArg(r, 0, name)) return 0;
  // Without a result slot the call answers 1 before the name is looked up, even for a name
  // memberNamed refuses.
  if (r->result == nullptr) return 1;
  YUB_X* member = memberNamed(rectOf(self), name);
  if (member == nullptr) return 0;
  r->result->assign(member);
  return 1;
}

// (name): the result becomes a reference to the member; it must not outlive the rectangle.
uint8_t getPtr(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name;
  if (!argsAre(r, 1) || !textArg(r, 0, name)) return 0;
  if (r->result == nullptr) return 1;
  YUB_X* member = memberNamed(rectOf(self), name);
  if (member == nullptr) return 0;
  // The result refers to the member itself, so a later assignment through it changes this
  // rectangle.
  r->result->setRef(member);
  return 1;
}

// Getters of one computed real.
template <double (*compute)(const GDIP_Rect&)>
uint8_t getReal(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  putReal(r, compute(rectOf(self)));
  return 1;
}
// realOf reads 0 from a member holding no readable real, so every computed edge treats such a
// member as 0.
double leftOf(const GDIP_Rect& rc) { return GDIP_Rect::realOf(rc.x); }
double topOf(const GDIP_Rect& rc) { return GDIP_Rect::realOf(rc.y); }
double widthOf(const GDIP_Rect& rc) { return GDIP_Rect::realOf(rc.width); }
double heightOf(const GDIP_Rect& rc) { return GDIP_Rect::realOf(rc.height); }
// Right is left plus width: x 10, width 5 gives 15; a negative width puts the right edge left of
// x.
double rightOf(const GDIP_Rect& rc) { return leftOf(rc) + widthOf(rc); }
double bottomOf(const GDIP_Rect& rc) { return topOf(rc) + heightOf(rc); }
// Width 5, left 10 gives a centre of 12.5.
double centerXOf(const GDIP_Rect& rc) { return widthOf(rc) * 0.5 + leftOf(rc); }
double centerYOf(const GDIP_Rect& rc) { return heightOf(rc) * 0.5 + topOf(rc); }

// Setters: the member becomes a copy of the value (a reference followed), whatever it holds.
template <YUB_X GDIP_Rect::*member>
uint8_t setMember(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // The value is stored as given, not checked as a number; a getter later reads a non-number as 0.
  if (!argsAre(r, 1)) return 0;
  (rectOf(self).*member).assign(r->argv[0]->deref());
  return 1;
}

// Any arguments: the text of a script object holding x, y, width and height in that order.
uint8_t toString(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // The keys go in as x, y, width, height, each value a copy, so the object's text follows that
  // order.
  if (!objmodel::argsPresent(r)) return 0;
  GDIP_Rect& rect = rectOf(self);
  YUB_X temp;
  objmodel::sendUtil_assureObject(&temp);
  Wrapper_YUB_IContainer object(temp);
  const char* names[] = {"x", "y", "width", "height"};
  YUB_X* members[] = {&rect.x, &rect.y, &rect.width, &rect.height};
  for (int i = 0; i < 4; ++i) {
    YUB_X key(names[i]), value(*members[i]);
    object.set(&key, &value);
  }
  YUB_X text;
  if (object.toString(&text) == 1 && text.isString() && r->result != nullptr)
    r->result->assign(&text);
  // The temporary object is released once its text has been taken.
  temp.clear();
  return 1;
}

// (point-like object) or (px, py): 1 when the point lies inside, both far edges included.
uint8_t ptInRect(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  double px = 0, py = 0;
  bool known = true;
  // With one argument, an object lacking a numeric x or y makes the answer 0, yet the call still
  // answers 1.
  if (argsAre(r, 1)) {
    YUB_IEntry* point = objectArg(r, 0);
    known = point != nullptr && numberMember(point, "x", px) && numberMember(point, "y", py);
  } else if (!argsAre(r, 2) || !realArg(r, 0, px) || !realArg(r, 1, py)) {
    return 0;
  }
  const GDIP_Rect& rc = rectOf(self);
  // Rect 10, 10, 5, 5 holds the point 15, 15, since both far edges count; a negative width or
  // height holds no point at all.
  const double left = leftOf(rc), top = topOf(rc);
  putInt(r,
         known && left <= px && px <= left + widthOf(rc) && top <= py && py <= top + heightOf(rc));
  return 1;
}

// (rectangle-like object) or (x, y, width, height): this rectangle takes the edges.
uint8_t cloneRect(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  double v[4] = {0, 0, 0, 0};
  if (argsAre(r, 1)) {
    // A non-object argument answers 0 and leaves the rectangle unchanged.
    YUB_IEntry* other = objectArg(r, 0);
    if (other == nullptr) return 0;
    Wrapper_YUB_IRect source(other);
    v[0] = source.getX(), v[1] = source.getY(), v[2] = source.getWidth(), v[3] = source.getHeight();
  } else if (!argsAre(r, 4) || !realArg(r, 0, v[0]) || !realArg(r, 1, v[1]) ||
             !realArg(r, 2, v[2]) || !realArg(r, 3, v[3])) {
    return 0;
  }
  // The four values come either from the other rectangle's getters or from the numbers, and
  // replace all members at once.
  setAll(rectOf(self), v[0], v[1], v[2], v[3]);
  putInt(r, 1);
  return 1;
}

// (dx, dy): each edge moves by the amount, inwards (sign 1) or outwards (sign -1).
template <int kSign>
uint8_t moveEdges(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  // Rect 10, 10, 100, 50 with (2, 3): deflating gives 12, 13, 96, 44 and inflating gives 8, 7,
  // 104, 56. Deflating by more than half the size leaves a negative width or height.
  double dx = 0, dy = 0;
  if (!argsAre(r, 2) || !realArg(r, 0, dx) || !realArg(r, 1, dy)) return 0;
  GDIP_Rect& rc = rectOf(self);
  setAll(rc, leftOf(rc) + kSign * dx, topOf(rc) + kSign * dy, widthOf(rc) - kSign * 2 * dx,
         heightOf(rc) - kSign * 2 * dy);
  putInt(r, 1);
  return 1;
}

uint8_t setRectEmpty(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  setAll(rectOf(self), 0, 0, 0, 0);
  return 1;
}

uint8_t isRectEmpty(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  // Only a zero width or height counts: width -5 and height 3 answers 0.
  putInt(r, widthOf(rectOf(self)) == 0 || heightOf(rectOf(self)) == 0);
  return 1;
}

uint8_t isRectNull(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!argsAre(r, 0)) return 0;
  const GDIP_Rect& rc = rectOf(self);
  // All four must be 0: a rectangle at 5, 5 with no size is empty but not null.
  putInt(r, leftOf(rc) == 0 && topOf(rc) == 0 && widthOf(rc) == 0 && heightOf(rc) == 0);
  return 1;
}

// After the shared "delete" and "isType": 27 names, 29 in all.
constexpr objmodel::NamedHandler kMethods[] = {
    {"get", get},
    {"getPtr", getPtr},
    {"getLeft", getReal<leftOf>},
    {"getX", getReal<leftOf>},
    {"getTop", getReal<topOf>},
    {"getY", getReal<topOf>},
    {"getWidth", getReal<widthOf>},
    {"getHeight", getReal<heightOf>},
    {"setLeft", setMember<&GDIP_Rect::x>},
    {"setX", setMember<&GDIP_Rect::x>},
    {"setTop", setMember<&GDIP_Rect::y>},
    {"setY", setMember<&GDIP_Rect::y>},
    {"setWidth", setMember<&GDIP_Rect::width>},
    {"setHeight", setMember<&GDIP_Rect::height>},
    {"getRight", getReal<rightOf>},
    {"getBottom", getReal<bottomOf>},
    {"getCenterX", getReal<centerXOf>},
    {"getCenterY", getReal<centerYOf>},
    {"toString", toString},
    {"ptInArea", ptInRect},
    {"ptInRect", ptInRect},
    {"cloneRect", cloneRect},
    {"deflateRect", moveEdges<1>},
    {"inflateRect", moveEdges<-1>},
    {"setRectEmpty", setRectEmpty},
    {"isRectEmpty", isRectEmpty},
    {"isRectNull", isRectNull},
};
// Keeps the row count in step with the file's stated total of 29 methods.
static_assert(std::size(kMethods) + 2 == 29);

}  // namespace

const graphics::GdipClass& GDIP_Rect::rectClass() noexcept {
  // The word "rect" is what isType compares against, case ignored.
  static const graphics::GdipClass cls("rect", kMethods);
  return cls;
}

GDIP_Rect::GDIP_Rect(double x_, double y_, double width_, double height_) noexcept
    : GDIP_Object(rectClass()), x(x_), y(y_), width(width_), height(height_) {}

// A member that does not read as a real gives 0, never a failure.
double GDIP_Rect::realOf(const YUB_X& member) noexcept {
  double value = 0;
  return member.getReal(value) ? value : 0;
}

// Each member is read through realOf and narrowed to single precision.
GdipRectF GDIP_Rect::toRectF() const noexcept {
  return GdipRectF{static_cast<float>(realOf(x)), static_cast<float>(realOf(y)),
                   static_cast<float>(realOf(width)), static_cast<float>(realOf(height))};
}

// Null unless the entry is a live object of the rect class.
GDIP_Rect* GDIP_Rect::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Rect*>(GDIP_Object::fromEntry(object, rectClass()));
}
