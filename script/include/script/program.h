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
};

// The instruction set, defined once: kind, number, dump name.
#define SCRIPT_INSTRUCTIONS(X) \
  X(INS_CALL, 1, "call")       \
  X(INS_IF, 2, "if")           \
  X(INS_IFELSE, 3, "ifelse")   \
  X(INS_JUMP, 4, "jump")       \
  X(INS_RETURN, 5, "return")   \
  X(INS_WHILE, 6, "while")     \
  X(INS_CONTINUE, 7, "continue") \
  X(INS_BREAK, 8, "break")     \
  X(INS_DOWHILE, 9, "dowhile") \
  X(INS_KIND10, 10, "kind10")  \
  X(INS_DATABLOCK, 255, "datablock")

enum : uint8_t {
#define SCRIPT_INS_ENUM(kind, number, text) kind = number,
  SCRIPT_INSTRUCTIONS(SCRIPT_INS_ENUM)
#undef SCRIPT_INS_ENUM
};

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
};

// Control layouts; all indexes are absolute positions in the function's code, the *End and
// exitIndex fields point just past their range.
struct IfLayout { int32_t condSlot, thenStart, thenEnd; };
struct IfElseLayout { int32_t condSlot, thenStart, thenEnd, elseStart, elseEnd; };
struct JumpLayout { int32_t target; };  // INS_JUMP, INS_CONTINUE, INS_BREAK (-1: unpatched)
struct ReturnLayout { int32_t valueSlot; };  // -1: no value
struct WhileLayout { int32_t condSlot, condStart, bodyStart, bodyEnd; };  // also INS_KIND10
struct DoWhileLayout { int32_t bodyStart, condStart, condSlot, exitIndex; };

struct CallLayout {
  int32_t objectSlot = -1;  // the object whose method is called; -1 for a named call
  std::string name;         // "Util::add", or a method name ("getPtr")
  int32_t operands[kMaxOperands] = {};
  int32_t operandCount = 0;
  int32_t resultSlot = -1;  // -1: no result (a command)
  YUB_IEntry* directEntry = nullptr;     // bound by the link pass
  YUB_Handler directHandler = nullptr;   // bound by the link pass
  int32_t special = SPECIAL_NONE;
  tagFUNCINFO* cachedFunction = nullptr;  // the script function found by name when run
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
};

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
  // Gives the record at the index a new name, keeping its position. False for a bad index
  // or a null name; true, changing nothing, when the name is already that. A record that
  // already holds the new name loses its index entry to the renamed one.
  bool rename(int32_t index, const char* newName);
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
