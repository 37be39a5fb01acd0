// The base method table of bricks: the script methods every brick answers through its
// property object, and the one routing of calls every kind's entry uses. One registration
// table, built on first use; the design-code getters live in brick_getters.cpp, "popupMenu"
// in brick_popup.cpp.
#include <strings.h>

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>

#include "gui/dc_handle.h"
#include "objmodel/container.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "scada/bricks/brick.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/page_window.h"
#include "brick_method_rows.h"

namespace {

using objmodel::argcIs;
using objmodel::argsPresent;

ScadaBrick* brickOf(YUB_IEntry* self) { return static_cast<ScadaBrick*>(self); }

// The count is exact and every argument is present.
bool argsFit(const YUB_CallRecord* r, uint16_t count) { return argcIs(r, count) && argsPresent(r); }

// The ints of the first `count` arguments; false when one does not read as an int.
bool readInts(const YUB_CallRecord* r, int32_t* out, int count) {
  for (int i = 0; i < count; ++i)
    if (!r->argv[i]->getInt(out[i])) return false;
  return true;
}

void putInt(YUB_CallRecord* r, int32_t value) {
  if (r->result) r->result->setInt(value);
}

// "delete": the shared end of script objects (the brick leaves its group first). The page
// root lives and dies with its page window, which holds it as a member: a script cannot end
// it, before its page is built, while it shows one or after its page has gone.
uint8_t methodDelete(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr) return 0;
  ScadaBrick* brick = brickOf(self);
  if (brick->embedded()) return 0;
  if (scada::PageWindow* page = brick->getPageWnd();
      page != nullptr && static_cast<ScadaBrick*>(page->rootGroup()) == brick)
    return 0;
  return brick->answerDelete(r);
}

// "isType"(text): 1 for "ScadaBrick" in any case.
uint8_t methodIsType(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argsFit(r, 1) || !r->argv[0]->isString()) return 0;
  const char* text = r->argv[0]->getCStr();
  putInt(r, text && ::strcasecmp(text, "ScadaBrick") == 0 ? 1 : 0);
  return 1;
}

// "move"(dx, dy), "moveTo"(x, y), "onSize"(x, y, width, height): locks do not apply and
// nothing is written back; afterMove lets a group lay its sons out again.
uint8_t methodMove(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t v[2];
  if (self == nullptr || !argsFit(r, 2) || !readInts(r, v, 2)) return 0;
  ScadaBrick* b = brickOf(self);
  // In 32 bits with wrap-around, as the page format's coordinates always were: a move past
  // the int range is no fault of the program's.
  auto moved = [](int32_t at, int32_t by) {
    return static_cast<int32_t>(static_cast<uint32_t>(at) + static_cast<uint32_t>(by));
  };
  b->x = moved(b->x, v[0]);
  b->y = moved(b->y, v[1]);
  b->afterMove();
  return 1;
}

uint8_t methodMoveTo(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t v[2];
  if (self == nullptr || !argsFit(r, 2) || !readInts(r, v, 2)) return 0;
  ScadaBrick* b = brickOf(self);
  b->x = v[0];
  b->y = v[1];
  b->afterMove();
  return 1;
}

uint8_t methodOnSize(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t v[4];
  if (self == nullptr || !argsFit(r, 4) || !readInts(r, v, 4)) return 0;
  ScadaBrick* b = brickOf(self);
  b->x = v[0];
  b->y = v[1];
  b->width = v[2];
  b->height = v[3];
  b->afterMove();
  return 1;
}

// "draw"(device-context handle): the full paint on the handle's DC. A handle that names no
// live DC (unknown, stale or forged) draws nothing; the call was still read, so it answers 1.
uint8_t methodDraw(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t handle = 0;
  if (self == nullptr || !argsFit(r, 1) || !readInts(r, &handle, 1)) return 0;
  if (gui::Dc* dc = gui::dcFromHandle(handle)) brickOf(self)->paint(*dc);
  return 1;
}

uint8_t methodInitByX(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argsFit(r, 1) || !r->argv[0]->deref()->isObject()) return 0;
  YUB_X object;
  object.assign(r->argv[0]);
  // The build may run scripts that delete the brick: it goes as the build returns.
  ScadaBrick::BuildScope building(*brickOf(self));
  return brickOf(self)->initFromObject(nullptr, object) ? 1 : 0;
}

// "getBrick": the brick's own face (not its property object), a counted object that
// answers 0 once the brick has gone, so a script may keep it past a "delete". While the
// brick releases its content it asks its property object whose extension it is: then, and
// only then, the answer is the brick itself (no script runs meanwhile).
uint8_t methodGetBrick(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  ScadaBrick* brick = brickOf(self);
  YUB_IEntry* face = brick->isReleasing() ? self : brick->face();
  if (face == nullptr) return 0;
  if (r->result) r->result->setObject(face);
  return 1;
}

uint8_t methodGetName(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  if (r->result) r->result->setString(brickOf(self)->name);
  return 1;
}

uint8_t methodGetTypeName(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  std::string typeName;
  ScadaBrick::typeNameOf(brickOf(self)->getType(), typeName);
  if (r->result) r->result->setString(typeName);
  return 1;
}

// "getScreenX" / "getScreenY": through the page window's client-to-screen; unconverted
// without a page window.
uint8_t methodGetScreenX(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  putInt(r, brick_methods::screenPoint(*brickOf(self), brickOf(self)->x, 0).x);
  return 1;
}

uint8_t methodGetScreenY(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  putInt(r, brick_methods::screenPoint(*brickOf(self), 0, brickOf(self)->y).y);
  return 1;
}

// The int getters with exactly no argument.
template <int32_t (*Read)(const ScadaBrick&)>
uint8_t intGetter(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  putInt(r, Read(*brickOf(self)));
  return 1;
}
int32_t readX(const ScadaBrick& b) { return b.x; }
int32_t readY(const ScadaBrick& b) { return b.y; }
int32_t readWidth(const ScadaBrick& b) { return b.width; }
int32_t readHeight(const ScadaBrick& b) { return b.height; }
int32_t readRight(const ScadaBrick& b) { return b.x + b.width; }
int32_t readBottom(const ScadaBrick& b) { return b.y + b.height; }
int32_t readVisible(const ScadaBrick& b) { return b.visible; }

// "getRect": a rectangle object of "GDI::newRect"; 0 while no module answers that name.
uint8_t methodGetRect(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  ScadaBrick* b = brickOf(self);
  return objmodel::sendGDI_newRect(r->result, b->x, b->y, b->width, b->height);
}

// "getContainer": the parent's property object, or an object value holding null.
uint8_t methodGetContainer(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  if (r->result == nullptr) return 1;
  ScadaBrick* parent = brickOf(self)->parent;
  if (parent != nullptr && parent->properties.isObject())
    r->result->assign(&parent->properties);
  else
    r->result->setObject(nullptr);
  return 1;
}

uint8_t methodSetVisible(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  brickOf(self)->visible = 1;
  return 1;
}

uint8_t methodSetNotVisible(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  brickOf(self)->visible = 0;
  return 1;
}

uint8_t methodShow(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  int32_t flag = 0;
  if (self == nullptr || !argsFit(r, 1) || !readInts(r, &flag, 1)) return 0;
  brickOf(self)->showBrick(flag != 0 ? 1 : 0);
  return 1;
}

uint8_t methodUpdateBorder(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  brickOf(self)->readBorder();
  return 1;
}

uint8_t methodUpdateBgn(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argcIs(r, 0)) return 0;
  brickOf(self)->readBgn();
  return 1;
}

// "getDC_prop"(name): the kind's property text, so a kind's own names answer too.
uint8_t methodGetDCProp(YUB_IEntry* self, YUB_CallRecord* r) noexcept {
  if (self == nullptr || !argsFit(r, 1) || !r->argv[0]->isString()) return 0;
  const char* propName = r->argv[0]->getCStr();
  std::string text;
  brickOf(self)->getPropText(propName ? propName : "", text);
  if (r->result) r->result->setString(text);
  return 1;
}

// The rows of the table, in their fixed order; the getDC_ getters come from their own table.
const objmodel::NamedHandler kHead[] = {
    {"delete", &methodDelete},
    {"isType", &methodIsType},
    {"move", &methodMove},
    {"moveTo", &methodMoveTo},
    {"onSize", &methodOnSize},
    {"draw", &methodDraw},
    {"initByX", &methodInitByX},
    {"getBrick", &methodGetBrick},
    {"getDC_prop", &methodGetDCProp},
};

const objmodel::NamedHandler kTail[] = {
    {"getName", &methodGetName},
    {"getTypeName", &methodGetTypeName},
    {"getScreenX", &methodGetScreenX},
    {"getScreenY", &methodGetScreenY},
    {"getHeight", &intGetter<&readHeight>},
    {"getWidth", &intGetter<&readWidth>},
    {"popupMenu", &brick_methods::popupMenu},
    {"show", &methodShow},
    {"updateBorder", &methodUpdateBorder},
    {"updateBgn", &methodUpdateBgn},
    {"getContainer", &methodGetContainer},
    {"isVisible", &intGetter<&readVisible>},
    {"setVisible", &methodSetVisible},
    {"setNotVisible", &methodSetNotVisible},
    {"getX", &intGetter<&readX>},
    {"getLeft", &intGetter<&readX>},
    {"getY", &intGetter<&readY>},
    {"getTop", &intGetter<&readY>},
    {"getRightPos", &intGetter<&readRight>},
    {"getBottom", &intGetter<&readBottom>},
    {"getRect", &methodGetRect},
};

}  // namespace

namespace brick_methods {
scada::ScreenPoint screenPoint(ScadaBrick& brick, int x, int y) {
  scada::PageWindow* page = brick.getPageWnd();
  return page ? page->clientToScreen({x, y}) : scada::ScreenPoint{x, y};
}
}  // namespace brick_methods

const YUB_Container& ScadaBrick::buildMethodTable() {
  // Built once without a lock (bricks are called from one thread at a time); a static
  // object, so unloading the library frees it.
  static const objmodel::NameTable table({kHead, brick_methods::getterRows(), kTail});
  return *table.get();
}

namespace {

// Every name a route answers, each with the handler that answers it first: what a program
// holding a brick of any kind reads through objmodel::kTableQuery (the call sweep reads every
// kind's methods so). Made once per route (a kind keeps its tables for the library's life)
// and kept with the library. The inner window of a nested page or Go board answers names of
// its own, which this table does not list.
const YUB_Container* routeTable(const ScadaCallRoute& route) {
  using Key = std::tuple<const YUB_Container*, const YUB_Container*, bool>;
  static std::mutex guard;
  static std::map<Key, std::unique_ptr<YUB_Container>> made;
  std::lock_guard<std::mutex> hold(guard);
  std::unique_ptr<YUB_Container>& table = made[Key{route.windowNames, route.ownNames, route.baseFirst}];
  if (table != nullptr) return table.get();
  table = std::make_unique<YUB_Container>();
  // From the table asked last to the one asked first: a later registration of a name
  // replaces the earlier one, so each name keeps the handler that answers it.
  const YUB_Container* base = &ScadaBrick::buildMethodTable();
  const YUB_Container* order[3] = {base, route.ownNames, route.windowNames};
  if (route.baseFirst) {
    order[0] = route.ownNames;
    order[1] = base;
    order[2] = nullptr;
  }
  for (const YUB_Container* part : order)
    if (part != nullptr)
      for (int32_t i = 0; i < part->unitCount(); ++i) {
        const char* name = part->unitAt(i)->name.c_str();
        table->registerMethod(name, part->findMethod(name));
      }
  return table.get();
}

}  // namespace

uint8_t ScadaBrick::dispatchCall(YUB_CallRecord* record, const ScadaCallRoute& route) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (record->name == objmodel::kTableQuery) {
    if (record->result == nullptr) return 0;
    return record->result->setData(const_cast<YUB_Container*>(routeTable(route))) == 1 ? 1 : 0;
  }
  if (ended() && !releasing_) return answerEnded(record);
  const YUB_Handler base = buildMethodTable().findMethod(record->name);
  if (route.baseFirst) {
    // A refused "delete" is not passed on: the inner window is not the script's to end. An
    // accepted one may have ended the brick, so nothing of it is read afterwards.
    const bool isDelete = std::string_view(record->name) == "delete";
    if (base != nullptr)
      if (uint8_t answer = base(this, record); answer != 0 || isDelete) return answer;
    if (route.ownNames != nullptr)
      if (YUB_Handler own = route.ownNames->findMethod(record->name)) return own(this, record);
    return route.inner != nullptr ? route.inner->entry(record) : 0;
  }
  for (const YUB_Container* table : {route.windowNames, route.ownNames})
    if (table != nullptr)
      if (YUB_Handler handler = table->findMethod(record->name)) return handler(this, record);
  return base ? base(this, record) : 0;
}

uint8_t ScadaBrick::entry(YUB_CallRecord* record) noexcept { return baseEntry(record); }

uint8_t ScadaBrick::baseEntry(YUB_CallRecord* record) noexcept {
  return dispatchCall(record, ScadaCallRoute{});
}
