// The script scanner: turns one source text into tokens and does the scan-time work of each
// token (value slots, block marks, function and class begin, comments, data blocks) through
// the hooks of the parser that owns it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/long_work.h"

#include "script/token.h"

namespace script {

class calc_sparser;
struct LexerActions;

class MyLexer {
public:
  explicit MyLexer(calc_sparser& owner);
  ~MyLexer();
  MyLexer(const MyLexer&) = delete;
  MyLexer& operator=(const MyLexer&) = delete;

  // Copies the text up to its first zero byte (a zero byte always ends a script) and puts
  // the read position at its start. Whatever was left of the previous text is dropped.
  void setSource(std::string_view text);

  // Scans the next token: returns its number (a character code for one-character tokens,
  // a TK_ number otherwise, 0 at the end of the text) and sets `value` for tokens that carry
  // one. Blanks, comments, data blocks and invalid bytes are skipped here and never returned.
  // A long text is long native work (platform/long_work.h): after every
  // platform::kChunkTokens tokens the scanner checks for a stop, serves the slow-script
  // question and hands the script lock to a thread asking for it; once the calling thread
  // must stop, every further call answers 0, as at the end of the text, and stopped() is true.
  int next(TokenValue& value);

  // Whether the scan gave up for a stop of the calling thread: the text was not read whole.
  bool stopped() const { return forcedStop_ || (work_ && work_->stopped()); }
  // Ends the scan as a stop does (an include compiled inside this text was stopped: the
  // including text gives up at once rather than at its own next check).
  void endForStop() { forcedStop_ = true; }

  // Where a parser error was found: the start of the last token scanned (the look-ahead the
  // parser refused) or, once the text has ended, just past its last byte that is not blank.
  std::size_t errorPosition() const;

  const std::string& source() const { return source_; }

  // The read position: just past the last token scanned, or past the text a comment or data
  // block consumed. After an unterminated string literal the rest of the text has been read
  // into the take-back buffer, so the position is then the end of the text.
  std::size_t readPosition() const { return drained_ ? source_.size() : pos_; }

  calc_sparser& owner() { return owner_; }

private:
  friend struct LexerActions;

  calc_sparser& owner_;
  std::string source_;
  void* scanner_ = nullptr;  // the generated scanner's state
  void* buffer_ = nullptr;   // its buffer over source_
  std::size_t pos_ = 0;      // end of the last match in source_
  std::size_t matchStart_ = 0;  // start of the last match in source_
  bool ended_ = false;       // the last token returned was the end of the text
  bool drained_ = false;     // an unterminated literal pulled the rest of the text back
  // The checks between chunks of tokens, counted from the start of the text (made anew by
  // setSource, so always there).
  std::optional<platform::LongWork> work_;
  bool forcedStop_ = false;
};

}  // namespace script
