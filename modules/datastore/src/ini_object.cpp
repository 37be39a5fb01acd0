// The ini object's methods and the list of live ini objects.
#include "ini_object.h"

#include <new>
#include <string_view>

#include "datastore/profile_text.h"
#include "file_text.h"
#include "objmodel/container.h"
#include "objmodel/live_set.h"
#include "objmodel/module_protocol.h"
#include "objmodel/named_call.h"
#include "platform/numtext.h"
#include "scalar.h"

namespace datastore {
namespace {

objmodel::LiveSet<IniObject>& liveObjects() noexcept {
  static objmodel::LiveSet<IniObject> live;
  return live;
}

IniObject& self(YUB_IEntry* entry) { return *static_cast<IniObject*>(entry); }

// The arguments at 0 and 1 as section and key, both string values.
bool readNames(const YUB_CallRecord* r, std::string& section, std::string& key) {
  return r->argv[0]->isString() && r->argv[1]->isString() && r->argv[0]->getString(section) &&
         r->argv[1]->getString(key);
}

// The file's text; a file that cannot be read reads as empty, so every key is missing.
std::string profileText(const IniObject& ini) {
  std::string text;
  readWholeFile(ini.path(), text);
  return text;
}

// The value to write: a string as it is, a number as "Util::toString" writes it.
bool valueText(const YUB_IX& value, std::string& out) {
  int32_t whole = 0;
  double real = 0;
  if (value.isString()) return value.getString(out) == 1;
  if (value.isInt() && value.getInt(whole)) return out = platform::formatInt(whole), true;
  if (value.isReal() && value.getReal(real)) return out = realText(real), true;
  return false;
}

uint8_t getIntVal(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 2) || !objmodel::argsPresent(r)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string section, key;
    if (!readNames(r, section, key)) return 0;
    std::optional<std::string> value = profile::findValue(profileText(self(entry)), section, key);
    return r->result->setInt(value ? profile::intOfValue(*value) : 0);
  } catch (...) {
    return 0;
  }
}

uint8_t getStringVal(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 2) || !objmodel::argsPresent(r)) return 0;
  if (r->result == nullptr) return 1;
  try {
    std::string section, key;
    if (!readNames(r, section, key)) return 0;
    std::optional<std::string> value = profile::findValue(profileText(self(entry)), section, key);
    return r->result->setString(value ? *value : std::string());
  } catch (...) {
    return 0;
  }
}

// Writes the file at once; refuses (0) a name or value that would break the file's lines
// and a file that cannot be written.
uint8_t setVal(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  if (!objmodel::argcIs(r, 3) || !objmodel::argsPresent(r)) return 0;
  try {
    std::string section, key, value;
    if (!readNames(r, section, key) || !valueText(*r->argv[2], value)) return 0;
    if (!profile::isWritable(section, key, value)) return 0;
    const IniObject& ini = self(entry);
    std::string old;
    if (!readFileIfPresent(ini.path(), old)) return 0;  // keeps a file it could not read
    std::string text = profile::withValue(old, section, key, value);
    if (!writeWholeFile(ini.path(), text)) return 0;
    if (r->result) r->result->setInt(1);
    return 1;
  } catch (...) {
    return 0;
  }
}

uint8_t deleteObject(YUB_IEntry* entry, YUB_CallRecord* r) noexcept {
  return self(entry).answerDelete(r);
}

constexpr objmodel::NamedHandler kMethods[] = {
    {"getIntVal", &getIntVal},
    {"getStringVal", &getStringVal},
    {"setVal", &setVal},
    {"delete", &deleteObject},
};

// The class's name table, built on first use, shared by every ini object and freed when the
// library unloads (a module unmounted and unloaded leaves nothing behind).
const YUB_Container* methodTable() noexcept {
  static const objmodel::NameTable table(kMethods);
  return table.get();
}

}  // namespace

IniObject::IniObject(std::string systemPath) : path_(std::move(systemPath)) {
  liveObjects().enter(this);
}

IniObject::~IniObject() {
  liveObjects().leave(this);
}

IniObject* IniObject::create(std::string systemPath) noexcept {
  try {
    return new IniObject(std::move(systemPath));
  } catch (...) {
    return nullptr;
  }
}

void IniObject::destroy() noexcept { delete this; }

bool IniObject::isLive(const YUB_IEntry* object) noexcept {
  return liveObjects().containsWhere(object, [](const IniObject& ini) { return !ini.ended(); });
}

uint8_t IniObject::entry(YUB_CallRecord* record) noexcept {
  if (!objmodel::recordIsSound(record)) return 0;
  if (ended()) return answerEnded(record);
  return objmodel::dispatchByName(this, methodTable(), record);
}

}  // namespace datastore
