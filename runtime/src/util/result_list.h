// Building the lists and records that the listing services give (processes, modules,
// threads, sessions, addresses, file names): containers made through "Util::assureObject"
// and filled with the container methods "add" and "set", so they are the script's own
// containers.
#pragma once
#include <cstdint>
#include <string>

#include "objmodel/named_call.h"
#include "util/handler.h"

namespace util {

// The value made a container by "Util::assureObject" (a container it holds already is
// kept, anything else replaced by a new one); null when that service is missing or gave
// no object.
inline YUB_IEntry* assuredContainer(YUB_X* value) noexcept {
  if (callService("Util::assureObject", nullptr, {value}) != 1 || !value->isObject())
    return nullptr;
  return value->getObject();
}

class ObjectBuilder {
public:
  // A fresh value made a container by "Util::assureObject"; ok() is false when that
  // service is missing or gave no object.
  ObjectBuilder() noexcept { ok_ = assuredContainer(&value_) != nullptr; }

  bool ok() const noexcept { return ok_; }
  YUB_X& value() noexcept { return value_; }

  // Appends a copy of the item as a nameless element.
  void add(YUB_X& item) noexcept {
    if (ok_) objmodel::sendCall(value_.getObject(), "add", nullptr, {&item});
  }
  void add(ObjectBuilder& item) noexcept {
    if (item.ok()) add(item.value());
  }
  void addText(const std::string& text) {
    YUB_X item(text);
    add(item);
  }

  // Sets the member of that name (appended when new).
  void set(const char* name, YUB_X value) noexcept {
    if (!ok_) return;
    YUB_X key(name);
    objmodel::sendCall(value_.getObject(), "set", nullptr, {&key, &value});
  }
  void setInt(const char* name, int32_t v) noexcept { set(name, YUB_X(v)); }
  void setText(const char* name, const std::string& v) noexcept { set(name, YUB_X(v)); }

  // Sets the container as the call's object result: the answer the listing services give
  // (0 when the container could not be made).
  uint8_t answer(YUB_CallRecord* r) noexcept {
    if (!ok_) return 0;
    return r->result ? r->result->assign(&value_) : 1;
  }

private:
  YUB_X value_;
  bool ok_ = false;
};

// The answer of a listing of texts: a new list of them, in order (0 when the list could not
// be made).
template <typename Texts>
uint8_t answerTextList(YUB_CallRecord* r, const Texts& texts) {
  ObjectBuilder list;
  for (const std::string& text : texts) list.addText(text);
  return list.answer(r);
}

// The answer of a listing of records: a new list holding one record per item, in order,
// each filled by fill(record, item) (0 when the list could not be made).
template <typename Items, typename Fill>
uint8_t answerRecords(YUB_CallRecord* r, const Items& items, Fill fill) {
  ObjectBuilder list;
  for (const auto& item : items) {
    ObjectBuilder record;
    fill(record, item);
    list.add(record);
  }
  return list.answer(r);
}

}  // namespace util
