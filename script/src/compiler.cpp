// The compiler's program and compile state, the compile with its link pass, its emission
// helpers, the scanner hooks that make value slots and block marks, and the error report.
#include "script/compiler.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/debug.h"
#include "platform/ospath.h"
#include "script/link.h"

namespace script {

MyScriptCompiler::MyScriptCompiler() { resetProgram(); }

MyScriptCompiler::~MyScriptCompiler() = default;

bool MyScriptCompiler::compile(std::string_view text) {
  resetProgram();
  if (!withinSourceBudget(text.size())) return false;
  lexer().setSource(text);
  // A stopped scan ended the text early: whatever parsed is not the program.
  if (!parse() || failed_ || lexer().stopped()) return false;
  // Classes need no pass of their own: their methods are functions of the table. The pass
  // is long work as the scan is (a stop fails the compile).
  platform::LongWork work(platform::LongWork::Lock::HandOver, platform::kChunkTokens);
  return linkProgram(main_.get(), functions_.get(), &work);
}

void MyScriptCompiler::resetProgram() {
  function_.reset();
  class_.reset();
  main_ = std::make_unique<tagFUNCINFO>();
  functions_ = std::make_unique<tagFUNCTABLE>();
  classes_ = std::make_unique<tagCLASSTABLE>();
  nestedFunctions_ = 0;
  nestedClasses_ = 0;
  forClauseEnds_.clear();
  mainIsCurrent_ = false;
  failed_ = false;
  linesCountedTo_ = 0;
  lineAtCounted_ = 1;
}

ScriptProgram MyScriptCompiler::takeProgram() {
  return ScriptProgram{std::move(main_), std::move(functions_), std::move(classes_)};
}

void MyScriptCompiler::adoptProgram(ScriptProgram&& program) {
  main_ = std::move(program.main);
  functions_ = std::move(program.functions);
  classes_ = std::move(program.classes);
}

tagFUNCINFO& MyScriptCompiler::current() const {
  return function_ && !mainIsCurrent_ ? *function_ : *main_;
}

int32_t MyScriptCompiler::instructionCount() const {
  return static_cast<int32_t>(current().code.size());
}

int32_t MyScriptCompiler::appendInstruction(int32_t index,
                                            std::unique_ptr<tagINSTRUCTION> instruction) {
  auto& code = current().code;
  const int32_t count = instructionCount();
  if (index < 0 || index > count) index = count;
  if (instruction) instruction->line = sourceLine();
  code.insert(code.begin() + index, std::move(instruction));
  return index;
}

// Counted on from where the last count ended, so a whole compile reads the text once.
int32_t MyScriptCompiler::sourceLine() {
  const std::string& source = lexer().source();
  const std::size_t at = std::min(lexer().errorPosition(), source.size());
  if (at < linesCountedTo_) {
    linesCountedTo_ = 0;
    lineAtCounted_ = 1;
  }
  lineAtCounted_ += static_cast<int32_t>(std::count(
      source.begin() + static_cast<std::ptrdiff_t>(linesCountedTo_),
      source.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  linesCountedTo_ = at;
  return lineAtCounted_;
}

int32_t MyScriptCompiler::newConstant(const YUB_X& value) {
  tagFUNCINFO& f = current();
  f.addValue(value);
  return f.slotCount() - 1;
}

// Temporaries live in each activation of the function (the frame keeps them), so recursion
// and threads running the same function do not share intermediate results.
int32_t MyScriptCompiler::newTemp() {
  const int32_t slot = newConstant(YUB_X());
  current().values.back()->temporary = 1;
  return slot;
}

// A variable is local inside a function definition and a context member at top level, until
// `static` or `extern` says otherwise.
int32_t MyScriptCompiler::onVar(std::string_view text) {
  tagFUNCINFO& f = current();
  const int32_t found = f.findVariable(text);
  if (found >= 0) return found;
  f.addVariable(text, YUB_X(), function_ ? VAR_LOCAL : VAR_EXTERN);
  return f.slotCount() - 1;
}

int32_t MyScriptCompiler::onName(std::string_view text) {
  tagFUNCINFO& f = current();
  const int32_t found = f.findVariable(text);
  if (found >= 0) return found;
  f.addName(text, YUB_X());
  return f.slotCount() - 1;
}

int32_t MyScriptCompiler::onString(std::string_view value) {
  return newConstant(YUB_X(std::string(value)));
}

int32_t MyScriptCompiler::onInteger(int32_t value) { return newConstant(YUB_X(value)); }

int32_t MyScriptCompiler::onReal(double value) { return newConstant(YUB_X(value)); }

void MyScriptCompiler::onBlockMark(BlockKind kind) {
  current().blocks.push_back({kind, instructionCount()});
}

// Data blocks are instructions of their own, appended when scanned.
void MyScriptCompiler::onDataBlock(std::string_view tag, std::string_view attributes,
                                   std::string_view body) {
  appendInstruction(instructionCount(), tagINSTRUCTION::makeDataBlock(tag, attributes, body));
}

namespace {

// Where in the text the error was found, as the report gives it: " in <file> at line L,
// column C" (without " in <file>" for a text that came from no file, without the column for a
// page template, whose conversion to script moves columns but keeps lines). Lines and columns
// count from 1; columns count bytes. Only people read reports, so the file is named as this
// host names it (no drive).
std::string errorLocation(const std::string& source, std::size_t at, const std::string& file,
                          bool withColumn) {
  at = std::min(at, source.size());
  const std::size_t line = 1 + static_cast<std::size_t>(
                                   std::count(source.begin(), source.begin() + at, '\n'));
  const std::size_t lineStart = source.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t column =
      at == 0 || lineStart == std::string::npos ? at + 1 : at - lineStart;
  std::string where = file.empty() ? std::string() : " in " + platform::shownPath(file);
  where += " at line " + std::to_string(line);
  if (withColumn) where += ", column " + std::to_string(column);
  return where;
}

}  // namespace

bool MyScriptCompiler::withinSourceBudget(std::size_t bytes) {
  if (bytes <= kMaxSourceBytes) return true;
  failed_ = true;
  const std::string& file = filePath_.empty() ? reportName_ : filePath_;
  const std::string report = "script too long: " + std::to_string(bytes) +
                             " bytes, more than the " + std::to_string(kMaxSourceBytes) +
                             " a script may have" +
                             (file.empty() ? "" : " in " + platform::shownPath(file));
  std::fprintf(stderr, "%s\n", report.c_str());
  platform::debugOutput("ERROR: " + report);
  return false;
}

void MyScriptCompiler::reportError(const char* message) {
  if (failed_) return;
  failed_ = true;
  // A text cut short by a stop is not wrong: the stop is reported where the run stops.
  if (lexer().stopped()) return;
  const std::string& source = lexer().source();
  const std::string report =
      message + errorLocation(source, lexer().errorPosition(),
                               filePath_.empty() ? reportName_ : filePath_, !templateText_);
  std::fprintf(stderr, "%s\n", report.c_str());
  platform::debugOutput("ERROR: " + report);
  if (!source.empty()) {
    const std::size_t at = std::min(lexer().readPosition(), source.size());
    platform::debugOutput("ERROR Context: " + source.substr(at, 40));
  }
}

}  // namespace script
