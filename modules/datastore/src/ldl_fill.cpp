// Applying LDL statements to an object.
#include "ldl_fill.h"

#include "objmodel/named_call.h"
#include "scalar.h"
#include "script_objects.h"

namespace datastore {
namespace {

using objmodel::sendCall;

// The key value of a step's member name or of its element index.
YUB_X nameKey(const PathStep& step) { return YUB_X(step.name); }
YUB_X indexKey(const PathStep& step) { return YUB_X(step.index); }

// out = the object owner holds under key, made a new container when it holds none.
// False when no object can be had.
bool objectAt(YUB_IEntry* owner, YUB_X& key, YUB_X& out) {
  out.clear();
  sendCall(owner, "get", &out, {&key});
  if (objectOf(out) != nullptr) return true;
  if (newContainer(out) == nullptr) return false;
  return sendCall(owner, "set", nullptr, {&key, &out}) == 1;
}

// out = the object at one step from owner: the member, or the member's element.
bool stepInto(YUB_IEntry* owner, const PathStep& step, YUB_X& out) {
  YUB_X name = nameKey(step);
  if (!objectAt(owner, name, out)) return false;
  if (step.index < 0) return true;
  YUB_X member(std::move(out));
  YUB_X index = indexKey(step);
  return objectAt(objectOf(member), index, out);
}

// out = the object at steps [0, count) of path from start.
bool walk(YUB_IEntry* start, const MemberPath& path, std::size_t count, YUB_X& out) {
  out.setObject(start);
  for (std::size_t i = 0; i < count; ++i) {
    YUB_X owner(std::move(out));
    if (!stepInto(objectOf(owner), path[i], out)) return false;
  }
  return true;
}

// Sets the member (or member's element) that the path's last step names, from object.
void setMember(YUB_IEntry* object, const MemberPath& path, YUB_X& value) {
  YUB_X owner;
  if (!walk(object, path, path.size() - 1, owner)) return;
  const PathStep& last = path.back();
  YUB_X name = nameKey(last);
  if (last.index < 0) {
    sendCall(objectOf(owner), "set", nullptr, {&name, &value});
    return;
  }
  YUB_X member;
  if (!objectAt(objectOf(owner), name, member)) return;
  YUB_X index = indexKey(last);
  sendCall(objectOf(member), "set", nullptr, {&index, &value});
}

void apply(YUB_IEntry* target, const std::vector<LdlStatement>& statements) {
  YUB_X open(target);  // the object of the current section; none: lines are skipped
  for (const LdlStatement& s : statements) {
    if (s.kind == LdlStatement::Kind::Section) {
      if (s.path.empty() || !walk(target, s.path, s.path.size(), open)) open.clear();
      continue;
    }
    YUB_IEntry* object = objectOf(open);
    if (object == nullptr) continue;
    YUB_X value;
    Scalar scalar = s.kind == LdlStatement::Kind::Text ? Scalar(s.value) : readScalar(s.value);
    if (!storeScalar(scalar, value)) continue;
    if (s.kind == LdlStatement::Kind::Element)
      sendCall(object, "add", nullptr, {&value});
    else
      setMember(object, s.path, value);
  }
}

}  // namespace

void fillFromLdl(YUB_IEntry* target, const std::vector<LdlStatement>& statements) noexcept {
  if (target == nullptr) return;
  try {
    apply(target, statements);
  } catch (...) {
    // Out of memory part-way: what was filled stays.
  }
}

}  // namespace datastore
