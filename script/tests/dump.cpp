// The test listing of compiled functions.
#include "dump.h"

#include "recorder.h"  // realText

namespace script::test {

namespace {

// Position of the slot among the function's temporaries (unnamed value slots holding none),
// counted from 1; 0 when it is none of them.
int temporaryNumber(const tagFUNCINFO& f, int32_t slot) {
  // Temporaries are numbered in slot order: with slot 0 named, slot 1 a temporary, slot 2 a
  // constant and slot 3 a temporary, slot 3 counts as t2.
  int number = 0;
  for (int32_t i = 0; i <= slot; ++i) {
    const tagVALUEINFO& v = *f.values[static_cast<std::size_t>(i)];
    if (v.kind == SLOT_VALUE && v.name.empty() && v.value.isNone()) {
      ++number;
      if (i == slot) return number;
    }
  }
  // The slot itself is not a temporary, though temporaries before it were counted.
  return 0;
}

}  // namespace

std::string slotText(const tagFUNCINFO& f, int32_t slot) {
  // -1 marks an absent operand or result and prints as "-".
  if (slot == -1) return "-";
  const tagVALUEINFO* v = f.slot(slot);
  if (!v) return "?" + std::to_string(slot);
  // A name is checked before the value, so a named slot prints its name even if it holds a
  // constant.
  if (!v->name.empty()) return v->name;
  int32_t i = 0;
  double d = 0;
  if (v->value.isInt() && v->value.getInt(i)) return std::to_string(i);
  if (v->value.isReal() && v->value.getReal(d)) return realText(d);
  // A string whose C-string is null prints as ''.
  if (v->value.isString()) return "'" + std::string(v->value.getCStr() ? v->value.getCStr() : "") + "'";
  if (v->value.isObject()) return "callee";
  // Temporaries are tried only after every constant kind; a slot that is none of these prints as
  // "?" and its index.
  if (const int n = temporaryNumber(f, slot)) return "t" + std::to_string(n);
  return "?" + std::to_string(slot);
}

std::string instructionText(const tagFUNCINFO& f, const tagINSTRUCTION& ins) {
  if (ins.kind == INS_CALL) {
    const CallLayout& c = ins.call;
    std::string s = c.objectSlot >= 0 ? slotText(f, c.objectSlot) + "->" + c.name : c.name;
    s += "(";
    for (int32_t i = 0; i < c.operandCount; ++i)
      s += (i ? ", " : "") + slotText(f, c.operands[i]);
    s += ")";
    // The arrow and result appear only when the call stores a result.
    if (c.resultSlot != -1) s += " -> " + slotText(f, c.resultSlot);
    return s;
  }
  if (ins.kind == INS_DATABLOCK)
    return "datablock <" + ins.data.tag + "|" + ins.data.attributes + "|" + ins.data.body + ">";
  std::string fields;
  // Slot-role fields print through slotText and all other fields as plain integers, giving lines
  // like "while {t1, 1, 3, 9}".
  forEachControlField(ins, [&](FieldRole role, const char*, const int32_t& field) {
    fields += (fields.empty() ? "" : ", ") +
              (role == FieldRole::SLOT ? slotText(f, field) : std::to_string(field));
  });
  return std::string(instructionName(ins.kind)) + " {" + fields + "}";
}

std::string dumpCode(const tagFUNCINFO& f) {
  std::string out;
  for (std::size_t i = 0; i < f.code.size(); ++i)
    out += std::to_string(i) + ": " + instructionText(f, *f.code[i]) + "\n";
  return out;
}

std::string lines(std::initializer_list<const char*> list) {
  std::string out;
  for (const char* line : list) out += std::string(line) + "\n";
  return out;
}

}  // namespace script::test
