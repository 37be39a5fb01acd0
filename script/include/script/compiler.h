// The script compiler: the parser's hooks implemented to build a program (main function,
// function table, class table) from one script text. Every hook works on the current function:
// the function being defined when there is one, else the main function.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/limits.h"
#include "script/parser.h"
#include "script/program.h"

namespace script {

// A compiled program as a compiler hands it over.
struct ScriptProgram {
  std::unique_ptr<tagFUNCINFO> main;
  std::unique_ptr<tagFUNCTABLE> functions;
  std::unique_ptr<tagCLASSTABLE> classes;
};

class MyScriptCompiler : public calc_sparser {
public:
  MyScriptCompiler();
  ~MyScriptCompiler() override;

  // Resets the program, parses the text into it and runs the link pass over the whole
  // program (main function, then every function of the table). True when the text parsed
  // and no definition was refused; on false nothing is linked and the partly built program
  // stays with the compiler. Compiling again is allowed: every compile starts afresh.
  // A long text is long native work (platform/long_work.h): the scan and the link pass
  // check for a stop, serve the slow-script question and hand the script lock over between
  // chunks; a stop fails the compile without an error report.
  bool compile(std::string_view text);

  // Converts the page template to script text (templateToScript) and compiles that. False,
  // without a message and without touching the program, when a "<%" is not closed.
  bool compileYubx(std::string_view templateText);

  // Compiles an included text into this compiler's program with a second compiler that
  // shares it: no reset and no link pass (the including compile links once it has
  // finished). path, when given, becomes the nested compile's current file, and a path with
  // the extension ".yubx" (any case) makes the text a page template. On failure what the
  // text added before its error stays, except the block marks it left in the main function.
  bool compileInclude(std::string_view text, const std::string* path);

  // Destroys the program, the function and class being defined and every piece of compile
  // state, and starts an empty program.
  void resetProgram();

  // Hands the program over; the compiler then holds none until resetProgram (or compile) or
  // adoptProgram gives it one. A function or class still being defined stays here.
  ScriptProgram takeProgram();
  // Compiles into the given program from now on, without a reset (an included text joins the
  // including text's program this way, and gives it back with takeProgram).
  void adoptProgram(ScriptProgram&& program);

  tagFUNCINFO* mainFunction() const { return main_.get(); }
  tagFUNCTABLE* functionTable() const { return functions_.get(); }
  tagCLASSTABLE* classTable() const { return classes_.get(); }

  // The file the text came from; relative include paths are resolved against it.
  const std::string& filePath() const { return filePath_; }
  void setFilePath(std::string path) { filePath_ = std::move(path); }
  // The file a text without a file path was read from, named in its error reports only:
  // includes in such a text resolve as in any text from no file.
  void setReportName(std::string name) { reportName_ = std::move(name); }

  // Whether an error was reported since the last reset; a compile reports at most one.
  bool failed() const { return failed_; }

  // ---- emission helpers (current function) ------------------------------------------------
  int32_t instructionCount() const;
  // Takes the instruction over and inserts it at the index when 0 <= index <= count, else
  // appends it; returns its position.
  // The instruction's line is the one of the token the scanner read last.
  int32_t appendInstruction(int32_t index, std::unique_ptr<tagINSTRUCTION> instruction);
  // The source line (from 1) of the token the scanner read last.
  int32_t sourceLine();
  // A new temporary (an unnamed VAR_STATIC slot holding none, marked `temporary`: each
  // activation of the function has its own); returns its index.
  int32_t newTemp();

  // ---- scanner hooks ----------------------------------------------------------------------
  int32_t onVar(std::string_view text) override;
  int32_t onName(std::string_view text) override;
  int32_t onString(std::string_view value) override;
  void onBlockMark(BlockKind kind) override;
  void onFunctionBegin() override;
  void onClassBegin() override;
  void onDataBlock(std::string_view tag, std::string_view attributes,
                   std::string_view body) override;

  // ---- literals, include ------------------------------------------------------------------
  int32_t onInteger(int32_t value) override;
  int32_t onReal(double value) override;
  // `include 'path';`: resolves the path (resolveIncludePath), reads the file and compiles
  // it into the program (compileInclude). Skipped without a message when the operand is not
  // a string known at compile time, the file cannot be read, it is already being compiled
  // by this compile or an including one, the includes nest deeper than
  // kMaxCompileIncludeDepth, or the text does not compile; the including compile goes on
  // either way.
  void onInclude(int32_t path) override;
  // The file an include path names: "/x" or "\x" under the web root; with a current file,
  // any path without a drive ("X:...") taken from the folder of the current file (itself
  // resolved with the page-path rule first); otherwise the path as written (the file reader
  // places a relative one under the program folder).
  std::string resolveIncludePath(const std::string& path) const;

  // Include statements nested deeper than this fail at compile time: enough for any layering
  // of libraries, and it bounds the native stack a chain of includes can take (each level is
  // a parser and a scanner on it). Run-time includes have a bound of their own
  // (runner_services.cpp, kMaxRunIncludeDepth).
  static constexpr int kMaxCompileIncludeDepth = 32;

  // ---- references and callee constants ----------------------------------------------------
  int32_t onArrow(int32_t ref, int32_t name) override;
  int32_t onMember(int32_t ref, int32_t name) override;
  int32_t onIndex(int32_t ref, int32_t index) override;
  int32_t onSlice(int32_t ref, int32_t from, int32_t to) override;
  int32_t onSliceLeft(int32_t ref, int32_t to) override;
  int32_t onSliceFrom(int32_t ref, int32_t from) override;
  int32_t onStatic(int32_t ref) override;
  int32_t onExtern(int32_t ref) override;

  // ---- assignments and operators ----------------------------------------------------------
  void onAssign(int32_t ref, int32_t value) override;
  void onInc(int32_t ref) override;
  void onDec(int32_t ref) override;
  void onAddAssign(int32_t ref, int32_t value) override;
  void onSubAssign(int32_t ref, int32_t value) override;
  void onMulAssign(int32_t ref, int32_t value) override;
  void onDivAssign(int32_t ref, int32_t value) override;
  int32_t onAdd(int32_t left, int32_t right) override;
  int32_t onSub(int32_t left, int32_t right) override;
  int32_t onPow(int32_t left, int32_t right) override;
  int32_t onMul(int32_t left, int32_t right) override;
  int32_t onDiv(int32_t left, int32_t right) override;
  int32_t onMod(int32_t left, int32_t right) override;
  int32_t onAnd(int32_t left, int32_t right) override;
  int32_t onOr(int32_t left, int32_t right) override;
  int32_t onNot(int32_t operand) override;
  int32_t onEq(int32_t left, int32_t right) override;
  int32_t onNe(int32_t left, int32_t right) override;
  int32_t onGt(int32_t left, int32_t right) override;
  int32_t onLt(int32_t left, int32_t right) override;
  int32_t onGe(int32_t left, int32_t right) override;
  int32_t onLe(int32_t left, int32_t right) override;
  int32_t onFactorial(int32_t operand) override;
  int32_t onNegative(int32_t operand) override;
  int32_t onTernary(int32_t condition, int32_t thenValue, int32_t elseValue) override;

  // ---- control flow -----------------------------------------------------------------------
  void onWhile(int32_t condition) override;
  void onDoWhile(int32_t condition) override;
  void onFor(int32_t first, int32_t second, int32_t third) override;
  void onForClauseEnd() override;
  void onIf(int32_t condition) override;
  void onReturnVoid() override;
  void onReturn(int32_t value) override;
  void onIfElse(int32_t condition) override;
  void onContinue() override;
  void onBreak() override;

  // ---- calls and commands -----------------------------------------------------------------
  struct Callee {
    int32_t objectSlot;  // -1 for a named call
    std::string name;    // "Util::trim", "SCADA::newScadaObj", or a method name
  };
  // The call target a callee slot stands for in the current function: a name entry resolves
  // as a name (always, whatever value a member access left in it), a callee constant as its
  // object slot and method name; nothing for any other slot.
  std::optional<Callee> resolveCallee(int32_t callee) const;
  int32_t onCallExpr(int32_t callee, SlotList args) override;
  void onCallStmt(int32_t callee, SlotList args) override;

  // ---- definitions ------------------------------------------------------------------------
  void onClassEnd(int32_t name) override;
  void onFunctionEnd(int32_t name, SlotList params) override;

  // The first error of a compile: the message with where it was found (" in <file> at line
  // L, column C") and a line feed on standard error, "ERROR: " and the same text, then
  // "ERROR Context: " and up to 40 bytes of source from the read position, on the debugger
  // output. Later errors of the same compile are not reported.
  void reportError(const char* message) override;

  // The longest text the compiler takes: one text long (platform/limits.h). Compiling costs
  // about fourteen times its text (a 100 MB page took 1.43 GB and 8.6 s), so the longest
  // script stays within the readers' memory budget.
  static constexpr std::size_t kMaxSourceBytes =
      static_cast<std::size_t>(platform::limits::kTextBytes);

  // False, having reported the refusal as reportError reports an error (without a line, as
  // nothing was read), when a text of that many bytes is longer than the compiler takes.
  // Public for the file loaders, which refuse a file from its size before reading it.
  bool withinSourceBudget(std::size_t bytes);

private:
  // A "{" "}" pair taken out of the mark list; later marks are those recorded after the
  // "{" (at positions from `firstLater` on, once the pair is out).
  struct BlockPair {
    int32_t open, close;
    std::size_t firstLater;
  };

  tagFUNCINFO& current() const;
  std::optional<tagBLOCKINFO> takeBlock(BlockKind kind);
  std::optional<BlockPair> takeBlockPair();
  void shiftJumpTargets(int32_t at, std::size_t firstLaterMark);
  void patchJumps(int32_t from, int32_t to, int32_t continueTarget, int32_t breakTarget);
  bool patchLoopJumps(int32_t whileIndex);
  bool patchDoWhileJumps(int32_t doIndex);
  int32_t emitOperator(const char* name, std::initializer_list<int32_t> operands);
  void emitCommand(const char* name, std::initializer_list<int32_t> operands);
  int32_t newSubscript(int32_t ref, const char* name, std::initializer_list<int32_t> operands);
  bool validSlot(int32_t slot) const { return current().slot(slot) != nullptr; }
  // A new constant slot holding a copy of the value; returns its index.
  int32_t newConstant(const YUB_X& value);

  std::unique_ptr<tagFUNCINFO> main_;
  std::unique_ptr<tagFUNCTABLE> functions_;
  std::unique_ptr<tagCLASSTABLE> classes_;
  std::unique_ptr<tagFUNCINFO> function_;  // the function being defined
  std::unique_ptr<tagCLASSINFO> class_;    // the class being defined
  // Definitions opened inside one of the same kind: they open no record, and their close
  // fails the compile.
  int nestedFunctions_ = 0;
  int nestedClasses_ = 0;
  // Instruction counts at the end of the first and second expression of each open `for`
  // header, innermost last.
  std::vector<int32_t> forClauseEnds_;
  // Set while an `if` reduced with `function` as its look-ahead is emitted into the main
  // function (the look-ahead already opened the new function's record).
  bool mainIsCurrent_ = false;
  bool failed_ = false;
  // The line of the source at linesCountedTo_ (counted forward as instructions are made).
  std::size_t linesCountedTo_ = 0;
  int32_t lineAtCounted_ = 1;
  // The text being compiled was converted from a page template: its lines are the
  // template's, its columns are not.
  bool templateText_ = false;
  std::string filePath_;
  std::string reportName_;
  // The compile whose include statement started this one (null for a top-level compile),
  // and how many includes deep this compile is.
  const MyScriptCompiler* includer_ = nullptr;
  int includeDepth_ = 0;
  // Whether this compile or one that includes it reads the file (by its identity key).
  bool isCompiling(const std::string& fileKey) const;
};

}  // namespace script
