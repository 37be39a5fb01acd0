/* Grammar of the scripting language. No tree is built: every reduction calls one hook of
   the calc_sparser that runs the parse, and the value of each symbol is a slot index. The
   generated parser must stay plain LALR(1) with default reductions: the moment at which each
   rule is reduced relative to the scanning of the next token is observable (block marks,
   data blocks and function records are made at scan time), and so are the command-versus-call
   choice at the start of a statement and the error recovery. */

%require "3.8"
%define api.prefix {calc_s}
%define api.pure full
%define api.value.type {script::TokenValue}
%define lr.type lalr
%define lr.default-reduction most
%define parse.lac none
%define parse.error simple
%param {script::calc_sparser& P}

/* Intended conflicts. Bison takes %expect-rr only for GLR parsers and, once %expect is given,
   rejects any reduce/reduce conflict of a deterministic parser; so the counts are not written
   here but checked on every build against the report (cmake/check_conflicts.cmake):
   - 16 reduce/reduce, all in the state after «callee ( expr )» at the start of a statement
     (one per token that may follow an expression there): the parenthesised expression is
     listed first and wins, so «f(x);», «f(x) + 1;» and «f(x), 2;» are commands;
   - 15 shift/reduce, all after the conditional form «( c ) ? a : b», which has no precedence
     of its own; the operator is shifted. The form is unreachable ("?" is never a token). */

%code requires {
#include "script/token.h"
namespace script { class calc_sparser; }
}

%code {
#include <climits>
#include "script/parser.h"

/* The C skeleton relocates its stacks under C++ only when told that the value type may be
   copied bytewise (the name follows api.prefix); without it every parse deeper than the
   initial stack would fail with "memory exhausted". */
#define CALC_SSTYPE_IS_TRIVIAL 1
/* Stacks start at 100 entries and double; the only limit is memory (the cap just keeps the
   byte count of a stack from overflowing). */
#define YYINITDEPTH 100
#define YYMAXDEPTH (PTRDIFF_MAX / 64)

static int calc_slex(script::TokenValue* value, script::calc_sparser& P) {
  return P.lexer().next(*value);
}

static void calc_serror(script::calc_sparser& P, const char* message) {
  P.reportError(message);
}
}

%token TK_AND 257 TK_OR 258 TK_NOT 259 TK_POW 260
%token TK_EQ 261 TK_NE 262 TK_GT 263 TK_LT 264 TK_GE 265 TK_LE 266
%token TK_ARROW 267 TK_INC 268 TK_DEC 269
%token TK_ADDEQ 270 TK_SUBEQ 271 TK_MULEQ 272 TK_DIVEQ 273
%token <i> TK_INTEGER 275
%token <d> TK_REAL 276
%token <i> TK_NAME 277 TK_VAR 278 TK_STRING 279
%token TK_RETURN 280 TK_IF 281 TK_ELSE 282 TK_DO 283 TK_WHILE 284 TK_BREAK 285
%token TK_CONTINUE 286 TK_FOR 287 TK_FUNCTION 288 TK_CLASS 289 TK_STATIC 290
%token TK_EXTERN 291 TK_INCLUDE 292

/* From loosest to tightest. A "not" after a complete operand is the factorial, so the token
   itself sits on the tightest level and the postfix rule takes that level from it; prefix
   "not" and prefix "-" take theirs through %prec. */
%left TK_AND TK_OR
%left TK_EQ TK_NE TK_GT TK_LT TK_GE TK_LE
%left '+' '-'
%left TK_POW '*' '/' '%'
%precedence PREFIX
%precedence TK_NOT

%type <i> expr ref callee

%start statements

%%

statements
  : %empty
  | statements statement
  ;

statement
  : simpleStatement
  | controlStatement
  | functionDefinition
  | classDefinition
  | TK_INCLUDE expr ';'  { P.onInclude($2); }
  /* The scanner never produces a line feed, so this rule never completes: after a syntax
     error every further token is discarded and the parse fails at the end of the text. */
  | error '\n'           { yyerrok; }
  ;

simpleStatement
  : expr ';'
  | ref '=' expr ';'          { P.onAssign($1, $3); }
  | ref TK_INC ';'            { P.onInc($1); }
  | TK_INC ref ';'            { P.onInc($2); }
  | ref TK_DEC ';'            { P.onDec($1); }
  | TK_DEC ref ';'            { P.onDec($2); }
  | ref TK_ADDEQ expr ';'     { P.onAddAssign($1, $3); }
  | ref TK_SUBEQ expr ';'     { P.onSubAssign($1, $3); }
  | ref TK_MULEQ expr ';'     { P.onMulAssign($1, $3); }
  | ref TK_DIVEQ expr ';'     { P.onDivAssign($1, $3); }
  | TK_STATIC ref ';'         { P.onStatic($2); }
  | TK_EXTERN ref ';'         { P.onExtern($2); }
  | callee ';'                { P.onCallStmt($1, {}); }
  | callee expr ';'
      { const int32_t a[] = {$2}; P.onCallStmt($1, a); }
  | callee expr ',' expr ';'
      { const int32_t a[] = {$2, $4}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8, $10}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8, $10, $12}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8, $10, $12, $14}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8, $10, $12, $14, $16}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8, $10, $12, $14, $16, $18}; P.onCallStmt($1, a); }
  | callee expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ';'
      { const int32_t a[] = {$2, $4, $6, $8, $10, $12, $14, $16, $18, $20}; P.onCallStmt($1, a); }
  ;

/* Braces are always required; there is no bare block and no "else if". */
controlStatement
  : TK_RETURN ';'                                          { P.onReturnVoid(); }
  | TK_RETURN expr ';'                                     { P.onReturn($2); }
  | TK_IF '(' expr ')' '{' statements '}'                  { P.onIf($3); }
  | TK_IF '(' expr ')' '{' statements '}' TK_ELSE '{' statements '}'
                                                           { P.onIfElse($3); }
  | TK_FOR '(' expr ';' forClauseEnd expr ';' forClauseEnd expr ')' '{' statements '}'
                                                           { P.onFor($3, $6, $9); }
  | TK_WHILE '(' expr ')' '{' statements '}'               { P.onWhile($3); }
  | TK_DO '{' statements '}' TK_WHILE '(' expr ')' ';'     { P.onDoWhile($7); }
  | TK_CONTINUE ';'                                        { P.onContinue(); }
  | TK_BREAK ';'                                           { P.onBreak(); }
  ;

/* Reduced as soon as the ";" before it is shifted, without a look-ahead token, so the hook
   sees the instruction count at the end of the first and of the second `for` expression. */
forClauseEnd
  : %empty  { P.onForClauseEnd(); }
  ;

classDefinition
  : TK_CLASS callee '{' statements '}'   { P.onClassEnd($2); }
  ;

functionDefinition
  : TK_FUNCTION callee '(' ')' '{' statements '}'
      { P.onFunctionEnd($2, {}); }
  | TK_FUNCTION callee '(' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10, $12}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10, $12, $14}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10, $12, $14, $16}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10, $12, $14, $16, $18}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10, $12, $14, $16, $18, $20}; P.onFunctionEnd($2, a); }
  | TK_FUNCTION callee '(' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ',' TK_VAR ')' '{' statements '}'
      { const int32_t a[] = {$4, $6, $8, $10, $12, $14, $16, $18, $20, $22}; P.onFunctionEnd($2, a); }
  ;

/* The parenthesised expression stays ahead of the call rules: rule order settles the
   reduce/reduce choice at the start of a statement in its favour (a command). */
expr
  : TK_INTEGER                 { $$ = P.onInteger($1); }
  | TK_REAL                    { $$ = P.onReal($1); }
  | TK_STRING                  { $$ = $1; }
  | ref                        { $$ = $1; }
  | '(' expr ')'               { $$ = $2; }
  | expr TK_AND expr           { $$ = P.onAnd($1, $3); }
  | expr TK_OR expr            { $$ = P.onOr($1, $3); }
  | TK_NOT expr %prec PREFIX   { $$ = P.onNot($2); }
  | expr TK_EQ expr            { $$ = P.onEq($1, $3); }
  | expr TK_NE expr            { $$ = P.onNe($1, $3); }
  | expr TK_GT expr            { $$ = P.onGt($1, $3); }
  | expr TK_LT expr            { $$ = P.onLt($1, $3); }
  | expr TK_GE expr            { $$ = P.onGe($1, $3); }
  | expr TK_LE expr            { $$ = P.onLe($1, $3); }
  | expr '+' expr              { $$ = P.onAdd($1, $3); }
  | expr '-' expr              { $$ = P.onSub($1, $3); }
  | expr TK_POW expr           { $$ = P.onPow($1, $3); }
  | expr '*' expr              { $$ = P.onMul($1, $3); }
  | expr '/' expr              { $$ = P.onDiv($1, $3); }
  | expr '%' expr              { $$ = P.onMod($1, $3); }
  | expr TK_NOT               { $$ = P.onFactorial($1); }
  | '-' expr %prec PREFIX      { $$ = P.onNegative($2); }
  /* "?" is never scanned as a token, so this form cannot be reached. */
  | '(' expr ')' '?' expr ':' expr  { $$ = P.onTernary($2, $5, $7); }
  | callee '(' ')'
      { $$ = P.onCallExpr($1, {}); }
  | callee '(' expr ')'
      { const int32_t a[] = {$3}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ')'
      { const int32_t a[] = {$3, $5}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9, $11}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9, $11, $13}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9, $11, $13, $15}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9, $11, $13, $15, $17}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9, $11, $13, $15, $17, $19}; $$ = P.onCallExpr($1, a); }
  | callee '(' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ',' expr ')'
      { const int32_t a[] = {$3, $5, $7, $9, $11, $13, $15, $17, $19, $21}; $$ = P.onCallExpr($1, a); }
  ;

/* Only references take members and indexes: «f(1)[2]» and «$a.b(1)» are syntax errors. */
ref
  : TK_VAR                     { $$ = $1; }
  | ref '.' TK_NAME            { $$ = P.onMember($1, $3); }
  | ref '[' expr ']'           { $$ = P.onIndex($1, $3); }
  | ref '[' expr ':' expr ']'  { $$ = P.onSlice($1, $3, $5); }
  | ref '[' ':' expr ']'       { $$ = P.onSliceLeft($1, $4); }
  | ref '[' expr ':' ']'       { $$ = P.onSliceFrom($1, $3); }
  ;

callee
  : TK_NAME                    { $$ = $1; }
  | ref TK_ARROW TK_NAME       { $$ = P.onArrow($1, $3); }
  ;

%%
