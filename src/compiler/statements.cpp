// The grammar above expressions: the top level of a source file, function
// definitions, statements, and the calls of library and custom functions.
//
// The language has no loops and no return values: a function body is a tree
// of commands that the game runs when the event fires. A block becomes a
// "seq" of its statements, except that a block opening with f_Text(...)
// becomes that "text" command carrying the statements after it (the game
// shows the message, then runs them). An if whose condition is f_Ask(...)
// or f_Fight(...) becomes that command with the two branches hung on it.
#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_set>

#include "base/error.h"
#include "compiler/script_compiler.h"
#include "script/builders.h"
#include "script/command_table.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "script/name_tables.h"

namespace mw {
namespace {

constexpr int32_t kTriggerableEventType = 2;
constexpr int kMaxCountedChildren = INT16_MAX;

// Library functions by name, built once from the table.
const NameIndex<int>& LibraryFunctions() {
  static const NameIndex<int> index = [] {
    NameIndex<int> m;
    for (int i = 0; i < kCommandCount; ++i) {
      if (StdFunctionTable[i].function != nullptr) m.emplace(StdFunctionTable[i].function, i);
    }
    return m;
  }();
  return index;
}

ScriptNode* EmptySequence() {
  ScriptNode* seq = NewScriptNode();
  BuildSequence(*seq, "seq", 0, nullptr);
  return seq;
}

// A "seq" of the `count` nodes chained from `first`. A child count is 16
// bits: a longer chain is grouped into nested sequences, which run the same.
ScriptNode* MakeSequence(ScriptNode* first, int count) {
  Arena& arena = ScriptArena();
  while (count > kMaxCountedChildren) {
    ScriptNode* groups = nullptr;
    ScriptNode** tail = &groups;
    int groupCount = 0;
    ScriptNode* p = first;
    while (p != nullptr) {
      ScriptNode* groupFirst = p;
      int n = 1;
      while (n < kMaxCountedChildren && p->Next() != nullptr) {
        p = p->Next();
        ++n;
      }
      ScriptNode* rest = p->Next();
      p->SetNext(arena, nullptr);
      ScriptNode* group = NewScriptNode();
      BuildSequence(*group, "seq", static_cast<int16_t>(n), groupFirst);
      *tail = group;
      tail = &group->More(arena).next;
      ++groupCount;
      p = rest;
    }
    first = groups;
    count = groupCount;
  }
  ScriptNode* seq = NewScriptNode();
  BuildSequence(*seq, "seq", static_cast<int16_t>(count), first);
  return seq;
}

}  // namespace

int FindLibraryFunction(std::string_view name) {
  const auto it = LibraryFunctions().find(name);
  return it == LibraryFunctions().end() ? -1 : it->second;
}

namespace {

// The edit distance of two names, letters compared without case, or
// `limit` + 1 when it is greater than `limit`.
size_t NameDistance(std::string_view a, std::string_view b, size_t limit) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    size_t best = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      row[j] = std::min({row[j - 1] + 1, above + 1, diagonal + cost});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

// The candidate nearest to `name` (letters compared without case), when it
// is near enough to be what was meant; else empty.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates) {
  // Up to a third of the name may be mistyped, and at least two letters.
  const size_t limit = std::max<size_t>(2, name.size() / 3);
  std::string_view best;
  size_t bestDistance = limit + 1;
  for (std::string_view candidate : candidates) {
    const size_t d = NameDistance(name, candidate, std::min(limit, bestDistance));
    if (d < bestDistance && d > 0) {
      bestDistance = d;
      best = candidate;
    }
  }
  return std::string(best);
}

}  // namespace

std::string ScriptCompiler::NearestFunctionName(std::string_view name) const {
  std::vector<std::string_view> candidates;
  for (int i = 0; i < kCommandCount; ++i) {
    if (StdFunctionTable[i].function != nullptr) candidates.push_back(StdFunctionTable[i].function);
  }
  for (const auto& f : functions_) candidates.push_back(f->name);
  return NearestName(name, candidates);
}

// A #define of a name that looks like a control macro but is none is most
// likely a misspelt one, whose value the function would silently lack.
// Warned of once, where the name is first defined: the source redefines
// the control macros before every function.
void ScriptCompiler::CheckControlMacroName() {
  if (!reader_.LastDefinedIsNew()) return;
  const std::string& name = reader_.LastDefinedName();
  if (!(name.starts_with("EVENT_") || name.starts_with("POSITION_") ||
        name.starts_with("WANDER_"))) {
    return;
  }
  // The source defines control macros before every function: known names
  // are told by one lookup. The patrol modes are values the include file
  // defines.
  static const std::unordered_set<std::string_view> kKnown = [] {
    std::unordered_set<std::string_view> known(std::begin(kControlMacroNames),
                                               std::end(kControlMacroNames));
    for (const names::NameRow& mode : names::kWanderModes) known.insert(mode.name);
    return known;
  }();
  if (kKnown.count(name) != 0) return;
  const std::vector<std::string_view> controls(std::begin(kControlMacroNames),
                                               std::end(kControlMacroNames));
  const std::string nearest = NearestName(name, controls);
  std::string message = Format("'%s' is not a control macro", name.c_str());
  if (!nearest.empty()) message += Format(": did you mean %s?", nearest.c_str());
  reader_.ReportWarning(reader_.LastDefinedAt(), message);
}

// ---- top level ------------------------------------------------------------------

// file = item*   item = "bool" globals ";" | "int" globals ";" | "char" bomb ";"
//                       | "#include" ... | "#define" ... | "#undef" ... | function
void ScriptCompiler::CompileTopLevel() {
  do {
    try {
      if (reader_.MatchWord("bool")) {
        DeclareGlobals(kTypeBool);
        reader_.ExpectSemicolon();
      } else if (reader_.MatchWord("int")) {
        DeclareGlobals(kTypeInt);
        reader_.ExpectSemicolon();
      } else if (reader_.MatchWord("char")) {
        DeclareBomb();
        reader_.ExpectSemicolon();
      } else if (reader_.MatchText("#include")) {
        reader_.IncludeDirective();
        reader_.EndRecovery();  // a directive's mistakes end with its line
      } else if (reader_.MatchText("#define")) {
        reader_.DefineDirective();
        reader_.EndRecovery();
        CheckControlMacroName();
      } else if (reader_.MatchText("#undef")) {
        reader_.UndefDirective();
        reader_.EndRecovery();
      } else if (reader_.Cur() == '}') {
        reader_.ReportErrorAt(reader_.Position(), "unexpected '}': it closes no block");
        reader_.Advance();
        reader_.EndRecovery();
      } else {
        CompileFunction();
      }
    } catch (const NestingTooDeep&) {
      // Reported where the bound was met; the rest of the item, down to the
      // "}" of the function's body, is skipped: what follows in it cannot
      // be read as statements of anything.
      nesting_ = 0;
      current_ = nullptr;
      reader_.BeginRecovery();
      reader_.SkipToStatementEnd(openBlocksAtThrow_);
      reader_.EndRecovery();
    }
    // An item with a mistake ends at its ";" or at the "}" of its body.
    if (reader_.Recovering()) {
      reader_.SkipToStatementEnd();
      reader_.EndRecovery();
    }
    unclosed_ = false;
    reader_.EndItem();
    reader_.SkipBlanks();
  } while (!reader_.EndOfInput());
  if (input_.observer != nullptr) input_.observer->SourceEnded(*this);
}

ScriptFunction* ScriptCompiler::FindFunction(std::string_view name) {
  const auto it = functionIndex_.find(name);
  return it == functionIndex_.end() ? nullptr : it->second;
}

// function = name "(" [name ("," name)*] ")" statement
void ScriptCompiler::CompileFunction() {
  const std::optional<std::string> name = ReadName();
  if (!name) {
    reader_.ReportError("illegal function or declaration");
    reader_.DiscardLine();
    reader_.EndRecovery();  // the line was the item
    return;
  }
  const std::string* mapMacro = reader_.FindMacro("MAP_NUMBER");
  if (mapMacro == nullptr) {
    reader_.ReportError("MAP_NUMBER macro is not defined");
    return;
  }
  const std::optional<int32_t> mapNumber = MacroNumber(*mapMacro);
  if (!mapNumber) {
    reader_.ReportErrorAtMacro("MAP_NUMBER", "MAP_NUMBER macro is not a numeric expression");
    return;
  }
  if (*mapNumber < 0 || *mapNumber >= input_.mapCount) {
    reader_.ReportError("MAP_NUMBER value is out of real maps number");
    return;
  }
  bool custom = true;
  int32_t eventType = kTriggerableEventType;
  if (const std::string* typeMacro = reader_.FindMacro("EVENT_TYPE")) {
    const std::optional<int32_t> type = MacroNumber(*typeMacro);
    if (!type) {
      reader_.ReportErrorAtMacro("EVENT_TYPE", "EVENT_TYPE macro is not a numeric expression");
      return;
    }
    custom = false;
    eventType = *type;
  }
  if (FindLibraryFunction(*name) >= 0) {
    reader_.ReportError("There is an internal function with the same name.");
    return;
  }
  ScriptFunction* f = symbols_.Find(*name) != nullptr ? FindFunction(*name) : nullptr;
  DeclareGlobal(*name, kSymFunction, kTypeInt, 4);
  // Without its "(" this is no function: the item is skipped to its ";" or
  // the "}" of its body.
  if (!reader_.MatchText("(")) {
    reader_.ReportError("missing opening parenthesis");
    return;
  }
  if (f == nullptr) {
    auto created = std::make_unique<ScriptFunction>();
    created->name = *name;
    created->line = reader_.LineCounter();
    created->column = static_cast<int32_t>(reader_.Position());
    f = created.get();
    functions_.push_back(std::move(created));
    functionIndex_[*name] = f;
  }
  f->mapNumber = *mapNumber;
  f->custom = custom;
  f->eventType = eventType;

  bool closed = false;
  while (!(closed = reader_.MatchText(")")) && !reader_.AtStatementEnd()) {
    if (const std::optional<std::string> parameter = ReadName()) {
      const bool known = f->parameterIndex.find(*parameter) != f->parameterIndex.end();
      if (!f->declared) {
        if (known) {
          ReportAlreadyDefined(*parameter);
        } else {
          f->parameterIndex.emplace(*parameter, static_cast<int>(f->parameters.size()));
          f->parameters.push_back(*parameter);
        }
      } else if (!known) {
        reader_.ReportError("redefinition of parameter");
      }
    } else {
      // The rest of the list is unreadable: the body's statement skips it.
      reader_.ReportError("illegal argument name");
      break;
    }
    reader_.SkipBlanks();
    if (reader_.Cur() != ')' && !reader_.MatchText(",")) reader_.ReportError("expected comma");
  }

  // A list that was read to its ")" leaves the body to be read as written;
  // one that broke off leaves the item to the top level's recovery.
  if (closed) reader_.EndRecovery();
  if (reader_.Recovering()) return;
  current_ = f;
  ScriptNode* body = CompileStatement();
  current_ = nullptr;
  // The body is over, whatever it held: the next item starts clean.
  reader_.EndRecovery();
  f->declared = true;
  if (body == nullptr) return;  // a declaration: nothing is attached
  f->hasBody = true;
  f->event.root = body;
  if (eventType < 1 || eventType > 21) {
    // The run ends here; the map maker is still told where the value was set.
    if (const std::optional<SourceLocation> at = reader_.MacroLocation("EVENT_TYPE")) {
      reader_.ReportFatalAt(
          *at, Format("EVENT_TYPE %i is not an event type: they run from 1 to 21", eventType));
    }
    FatalError("Unknown event type for script");
  }

  if (input_.observer == nullptr && !input_.keepFunctions) return;
  CompiledFunction compiled;
  compiled.name = f->name;
  compiled.tree = body;
  compiled.eventType = eventType;
  compiled.custom = custom;
  compiled.mapNumber = *mapNumber;
  compiled.line = f->line;
  compiled.column = f->column;
  compiled.parameters.assign(f->parameters.rbegin(), f->parameters.rend());
  compiled.locals.assign(f->locals.rbegin(), f->locals.rend());
  compiled.macros = ControlMacros();
  if (input_.observer != nullptr) {
    input_.observer->FunctionCompiled(*this, compiled);
    reader_.EndRecovery();  // the placement's mistakes end with it
  }
  if (input_.keepFunctions) summary_.functions.push_back(std::move(compiled));
}

// ---- statements ---------------------------------------------------------------------

namespace {

// "(" and ")" with nothing but blanks between them, at the start of `rest`.
bool IsEmptyParentheses(std::string_view rest) {
  if (rest.empty() || rest[0] != '(') return false;
  const size_t close = rest.find_first_not_of(" \t", 1);
  return close != std::string_view::npos && rest[close] == ')';
}

// Statements of C that scripts do not have, and what to write instead.
struct MissingStatement {
  std::string_view keyword;
  const char* hint;
};
constexpr MissingStatement kMissingStatements[] = {
    {"while", "scripts have no loops"},
    {"for", "scripts have no loops"},
    {"do", "scripts have no loops"},
    {"switch", "write if ... else if ..."},
    {"case", "write if ... else if ..."},
    {"default", "write if ... else if ..."},
    {"break", "scripts have no loops or switch"},
    {"continue", "scripts have no loops"},
    {"goto", "scripts have no labels"},
};

}  // namespace

void ScriptCompiler::EndStatement() {
  reader_.ExpectSemicolon();
  if (reader_.Recovering()) {
    reader_.SkipToStatementEnd();
    reader_.EndRecovery();
  }
}

// A block that is still open where a directive or the head of a function
// definition starts was never closed: its "}" is missing. Reported once,
// where it opened; every block open then ends there.
void ScriptCompiler::ReportUnclosed(const SourceLocation& open) {
  reader_.EndRecovery();
  reader_.ReportErrorAt(open, Format("'{' of line %i is not closed", open.line),
                        "'{' is not closed");
  reader_.EndRecovery();
  unclosed_ = true;
}

// After the "(" of a call: the rest of the line is a parenthesised list and
// then "{" or nothing, as in the head of a function definition.
bool ScriptCompiler::RestIsDefinitionHead() const {
  const std::string_view rest = reader_.Rest();
  int depth = 1;
  size_t i = 0;
  for (; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"' || c == '\'') {
      const size_t close = rest.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      break;
    }
  }
  if (i >= rest.size()) return false;
  for (++i; i < rest.size() && IsBlankChar(rest[i]); ++i) {
  }
  return i >= rest.size() || rest[i] == '{';
}

// statement = "int" locals ";" | block | "if" ... | "return" [expression] ";" | ";"
//           | expression ";"
ScriptNode* ScriptCompiler::CompileStatement() {
  Nest nest(*this);
  reader_.SkipBlanks();
  if (reader_.EndOfInput() && reader_.LineExhausted()) return nullptr;
  if (reader_.MatchWord("int")) {
    DeclareLocals();
    EndStatement();
    return nullptr;
  }
  if (reader_.Cur() == '{') {
    const SourceLocation open = reader_.Here();
    reader_.Advance();
    return CompileBlock(open);
  }
  if (reader_.MatchWord("if")) return CompileIf();
  if (reader_.MatchWord("return")) {
    // "return();" is how an empty requirement is written: no value, as "return;".
    reader_.SkipSpacesInLine();
    if (IsEmptyParentheses(reader_.Rest())) {
      reader_.Advance(reader_.Rest().find(')') + 1);
      EndStatement();
      return nullptr;
    }
    ScriptNode* tree = reader_.AtStatementEnd() ? nullptr : ParseExpression();
    EndStatement();
    return tree;
  }
  if (reader_.MatchText(";")) {
    reader_.EndRecovery();
    return nullptr;
  }
  const size_t start = reader_.Position();
  // Statements of C are no words of the language: a variable may bear such
  // a name, and then the statement is an expression.
  const std::string_view rest = reader_.Rest();
  size_t wordEnd = 0;
  while (wordEnd < rest.size() && IsIdentChar(rest[wordEnd])) ++wordEnd;
  const std::string_view word = rest.substr(0, wordEnd);
  const auto missing = std::find_if(std::begin(kMissingStatements), std::end(kMissingStatements),
                                    [&](const MissingStatement& m) { return m.keyword == word; });
  const bool isElse = word == "else";
  if ((isElse || missing != std::end(kMissingStatements)) && symbols_.Find(word) == nullptr &&
      (current_ == nullptr || !current_->HasVariable(word))) {
    reader_.Advance(word.size());
    if (isElse) {
      // An "else" where a statement starts belongs to no "if": the braces
      // above it do not pair as the map maker meant (a "}" is missing, or
      // closes the if's block too early). Said as such rather than as an
      // undeclared name; the else-statement is skipped whole.
      reader_.ReportErrorAt(start, "'else' without an 'if' before it: check the braces above it");
      reader_.SkipToStatementEnd();
    } else {
      const std::string message =
          Format("'%.*s' is not a statement of the script language: %s",
                 static_cast<int>(missing->keyword.size()), missing->keyword.data(), missing->hint);
      reader_.ReportErrorAt(start, message);
      reader_.SkipToStatementEnd();
      // do ... while (...); is one statement.
      if (missing->keyword == "do" && reader_.MatchWord("while")) reader_.SkipToStatementEnd();
    }
    reader_.EndRecovery();
    return nullptr;
  }
  const uint64_t serial = reader_.LineSerial();
  statementAt_ = start;
  statementSerial_ = serial;
  ScriptNode* tree = ParseExpression();
  // The head of a function definition (of a name that is nothing yet, or of
  // a declared one followed by "{") stands where a statement should: the
  // body around it was left open. The definition is read from its name.
  const bool knownHead =
      !reader_.Recovering() && reader_.LineSerial() == serial && reader_.Cur() == '{';
  if ((headInBody_ || knownHead) && unclosedOpen_ != nullptr) {
    headInBody_ = false;
    if (reader_.LineSerial() == serial) reader_.Rewind(start);
    ReportUnclosed(*unclosedOpen_);
    return nullptr;
  }
  headInBody_ = false;
  EndStatement();
  return tree;
}

// block = "{" statement* "}"
ScriptNode* ScriptCompiler::CompileBlock(const SourceLocation& open) {
  struct Open {
    ScriptCompiler& c;
    const SourceLocation* outer;
    Open(ScriptCompiler& compiler, const SourceLocation& at)
        : c(compiler), outer(compiler.unclosedOpen_) {
      ++c.openBlocks_;
      c.unclosedOpen_ = &at;
    }
    ~Open() {
      --c.openBlocks_;
      c.unclosedOpen_ = outer;
    }
  } scope(*this, open);
  ScriptNode* first = nullptr;
  ScriptNode** tail = &first;
  int count = 0;
  for (;;) {
    if (unclosed_) break;
    if (reader_.MatchText("}")) break;
    if (reader_.EndOfInput() && reader_.LineExhausted()) {
      ReportUnclosed(open);
      break;
    }
    if (reader_.Cur() == '#') {
      ReportUnclosed(open);
      break;
    }
    ScriptNode* tree = CompileStatement();
    if (tree == nullptr) continue;
    tree->SetNext(ScriptArena(), nullptr);
    *tail = tree;
    tail = &tree->More(ScriptArena()).next;
    ++count;
  }
  // A block that opens with a message that has not been given statements
  // yet carries the rest of the block.
  if (first != nullptr && first->code == kCodeText && !first->childrenInList && first->count == 0) {
    ScriptNode* rest = first->Next();
    int restCount = count - 1;
    first->SetNext(ScriptArena(), nullptr);
    if (restCount > kMaxCountedChildren) {
      rest = MakeSequence(rest, restCount);
      restCount = 1;
    }
    first->SetChain(ScriptArena(), rest);
    first->count = static_cast<int16_t>(restCount);
    first->childrenInList = true;
    return first;
  }
  return MakeSequence(first, count);
}

// if = "if" "(" expression ")" statement ["else" statement]
ScriptNode* ScriptCompiler::CompileIf() {
  reader_.ExpectText("(");
  ScriptNode* condition = ParseExpression();
  reader_.ExpectText(")");
  if (condition == nullptr) {
    condition = NewScriptNode();
    BuildBoolConstant(*condition, "false");
  }
  ScriptNode* thenBranch = CompileStatement();
  if (thenBranch == nullptr) thenBranch = EmptySequence();
  ScriptNode* elseBranch = nullptr;
  if (reader_.MatchWord("else")) elseBranch = CompileStatement();
  if (elseBranch == nullptr) elseBranch = EmptySequence();
  if (condition->code == kCodeAsk || condition->code == kCodeCombat) {
    condition->children.Assign(ScriptArena(), {thenBranch, elseBranch});
    return condition;
  }
  ScriptNode* node = NewScriptNode();
  BuildIf(*node, "if", condition, thenBranch, elseBranch);
  return node;
}

// ---- calls ------------------------------------------------------------------------

// A call that failed leaves nothing in the tree; the statement it stands in
// is skipped to its end by the statement's recovery.
ScriptNode* ScriptCompiler::Abandon(ScriptNode*) { return nullptr; }

// call = callee "(" [expression ("," expression)*] ")"
ScriptNode* ScriptCompiler::CompileCall(ScriptNode* callee) {
  if (callee == nullptr) {
    reader_.ReportError("no name function");
    return Abandon(callee);
  }
  if (callee->code == kCodeKrtString) {
    const int function = FindLibraryFunction(callee->text);
    if (function >= 0) return CompileLibraryCall(callee, function);
    if (ScriptFunction* f = FindFunction(callee->text)) return CompileCustomCall(callee, *f);
    // An unknown name at the start of a statement, with "{" after its
    // list: a function definition in a body that was left open.
    if (!reader_.Recovering() && openBlocks_ > 0 && nameSerial_ == reader_.LineSerial() &&
        statementSerial_ == nameSerial_ && statementAt_ == nameAt_ && RestIsDefinitionHead()) {
      headInBody_ = true;
      return nullptr;
    }
    const size_t at = nameSerial_ == reader_.LineSerial() ? nameAt_ : reader_.Position();
    // The name and the nearest known one, for standard error: the search is
    // made only for a report that is shown.
    std::string detail;
    if (reader_.WillShowReport()) {
      const std::string name(callee->text);
      detail = Format("undefined custom function call '%s'", name.c_str());
      const std::string nearest = NearestFunctionName(name);
      if (!nearest.empty()) detail += Format(": did you mean %s?", nearest.c_str());
    }
    reader_.ReportErrorAt(at, "undefined custom function call", detail);
    return Abandon(callee);
  }
  if (callee->code == kCodeVar) {
    if (ScriptFunction* f = FindFunction(callee->text)) return CompileCustomCall(callee, *f);
  }
  reader_.ReportError("undefined function call");
  return Abandon(callee);
}

// The arguments must fit the fields the command is built from: numbers
// where it stores numbers, texts (or a variable's name) where it stores a
// text, and for the variadic functions exactly as many numbers as their
// counts ask for. Checked here so that a source error is reported as one
// rather than stopping the run in the builder.
bool ScriptCompiler::CheckLibraryArguments(int function, const std::vector<ScriptNode*>& args) {
  const StdFunctionInfo& entry = StdFunctionTable[function];
  const CommandInfo* info = FindCommand(entry.code);
  if (info == nullptr) return true;
  auto numberAt = [&](size_t i, int32_t& value) {
    if (i >= args.size()) {
      reader_.ReportError("too few parameters in standard function call");
      return false;
    }
    if (args[i]->code == kCodeVar) {
      reader_.ReportError("cannot be a variable parameter in standard function call");
      return false;
    }
    if (args[i]->code != kCodeLit || args[i]->values.empty()) {
      reader_.ReportError("cannot be a string parameter in standard function call");
      return false;
    }
    value = args[i]->values[0];
    return true;
  };
  size_t at = 0;
  int32_t v = 0;
  if (entry.variadic) {
    if (entry.code == kCodeCombat) {
      if (!numberAt(at++, v)) return false;
      for (int slot = 0; slot < 7; ++slot) {
        int32_t creature = 0;
        if (!numberAt(at++, creature)) return false;
        if (creature == -1) continue;
        int32_t extras = 0;
        if (!numberAt(at++, v) || !numberAt(at++, extras)) return false;
        for (int32_t k = 0; k < extras; ++k) {
          if (!numberAt(at++, v)) return false;
        }
      }
    } else {
      int32_t count = 0;
      if (!numberAt(at++, v) || !numberAt(at++, count)) return false;
      for (int32_t k = 0; k < count; ++k) {
        int32_t artifact = 0;
        if (!numberAt(at++, artifact)) return false;
        if (IsArtifactWithExtra(artifact) && !numberAt(at++, v)) return false;
      }
    }
    if (at < args.size()) {
      reader_.ReportError("too many parameters in standard function call");
      return false;
    }
    return true;
  }
  if (entry.code == kCodeHasArtifact) {
    // A scroll (124) or a spell book (166) names its spell as a third
    // argument, which no other artifact takes.
    const bool extra = args.size() >= 2 && args[1]->code == kCodeLit && !args[1]->values.empty() &&
                       IsArtifactWithExtra(args[1]->values[0]);
    if (extra && args.size() < 3) {
      reader_.ReportError("too few parameters in standard function call");
      return false;
    }
    if (!extra && args.size() > 2) {
      reader_.ReportError("too many parameters in standard function call");
      return false;
    }
    return true;
  }
  for (const char* field = info->fields; *field != '\0' && at < args.size(); ++field, ++at) {
    if (*field == 's') {
      if (args[at]->code == kCodeLit) {
        reader_.ReportError("cannot be a numeric constant parameter in standard function call");
        return false;
      }
    } else if (args[at]->code != kCodeLit) {
      reader_.ReportError(args[at]->code == kCodeVar
                              ? "cannot be a variable parameter in standard function call"
                              : "cannot be a string parameter in standard function call");
      return false;
    }
  }
  return true;
}

// args = [expression ("," expression)*] ")"
std::optional<std::vector<ScriptNode*>> ScriptCompiler::ReadCallArguments(
    int limit, const char* kind, const std::function<bool(const ScriptNode&, size_t)>& accept) {
  std::vector<ScriptNode*> args;
  reader_.SkipBlanks();
  if (reader_.Cur() != ')') {
    while (!reader_.AtStatementEnd()) {
      if (static_cast<int>(args.size()) >= limit) {
        reader_.ReportError(Format("too many parameters in %s function call", kind));
        return std::nullopt;
      }
      ScriptNode* arg = ParseExpression();
      if (arg == nullptr) {
        reader_.ReportError(Format("not correct parameter in %s function call", kind));
        return std::nullopt;
      }
      if (!accept(*arg, args.size())) return std::nullopt;
      args.push_back(arg);
      if (!reader_.MatchText(",")) break;
    }
  }
  if (!reader_.MatchText(")")) {
    reader_.ExpectText(")");
    return std::nullopt;
  }
  return args;
}

ScriptNode* ScriptCompiler::CompileLibraryCall(ScriptNode* callee, int function) {
  const StdFunctionInfo& entry = StdFunctionTable[function];
  // f_HasArtifact takes a third argument for the artifacts that carry one.
  const int limit = entry.code == kCodeHasArtifact ? entry.paramCount + 1 : entry.paramCount;
  const auto accept = [&](const ScriptNode& arg, size_t position) {
    const int32_t code = arg.code;
    if (code != kCodeVar && code != kCodeLit && code != kCodeKrtString) {
      reader_.ReportError("unknown parameter type in standard function call");
      return false;
    }
    if (entry.variadic) return true;
    const char kind = position < static_cast<size_t>(entry.paramCount) && entry.paramKinds
                          ? entry.paramKinds[position]
                          : '1';
    if (code == kCodeVar && kind != '3') {
      reader_.ReportError("cannot be a variable parameter in standard function call");
      return false;
    }
    if (code == kCodeLit && kind != '1' && kind != '3') {
      reader_.ReportError("cannot be a numeric constant parameter in standard function call");
      return false;
    }
    if (code == kCodeKrtString && kind != '2') {
      reader_.ReportError("cannot be a string parameter in standard function call");
      return false;
    }
    return true;
  };
  std::optional<std::vector<ScriptNode*>> read = ReadCallArguments(limit, "standard", accept);
  if (!read) return Abandon(callee);
  std::vector<ScriptNode*>& args = *read;
  if (!entry.variadic && static_cast<int>(args.size()) < entry.paramCount) {
    reader_.ReportError("too few parameters in standard function call");
    return Abandon(callee);
  }
  if (!CheckLibraryArguments(function, args)) return Abandon(callee);

  ScriptNode* node = NewScriptNode();
  Arena& arena = ScriptArena();
  for (size_t i = 0; i < args.size(); ++i)
    args[i]->SetNext(arena, i + 1 < args.size() ? args[i + 1] : nullptr);
  node->SetNext(arena, args.empty() ? nullptr : args.front());
  BuildStdCall(*node, function);
  node->SetNext(arena, nullptr);
  if (node->code == kCodeCombat && node->children.empty()) {
    // Until an if hangs its branches on it, a fight leads nowhere after.
    node->children.Assign(ScriptArena(), {EmptySequence(), EmptySequence()});
  }
  return node;
}

// A call of a function of the source: each argument is assigned to a
// parameter's script variable, then "gosub" runs the function's event. The
// i-th argument goes to the parameter i places from the head of the list,
// the most recently added one.
ScriptNode* ScriptCompiler::CompileCustomCall(ScriptNode* callee, ScriptFunction& f) {
  const int n = static_cast<int>(f.parameters.size());
  const auto accept = [&](const ScriptNode& arg, size_t) {
    if (arg.code != kCodeVar && arg.code != kCodeLit) {
      reader_.ReportError("unknown parameter type in custom function call");
      return false;
    }
    return true;
  };
  std::optional<std::vector<ScriptNode*>> read = ReadCallArguments(n, "custom", accept);
  if (!read) return Abandon(callee);
  const std::vector<ScriptNode*>& args = *read;
  if (!args.empty() && static_cast<int>(args.size()) < n) {
    reader_.ReportError("too few parameters in custom function call");
    return Abandon(callee);
  }
  ScriptNode* seq = NewScriptNode();
  BuildSequence(*seq, "seq", static_cast<int16_t>(args.size() + 1), nullptr);
  seq->childrenInList = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& parameter = f.parameters[static_cast<size_t>(n) - 1 - i];
    seq->children.Append(ScriptArena(), Assignment(LocalVariableName(f, parameter), args[i], 0));
  }
  ScriptNode* gosub = NewScriptNode();
  BuildGosub(*gosub, "gosub", f.name);
  seq->children.Append(ScriptArena(), gosub);
  return seq;
}

}  // namespace mw
