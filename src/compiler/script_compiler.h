// The compiler proper: the readers of names and constants, the expression
// parser (one routine per precedence level), statements, calls and the top
// level, over the cursor of SourceReader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "campaign/model.h"
#include "compiler/compiler.h"
#include "compiler/source_reader.h"
#include "compiler/symbols.h"

namespace mw {

// Parentheses, prefix operators, assignments and statements nested deeper
// than this are refused ("nesting too deep"): the parser recurses once per
// level, and the stack must hold in every build.
inline constexpr int kMaxNesting = 1000;

// The library function of that name (its index in StdFunctionTable), or -1.
int FindLibraryFunction(std::string_view name);

// One function named in the source.
struct ScriptFunction {
  std::string name;
  int32_t line = 0;
  int32_t column = 0;
  std::vector<std::string> parameters;  // in the order added; the head is the back
  std::vector<std::string> locals;      // likewise
  NameIndex<int> parameterIndex;        // name -> position in `parameters`
  std::unordered_set<std::string> localNames;
  bool custom = false;
  bool declared = false;
  bool hasBody = false;
  int32_t mapNumber = 0;
  int32_t eventType = 0;
  EventRecord event;

  bool HasVariable(std::string_view n) const {
    return parameterIndex.find(n) != parameterIndex.end() ||
           localNames.find(std::string(n)) != localNames.end();
  }
};

class ScriptCompiler {
 public:
  ScriptCompiler(std::ostream* dump, const CompileInput& input);

  void Run(std::string text, const std::string& sourceName);
  CompileSummary TakeSummary();

  // ---- what the attach step uses
  SourceReader& Reader() { return reader_; }
  // The value of a macro body read as a constant (signs, digits, "+ - * / %"
  // folded from left to right); nothing when it does not start with a number.
  std::optional<int32_t> MacroNumber(std::string_view body);
  // The string a macro body holds, decoded; nothing when it is no string.
  std::optional<std::string> MacroString(std::string_view body);
  ScriptFunction* FindFunction(std::string_view name);
  const std::vector<std::unique_ptr<ScriptFunction>>& Functions() const { return functions_; }
  std::string LocalVariableName(const ScriptFunction& f, std::string_view variable) const;

 private:
  struct Expr {
    ScriptNode* tree = nullptr;
    bool assignable = false;
    // For a variable reference: the declared type of the variable (bool or
    // int), 0 for a parameter, whose type is not declared.
    int8_t varType = 0;
  };
  struct NestingTooDeep {};
  class Nest;

  // ---- lexer
  std::optional<std::string> ReadName();
  bool ReadNumber(int32_t& value);
  bool ReadConstantExpression(int32_t& value);
  bool ReadCharConstant(int32_t& value);
  bool ReadStringLiteral(std::string& text);
  int32_t Fold(int32_t left, char op, int32_t right);
  void ReportIllegalName();
  void ReportAlreadyDefined(std::string_view name);
  Symbol* DeclareGlobal(std::string_view name, int8_t kind, int8_t type, int32_t size);
  void DeclareGlobals(int8_t type);
  void DeclareLocals();
  void DeclareBomb();
  std::vector<ControlMacro> ControlMacros() const;

  // ---- expressions
  ScriptNode* ParseExpression();
  Expr ParseAssignment();
  Expr ParseCompoundAssignment();
  Expr ParseLogicalOr();
  Expr ParseLogicalAnd();
  Expr ParseBitOr();
  Expr ParseBitXor();
  Expr ParseBitAnd();
  Expr ParseEquality();
  Expr ParseRelational();
  Expr ParseShift();
  Expr ParseAdditive();
  Expr ParseMultiplicative();
  Expr ParseLogicalNot();
  Expr ParseBitNot();
  Expr ParsePrefix();
  Expr ParsePostfix();
  Expr ParsePrimary();
  ScriptNode* Binary(const char* command, ScriptNode* left, ScriptNode* right);
  ScriptNode* Assignment(std::string_view variable, ScriptNode* value, int8_t targetType);

  // ---- statements and calls
  void CompileTopLevel();
  void CompileFunction();
  ScriptNode* CompileStatement();
  ScriptNode* CompileBlock(const SourceLocation& open);
  ScriptNode* CompileIf();
  ScriptNode* CompileCall(ScriptNode* callee);
  ScriptNode* CompileLibraryCall(ScriptNode* callee, int function);
  ScriptNode* CompileCustomCall(ScriptNode* callee, ScriptFunction& f);
  bool CheckLibraryArguments(int function, const std::vector<ScriptNode*>& args);
  // The arguments of a call up to and with its ")": at most `limit`, each
  // checked by `accept` (which reports its own error) as soon as it is read.
  // `kind` names the call in the messages ("standard", "custom"). Nothing
  // when an error was reported.
  std::optional<std::vector<ScriptNode*>> ReadCallArguments(
      int limit, const char* kind, const std::function<bool(const ScriptNode&, size_t)>& accept);
  ScriptNode* Abandon(ScriptNode* callee);
  // ---- recovery and suggestions
  void EndStatement();
  void ReportUnclosed(const SourceLocation& open);
  bool RestIsDefinitionHead() const;
  void ReportIncrement(char op, size_t at, std::string operand);
  std::string NearestFunctionName(std::string_view name) const;
  void CheckControlMacroName();

  SourceReader reader_;
  CompileInput input_;
  SymbolTable symbols_;
  StringSpace strings_;
  std::vector<std::unique_ptr<ScriptFunction>> functions_;  // in creation order
  NameIndex<ScriptFunction*> functionIndex_;                // the newest of each name
  ScriptFunction* current_ = nullptr;
  int nesting_ = 0;
  // Blocks open now, and when "nesting too deep" unwound the parse; the "{"
  // of the innermost open block. CompileBlock's scope keeps both, so they
  // are back to none when an item ends, thrown out of or not. unclosed_ is
  // set once an unclosed block was reported, until the top level goes on
  // after it.
  int openBlocks_ = 0;
  int openBlocksAtThrow_ = 0;
  const SourceLocation* unclosedOpen_ = nullptr;
  bool unclosed_ = false;
  // Where the name that ParsePrimary read last starts, and the expression
  // statement being read; set when that statement turned out to be the head
  // of a function definition.
  size_t nameAt_ = 0;
  uint64_t nameSerial_ = 0;
  size_t statementAt_ = 0;
  uint64_t statementSerial_ = 0;
  bool headInBody_ = false;
  CompileSummary summary_;
};

// Counts one level of nesting while it lives; past kMaxNesting it reports
// "nesting too deep" and unwinds the parse of the whole item.
class ScriptCompiler::Nest {
 public:
  explicit Nest(ScriptCompiler& c) : c_(c) {
    if (++c_.nesting_ > kMaxNesting) {
      c_.reader_.ReportError("nesting too deep");
      --c_.nesting_;
      c_.openBlocksAtThrow_ = c_.openBlocks_;
      throw NestingTooDeep{};
    }
  }
  ~Nest() { --c_.nesting_; }
  Nest(const Nest&) = delete;
  Nest& operator=(const Nest&) = delete;

 private:
  ScriptCompiler& c_;
};

}  // namespace mw
