// Member reads through "get".
#include "members.h"

#include "objmodel/named_call.h"

namespace scada_records {

// deref follows references to the value held. deref is not const, hence the cast.
YUB_IEntry* objectOf(const YUB_IX& value) {
  return const_cast<YUB_IX&>(value).deref()->getObject();
}

bool member(YUB_IEntry* object, const char* key, YUB_X& out) {
  if (object == nullptr) return false;
  YUB_X name(key);
  // The member counts as present only when "get" answers exactly 1.
  return objmodel::sendCall(object, "get", &out, {&name}) == 1;
}

bool memberInt(YUB_IEntry* object, const char* key, int32_t& out) {
  YUB_X v;
  int32_t n = 0;
  // Out is written only on success, so a default the caller sets beforehand survives.
  // scadaFont::read relies on this for size and the style flags.
  if (!member(object, key, v) || !v.deref()->getInt(n)) return false;
  out = n;
  return true;
}

bool memberReal(YUB_IEntry* object, const char* key, double& out) {
  YUB_X v;
  double d = 0;
  if (!member(object, key, v) || !v.deref()->getReal(d)) return false;
  out = d;
  return true;
}

bool memberText(YUB_IEntry* object, const char* key, std::string& out) {
  YUB_X v;
  if (!member(object, key, v)) return false;
  const YUB_IX* t = v.deref();
  if (!t->isString()) return false;
  const char* s = t->getCStr();
  // A null C string is read as an empty text.
  out = s ? s : "";
  return true;
}

}  // namespace scada_records
