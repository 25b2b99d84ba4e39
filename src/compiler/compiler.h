// The script compiler: C-like source in, one script tree per function out.
//
// A source file is a sequence of global declarations, directives and
// function definitions. Before each function, #define lines set the control
// macros (MAP_NUMBER, EVENT_TYPE, EVENT_NUMBER, POSITION_X, ...) that say
// where its tree belongs; the source that -p writes has exactly that shape.
// The compiler turns each function body into one script tree and hands it,
// with the control macros in force at that moment, to an observer: the step
// that hangs trees on the campaign's events and objects. Without an observer
// the compiled functions are only collected.
//
// The compile run writes "krt_script_process_dump_file.txt" (every line as
// read and every error with a caret). Errors are counted and compilation goes
// on; the caller decides what an error count means for the run.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/bookkeeping.h"
#include "script/script_node.h"

namespace mw {

inline constexpr char kCompilerDumpFileName[] = "krt_script_process_dump_file.txt";

// The macros that place a function's tree, in the order the attach step
// reads them.
inline constexpr const char* kControlMacroNames[] = {
    "MAP_NUMBER",       "EVENT_TYPE",      "EVENT_NUMBER",  "EVENT_OBJECT",    "POSITION_X",
    "POSITION_Y",       "POSITION_L",      "EVENT_HOST",    "EVENT_ARMY_SLOT", "EVENT_WANDER",
    "WANDER_RADIUS",    "EVENT_NAME",      "EVENT_MESSAGE", "EVENT_WHOM",      "EVENT_HUMANAI",
    "EVENT_OWNER_TURN", "EVENT_FIRST_DAY", "EVENT_PERIOD",  "EVENT_GOLD",      "EVENT_WOOD",
    "EVENT_ORE",        "EVENT_CRYSTAL",   "EVENT_SULFUR",  "EVENT_MERCURY",   "EVENT_GEMS",
};

struct ControlMacro {
  std::string name;
  std::string body;  // as preprocessing left it
};

// One function definition that produced a tree.
struct CompiledFunction {
  std::string name;
  ScriptNode* tree = nullptr;
  int32_t eventType = 0;  // EVENT_TYPE, or 2 (triggerable) for a custom function
  bool custom = false;    // no EVENT_TYPE was defined
  int32_t mapNumber = 0;
  // Fixed when the function was first met (declaration or definition): the
  // line counter and the position after its "(" counted from 0.
  int32_t line = 0;
  int32_t column = 0;
  // Names as written, most recently added first.
  std::vector<std::string> parameters;
  std::vector<std::string> locals;
  // The control macros defined at the definition, in kControlMacroNames order.
  std::vector<ControlMacro> macros;

  const std::string* Macro(std::string_view macro) const;
};

// One "char NAME" (BOMB NAME) declaration at the top level.
struct BombDeclaration {
  std::string name;
  bool symbolMade = false;  // false when the symbol table was full
  std::vector<ControlMacro> macros;
};

class ScriptCompiler;

// The step that places compiled trees. Each hook runs at its moment of the
// compilation, so its reports (ScriptCompiler::Reader().ReportError) show the
// line being compiled and it reads the macros then in force.
class CompileObserver {
 public:
  virtual ~CompileObserver() = default;
  // A definition produced `function.tree` (event type already checked to
  // lie in 1 to 21).
  virtual void FunctionCompiled(ScriptCompiler&, const CompiledFunction&) {}
  // "char NAME" followed by ";": the declaration binds a bomb object.
  virtual void BombDeclared(ScriptCompiler&, const BombDeclaration&) {}
  // The whole source was read (custom functions are attached now).
  virtual void SourceEnded(ScriptCompiler&) {}
};

struct CompileSummary {
  int errors = 0;
  std::vector<CompiledFunction> functions;  // in source order
  std::vector<BombDeclaration> bombs;
};

struct CompileInput {
  int32_t mapCount = 0;                 // MAP_NUMBER must lie in 0 to mapCount - 1
  VariableTable* variables = nullptr;   // receives the source's global variables
  CompileObserver* observer = nullptr;  // may be nullptr
  bool keepFunctions = true;            // collect them in the summary
};

// Compiles the file `sourceFile`, writing the compiler's dump file
// `dumpFileName`. Stops the run with "dump file open failure" or
// "Script source file open failure" (status -1) when a file cannot be opened.
CompileSummary CompileScriptSource(const std::string& sourceFile, const std::string& dumpFileName,
                                   const CompileInput& input);

// The same, writing the dump text to `dump` (a staged file of the run, say).
CompileSummary CompileScriptSource(const std::string& sourceFile, std::ostream& dump,
                                   const CompileInput& input);

// Compiles `text` as the main source named `sourceName` (include names are
// looked up beside it), writing the dump text to `dump` (nullptr: console).
CompileSummary CompileScriptText(std::string text, const std::string& sourceName,
                                 std::ostream* dump, const CompileInput& input);

}  // namespace mw
