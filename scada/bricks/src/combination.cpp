// The group brick's tree: sons, searches, hit tests, painting, layout and its design text.
#include "scada/bricks/combination.h"

#include <algorithm>
#include <cstring>

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "scada/bricks/records/ldl_lines.h"
#include "scada/bricks/page_window.h"
#include "ctrl_id_index.h"

namespace {

ScadaBrick_Combination* asGroup(ScadaBrick* brick) {
  return brick && brick->getType() == kBrickCombination
             ? static_cast<ScadaBrick_Combination*>(brick)
             : nullptr;
}

// The HTML kind's first id, and the first id any other window kind can answer.
constexpr int32_t kHtmlIdBase = 1000;
constexpr int32_t kOtherKindsFrom = 2000;

// HTML bricks tell the groups above them of a new view; groups answer no id. A control of
// any other kind may be made again, with another id, without telling.
bool announcesItsId(ScadaBrick* brick) {
  return brick->getType() == kBrickHTML || asGroup(brick) != nullptr;
}

// `top` and, when it is a group, every brick below it.
template <class Visit>
void forEachFrom(ScadaBrick* top, Visit&& visit) {
  visit(top);
  if (ScadaBrick_Combination* group = asGroup(top))
    for (ScadaBrick* son : group->sons) forEachFrom(son, visit);
}

}  // namespace

ScadaBrick_Combination::ScadaBrick_Combination() = default;

ScadaBrick_Combination::~ScadaBrick_Combination() { clearSons(); }

int32_t ScadaBrick_Combination::getType() { return kBrickCombination; }

void ScadaBrick_Combination::addBrick(ScadaBrick* brick) {
  if (brick == nullptr) return;
  sons.push_back(brick);
  brick->parent = this;
  countSubtree(brick, true);
}

bool ScadaBrick_Combination::removeBrick(ScadaBrick* brick) {
  auto found = std::find(sons.begin(), sons.end(), brick);
  if (brick != nullptr && found != sons.end()) {
    sons.erase(found);
    brick->parent = nullptr;
    countSubtree(brick, false);
    return true;
  }
  for (ScadaBrick* son : sons)
    if (ScadaBrick_Combination* group = asGroup(son); group && group->removeBrick(brick))
      return true;
  return false;
}

void ScadaBrick_Combination::clearSons() {
  pageWnd = nullptr;
  htmlIds_.reset();
  if (ScadaBrick_Combination* above = asGroup(parent))
    for (ScadaBrick* son : sons) above->countSubtree(son, false);
  // Detached first, so a son's destructor never sees a half-emptied list.
  std::vector<ScadaBrick*> old;
  old.swap(sons);
  for (ScadaBrick* son : old) son->parent = nullptr;
  // Each son ends as a script's "delete" ends it: a brick a script still holds (one in the
  // runtime's life-cycle list) keeps its memory for those values; any other is destroyed.
  YUB_CallRecord end{};
  end.name = "delete";
  for (ScadaBrick* son : old) son->answerDelete(&end);
}

ScadaBrick* ScadaBrick_Combination::findByName(const std::string& brickName) {
  for (ScadaBrick* son : sons) {
    if (son->name == brickName) return son;
    if (ScadaBrick_Combination* group = asGroup(son))
      if (ScadaBrick* found = group->findByName(brickName)) return found;
  }
  return nullptr;
}

ScadaBrick* ScadaBrick_Combination::findByCtrlId(int32_t ctrlId) {
  for (ScadaBrick* son : sons) {
    if (ScadaBrick_Combination* group = asGroup(son))
      if (ScadaBrick* found = group->findByCtrlId(ctrlId)) return found;
    if (son->getCtrlId() == ctrlId) return son;
  }
  return nullptr;
}

void ScadaBrick_Combination::countSubtree(ScadaBrick* top, bool entering) {
  for (ScadaBrick* at = this; at != nullptr; at = at->parent) {
    ScadaBrick_Combination* group = asGroup(at);
    if (group == nullptr || group->htmlIds_ == nullptr) continue;
    CtrlIdIndex& ids = *group->htmlIds_;
    if (entering)
      forEachFrom(top, [&](ScadaBrick* brick) {
        ids.hold(brick, brick->getCtrlId(), announcesItsId(brick));
      });
    else
      forEachFrom(top, [&](ScadaBrick* brick) { ids.forget(brick); });
  }
}

void ScadaBrick_Combination::countAfresh() {
  htmlIds_ = std::make_unique<CtrlIdIndex>(kHtmlIdBase);
  for (ScadaBrick* son : sons)
    forEachFrom(son, [&](ScadaBrick* brick) {
      htmlIds_->hold(brick, brick->getCtrlId(), announcesItsId(brick));
    });
}

int32_t ScadaBrick_Combination::firstFreeHtmlId() {
  if (htmlIds_ == nullptr) countAfresh();
  const int32_t id = htmlIds_->firstFree();
  // Only HTML bricks answer ids below 2000, and each tells of its changes; from 2000 up the
  // controls of other kinds are asked again, as one may have been made again since.
  if (id < kOtherKindsFrom) return id;
  htmlIds_->recheck([](ScadaBrick* brick) { return brick->getCtrlId(); });
  return htmlIds_->firstFree();
}

void ScadaBrick_Combination::ctrlIdChanged(ScadaBrick* brick) {
  if (brick == nullptr) return;
  const int32_t id = brick->getCtrlId();
  for (ScadaBrick* at = brick->parent; at != nullptr; at = at->parent)
    if (ScadaBrick_Combination* group = asGroup(at); group && group->htmlIds_)
      group->htmlIds_->changed(brick, id);
}

ScadaBrick* ScadaBrick_Combination::findByChildHwnd(int32_t hwnd) {
  for (ScadaBrick* son : sons) {
    if (ScadaBrick_Combination* group = asGroup(son)) {
      if (ScadaBrick* found = group->findByChildHwnd(hwnd)) return found;
    } else if (son->getChildHwnd() == hwnd) {
      return son;
    }
  }
  return nullptr;
}

ScadaBrick* ScadaBrick_Combination::hitTestDeep(int32_t px, int32_t py) {
  for (auto it = sons.rbegin(); it != sons.rend(); ++it) {
    ScadaBrick* son = *it;
    if (ScadaBrick_Combination* group = asGroup(son)) {
      if (ScadaBrick* found = group->hitTestDeep(px, py)) return found;
    } else if (son->hitTest(0, px, py)) {
      return son;
    }
  }
  return hitTest(0, px, py) ? this : nullptr;
}

ScadaBrick* ScadaBrick_Combination::findBrickAt(int32_t px, int32_t py) {
  for (auto it = sons.rbegin(); it != sons.rend(); ++it) {
    ScadaBrick* son = *it;
    // A group answers its deepest son at the point, else itself when the point is in it.
    if (ScadaBrick_Combination* group = asGroup(son)) {
      if (ScadaBrick* found = group->findBrickAt(px, py)) return found;
    } else if (son->ptInBrick(px, py)) {
      return son;
    }
  }
  return ptInBrick(px, py) ? this : nullptr;
}

int32_t ScadaBrick_Combination::collectBricks(std::vector<ScadaBrick*>& out) {
  out.push_back(this);
  for (auto it = sons.rbegin(); it != sons.rend(); ++it) {
    if (ScadaBrick_Combination* group = asGroup(*it))
      group->collectBricks(out);
    else
      out.push_back(*it);
  }
  return static_cast<int32_t>(out.size());
}

int32_t ScadaBrick_Combination::getPageHwnd() { return pageWnd ? pageWnd->windowHandle() : 0; }

scada::PageWindow* ScadaBrick_Combination::getPageWnd() {
  if (pageWnd != nullptr) return pageWnd;
  return parent ? parent->getPageWnd() : nullptr;
}

void ScadaBrick_Combination::afterMove() {
  for (ScadaBrick* son : sons) son->layout();
}

void ScadaBrick_Combination::notify(int32_t code) {
  for (ScadaBrick* son : sons) son->notify(code);
}

void ScadaBrick_Combination::dragTo(int32_t px, int32_t py) {
  ScadaBrick::dragTo(px, py);
  afterMove();
}

void ScadaBrick_Combination::endDrag(int32_t px, int32_t py) {
  ScadaBrick::endDrag(px, py);
  afterMove();  // the sons follow a box that was turned round
}

void ScadaBrick_Combination::drawContent(gui::Dc& dc) {
  for (ScadaBrick* son : sons) son->paint(dc);
}

namespace {

// A son named as a page variable ("$...") is found by name in the page context, so it is
// listed by name and written as a section of its own. Any other name is not a page variable
// (a load copies only "$" members into the context): such a son is written as a member
// section under the group's ".sons" path, which a load reads straight into the group's sons.
// A name a section path cannot carry (empty, or with a point or a line break) stays listed
// by name; it does not load back, and the editor refuses the save that would lose it.
bool writtenAsMember(const std::string& name) {
  if (name.empty() || name.front() == '$') return false;
  if (name.find_first_of(".\t\r\n") != std::string::npos) return false;
  // "name[3]" would read as an element of "name".
  return name.back() != ']';
}

}  // namespace

bool ScadaBrick_Combination::writeDesignCode(const std::string& name, std::string& out) {
  designPath_ = name;
  return ScadaBrick::writeDesignCode(name, out);
}

bool ScadaBrick_Combination::writeOwnDesignCode(std::string& out) {
  // An instance of a template takes its sons from the template.
  if (parent != nullptr && !propText("cloneFromFile").empty()) return false;
  // The units in order: a member section leaves the ".sons" section, which is opened again
  // (a load finds the same object) before the next listed name.
  const std::string sonsPath = designPath_ + ".sons";
  bool sonsOpen = true;
  std::string section;
  for (ScadaBrick* son : sons) {
    if (writtenAsMember(son->name)) {
      son->writeDesignCode(sonsPath + "." + son->name, section);
      out.append(section);
      sonsOpen = false;
      continue;
    }
    if (!sonsOpen) out.append("\r\n%\t" + sonsPath + "\r\n");
    sonsOpen = true;
    out += scadaLDL::textLine("", son->name);
  }
  out.append("\r\n");
  for (ScadaBrick* son : sons) {
    if (writtenAsMember(son->name)) continue;
    son->writeDesignCode(son->name, section);
    out.append(section);
  }
  return true;
}

namespace {

// "enumSBs": the property objects of the group and of every brick below it.
uint8_t methodEnumSBs(YUB_IEntry* self, YUB_CallRecord* record) noexcept {
  if (self == nullptr) return 0;
  if (record->result == nullptr) return 1;
  std::vector<ScadaBrick*> bricks;
  static_cast<ScadaBrick_Combination*>(self)->collectBricks(bricks);
  objmodel::sendUtil_assureObject(record->result);
  // Held while it is filled: the result may be overwritten by a brick's own property.
  YUB_X list(*record->result);
  objmodel::sendCall(list.getObject(), "clear", nullptr);
  for (ScadaBrick* brick : bricks) {
    YUB_X value(brick->properties);
    objmodel::sendCall(list.getObject(), "push", nullptr, {&value});
  }
  return 1;
}

const objmodel::NamedHandler kGroupMethods[] = {{"enumSBs", &methodEnumSBs}};

}  // namespace

uint8_t ScadaBrick_Combination::entry(YUB_CallRecord* record) noexcept {
  static const objmodel::NameTable own({kGroupMethods});
  ScadaCallRoute route;
  route.ownNames = own.get();
  return dispatchCall(record, route);
}

void ScadaBrick_Combination::endContent() noexcept {
  // Out of the tree while the sons still live: the page window lets go of them all.
  leaveParent();
  clearSons();
  ScadaBrick::endContent();
}
