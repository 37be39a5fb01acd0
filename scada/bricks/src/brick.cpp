// The brick base: life, building from the property object, copying, the nested
// rectangles, visibility and the full paint.
#include "scada/bricks/brick.h"
#include "scada/bricks/brick_face.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/page_window.h"

#include <algorithm>
#include <new>

#include "gui/dc.h"
#include "gui/region.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "scada/bricks/records/background.h"
#include "scada/bricks/records/border.h"

using objmodel::sendCall;

namespace {

// "injectObjectExt" with an object value holding `extension` (null included).
void injectExtension(YUB_IEntry* object, YUB_IEntry* extension) {
  YUB_X ext;
  ext.setObject(extension);
  sendCall(object, "injectObjectExt", nullptr, {&ext});
}

// True when the object's extension leads to `brick` (the brick or its face): the object
// passes "getBrick", which it does not know itself, to its extension, and a releasing brick
// answers with itself.
bool extensionIs(YUB_IEntry* object, ScadaBrick* brick) {
  YUB_X face;
  return sendCall(object, "getBrick", &face) == 1 && face.getObject() == brick;
}

// A flag member: 1 when the value reads as a non-zero integer, else 0; unchanged when the
// member is absent.
void readFlag(ScadaBrick& brick, const char* key, uint8_t& flag) {
  YUB_X value;
  if (!brick.getProp(value, key)) return;
  int32_t n = 0;
  value.getInt(n);
  flag = n != 0 ? 1 : 0;
}

// `r` shrunk by the edges, right raised to left and bottom to top when they cross.
gui::Rect shrink(gui::Rect r, const scadaEdges* edges) {
  if (edges == nullptr) return r;
  r.left += edges->left;
  r.right -= edges->right;
  r.top += edges->top;
  r.bottom -= edges->bottom;
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// A copy of a decoration the source may lack.
template <class T>
std::unique_ptr<T> copyOf(const std::unique_ptr<T>& source) {
  return source ? std::make_unique<T>(*source) : nullptr;
}

}  // namespace

ScadaBrick::ScadaBrick() = default;

ScadaBrick::~ScadaBrick() {
  leaveProperties();
  cutLink();
  releaseContent();
}

std::shared_ptr<scada::BrickLink> ScadaBrick::link() {
  if (link_ == nullptr) link_ = std::make_shared<scada::BrickLink>(scada::BrickLink{this});
  return link_;
}

YUB_IEntry* ScadaBrick::face() {
  if (ended()) return nullptr;
  if (face_ == nullptr) {
    face_ = new (std::nothrow) scada::BrickFace(this);
    if (face_ == nullptr) return nullptr;
    faceHold_.setObject(static_cast<YUB_IEntry*>(face_));
    faceListed_ = objmodel::sendRuntime_putObjIntoLC(&faceHold_) == 1;
  }
  return static_cast<YUB_IEntry*>(face_);
}

void ScadaBrick::cutLink() noexcept {
  if (link_ != nullptr) {
    link_->brick = nullptr;
    link_.reset();
  }
  // The face is detached by now (its link is cut): a listed one lives on for the values
  // still holding it and goes with the last; an unlisted one nothing counts goes now.
  scada::BrickFace* face = face_;
  if (face == nullptr) return;
  face_ = nullptr;
  face->detach();
  faceHold_.clear();
  if (!faceListed_) delete face;
}

YUB_IEntry* ScadaBrick::extensionForProperties() {
  YUB_IEntry* theFace = face();
  return theFace != nullptr && faceListed_ ? theFace : this;
}

void ScadaBrick::leaveProperties() noexcept {
  // The page context may keep the property object after the brick is gone (a reload, a
  // script holding it): its extension must not lead here any more. An ended brick would
  // not answer "getBrick" through its object: it may for this one question.
  releasing_ = true;
  YUB_IEntry* object = properties.getObject();
  // At the runtime's end the object may have gone before the brick: nothing to ask it.
  const bool ownsObject = scada::mayReach(object) && extensionIs(object, this);
  releasing_ = false;
  if (ownsObject) injectExtension(object, nullptr);
}

void ScadaBrick::releaseContent() noexcept {
  leaveProperties();
  deleteDecorations();
  properties.clear();
}

void ScadaBrick::leaveParent() noexcept {
  if (parent == nullptr) return;
  if (scada::PageWindow* page = getPageWnd()) page->brickLeaving(this);
  if (parent->getType() == kBrickCombination)
    static_cast<ScadaBrick_Combination*>(parent)->removeBrick(this);
  parent = nullptr;
}

void ScadaBrick::endContent() noexcept {
  leaveProperties();
  cutLink();
  leaveParent();
  releaseContent();
}

void ScadaBrick::letFacesGo() noexcept {
  leaveProperties();
  cutLink();
}

void ScadaBrick::letContentGo() noexcept {
  letFacesGo();
  releaseContent();
}

void ScadaBrick::faceEnding(const scada::BrickFace* face) noexcept {
  if (face == nullptr || face_ != face) return;
  // The object's extension is this face, which is about to go: it leads nowhere from now on.
  leaveProperties();
  face_ = nullptr;
  faceHold_.clear();  // the runtime no longer lists the face: nothing is counted down
  faceListed_ = false;
}

void ScadaBrick::destroy() noexcept {
  leaveProperties();
  cutLink();
  leaveParent();
  // Not a heap object: the object holding it ends it with itself.
  if (embedded_) return;
  // A build on the stack still uses the brick: it goes when that build returns.
  if (building_ > 0)
    doomed_ = true;
  else
    delete this;
}

void ScadaBrick::deleteDecorations() {
  bgn.reset();
  border.reset();
  margin.reset();
  padding.reset();
}

YUB_IEntry* ScadaBrick::assureProperties() {
  const bool made = !properties.isObject();
  objmodel::sendUtil_assureObject(&properties);
  YUB_IEntry* object = properties.getObject();
  if (made && object != nullptr) injectExtension(object, extensionForProperties());
  return object;
}

bool ScadaBrick::copyFrom(scada::PageWindow*, ScadaBrick* source) {
  if (source == nullptr) return false;
  if (source == this) return true;  // clearing first would lose everything
  objmodel::sendUtil_assureObject(&properties);
  YUB_IEntry* object = properties.getObject();
  sendCall(object, "clear", nullptr);
  YUB_X sourceObject(source->properties);
  sendCall(object, "cloneObjectTree", nullptr, {&sourceObject});
  // The clone answers this brick's methods, as a built brick's object does.
  if (object != nullptr) injectExtension(object, extensionForProperties());
  parent = source->parent;
  x = source->x;
  y = source->y;
  width = source->width;
  height = source->height;
  lockX = source->lockX;
  lockY = source->lockY;
  lockWidth = source->lockWidth;
  lockHeight = source->lockHeight;
  changedX = source->changedX;
  changedY = source->changedY;
  changedWidth = source->changedWidth;
  changedHeight = source->changedHeight;
  deleteDecorations();
  margin = copyOf(source->margin);
  border = copyOf(source->border);
  bgn = copyOf(source->bgn);
  padding = copyOf(source->padding);
  visible = source->visible;
  canHitTest = source->canHitTest;
  return true;
}

bool ScadaBrick::initFromObject(scada::PageWindow*, const YUB_X& object) {
  applyCloneFromFile(object);
  properties.assign(&object);
  lockX = lockY = lockWidth = lockHeight = 0;
  changedX = changedY = changedWidth = changedHeight = 0;
  visible = canHitTest = 1;
  if (YUB_IEntry* props = properties.getObject()) injectExtension(props, extensionForProperties());
  deleteDecorations();

  YUB_X value;
  if (getProp(value, "bgnColor")) {
    bgn = std::make_unique<scadaBgn>();
    bgn->readShortColor(value);
  }
  if (getProp(value, "bgn")) {
    if (bgn == nullptr) bgn = std::make_unique<scadaBgn>();
    bgn->read(value);
  }
  if (getProp(value, "margin")) {
    margin = std::make_unique<scadaEdges>();
    scadaEdges::read(value, *margin);
  }
  if (getProp(value, "padding")) {
    padding = std::make_unique<scadaEdges>();
    scadaEdges::read(value, *padding);
  }
  if (getProp(value, "border")) {
    border = std::make_unique<scadaBorder>();
    scadaBorder::read(value, *border);
  }
  readFlag(*this, "lockX", lockX);
  readFlag(*this, "lockY", lockY);
  readFlag(*this, "lockWidth", lockWidth);
  readFlag(*this, "lockHeight", lockHeight);
  readFlag(*this, "canHitTest", canHitTest);
  readFlag(*this, "visible", visible);
  return true;
}

void ScadaBrick::readBorder() {
  YUB_X value;
  if (!getProp(value, "border")) {
    border.reset();
    return;
  }
  if (border == nullptr) border = std::make_unique<scadaBorder>();
  scadaBorder::read(value, *border);
}

void ScadaBrick::readBgn() {
  YUB_X value;
  if (!getProp(value, "bgn")) {
    bgn.reset();
    return;
  }
  if (bgn == nullptr) bgn = std::make_unique<scadaBgn>();
  bgn->read(value);
}

bool ScadaBrick::getProp(YUB_X& out, const char* propName) {
  out.clear();
  YUB_IEntry* object = properties.getObject();
  if (propName == nullptr || object == nullptr) return false;
  YUB_X key(propName);
  return sendCall(object, "get", &out, {&key}) == 1;
}

std::string ScadaBrick::propText(const char* propName) {
  YUB_X value;
  std::string text;
  if (getProp(value, propName) && value.isString()) value.getString(text);
  return text;
}

bool ScadaBrick::getTipText(std::string& out) {
  YUB_X value;
  out.clear();
  return getProp(value, "tip") && value.isString() && value.getString(out);
}

bool ScadaBrick::getArchor(std::string& out) {
  YUB_X value;
  out.clear();
  return getProp(value, "archor") && value.isString() && value.getString(out);
}

// ---- rectangles and visibility ------------------------------------------------------------

void ScadaBrick::marginRect(gui::Rect& box, gui::Rect& marginBox) {
  box = {x, y, x + width, y + height};
  marginBox = shrink(box, margin.get());
}

void ScadaBrick::borderRect(gui::Rect& inner, gui::Rect& marginBox) {
  gui::Rect box;
  marginRect(box, marginBox);
  const int n = border ? border->width() : 0;
  inner = {marginBox.left + n, marginBox.top + n, marginBox.right - n, marginBox.bottom - n};
}

void ScadaBrick::contentRect(gui::Rect& inner, gui::Rect& content) {
  gui::Rect marginBox;
  borderRect(inner, marginBox);
  content = shrink(inner, padding.get());
}

bool ScadaBrick::isVisibleInTree() {
  for (ScadaBrick* b = this; b != nullptr; b = b->parent)
    if (b->visible == 0) return false;
  return true;
}

bool ScadaBrick::ptInBrick(int32_t px, int32_t py) {
  if (!isVisibleInTree()) return false;
  return x <= px && px < x + width && y <= py && py < y + height;
}

bool ScadaBrick::hitTest(int32_t force, int32_t px, int32_t py) {
  return (force != 0 || canHitTest == 1) && ptInBrick(px, py);
}

void ScadaBrick::showBrick(uint8_t flag) { visible = flag; }
void ScadaBrick::setSelected(uint8_t flag) { selected = flag; }

// ---- painting --------------------------------------------------------------------------------

bool ScadaBrick::borderClip(const gui::Rect& marginBox, gui::Region& out) {
  if (border == nullptr) return false;
  std::optional<gui::Region> region = scadaBorder::clipRegion(*border, marginBox);
  if (!region) return false;
  out = std::move(*region);
  return true;
}

void ScadaBrick::paint(gui::Dc& dc) {
  if (!isVisibleInTree()) return;
  gui::Rect inner, marginBox;
  borderRect(inner, marginBox);
  if (bgn != nullptr) scadaBgn::paintShadow(border.get(), *bgn, dc, inner);
  // The border's shape clips background and content, not the border itself; clips nest, so
  // a son is also held inside every shaped group around it.
  gui::Region clip;
  const bool clipped = borderClip(marginBox, clip);
  if (clipped) dc.pushClip(clip);
  if (bgn != nullptr) scadaBgn::paint(dc, *bgn, marginBox);
  if (clipped) dc.popClip();
  if (border != nullptr) scadaBorder::paint(dc, marginBox, *border);
  if (clipped) dc.pushClip(clip);
  drawContent(dc);
  if (clipped) dc.popClip();
  if (selected == 1) drawHandles(dc);
}

// ---- operations the base leaves empty ----------------------------------------------------------

bool ScadaBrick::writeOwnDesignCode(std::string&) { return false; }
int32_t ScadaBrick::getPageHwnd() { return parent ? parent->getPageHwnd() : 0; }
scada::PageWindow* ScadaBrick::getPageWnd() { return parent ? parent->getPageWnd() : nullptr; }
int32_t ScadaBrick::getChildHwnd() { return 0; }
int32_t ScadaBrick::getCtrlId() { return 0; }
int32_t ScadaBrick::getType() { return kBrickPlain; }
void ScadaBrick::drawContent(gui::Dc&) {}
void ScadaBrick::afterMove() {}
void ScadaBrick::notify(int32_t) {}
void ScadaBrick::moveChildWindow() {}
