// The compiled program's records and their slot and table rules.
#include "script/program.h"

#include <algorithm>

namespace script {

// The X-macro adds one case per instruction kind; any kind outside that list returns "?".
const char* instructionName(uint8_t kind) {
  switch (kind) {
#define SCRIPT_INS_NAME(k, number, text, member, fields) \
  case k:                                \
    return text;
    SCRIPT_INSTRUCTIONS(SCRIPT_INS_NAME)
#undef SCRIPT_INS_NAME
  }
  return "?";
}

std::unique_ptr<tagINSTRUCTION> tagINSTRUCTION::makeCall(int32_t objectSlot,
                                                         std::string_view name,
                                                         std::span<const int32_t> operands,
                                                         int32_t resultSlot) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_CALL);
  ins->call.objectSlot = objectSlot;
  ins->call.name = name;
  // Operands beyond kMaxOperands are dropped, and operandCount records only the number kept.
  const auto count = std::min<std::size_t>(operands.size(), kMaxOperands);
  std::copy_n(operands.begin(), count, ins->call.operands);
  ins->call.operandCount = static_cast<int32_t>(count);
  ins->call.resultSlot = resultSlot;
  return ins;
}

std::unique_ptr<tagINSTRUCTION> tagINSTRUCTION::makeDataBlock(std::string_view tag,
                                                              std::string_view attributes,
                                                              std::string_view body) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_DATABLOCK);
  ins->data.tag = tag;
  ins->data.attributes = attributes;
  ins->data.body = body;
  return ins;
}

// Any index outside the table, including a negative "no slot" value, gives nullptr.
tagVALUEINFO* tagFUNCINFO::slot(int32_t index) const {
  if (index < 0 || index >= slotCount()) return nullptr;
  return values[static_cast<std::size_t>(index)].get();
}

// A non-empty name is looked up in nameIndex. An empty name instead scans the slots in order for
// the first unnamed one. Both paths return -1 when nothing matches.
int32_t tagFUNCINFO::findVariable(std::string_view text) const {
  // Every named slot is registered, one per name, so the index finds the first of them.
  if (!text.empty()) {
    const auto it = nameIndex.find(text);
    return it == nameIndex.end() ? -1 : it->second;
  }
  for (int32_t i = 0; i < slotCount(); ++i)
    if (values[static_cast<std::size_t>(i)]->name.empty()) return i;
  return -1;
}

tagVALUEINFO* tagFUNCINFO::findSlot(const char* text) const {
  if (!text) return nullptr;
  const auto it = nameIndex.find(std::string_view(text));
  return it == nameIndex.end() ? nullptr : slot(it->second);
}

bool tagFUNCINFO::add(std::string_view text, const YUB_X& value, uint8_t kind,
                      uint8_t storage) {
  if (!text.empty()) {
    // Adding a name that already exists updates that slot's kind, storage and value in place, so
    // its index stays the same.
    if (const auto it = nameIndex.find(text); it != nameIndex.end()) {
      tagVALUEINFO* v = slot(it->second);
      v->kind = kind;
      v->storage = storage;
      v->value = value;
      return true;
    }
  }
  auto v = std::make_unique<tagVALUEINFO>();
  v->name = text;
  v->kind = kind;
  v->storage = storage;
  v->value = value;
  values.push_back(std::move(v));
  // The push comes first, so slotCount() - 1 is the new slot's index. Unnamed slots are never put
  // in nameIndex.
  if (!text.empty()) nameIndex.emplace(std::string(text), slotCount() - 1);
  return true;
}

bool tagFUNCINFO::addName(std::string_view text, const YUB_X& value) {
  return add(text, value, SLOT_NAME, VAR_LOCAL);
}

bool tagFUNCINFO::addVariable(std::string_view text, const YUB_X& value, uint8_t storage) {
  return add(text, value, SLOT_VALUE, storage);
}

// This adds an unnamed static value slot. The link pass treats such a slot as a constant unless it
// marks the slot as a call's temporary result.
bool tagFUNCINFO::addValue(const YUB_X& value) {
  auto v = std::make_unique<tagVALUEINFO>();
  v->kind = SLOT_VALUE;
  v->storage = VAR_STATIC;
  v->value = value;
  values.push_back(std::move(v));
  return true;
}

bool tagFUNCINFO::copySlotName(int32_t index, YUB_X& nameOut, YUB_X& valueOut) const {
  const tagVALUEINFO* v = slot(index);
  if (!v) return false;
  nameOut.setString(v->name);
  valueOut = v->value;
  return true;
}

// The first call creates "$this" as a local at the end of the table. Later calls find that slot by
// name and return the same index.
int32_t tagFUNCINFO::thisSlot() {
  const int32_t found = findVariable("$this");
  if (found >= 0) return found;
  addVariable("$this", YUB_X(), VAR_LOCAL);
  return slotCount() - 1;
}

bool tagFUNCTABLE::add(std::unique_ptr<tagFUNCINFO>&& record) {
  // A null record or a name already in the table is rejected. The record is not moved in that
  // case, so the caller still owns it.
  if (!record || byName.contains(record->name)) return false;
  byName.emplace(record->name, record.get());
  functions.push_back(std::move(record));
  return true;
}

tagFUNCINFO* tagFUNCTABLE::find(std::string_view name) const {
  const auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

bool tagFUNCTABLE::rename(int32_t index, const char* newName) {
  if (index < 0 || static_cast<std::size_t>(index) >= functions.size() || !newName) return false;
  tagFUNCINFO* f = functions[static_cast<std::size_t>(index)].get();
  // Renaming to the current name succeeds and changes nothing. Taking a name held by another
  // function fails.
  if (f->name == newName) return true;
  if (byName.contains(std::string_view(newName))) return false;
  // The old entry is erased only if it points at this record, so another function's index entry is
  // left alone.
  if (const auto it = byName.find(f->name); it != byName.end() && it->second == f) byName.erase(it);
  f->name = newName;
  byName.emplace(f->name, f);
  return true;
}

std::unique_ptr<tagFUNCINFO> tagFUNCTABLE::removeAt(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= functions.size()) return nullptr;
  const auto at = functions.begin() + index;
  std::unique_ptr<tagFUNCINFO> record = std::move(*at);
  // Erasing from the vector shifts later functions down one index. The caller receives ownership
  // of the removed record.
  functions.erase(at);
  if (const auto it = byName.find(record->name); it != byName.end() && it->second == record.get())
    byName.erase(it);
  return record;
}

bool tagCLASSTABLE::add(std::unique_ptr<tagCLASSINFO>&& record) {
  // Classes follow the same rule as functions: a null record or a duplicate name is refused and
  // left with the caller.
  if (!record || byName.contains(record->name)) return false;
  byName.emplace(record->name, record.get());
  classes.push_back(std::move(record));
  return true;
}

tagCLASSINFO* tagCLASSTABLE::find(std::string_view name) const {
  const auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

}  // namespace script
