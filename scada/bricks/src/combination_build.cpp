// Building a group brick's subtree from its object's "sons", and its binding data.
#include <algorithm>
#include <string>
#include <vector>

#include "objmodel/container.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "scada/bricks/combination.h"
#include "scada/bricks/hosted_bricks.h"
#include "scada/bricks/page_window.h"
#include "scada/bricks/wnd_component.h"
#include "platform/debug.h"

using objmodel::sendCall;

namespace {

// Groups nest at most this deep; a deeper son is skipped. Every walk over the tree (layout,
// painting, searches, design text, the end) recurses once per level, so a page nested
// deeper than any designed one could overflow the stack.
constexpr std::size_t kMaxGroupNesting = 256;
// Sons built between two stop checks: each may make a control, a fraction of a millisecond.
constexpr int32_t kSonsPerCheck = 64;

// The objects of the groups the calling thread is building, outermost first: a son that is
// one of them (a design whose "sons" list the group itself or an ancestor) would nest for
// ever.
thread_local std::vector<YUB_IEntry*> tBuildPath;

class OnBuildPath {
public:
  explicit OnBuildPath(YUB_IEntry* object) { tBuildPath.push_back(object); }
  ~OnBuildPath() { tBuildPath.pop_back(); }
  OnBuildPath(const OnBuildPath&) = delete;
  OnBuildPath& operator=(const OnBuildPath&) = delete;
};

// True (with one debug line) when the son's object must not be built under the current path.
bool refusedSon(YUB_IEntry* son, const std::string& sonName) {
  std::string why;
  if (std::find(tBuildPath.begin(), tBuildPath.end(), son) != tBuildPath.end())
    why = "it is already one of its own groups";
  else if (tBuildPath.size() >= kMaxGroupNesting)
    why = "groups nest deeper than " + std::to_string(kMaxGroupNesting) + " levels";
  if (why.empty()) return false;
  platform::debugOutput("SCADA: group son \"" + sonName + "\" not built: " + why + "\n");
  return true;
}

}  // namespace

bool ScadaBrick_Combination::initFromObject(scada::PageWindow* page, const YUB_X& object) {
  if (page != nullptr) pageWnd = page;
  ScadaBrick::initFromObject(page, object);
  if (properties.getObject() == nullptr) return false;
  OnBuildPath onPath(object.getObject());
  readBindingData();
  YUB_X sonsValue;
  if (!getProp(sonsValue, "sons") || sonsValue.getObject() == nullptr) return true;
  YUB_X size;
  int32_t n = 0;
  if (sendCall(sonsValue.getObject(), "getSize", &size) != 1 || !size.getInt(n)) return true;
  // A page may hold any number of sons: building them is long work, which a stop ends with
  // the sons built so far.
  scada_wnd::ItemWork work(kSonsPerCheck);
  for (int32_t i = 0; i < n && !work.stop(); ++i) buildSon(page, sonsValue, i);
  return true;
}

void ScadaBrick_Combination::buildSon(scada::PageWindow* page, YUB_X& sonsObject, int32_t index) {
  YUB_X position(index), unitName, unit;
  if (sendCall(sonsObject.getObject(), "get", &unit, {&position, &unitName}) != 1) return;
  std::string sonName;
  if (unitName.isString()) unitName.getString(sonName);
  // A text names a brick of the page: its object is a variable of the page context.
  if (unit.isString()) {
    unit.getString(sonName);
    YUB_IEntry* context = page ? page->pageContext() : nullptr;
    YUB_X key(sonName), found;
    if (context != nullptr && sendCall(context, "get", &found, {&key}) == 1) unit.assign(&found);
  }
  if (unit.getObject() == nullptr || refusedSon(unit.getObject(), sonName)) return;
  YUB_X typeKey("type"), typeValue;
  std::string typeName;
  if (sendCall(unit.getObject(), "get", &typeValue, {&typeKey}) == 1 && typeValue.isString())
    typeValue.getString(typeName);
  ScadaBrick* son = newBrickOfType(typeCodeOfName(typeName));
  // A son that fails to build is still a son; it learns its name only once it is built. An
  // HTML brick counts its control id among the bricks of this group. A son a script deleted
  // while it was built is not added: it goes as its build returns.
  ScadaBrick::BuildScope building(*son);
  if (auto* html = dynamic_cast<ScadaBrick_HTML*>(son))
    html->createFromObject(page, this, unit);
  else
    son->initFromObject(page, unit);
  if (building.doomed()) return;
  son->name = sonName;
  addBrick(son);
}

// "bindingData" names a script file run once with $$I meaning this group's object; a missing
// file or a script that does not compile changes nothing.
void ScadaBrick_Combination::readBindingData() {
  YUB_X path;
  if (!getProp(path, "bindingData") || !path.isString()) return;
  YUB_X text;
  if (objmodel::sendRuntime("Util::readTextFile", &text, {&path}) != 1) return;
  YUB_X source(text.getCStr() != nullptr ? text.getCStr() : "");
  YUB_X scope;
  if (objmodel::sendUtil_assureObject(&scope) != 1 || scope.getObject() == nullptr) return;
  YUB_X key("$$I"), self(properties);
  sendCall(scope.getObject(), "set", nullptr, {&key, &self});
  objmodel::sendRuntime("SE::compile", nullptr, {&source, &scope});
}
