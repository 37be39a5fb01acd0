// The point object and its 4 methods.
#include "scada/graphics/gdip_point.h"

#include <iterator>
#include <string>

#include "scada/graphics/args.h"
#include "scada/graphics/gdip_rect.h"
#include "objmodel/proxies.h"
#include "objmodel/stubs.h"

namespace {

using namespace graphics;

GDIP_Point& pointOf(YUB_IEntry* self) noexcept { return *static_cast<GDIP_Point*>(self); }

// ("x" or "y", exact case): the result becomes a reference to the member; it must not
// outlive the point.
uint8_t getPtr(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  std::string name;
  if (!argsAre(r, 1) || !textArg(r, 0, name)) return 0;
  YUB_X* member = name == "x" ? &pointOf(self).x : name == "y" ? &pointOf(self).y : nullptr;
  if (member == nullptr) return 0;
  if (r->result != nullptr) r->result->setRef(member);
  return 1;
}

// Any arguments: the text of a script object holding x and y.
uint8_t toString(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (!objmodel::argsPresent(r)) return 0;
  YUB_X temp;
  objmodel::sendUtil_assureObject(&temp);
  Wrapper_YUB_IContainer object(temp);
  YUB_X kx("x"), vx(pointOf(self).x), ky("y"), vy(pointOf(self).y);
  object.set(&kx, &vx);
  object.set(&ky, &vy);
  YUB_X text;
  if (object.toString(&text) == 1 && text.isString() && r->result != nullptr)
    r->result->assign(&text);
  temp.clear();
  return 1;
}

constexpr objmodel::NamedHandler kMethods[] = {{"getPtr", getPtr}, {"toString", toString}};
static_assert(std::size(kMethods) + 2 == 4);

}  // namespace

const graphics::GdipClass& GDIP_Point::pointClass() noexcept {
  static const graphics::GdipClass cls("point", kMethods);
  return cls;
}

GDIP_Point::GDIP_Point(double x_, double y_) noexcept : GDIP_Object(pointClass()), x(x_), y(y_) {}

QPointF GDIP_Point::toPointF() const noexcept {
  return QPointF(static_cast<float>(GDIP_Rect::realOf(x)),
                 static_cast<float>(GDIP_Rect::realOf(y)));
}

GDIP_Point* GDIP_Point::fromEntry(YUB_IEntry* object) noexcept {
  return static_cast<GDIP_Point*>(GDIP_Object::fromEntry(object, pointClass()));
}
