// Control flow. A statement is reduced after its condition and block are emitted, so its hook
// finds the block's bounds in the block marks the scanner recorded, inserts its control
// instruction in front of the block and moves every index the insertion displaced. Each
// construct takes exactly its own marks; a construct whose marks are missing emits nothing.
#include <algorithm>

#include "script/compiler.h"

namespace script {

namespace {

std::unique_ptr<tagINSTRUCTION> makeIf(IfLayout l) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_IF);
  ins->ifs = l;
  return ins;
}
std::unique_ptr<tagINSTRUCTION> makeIfElse(IfElseLayout l) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_IFELSE);
  ins->ifElse = l;
  return ins;
}
std::unique_ptr<tagINSTRUCTION> makeJump(uint8_t kind, int32_t target) {
  auto ins = std::make_unique<tagINSTRUCTION>(kind);
  ins->jump = {target};
  return ins;
}
std::unique_ptr<tagINSTRUCTION> makeWhile(WhileLayout l) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_WHILE);
  ins->loop = l;
  return ins;
}
std::unique_ptr<tagINSTRUCTION> makeDoWhile(DoWhileLayout l) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_DOWHILE);
  ins->doWhile = l;
  return ins;
}

}  // namespace

// ---- marks ---------------------------------------------------------------------------------

std::optional<tagBLOCKINFO> MyScriptCompiler::takeBlock(BlockKind kind) {
  auto& marks = current().blocks;
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    if (it->kind != kind) continue;
    const tagBLOCKINFO mark = *it;
    marks.erase(std::next(it).base());
    return mark;
  }
  return std::nullopt;
}

// The statement's own braces: inner statements have taken theirs already, so they are the
// last "{" and the mark right after it. Anything else leaves the marks as they are.
std::optional<MyScriptCompiler::BlockPair> MyScriptCompiler::takeBlockPair() {
  auto& marks = current().blocks;
  for (std::size_t i = marks.size(); i-- > 0;) {
    if (marks[i].kind != BLOCK_OPEN) continue;
    if (i + 1 >= marks.size() || marks[i + 1].kind != BLOCK_CLOSE) return std::nullopt;
    const BlockPair pair{marks[i].instructionIndex, marks[i + 1].instructionIndex, i};
    marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(i),
                marks.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return pair;
  }
  return std::nullopt;
}

// After one instruction was inserted at `at`: every instruction from there on (the inserted
// one included) moves each index field at or beyond `at` up by one; earlier instructions keep
// theirs. A mark beyond `at` moves up; a mark equal to `at` moves only when it was recorded
// after the inserting construct's "{" (it then stands for a position after the construct),
// while the marks of enclosing constructs stay and name the inserted instruction.
void MyScriptCompiler::shiftJumpTargets(int32_t at, std::size_t firstLaterMark) {
  tagFUNCINFO& f = current();
  for (std::size_t i = static_cast<std::size_t>(at); i < f.code.size(); ++i) {
    forEachControlField(*f.code[i], [at](FieldRole role, const char*, int32_t& field) {
      if (role == FieldRole::INDEX && field >= at) ++field;
    });
  }
  for (std::size_t k = 0; k < f.blocks.size(); ++k) {
    int32_t& index = f.blocks[k].instructionIndex;
    if (index > at || (index == at && k >= firstLaterMark)) ++index;
  }
}

// Gives every `continue` and `break` of [from, to) that no inner loop claimed its target.
void MyScriptCompiler::patchJumps(int32_t from, int32_t to, int32_t continueTarget,
                                  int32_t breakTarget) {
  tagFUNCINFO& f = current();
  to = std::min(to, instructionCount());
  for (int32_t i = std::max(from, 0); i < to; ++i) {
    tagINSTRUCTION& ins = *f.code[static_cast<std::size_t>(i)];
    if (ins.kind == INS_CONTINUE && ins.jump.target < 0) ins.jump.target = continueTarget;
    if (ins.kind == INS_BREAK && ins.jump.target < 0) ins.jump.target = breakTarget;
  }
}

bool MyScriptCompiler::patchLoopJumps(int32_t whileIndex) {
  tagFUNCINFO& f = current();
  if (whileIndex < 0 || whileIndex >= instructionCount()) return false;
  const tagINSTRUCTION& w = *f.code[static_cast<std::size_t>(whileIndex)];
  if (w.kind != INS_WHILE || w.loop.bodyStart < 0 || w.loop.bodyStart >= w.loop.bodyEnd)
    return false;
  patchJumps(w.loop.bodyStart, w.loop.bodyEnd, w.loop.condStart, w.loop.bodyEnd);
  return true;
}

bool MyScriptCompiler::patchDoWhileJumps(int32_t doIndex) {
  tagFUNCINFO& f = current();
  if (doIndex < 0 || doIndex >= instructionCount()) return false;
  const tagINSTRUCTION& d = *f.code[static_cast<std::size_t>(doIndex)];
  if (d.kind != INS_DOWHILE) return false;
  patchJumps(d.doWhile.bodyStart, d.doWhile.condStart, d.doWhile.condStart, d.doWhile.exitIndex);
  return true;
}

// ---- statements ----------------------------------------------------------------------------

// [c] IF{c, then} [then]
void MyScriptCompiler::onIf(int32_t c) {
  // With `function` as its look-ahead the new function's record is open already, but an `if`
  // whose marks are not in it belongs to the enclosing code: the main function.
  struct MainScope {
    bool& flag;
    bool saved;
    ~MainScope() { flag = saved; }
  } scope{mainIsCurrent_, mainIsCurrent_};
  if (function_ && function_->blocks.empty()) mainIsCurrent_ = true;

  const auto then = takeBlockPair();
  if (!then) return;
  appendInstruction(then->open, makeIf({c, then->open, then->close}));
  shiftJumpTargets(then->open, then->firstLater);
}

// [c] IFELSE{c, then, else} [then] JUMP{after else} [else]
void MyScriptCompiler::onIfElse(int32_t c) {
  const auto otherwise = takeBlockPair();
  const auto then = takeBlockPair();
  if (!otherwise || !then) return;
  const int32_t at = appendInstruction(
      then->open, makeIfElse({c, then->open, then->close, otherwise->open, otherwise->close}));
  shiftJumpTargets(then->open, then->firstLater);
  // Right after the then block (its end moved up by one with the insertion).
  const int32_t jump = then->close + 1;
  appendInstruction(jump, makeJump(INS_JUMP, otherwise->close + 1));
  shiftJumpTargets(jump, then->firstLater);
  IfElseLayout& l = current().code[static_cast<std::size_t>(at)]->ifElse;
  ++l.elseStart;
  ++l.elseEnd;
}

// [c] WHILE{c, body + jump} [body] JUMP{c}
void MyScriptCompiler::onWhile(int32_t c) {
  const auto loop = takeBlock(BLOCK_WHILE);
  if (!loop) return;
  const auto body = takeBlockPair();
  if (!body) return;
  const int32_t condStart = loop->instructionIndex;
  const int32_t at = appendInstruction(body->open, makeWhile({c, -1, body->open, body->close}));
  shiftJumpTargets(body->open, body->firstLater);
  // Set after the shift: a condition without instructions starts at the WHILE itself.
  WhileLayout& l = current().code[static_cast<std::size_t>(at)]->loop;
  l.condStart = condStart;
  const int32_t jump = body->close + 1;
  appendInstruction(jump, makeJump(INS_JUMP, condStart));
  shiftJumpTargets(jump + 1, body->firstLater);
  ++current().code[static_cast<std::size_t>(at)]->loop.bodyEnd;
  patchLoopJumps(at);
}

// [body] [c] DOWHILE{body, c, exit}
void MyScriptCompiler::onDoWhile(int32_t c) {
  const auto loop = takeBlock(BLOCK_DO);
  const auto keyword = takeBlock(BLOCK_WHILE);
  if (!loop || !keyword) return;
  const auto body = takeBlockPair();
  if (!body) return;
  const int32_t count = instructionCount();
  const int32_t at = appendInstruction(count, makeDoWhile({body->open, body->close, c, count + 1}));
  patchDoWhileJumps(at);
}

void MyScriptCompiler::onForClauseEnd() { forClauseEnds_.push_back(instructionCount()); }

// A `for` is compiled in source order as [e1] [e2] [e3] [body]; it becomes a loop by moving
// e3 behind the body and framing it like a `while`:
//   [e1] [e2] WHILE{e2, body + e3 + jump} [body] [e3] JUMP{e2}
// `continue` goes to e3, `break` past the jump. The loop takes its own marks (`for`, "{",
// "}"), so enclosing statements find theirs.
void MyScriptCompiler::onFor(int32_t, int32_t second, int32_t) {
  if (forClauseEnds_.size() < 2) return;
  const int32_t thirdStart = forClauseEnds_.back();
  forClauseEnds_.pop_back();
  const int32_t secondStart = forClauseEnds_.back();
  forClauseEnds_.pop_back();
  const auto loop = takeBlock(BLOCK_FOR);
  if (!loop) return;
  const auto body = takeBlockPair();
  if (!body) return;
  if (!(0 <= loop->instructionIndex && loop->instructionIndex <= secondStart &&
        secondStart <= thirdStart && thirdStart <= body->open && body->open <= body->close &&
        body->close <= instructionCount()))
    return;

  tagFUNCINFO& f = current();
  const int32_t thirdLength = body->open - thirdStart;
  const int32_t bodyLength = body->close - body->open;
  // Body indexes (its end included: "after the body" is now the start of e3) move down.
  for (int32_t i = body->open; i < body->close; ++i) {
    forEachControlField(*f.code[static_cast<std::size_t>(i)],
                        [&](FieldRole role, const char*, int32_t& field) {
                          if (role == FieldRole::INDEX && field >= body->open &&
                              field <= body->close)
                            field -= thirdLength;
                        });
  }
  std::rotate(f.code.begin() + thirdStart, f.code.begin() + body->open,
              f.code.begin() + body->close);

  const int32_t at =
      appendInstruction(thirdStart, makeWhile({second, -1, thirdStart, body->close}));
  shiftJumpTargets(thirdStart, body->firstLater);
  const int32_t jump = body->close + 1;
  appendInstruction(jump, makeJump(INS_JUMP, secondStart));
  shiftJumpTargets(jump + 1, body->firstLater);
  WhileLayout& l = f.code[static_cast<std::size_t>(at)]->loop;
  l.condStart = secondStart;
  ++l.bodyEnd;
  const int32_t thirdAt = l.bodyStart + bodyLength;
  patchJumps(l.bodyStart, thirdAt, thirdAt, l.bodyEnd);
}

void MyScriptCompiler::onContinue() {
  appendInstruction(instructionCount(), makeJump(INS_CONTINUE, -1));
}

void MyScriptCompiler::onBreak() { appendInstruction(instructionCount(), makeJump(INS_BREAK, -1)); }

void MyScriptCompiler::onReturn(int32_t value) {
  auto ins = std::make_unique<tagINSTRUCTION>(INS_RETURN);
  ins->ret = {value};
  appendInstruction(instructionCount(), std::move(ins));
}

void MyScriptCompiler::onReturnVoid() { onReturn(-1); }

}  // namespace script
