// The parser object: its scanner and the entry into the generated LALR(1) parse.
#include "script/parser.h"

#include "grammar.hh"

namespace script {

calc_sparser::calc_sparser() : lexer_(*this) {}

calc_sparser::~calc_sparser() = default;

bool calc_sparser::parse() { return calc_sparse(*this) == 0; }

}  // namespace script
