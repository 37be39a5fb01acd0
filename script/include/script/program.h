// The compiled program's records: functions with their value slots, instructions and block
// marks, and the function and class tables. A compiler fills them through its hooks; a runner
// takes them over and executes them. No other library sees these records.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objmodel/abi.h"
#include "objmodel/value.h"
#include "script/token.h"

namespace script {

// Slot kinds.
enum : uint8_t {
  SLOT_EMPTY = 0,  // never left so by the compiler
  SLOT_VALUE = 1,  // a named variable, a constant or a temporary
  SLOT_NAME = 2,   // an identifier used as callee, function, class or member name
};

// Where a SLOT_VALUE slot's value lives at run time.
enum : uint8_t {
  VAR_LOCAL = 0,   // element <slot index> of the running frame's locals container
  VAR_STATIC = 1,  // the slot record's own value, shared by every activation
  VAR_EXTERN = 2,  // the member of the runner's context object named like the slot
};

// Calls the runner handles itself (set by the link pass).
enum : int32_t {
  SPECIAL_NONE = -1,
  SPECIAL_INCLUDE = 0,   // "Util::runtimeInclude"
  SPECIAL_NEWCLASS = 1,  // "Util::newClass"
  // Method calls the instruction loop answers itself on a plain container (element_paths.h);
  // any other object gets the named call.
  SPECIAL_GETPTR = 2,    // "getPtr" with one operand: `$a[$i]`, `$p.x`
  SPECIAL_PUSH = 3,      // "push" with one operand
};

// Fields of the control layouts, in their fixed order; each is a signed 32-bit number read
// by its role: SLOT a slot index of the function (-1: none); INDEX an instruction index of the
// same function (-1: not set yet), which moves with the instruction it names whenever an
// instruction is inserted in front of that one.
#define SCRIPT_FIELDS_NONE(F)
#define SCRIPT_FIELDS_IF(F) F(SLOT, condSlot) F(INDEX, thenStart) F(INDEX, thenEnd)
#define SCRIPT_FIELDS_IFELSE(F) \
  F(SLOT, condSlot) F(INDEX, thenStart) F(INDEX, thenEnd) F(INDEX, elseStart) F(INDEX, elseEnd)
#define SCRIPT_FIELDS_JUMP(F) F(INDEX, target)
#define SCRIPT_FIELDS_RETURN(F) F(SLOT, valueSlot)
#define SCRIPT_FIELDS_WHILE(F) \
  F(SLOT, condSlot) F(INDEX, condStart) F(INDEX, bodyStart) F(INDEX, bodyEnd)
#define SCRIPT_FIELDS_DOWHILE(F) \
  F(INDEX, bodyStart) F(INDEX, condStart) F(SLOT, condSlot) F(INDEX, exitIndex)

// The instruction set, defined once: kind, number, dump name, the member of tagINSTRUCTION
// that holds its layout, and the layout's control fields (none for a call or a data block).
#define SCRIPT_INSTRUCTIONS(X)                                \
  X(INS_CALL, 1, "call", call, SCRIPT_FIELDS_NONE)            \
  X(INS_IF, 2, "if", ifs, SCRIPT_FIELDS_IF)                   \
  X(INS_IFELSE, 3, "ifelse", ifElse, SCRIPT_FIELDS_IFELSE)    \
  X(INS_JUMP, 4, "jump", jump, SCRIPT_FIELDS_JUMP)            \
  X(INS_RETURN, 5, "return", ret, SCRIPT_FIELDS_RETURN)       \
  X(INS_WHILE, 6, "while", loop, SCRIPT_FIELDS_WHILE)         \
  X(INS_CONTINUE, 7, "continue", jump, SCRIPT_FIELDS_JUMP)    \
  X(INS_BREAK, 8, "break", jump, SCRIPT_FIELDS_JUMP)          \
  X(INS_DOWHILE, 9, "dowhile", doWhile, SCRIPT_FIELDS_DOWHILE) \
  X(INS_KIND10, 10, "kind10", loop, SCRIPT_FIELDS_WHILE)      \
  X(INS_DATABLOCK, 255, "datablock", data, SCRIPT_FIELDS_NONE)

enum : uint8_t {
#define SCRIPT_INS_ENUM(kind, number, text, member, fields) kind = number,
  SCRIPT_INSTRUCTIONS(SCRIPT_INS_ENUM)
#undef SCRIPT_INS_ENUM
};

enum class FieldRole { SLOT, INDEX };

// The dump name of an instruction kind ("call", "while"); "?" for a number that is none.
const char* instructionName(uint8_t kind);

// Most operands a call and most parameters a function record hold (a call record's limit).
inline constexpr int kMaxOperands = 10;

struct tagFUNCINFO;

// A value slot. Fields in the order the program model fixes.
struct tagVALUEINFO {
  std::string name;         // "$a", "$$main", "Util::trim", "getSize"; empty for constants
  uint8_t kind = SLOT_EMPTY;
  uint8_t storage = VAR_LOCAL;  // meaningful for SLOT_VALUE; name entries keep VAR_LOCAL
  YUB_X value;              // constant, temporary or static value, member name, callee
  // 1 for a VAR_STATIC slot that holds an operator's or call's result: such a slot lives in
  // each activation of the function (like a local), not in this record, so recursion and
  // threads do not overwrite each other's intermediate results. Literals and `static`
  // variables keep 0 and stay shared.
  uint8_t temporary = 0;
};

// Control layouts, made from the field lists above; all indexes are absolute positions in
// the function's code, the *End and exitIndex fields point just past their range.
#define SCRIPT_DECLARE_FIELD(role, name) int32_t name;
struct IfLayout { SCRIPT_FIELDS_IF(SCRIPT_DECLARE_FIELD) };
struct IfElseLayout { SCRIPT_FIELDS_IFELSE(SCRIPT_DECLARE_FIELD) };
struct JumpLayout { SCRIPT_FIELDS_JUMP(SCRIPT_DECLARE_FIELD) };  // also continue and break
struct ReturnLayout { SCRIPT_FIELDS_RETURN(SCRIPT_DECLARE_FIELD) };
struct WhileLayout { SCRIPT_FIELDS_WHILE(SCRIPT_DECLARE_FIELD) };  // also INS_KIND10
struct DoWhileLayout { SCRIPT_FIELDS_DOWHILE(SCRIPT_DECLARE_FIELD) };
#undef SCRIPT_DECLARE_FIELD

struct CallLayout {
  int32_t objectSlot = -1;  // the object whose method is called; -1 for a named call
  std::string name;         // "Util::add", or a method name ("getPtr")
  int32_t operands[kMaxOperands] = {};
  int32_t operandCount = 0;
  int32_t resultSlot = -1;  // -1: no result (a command)
  YUB_IEntry* directEntry = nullptr;     // bound by the link pass
  YUB_Handler directHandler = nullptr;   // bound by the link pass
  int32_t special = SPECIAL_NONE;
  // The runtime's own operator the call was bound to (a platform::BuiltinOperator; 0: none):
  // the runner then evaluates int and real operands itself, as that handler would.
  uint8_t builtinOp = 0;
  // Bit k: operand k is a constant of the function (a literal, not a variable or a
  // temporary), set by the link pass. A script function that writes the parameter such an
  // argument is bound to writes a copy of it (tagFUNCINFO::writtenParams).
  uint16_t constantOperands = 0;
  // The result slot is a temporary and the call's target may write it before it refuses
  // (set by the link pass): each pass of the call starts from a fresh one, so a refused call
  // gives none, never an earlier pass's value. (The calls the runner answers itself write
  // their result only when they answer: a refusal clears it after, see refusedResult.)
  uint8_t resultTemporary = 0;
  tagFUNCINFO* cachedFunction = nullptr;  // the script function found by name when run
  // The operand count a call the caller's loop makes directly binds, set with
  // cachedFunction or methodFunction; past kMaxOperands (never a count) while neither is
  // set, and when the call passes a constant to a parameter the function may write: the
  // call is then made the general way, which binds that parameter to a copy.
  int32_t directOperands = kMaxOperands + 1;
  // On a class instance (class_object.cpp): the container's own handler for the name, when
  // it is one of the container's names (looked up once: 0 not yet, 1 it is, 2 it is not),
  // else the method's last resolution: the class's method table it was found in, for which
  // program, and the function with its full name.
  uint8_t containerName = 0;
  YUB_Handler containerHandler = nullptr;
  const void* methodTable = nullptr;
  uint64_t methodEpoch = 0;
  tagFUNCINFO* methodFunction = nullptr;
  const char* methodFullName = nullptr;
};

struct DataBlockLayout {
  std::string tag, attributes, body;
};

// One executable step: a kind and the layout the kind selects.
struct tagINSTRUCTION {
  explicit tagINSTRUCTION(uint8_t k) : kind(k) {}

  // A call instruction as its builder gives it: at most kMaxOperands operands are kept.
  static std::unique_ptr<tagINSTRUCTION> makeCall(int32_t objectSlot, std::string_view name,
                                                  std::span<const int32_t> operands,
                                                  int32_t resultSlot);
  static std::unique_ptr<tagINSTRUCTION> makeDataBlock(std::string_view tag,
                                                       std::string_view attributes,
                                                       std::string_view body);

  uint8_t kind;
  union {  // the control layouts share one place; the kind says which is meaningful
    IfElseLayout ifElse{};
    IfLayout ifs;
    JumpLayout jump;
    ReturnLayout ret;
    WhileLayout loop;
    DoWhileLayout doWhile;
  };
  CallLayout call;       // INS_CALL
  DataBlockLayout data;  // INS_DATABLOCK
  // The source line the compiler was reading when it made the instruction (from 1; 0 when
  // not known): where a run stopped is reported by it. The loop never reads it.
  int32_t line = 0;
};

// Calls fn(role, field name, field) for each control field of the instruction in layout
// order; nothing for a call, a data block or a kind outside the table. The instruction may be
// const, and the field is then read-only.
template <class Instruction, class Fn>
void forEachControlField(Instruction& ins, Fn&& fn) {
  switch (ins.kind) {
#define SCRIPT_VISIT_FIELD(role, name) fn(FieldRole::role, #name, layout.name);
#define SCRIPT_VISIT_KIND(kind, number, text, member, fields) \
  case kind: {                                                \
    [[maybe_unused]] auto& layout = ins.member;               \
    fields(SCRIPT_VISIT_FIELD) break;                         \
  }
    SCRIPT_INSTRUCTIONS(SCRIPT_VISIT_KIND)
#undef SCRIPT_VISIT_KIND
#undef SCRIPT_VISIT_FIELD
    default:
      break;
  }
}

// A block mark: the instruction count of the function when "{", "}", `while`, `do` or
// `for` was scanned.
struct tagBLOCKINFO {
  int32_t kind;  // BlockKind
  int32_t instructionIndex;
};

// A function: the main function, a script function or a class method.
struct tagFUNCINFO {
  // Slot index = position; slots are never removed, so indexes and records stay valid for
  // the life of the function.
  std::vector<std::unique_ptr<tagVALUEINFO>> values;
  // Names registered by addName and addVariable, mapped to their slot index.
  std::map<std::string, int32_t, std::less<>> nameIndex;
  std::vector<std::unique_ptr<tagINSTRUCTION>> code;
  std::vector<tagBLOCKINFO> blocks;
  std::string name;  // empty for main; "Util::f", "Ns::f", "Util::m@C"
  int32_t params[kMaxOperands] = {};
  int32_t paramCount = 0;
  // Bit i: the function may write parameter i (a local) through its binding, set by the link
  // pass: its code assigns to it, increments it, calls a method on it, takes it as a call's
  // result, hands it to any call but an operator that only reads, or may reach it by name (a
  // data block, a run-time include). A call binds such a parameter to a copy of a constant
  // argument, so a literal of the caller's code never changes; a variable argument is bound
  // by reference all the same.
  uint16_t writtenParams = 0;

  // The first slot whose name equals the text exactly, whatever its kind; -1 when none.
  int32_t findVariable(std::string_view text) const;
  // The slot registered under the text; null for a null text or when absent.
  tagVALUEINFO* findSlot(const char* text) const;
  // Turns the slot registered under the text into a name entry holding a copy of the value,
  // or appends and registers a new one. An empty text appends an unregistered slot.
  bool addName(std::string_view text, const YUB_X& value);
  // As addName, making a SLOT_VALUE slot with the given storage.
  bool addVariable(std::string_view text, const YUB_X& value, uint8_t storage);
  // Appends an unnamed, unregistered VAR_STATIC value slot (constants and temporaries); its
  // index is slotCount() - 1.
  bool addValue(const YUB_X& value);
  // The slot's name as a string value and a copy of its value; false for a bad index.
  bool copySlotName(int32_t slot, YUB_X& nameOut, YUB_X& valueOut) const;
  // The slot of "$this", made as an empty VAR_LOCAL variable when absent.
  int32_t thisSlot();

  int32_t slotCount() const { return static_cast<int32_t>(values.size()); }
  tagVALUEINFO* slot(int32_t index) const;  // null for a bad index

private:
  bool add(std::string_view text, const YUB_X& value, uint8_t kind, uint8_t storage);
};

// The program's script functions in definition order, with an index by exact name.
struct tagFUNCTABLE {
  std::vector<std::unique_ptr<tagFUNCINFO>> functions;
  std::map<std::string, tagFUNCINFO*, std::less<>> byName;

  // Takes the record over and registers it under its name; false, leaving both the table and
  // the caller's pointer untouched, when a function of that exact name exists.
  bool add(std::unique_ptr<tagFUNCINFO>&& record);
  tagFUNCINFO* find(std::string_view name) const;
  // Gives the record at the index a new name, keeping its position. False, changing
  // nothing, for a bad index, a null name, or a name another record holds (the first record
  // of a name keeps it); true, changing nothing, when the name is already that.
  bool rename(int32_t index, const char* newName);
  // Takes the record at the index out of the table (later records move down one place);
  // null for a bad index.
  std::unique_ptr<tagFUNCINFO> removeAt(int32_t index);
};

// A script class: its name, its methods' full names (before "@" and the class are added)
// and the first function-table entry defined inside it.
struct tagCLASSINFO {
  std::string name;
  std::vector<std::string> methods;
  int32_t firstFunction = 0;
};

struct tagCLASSTABLE {
  std::vector<std::unique_ptr<tagCLASSINFO>> classes;
  std::map<std::string, tagCLASSINFO*, std::less<>> byName;

  // As tagFUNCTABLE::add.
  bool add(std::unique_ptr<tagCLASSINFO>&& record);
  tagCLASSINFO* find(std::string_view name) const;
};

}  // namespace script
