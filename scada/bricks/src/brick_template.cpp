// The template step of building a brick: a "cloneFromFile" page file is run in a runner of
// its own and its object lends the brick every member the brick's own object lacks.
#include "scada/bricks/brick.h"
#include "objmodel/named_call.h"
#include "objmodel/stubs.h"

using objmodel::sendCall;

namespace {

bool getMember(YUB_IEntry* object, const char* key, YUB_X& out) {
  YUB_X k(key);
  return object != nullptr && sendCall(object, "get", &out, {&k}) == 1;
}

// The template object the page file leaves in its scope: "$templateObj", else "$$I".
bool runTemplate(const std::string& path, YUB_X& templ) {
  YUB_X runner, scope, file(path), loaded;
  if (objmodel::sendRuntime("SE::newScriptRunner", &runner) != 1 || !runner.getObject())
    return false;
  if (objmodel::sendUtil_assureObject(&scope) != 1 || !scope.getObject()) return false;
  int32_t ok = 0;
  if (sendCall(runner.getObject(), "loadScriptFile", &loaded, {&file}) != 1 ||
      !loaded.getInt(ok) || ok == 0)
    return false;
  if (sendCall(runner.getObject(), "run", nullptr, {&scope}) != 1) return false;
  if (!getMember(scope.getObject(), "$templateObj", templ) || !templ.isObject())
    getMember(scope.getObject(), "$$I", templ);
  return templ.getObject() != nullptr;
}

// True when the value holds an object with no elements.
bool isEmptyObject(const YUB_X& value) {
  YUB_X size;
  int32_t n = -1;
  return value.getObject() != nullptr &&
         sendCall(value.getObject(), "getSize", &size) == 1 && size.getInt(n) && n == 0;
}

}  // namespace

void ScadaBrick::applyCloneFromFile(const YUB_X& object) {
  YUB_IEntry* target = object.getObject();
  YUB_X pathValue;
  std::string path;
  if (!getMember(target, "cloneFromFile", pathValue) || !pathValue.isString() ||
      !pathValue.getString(path) || path.empty())
    return;
  YUB_X templ;
  if (!runTemplate(path, templ)) return;
  YUB_X own;
  if (objmodel::sendUtil_assureObject(&own) != 1 || own.getObject() == nullptr) return;
  YUB_X source(object);
  if (sendCall(own.getObject(), "cloneObject", nullptr, {&source}) != 1) return;
  // A saved instance's ".sons" section without element lines reads back as an empty
  // "sons": it stands for "no own sons", not for "none at all", so the template's stay.
  YUB_X ownSons;
  if (getMember(own.getObject(), "sons", ownSons) && isEmptyObject(ownSons)) {
    YUB_X key("sons");
    sendCall(own.getObject(), "erase", nullptr, {&key});
  }
  sendCall(target, "union", nullptr, {&templ, &own});
}
