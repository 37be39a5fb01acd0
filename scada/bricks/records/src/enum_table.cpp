// The two table classes of the page format's names.
#include "scada/bricks/records/enum_table.h"

#include "objmodel/named_call.h"
#include "objmodel/stubs.h"
#include "objmodel/value.h"
#include "scada/bricks/records/ldl_lines.h"
#include "text_case.h"

// Empties both lists. The shown list and the lookup list are filled separately, so a name may be
// in one and not the other.
void scadaEnumTable::clear() {
  shown_.clear();
  lookup_.clear();
}

// Appends in call order with no duplicate check. enumNames lists the names in exactly this order.
void scadaEnumTable::addShown(int32_t code, std::string_view name) {
  shown_.push_back({code, std::string(name)});
}

// Duplicates are kept. codeOf and nameOf both return the first match, so an earlier entry hides
// any later one with the same name or code.
void scadaEnumTable::addLookup(std::string_view name, int32_t code) {
  lookup_.push_back({code, std::string(name)});
}

// Scans the lookup list in order and returns the first matching code, or defaultCode when nothing
// matches. Matching ignores case only when noCase is set. Example: with ("Left",1) then ("left",2)
// and noCase set, "LEFT" gives 1.
int32_t scadaEnumTable::codeOf(std::string_view name) const {
  for (const Entry& e : lookup_)
    if (noCase ? scada_records::equalsNoCase(e.name, name) : e.name == name) return e.code;
  return defaultCode;
}

// Returns the first lookup entry with this code, or defaultName. Only the lookup list is searched,
// never the shown list.
std::string scadaEnumTable::nameOf(int32_t code) const {
  for (const Entry& e : lookup_)
    if (e.code == code) return e.name;
  return defaultName;
}

// Only the lookup list counts, so a code added only with addShown is not found.
bool scadaEnumTable::hasCode(int32_t code) const {
  for (const Entry& e : lookup_)
    if (e.code == code) return true;
  return false;
}

namespace {

// "Util::assureObject" and "clear": the value as an empty object, or null without a runtime.
YUB_IEntry* emptiedObject(YUB_X& value) {
  // Makes the value an object first. If it still holds no object, null is returned and nothing is
  // cleared.
  objmodel::sendUtil_assureObject(&value);
  YUB_IEntry* object = value.deref()->getObject();
  if (object == nullptr) return nullptr;
  // Cleared so that exporting into the same value twice does not append to the first result.
  objmodel::sendCall(object, "clear", nullptr);
  return object;
}

}  // namespace

// Fills the value with one text per shown entry. It returns false, leaving the value untouched,
// when no object can be made.
bool scadaEnumTable::enumNames(YUB_X& value) const {
  YUB_IEntry* object = emptiedObject(value);
  if (object == nullptr) return false;
  for (const Entry& e : shown_) {
    YUB_X name(e.name);
    objmodel::sendCall(object, "add", nullptr, {&name});
  }
  return true;
}

void scadaStyleTable::add(int32_t flag, std::string_view name, int32_t mask) {
  // A zero mask means the flag is its own mask. Example: add(4, "x", 0) stores mask 4.
  entries_.push_back({flag, std::string(name), mask == 0 ? flag : mask});
}

// A name is included when any of its flag bits are in the style. Example: style 6 with flags 2, 4
// and 8 gives the first two names.
std::vector<std::string> scadaStyleTable::namesOfSet(int32_t style) const {
  std::vector<std::string> names;
  for (const Entry& e : entries_)
    if ((style & e.flag) != 0) names.push_back(e.name);
  return names;
}

// Unlike namesOfSet, the choice is left to Entry::matches.
std::vector<std::string> scadaStyleTable::namesMatching(int32_t style) const {
  std::vector<std::string> names;
  for (const Entry& e : entries_)
    if (e.matches(style)) names.push_back(e.name);
  return names;
}

// Writes one line with value "1" for each matching name. Example: the name "bold" gives
// "(bold)\t1\r\n".
std::string scadaStyleTable::designLines(int32_t style) const {
  std::string text;
  for (const std::string& name : namesMatching(style)) text += scadaLDL::line(name, "1");
  return text;
}

// Always ignores case, whatever noCase is. The returned pointer points into entries_, so a later
// add can leave it dangling.
const scadaStyleTable::Entry* scadaStyleTable::findByName(std::string_view name) const {
  for (const Entry& e : entries_)
    if (scada_records::equalsNoCase(e.name, name)) return &e;
  return nullptr;
}

// Each row is an object of two elements: the name, then 1 or 0 for whether its flag is in the
// style.
bool scadaStyleTable::exportNames(YUB_X& value, int32_t style) const {
  YUB_IEntry* object = emptiedObject(value);
  if (object == nullptr) return false;
  for (const Entry& e : entries_) {
    YUB_X row;
    // Returns false at once, which leaves the rows added so far in the value.
    if (objmodel::sendUtil_newObject(&row) != 1 || !row.isObject()) return false;
    YUB_X name(e.name), set(int32_t((style & e.flag) != 0 ? 1 : 0));
    objmodel::sendCall(row.getObject(), "add", nullptr, {&name});
    objmodel::sendCall(row.getObject(), "add", nullptr, {&set});
    objmodel::sendCall(object, "add", nullptr, {&row});
  }
  return true;
}
