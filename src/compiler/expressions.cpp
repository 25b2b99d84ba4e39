// Expressions: one routine per precedence level, loosest first. Each
// two-operand level reads a left operand at the next level and, while one of
// its operators follows, a right operand, so every such level groups from
// the left. Each level returns the tree it built and whether that tree may
// be assigned to. The rule a routine reads is written above it.
//
// Only runs of numeric constants are evaluated here (they are folded while
// read); everything else becomes script commands. The bitwise and the
// logical operators build the same commands ("and", "or", "not").
//
// An operand that failed to compile leaves no hole in the tree: an operator
// whose operand is missing is not built, and the expression keeps what did
// compile, so a tree never holds an empty child that the writer would trip
// over.
#include "base/error.h"
#include "compiler/script_compiler.h"
#include "script/builders.h"
#include "script/command_table.h"
#include "script/lstring.h"

namespace mw {

namespace {

bool HasCommand(const char* name) { return FindCommandCode(name) != -1; }

}  // namespace

ScriptNode* ScriptCompiler::Binary(const char* command, ScriptNode* left, ScriptNode* right) {
  if (left == nullptr) return right;
  if (right == nullptr) return left;
  ScriptNode* node = NewScriptNode();
  BuildBinary(*node, command, left, right);
  return node;
}

// The assignment command follows the value: a condition gives "set_bool", a
// number "set_num". A variable's value follows the target's declared type;
// anything else (an action, a string) follows what the variable table knows
// of the target.
ScriptNode* ScriptCompiler::Assignment(std::string_view variable, ScriptNode* value,
                                       int8_t targetType) {
  if (value == nullptr) return nullptr;
  const int kind = CommandKindOf(value->code);
  bool boolean;
  if (value->code == kCodeVar && targetType != 0) {
    boolean = targetType == kTypeBool;
  } else if (kind & kBoolean) {
    boolean = true;
  } else if (kind & kNumeric) {
    boolean = false;
  } else {
    const int index =
        input_.variables != nullptr ? input_.variables->FindVariable(variable, 0) : -1;
    boolean =
        index >= 0 && input_.variables->Entries()[static_cast<size_t>(index)].kind == kBoolean;
  }
  ScriptNode* node = NewScriptNode();
  if (boolean) {
    BuildSetBool(*node, "set_bool", variable, value);
  } else {
    BuildSetNum(*node, "set_num", variable, value);
  }
  return node;
}

ScriptNode* ScriptCompiler::ParseExpression() { return ParseAssignment().tree; }

// "++" and "--" would compile to the bare variable, the value unchanged.
void ScriptCompiler::ReportIncrement(char op, size_t at, std::string written) {
  std::string_view operand = written;
  while (!operand.empty() && IsBlankChar(operand.back())) operand.remove_suffix(1);
  while (!operand.empty() && IsBlankChar(operand.front())) operand.remove_prefix(1);
  if (operand.empty()) operand = "x";
  const std::string name(operand);
  reader_.ReportErrorAt(at, Format("scripts have no %c%c operator: write %s = %s %c 1", op, op,
                                   name.c_str(), name.c_str(), op));
}

// assignment = compound ("=" assignment)?
ScriptCompiler::Expr ScriptCompiler::ParseAssignment() {
  Nest nest(*this);
  Expr left = ParseCompoundAssignment();
  if (!reader_.MatchText("=")) return left;
  if (left.tree == nullptr || left.tree->code != kCodeVar) {
    reader_.ReportError("not a variable");
    return {};
  }
  if (!left.assignable) {
    reader_.ReportError("must be lvalue");
    return {};
  }
  const Expr right = ParseAssignment();
  return {Assignment(left.tree->text, right.tree, left.varType), false};
}

// compound = or (("+=" | "-=") compound)?
// x += e is x = x + e, x -= e is x = x - e.
ScriptCompiler::Expr ScriptCompiler::ParseCompoundAssignment() {
  Expr left = ParseLogicalOr();
  reader_.SkipBlanks();
  if (reader_.Cur() == '\0' || reader_.Ahead() != '=') return left;
  const char op = reader_.Cur();
  if (op != '+' && op != '-') return left;
  reader_.Advance(2);
  const char* command = op == '+' ? "+" : "-";
  if (!HasCommand(command)) {
    reader_.ReportUnsupported();
    return {ParseCompoundAssignment().tree, false};
  }
  if (left.tree == nullptr || left.tree->code != kCodeVar) {
    reader_.ReportError("not a variable");
    return {};
  }
  if (!left.assignable) {
    reader_.ReportError("must be lvalue");
    return {};
  }
  const Expr right = ParseCompoundAssignment();
  if (right.tree == nullptr) return {};
  ScriptNode* read = NewScriptNode();
  BuildVariable(*read, "var", left.tree->text);
  return {Assignment(left.tree->text, Binary(command, read, right.tree), left.varType), false};
}

// or = and ("||" and)*
ScriptCompiler::Expr ScriptCompiler::ParseLogicalOr() {
  Expr left = ParseLogicalAnd();
  for (;;) {
    reader_.SkipBlanks();
    if (!(reader_.Cur() == '|' && reader_.Ahead() == '|')) return left;
    reader_.Advance(2);
    left = {Binary("or", left.tree, ParseLogicalAnd().tree), false};
  }
}

// and = bitor ("&&" bitor)*
ScriptCompiler::Expr ScriptCompiler::ParseLogicalAnd() {
  Expr left = ParseBitOr();
  for (;;) {
    reader_.SkipBlanks();
    if (!(reader_.Cur() == '&' && reader_.Ahead() == '&')) return left;
    reader_.Advance(2);
    left = {Binary("and", left.tree, ParseBitOr().tree), false};
  }
}

// bitor = bitxor ("|" bitxor)*
ScriptCompiler::Expr ScriptCompiler::ParseBitOr() {
  Expr left = ParseBitXor();
  for (;;) {
    reader_.SkipBlanks();
    if (!(reader_.Cur() == '|' && reader_.Ahead() != '|')) return left;
    reader_.Advance();
    left = {Binary("or", left.tree, ParseBitXor().tree), false};
  }
}

// bitxor = bitand ("^" bitand)*      no command: reported, the right operand stays
ScriptCompiler::Expr ScriptCompiler::ParseBitXor() {
  Expr left = ParseBitAnd();
  for (;;) {
    reader_.SkipBlanks();
    if (reader_.Cur() != '^') return left;
    reader_.Advance();
    reader_.ReportUnsupported();
    left = {ParseBitAnd().tree, false};
  }
}

// bitand = equality ("&" equality)*
ScriptCompiler::Expr ScriptCompiler::ParseBitAnd() {
  Expr left = ParseEquality();
  for (;;) {
    reader_.SkipBlanks();
    if (!(reader_.Cur() == '&' && reader_.Ahead() != '&')) return left;
    reader_.Advance();
    left = {Binary("and", left.tree, ParseEquality().tree), false};
  }
}

// equality = relational (("==" | "!=") relational)*      a != b is !(a == b)
ScriptCompiler::Expr ScriptCompiler::ParseEquality() {
  Expr left = ParseRelational();
  for (;;) {
    reader_.SkipBlanks();
    const char c = reader_.Cur();
    if (!((c == '=' || c == '!') && reader_.Ahead() == '=')) return left;
    reader_.Advance(2);
    ScriptNode* right = ParseRelational().tree;
    if (c == '=') {
      left = {Binary("==", left.tree, right), false};
      continue;
    }
    if (!HasCommand("==") || !HasCommand("not")) {
      reader_.ReportUnsupported();
      left = {right, false};
      continue;
    }
    ScriptNode* equal = Binary("==", left.tree, right);
    ScriptNode* node = nullptr;
    if (equal != nullptr) {
      node = NewScriptNode();
      BuildNot(*node, "not", equal);
    }
    left = {node, false};
  }
}

// relational = shift (("<=" | ">=" | "<" | ">") shift)*
ScriptCompiler::Expr ScriptCompiler::ParseRelational() {
  Expr left = ParseShift();
  for (;;) {
    reader_.SkipBlanks();
    const char c = reader_.Cur();
    const char a = reader_.Ahead();
    if (!((c == '<' || c == '>') && a != '<' && a != '>')) return left;
    const char* command;
    if (a == '=') {
      command = c == '<' ? "<=" : ">=";
      reader_.Advance(2);
    } else {
      command = c == '<' ? "<" : ">";
      reader_.Advance();
    }
    left = {Binary(command, left.tree, ParseShift().tree), false};
  }
}

// shift = additive ((">>" | "<<") additive)*      no command: the right operand stays
ScriptCompiler::Expr ScriptCompiler::ParseShift() {
  Expr left = ParseAdditive();
  for (;;) {
    reader_.SkipBlanks();
    const char c = reader_.Cur();
    if (!((c == '>' || c == '<') && reader_.Ahead() == c)) return left;
    reader_.Advance(2);
    if (c == '>') reader_.ReportUnsupported();
    left = {ParseAdditive().tree, false};
  }
}

// additive = multiplicative (("+" | "-") multiplicative)*
ScriptCompiler::Expr ScriptCompiler::ParseAdditive() {
  Expr left = ParseMultiplicative();
  for (;;) {
    reader_.SkipBlanks();
    const char c = reader_.Cur();
    if (!((c == '+' || c == '-') && reader_.Ahead() != '=')) return left;
    reader_.Advance();
    left = {Binary(c == '+' ? "+" : "-", left.tree, ParseMultiplicative().tree), false};
  }
}

// multiplicative = lnot (("*" | "/" | "%") prefix)*
ScriptCompiler::Expr ScriptCompiler::ParseMultiplicative() {
  Expr left = ParseLogicalNot();
  for (;;) {
    reader_.SkipBlanks();
    const char c = reader_.Cur();
    if (c != '*' && c != '/' && c != '%') return left;
    reader_.Advance();
    const char command[2] = {c, '\0'};
    left = {Binary(command, left.tree, ParsePrefix().tree), false};
  }
}

// lnot = "!" bnot | bnot
ScriptCompiler::Expr ScriptCompiler::ParseLogicalNot() {
  reader_.SkipBlanks();
  if (!(reader_.Cur() == '!' && reader_.Ahead() != '=')) return ParseBitNot();
  reader_.Advance();
  ScriptNode* operand = ParseBitNot().tree;
  if (operand == nullptr) return {};
  ScriptNode* node = NewScriptNode();
  BuildNot(*node, "not", operand);
  return {node, false};
}

// bnot = "~" prefix | prefix
ScriptCompiler::Expr ScriptCompiler::ParseBitNot() {
  reader_.SkipBlanks();
  if (!(reader_.Cur() == '~' && reader_.Ahead() != '=')) return ParsePrefix();
  reader_.Advance();
  ScriptNode* operand = ParsePrefix().tree;
  if (operand == nullptr) return {};
  ScriptNode* node = NewScriptNode();
  BuildNot(*node, "not", operand);
  return {node, false};
}

// prefix = ("++" | "--" | "-" | "*" | "&") prefix | postfix
// No increment is compiled: ++x is x. A minus before a literal negates it;
// before anything else it is 0 - value.
ScriptCompiler::Expr ScriptCompiler::ParsePrefix() {
  reader_.SkipBlanks();
  const char c = reader_.Cur();
  const char a = reader_.Ahead();
  if ((c == '+' && a == '+') || (c == '-' && a == '-')) {
    Nest nest(*this);
    const size_t at = reader_.Position();
    const uint64_t serial = reader_.LineSerial();
    reader_.Advance(2);
    const size_t operandAt = reader_.Position();
    const Expr operand = ParsePrefix();
    if (!operand.assignable) {
      reader_.ReportError("must be lvalue");
      return {operand.tree, false};
    }
    // Scripts have no increment: the operand would be left unchanged.
    ReportIncrement(c, serial == reader_.LineSerial() ? at : reader_.Position(),
                    serial == reader_.LineSerial()
                        ? reader_.Line().substr(operandAt, reader_.Position() - operandAt)
                        : std::string());
    return {};
  }
  if (c == '-') {
    Nest nest(*this);
    reader_.Advance();
    const Expr operand = ParsePrefix();
    if (operand.tree == nullptr) return {};
    if (operand.tree->code == kCodeLit && !operand.tree->values.empty()) {
      operand.tree->values[0] =
          static_cast<int32_t>(0u - static_cast<uint32_t>(operand.tree->values[0]));
      return {operand.tree, false};
    }
    if (!HasCommand("-")) {
      ScriptNode* node = NewScriptNode();
      BuildNot(*node, "not", operand.tree);
      return {node, false};
    }
    ScriptNode* zero = NewScriptNode();
    BuildLiteral(*zero, "lit", 0);
    return {Binary("-", zero, operand.tree), false};
  }
  if (c == '*') {
    Nest nest(*this);
    reader_.Advance();
    Expr operand = ParsePrefix();
    operand.assignable = operand.tree != nullptr;
    return operand;
  }
  if (c == '&') {
    Nest nest(*this);
    reader_.Advance();
    const Expr operand = ParsePrefix();
    if (!operand.assignable) reader_.ReportError("illegal address");
    return {operand.tree, false};
  }
  return ParsePostfix();
}

// postfix = primary ("(" arguments ")")* ("++" | "--")?
ScriptCompiler::Expr ScriptCompiler::ParsePostfix() {
  Expr e = ParsePrimary();
  while (reader_.MatchText("(")) e = {CompileCall(e.tree), false};
  reader_.SkipBlanks();
  const char c = reader_.Cur();
  if ((c == '+' || c == '-') && reader_.Ahead() == c) {
    const size_t at = reader_.Position();
    reader_.Advance(2);
    if (!e.assignable) {
      reader_.ReportError("must be lvalue");
      return {e.tree, false};
    }
    // What can be assigned to is a variable: the name read last, as written.
    std::string operand;
    if (nameSerial_ == reader_.LineSerial()) {
      const std::string_view line = reader_.Line();
      size_t end = nameAt_;
      while (end < line.size() && IsIdentChar(line[end])) ++end;
      operand = line.substr(nameAt_, end - nameAt_);
    }
    ReportIncrement(c, at, operand);
    return {};
  }
  return e;
}

// primary = "(" assignment ")" | name | constant | char-constant | string
ScriptCompiler::Expr ScriptCompiler::ParsePrimary() {
  if (reader_.MatchText("(")) {
    Expr inner = ParseAssignment();
    reader_.ExpectText(")");
    return inner;
  }
  if (const std::optional<std::string> name = ReadName()) {
    if (current_ != nullptr && current_->HasVariable(*name)) {
      // A parameter or local: a script variable of its own per function.
      ScriptNode* node = NewScriptNode();
      BuildVariable(*node, "var", LocalVariableName(*current_, *name));
      const bool isLocal = current_->localNames.count(*name) != 0;
      return {node, true, static_cast<int8_t>(isLocal ? kTypeInt : 0)};
    }
    const Symbol* symbol = symbols_.Find(*name);
    if (symbol != nullptr && symbol->kind != kSymFunction) {
      ScriptNode* node = NewScriptNode();
      BuildVariable(*node, "var", *name);
      return {node, symbol->kind != kSymArray, symbol->type};
    }
    // A function's name, or one not yet known: the callee of the call that
    // must follow. Anything else would reach the map as a string, which the
    // game cannot run: a name that is nothing is an error.
    const size_t at = nameAt_;
    const uint64_t serial = nameSerial_;
    reader_.SkipBlanks();
    if (reader_.Cur() != '(') {
      const std::string message =
          FindFunction(*name) != nullptr || FindLibraryFunction(*name) >= 0
              ? Format("'%s' is a function: call it as %s(...)", name->c_str(), name->c_str())
              : Format("'%s' is not declared", name->c_str());
      if (serial == reader_.LineSerial()) {
        reader_.ReportErrorAt(at, message);
      } else {
        reader_.ReportError(message);
      }
      return {};
    }
    DeclareGlobal(*name, kSymFunction, kTypeInt, 0);
    ScriptNode* node = NewScriptNode();
    BuildString(*node, "krt_string", *name);
    return {node, false};
  }
  int32_t value = 0;
  if (ReadConstantExpression(value) || ReadCharConstant(value)) {
    ScriptNode* node = NewScriptNode();
    BuildLiteral(*node, "lit", value);
    return {node, false};
  }
  std::string text;
  if (ReadStringLiteral(text)) {
    ScriptNode* node = NewScriptNode();
    BuildString(*node, "krt_string", text);
    return {node, false};
  }
  reader_.ReportError("invalid expression");
  reader_.SkipToken();
  return {};
}

}  // namespace mw
