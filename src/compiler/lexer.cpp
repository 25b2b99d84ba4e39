// Names, numbers, character constants, string literals, macro values and
// the declarations that fill the symbol table.
//
// Numeric constants are folded while they are read: a run of numbers joined
// by "+ - * / %" becomes one value, strictly from left to right and with
// 32-bit wrap-around, so 2 + 3 * 4 is 20. A zero divisor, or the most
// negative value divided by -1, has no 32-bit result: it is reported and
// folds to 0.
#include <climits>
#include <cstdint>

#include "base/error.h"
#include "compiler/script_compiler.h"

namespace mw {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Escape(char c, bool withNul) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'b':
      return '\b';
    case 'r':
      return '\r';
    case '0':
      return withNul ? '\0' : '0';
    default:
      return c;
  }
}

}  // namespace

std::optional<std::string> ScriptCompiler::ReadName() {
  reader_.SkipBlanks();
  nameAt_ = reader_.Position();
  nameSerial_ = reader_.LineSerial();
  if (!IsLetterChar(reader_.Cur())) return std::nullopt;
  std::string name;
  while (IsIdentChar(reader_.Cur())) {
    if (name.size() == kMaxWordChars) {
      reader_.ReportError("too long identifier, truncated");
      while (IsIdentChar(reader_.Cur())) reader_.Advance();
      break;
    }
    name.push_back(reader_.TakeChar());
  }
  return name;
}

// sign* digit+: the signs may stand apart ("- -5" is 5); digits wrap.
bool ScriptCompiler::ReadNumber(int32_t& value) {
  bool negative = false;
  for (;;) {
    if (reader_.MatchText("+")) continue;
    if (reader_.MatchText("-")) {
      negative = !negative;
      continue;
    }
    break;
  }
  if (!IsDigit(reader_.Cur())) return false;
  uint32_t v = 0;
  while (IsDigit(reader_.Cur())) v = v * 10u + static_cast<uint32_t>(reader_.TakeChar() - '0');
  value = static_cast<int32_t>(negative ? 0u - v : v);
  return true;
}

int32_t ScriptCompiler::Fold(int32_t left, char op, int32_t right) {
  const auto l = static_cast<uint32_t>(left);
  const auto r = static_cast<uint32_t>(right);
  switch (op) {
    case '+':
      return static_cast<int32_t>(l + r);
    case '-':
      return static_cast<int32_t>(l - r);
    case '*':
      return static_cast<int32_t>(l * r);
    default:
      break;
  }
  if (right == 0) {
    reader_.ReportError("division by zero in constant expression");
    return 0;
  }
  if (left == INT32_MIN && right == -1) {
    reader_.ReportError("overflow in constant expression");
    return 0;
  }
  return op == '/' ? left / right : left % right;
}

// number (spaces ("+" | "-" | "*" | "/" | "%") number)*, folded left to right
bool ScriptCompiler::ReadConstantExpression(int32_t& value) {
  if (!ReadNumber(value)) return false;
  for (;;) {
    reader_.SkipSpacesInLine();
    const char op = reader_.Cur();
    if (op != '+' && op != '-' && op != '*' && op != '/' && op != '%') break;
    const size_t at = reader_.Position();
    const uint64_t serial = reader_.LineSerial();
    reader_.Advance();
    int32_t right = 0;
    if (!ReadNumber(right)) {
      // Not a constant after all: the operator is left to the parser.
      if (reader_.LineSerial() == serial) reader_.Rewind(at);
      break;
    }
    value = Fold(value, op, right);
  }
  return true;
}

// "'" (char | "\" char) "'"; the byte taken as a signed 8-bit value
bool ScriptCompiler::ReadCharConstant(int32_t& value) {
  if (!reader_.MatchText("'")) return false;
  char c = reader_.TakeChar();
  if (c == '\\') c = Escape(reader_.TakeChar(), true);
  if (!reader_.MatchText("'")) return false;
  value = static_cast<int8_t>(c);
  return true;
}

// '"' (char | "\" char)* '"', stored once in the string space
bool ScriptCompiler::ReadStringLiteral(std::string& text) {
  if (!reader_.MatchText("\"")) return false;
  text.clear();
  for (;;) {
    if (reader_.LineExhausted()) {
      reader_.ReportError("Abnormal end of string.");
      break;
    }
    char c = reader_.TakeChar();
    if (c == '"') break;
    if (c == '\\') {
      if (reader_.LineExhausted()) {
        reader_.ReportError("Abnormal end of string.");
        break;
      }
      c = Escape(reader_.TakeChar(), false);
    }
    text.push_back(c);
  }
  if (strings_.Find(text)) return true;
  const size_t stored = strings_.Append(text);
  if (stored < text.size()) {
    // The literal keeps what was stored of it.
    reader_.ReportError("string space exhausted");
    text.resize(stored);
  }
  return true;
}

std::optional<int32_t> ScriptCompiler::MacroNumber(std::string_view body) {
  size_t i = 0;
  auto number = [&](int32_t& v) {
    bool negative = false;
    for (;;) {
      while (i < body.size() && IsBlankChar(body[i])) ++i;
      if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
        negative ^= body[i] == '-';
        ++i;
        continue;
      }
      break;
    }
    if (i >= body.size() || !IsDigit(body[i])) return false;
    uint32_t u = 0;
    while (i < body.size() && IsDigit(body[i]))
      u = u * 10u + static_cast<uint32_t>(body[i++] - '0');
    v = static_cast<int32_t>(negative ? 0u - u : u);
    return true;
  };
  int32_t value = 0;
  if (!number(value)) return std::nullopt;
  for (;;) {
    while (i < body.size() && body[i] == ' ') ++i;
    if (i >= body.size()) break;
    const char op = body[i];
    if (op != '+' && op != '-' && op != '*' && op != '/' && op != '%') break;
    const size_t at = i++;
    int32_t right = 0;
    if (!number(right)) {
      i = at;
      break;
    }
    // A macro's value is read for the function that uses it: a mistake in
    // the body is the macro's own and leaves the function's reading alone.
    const bool recovering = reader_.Recovering();
    value = Fold(value, op, right);
    if (!recovering) reader_.EndRecovery();
  }
  return value;
}

std::optional<std::string> ScriptCompiler::MacroString(std::string_view body) {
  size_t i = 0;
  while (i < body.size() && IsBlankChar(body[i])) ++i;
  if (i >= body.size() || body[i] != '"') return std::nullopt;
  ++i;
  std::string text;
  for (;;) {
    if (i >= body.size()) {
      reader_.ReportLineError("Abnormal end of string.");
      break;
    }
    char c = body[i++];
    if (c == '"') break;
    if (c == '\\') {
      if (i >= body.size()) {
        reader_.ReportLineError("Abnormal end of string.");
        break;
      }
      c = Escape(body[i++], false);
    }
    text.push_back(c);
  }
  return text;
}

void ScriptCompiler::ReportIllegalName() {
  reader_.ReportError("illegal symbol name");
  reader_.SkipToken();
}

void ScriptCompiler::ReportAlreadyDefined(std::string_view name) {
  const bool shown = reader_.WillShowReport();
  reader_.ReportError("already defined:");
  if (shown) reader_.DumpNote(name);
}

Symbol* ScriptCompiler::DeclareGlobal(std::string_view name, int8_t kind, int8_t type,
                                      int32_t size) {
  if (Symbol* existing = symbols_.Find(name)) return existing;
  Symbol* s = symbols_.Add(name, kind, type, size);
  if (s == nullptr) {
    reader_.ReportError("global symbol table overflow");
    return nullptr;
  }
  // Variables become script variables of their type; functions are no
  // variables, so the include file does not declare them.
  if (kind != kSymFunction && input_.variables != nullptr) {
    input_.variables->RegisterVariable(LString(name), type == kTypeBool ? 2 : 1);
  }
  return s;
}

// declarator ("," declarator)*   where declarator = ["*"] name ["[" [constant] "]"]
void ScriptCompiler::DeclareGlobals(int8_t type) {
  if (reader_.AtStatementEnd()) return;
  do {
    int8_t kind = kSymVariable;
    int32_t size = 1;
    if (reader_.MatchText("*")) {
      kind = kSymPointer;
      size = 0;
    }
    const std::optional<std::string> name = ReadName();
    if (!name) {
      ReportIllegalName();
      continue;
    }
    if (reader_.MatchText("[")) {
      if (reader_.MatchText("]")) {
        kind = kSymPointer;
        size = 0;
      } else {
        int32_t n = 0;
        if (!ReadConstantExpression(n)) {
          reader_.ReportError("mast be constant expression");
          n = 1;
        } else if (n < 0) {
          reader_.ReportError("negative size illegal");
          n = n == INT32_MIN ? INT32_MAX : -n;
        }
        reader_.ExpectText("]");
        size = n;
        kind = n == 0 ? kSymPointer : kSymArray;
      }
    }
    DeclareGlobal(*name, kind, type, size);
  } while (reader_.MatchText(","));
}

// Inside a function body, after "int": names that become the function's
// script variables. Pointers and arrays have no script form.
void ScriptCompiler::DeclareLocals() {
  do {
    if (reader_.MatchText("*")) reader_.ReportUnsupported();
    const std::optional<std::string> name = ReadName();
    if (!name) {
      ReportIllegalName();
      continue;
    }
    if (current_ == nullptr) continue;
    if (current_->HasVariable(*name)) ReportAlreadyDefined(*name);
    if (reader_.MatchText("[")) {
      reader_.ReportUnsupported();
      // Nothing in the brackets is read as a size.
      while (!reader_.LineExhausted() && reader_.Cur() != ']') reader_.Advance();
      if (reader_.Cur() == ']') reader_.Advance();
    }
    current_->locals.push_back(*name);
    current_->localNames.insert(*name);
  } while (reader_.MatchText(","));
}

// "char" name: a variable that stands for a bomb object of the map.
void ScriptCompiler::DeclareBomb() {
  const std::optional<std::string> name = ReadName();
  if (!name) {
    ReportIllegalName();
    return;
  }
  const Symbol* symbol = DeclareGlobal(*name, kSymVariable, kTypeInt, 0);
  if (!reader_.AtStatementEnd()) return;
  BombDeclaration bomb;
  bomb.name = *name;
  bomb.symbolMade = symbol != nullptr;
  bomb.macros = ControlMacros();
  if (input_.observer != nullptr) input_.observer->BombDeclared(*this, bomb);
  if (input_.keepFunctions) summary_.bombs.push_back(std::move(bomb));
}

std::vector<ControlMacro> ScriptCompiler::ControlMacros() const {
  std::vector<ControlMacro> macros;
  for (const char* name : kControlMacroNames) {
    if (const std::string* body = reader_.FindMacro(name)) macros.push_back({name, *body});
  }
  return macros;
}

std::string ScriptCompiler::LocalVariableName(const ScriptFunction& f,
                                              std::string_view variable) const {
  return Format("%s_%s_%010i_%010i_%.*s", "krt", f.name.c_str(), f.line, f.column,
                static_cast<int>(variable.size()), variable.data());
}

}  // namespace mw
