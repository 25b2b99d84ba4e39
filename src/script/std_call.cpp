// Library calls as script commands.
//
// The compiler turns a call such as f_GiveSkill(1, 2, 3) into the command of
// that library function: it names the function by its position in
// StdFunctionTable and chains the argument nodes ("lit", "krt_string" or
// "var") from the node's `next`. The arguments fill the command's fields in
// field order, one argument per field, however many the caller chained.
//
// The widths come from the command's field signature (command_table.h), the
// same signature the reader walks, and a number keeps the low-order bytes
// its field can hold, sign-extended the way the reader widens them. So a
// built node holds exactly what reading the command's bytes would give, and
// the writer and the source generator need not tell the two apart. Only the
// branches of "combat" are left to the caller: the compiler hangs them on
// from the "if" statement whose condition the f_Fight call is.
//
// A map can store only a number in a number field and only a text in a text
// field. An argument of the wrong sort is refused with its position rather
// than stored as 0 or as an empty text: a script that silently does something
// else than its source says is worse than no script.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "base/console.h"
#include "script/build_common.h"
#include "script/builders.h"
#include "script/command_table.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "script/script_io.h"

namespace mw {

namespace {

constexpr int32_t kEmptySlot = -1;  // the argument that leaves an army slot empty

// The argument chain of one call, taken from the front.
class Arguments {
 public:
  Arguments(const ScriptNode* first, const char* function) : next_(first), function_(function) {}

  // The next argument; a chain that ended early stops the run.
  const ScriptNode& Take() {
    RequireNotNull(next_);
    const ScriptNode& argument = *next_;
    next_ = next_->Next();
    ++taken_;
    return argument;
  }

  int32_t Number() {
    const ScriptNode& argument = Take();
    if (argument.code != kCodeLit) Refuse("number");
    if (argument.values.empty()) FatalNullPointer();  // a "lit" always holds its value
    return argument.values.front();
  }

  int32_t Number(char width) { return KeptInWidth(Number(), width); }

  // An int16 count of entries or extra values. The format has no negative
  // counts (the reader refuses them), so none is built.
  int16_t Count() {
    const int16_t n = static_cast<int16_t>(Number());
    if (n < 0) {
      StopRun(1,
              Format("\n*** Error *** Argument %i of %s must not be negative", taken_, function_));
    }
    return n;
  }

  // A text field takes a string's text or, for a variable, its name.
  std::string_view Text() {
    const ScriptNode& argument = Take();
    if (argument.code != kCodeKrtString && argument.code != kCodeVar) Refuse("text");
    return argument.text;
  }

 private:
  [[noreturn]] void Refuse(const char* sort) const {
    StopRun(1, Format("\n*** Error *** Argument %i of %s must be a %s", taken_, function_, sort));
  }

  const ScriptNode* next_;
  const char* function_;
  int taken_ = 0;  // arguments taken so far; the one being checked is number taken_
};

// A signature made of numbers and texts only; such a command takes one
// argument per field.
bool IsPlainSignature(std::string_view fields) {
  return fields.find_first_not_of("bwds") == std::string_view::npos;
}

bool HasLibraryFunction(int32_t code) {
  for (const StdFunctionInfo* e = StdFunctionTable; e->code != -1; ++e) {
    if (e->code == code) return e->function != nullptr;
  }
  return false;
}

// An empty "seq", as the branches of a question start out.
ScriptNode* EmptySequence() {
  ScriptNode* seq = NewScriptNode();
  BuildSequence(*seq, MakeLString("seq"), 0, nullptr);
  return seq;
}

void FillPlain(ScriptNode& node, std::string_view fields, Arguments& args) {
  for (char field : fields) {
    if (field == 's') {
      node.text.Assign(ScriptArena(), args.Text());
    } else {
      node.values.Append(ScriptArena(), args.Number(field));
    }
  }
}

// Selector, two zero bytes, then per slot: -1 for an empty one, else the
// creature, the number, the extra count and that many extra values.
void FillCombat(ScriptNode& node, Arguments& args) {
  ScriptNodePool& pool = CurrentScriptNodePool();
  node.values.Assign(pool.Memory(), {args.Number('b'), 0, 0});
  CombatSlots* slots = pool.NewSlots();
  node.More(pool.Memory()).slots = slots;
  for (CombatSlot& slot : *slots) {
    const int32_t creature = args.Number();
    if (creature == kEmptySlot) continue;  // a fresh slot is empty: flag 0xFF, zeros
    slot.emptyFlag = 0;
    slot.word = 1;
    slot.creature = static_cast<int16_t>(creature);
    slot.number = static_cast<int16_t>(args.Number());
    const int16_t extras = args.Count();
    for (int16_t i = 0; i < extras; ++i) {
      slot.extras.Append(pool.Memory(), static_cast<int16_t>(args.Number()));
    }
  }
}

// Selector, entry count, then each artifact and, for 124 and 166, its extra
// value; `artifacts` holds them all in that order, as the reader keeps them.
void FillArtifacts(ScriptNode& node, Arguments& args) {
  Arena& arena = ScriptArena();
  node.values.Assign(arena, {args.Number('b')});
  node.count = args.Count();
  for (int16_t i = 0; i < node.count; ++i) {
    const int16_t artifact = static_cast<int16_t>(args.Number());
    node.More(arena).artifacts.Append(arena, artifact);
    if (IsArtifactWithExtra(artifact))
      node.More(arena).artifacts.Append(arena, static_cast<int16_t>(args.Number()));
  }
}

// Number, the flag byte 1, the artifact and, for 124 and 166, its extra value.
void FillHasArtifact(ScriptNode& node, Arguments& args) {
  Arena& arena = ScriptArena();
  node.values.Assign(arena, {args.Number('b'), 1});
  const int32_t artifact = args.Number('w');
  node.values.Append(arena, artifact);
  if (IsArtifactWithExtra(artifact)) node.values.Append(arena, args.Number('w'));
}

}  // namespace

void BuildStdCall(ScriptNode& node, int32_t function) {
  // The arguments hang on `next`, which building the node clears.
  const ScriptNode* const firstArgument = node.Next();

  const bool known = function >= 0 && function < kCommandCount;
  const StdFunctionInfo* entry = known ? &StdFunctionTable[function] : nullptr;
  if (entry == nullptr || entry->function == nullptr) {
    // Reported as a failure (status 1): the call cannot become a command.
    StopRun(1, Format("\n *** Error *** function not found while triing to build std function "
                      "call. Fun Number: %i",
                      function));
  }

  const int32_t code = entry->code;
  const std::optional<LString> name = CommandNameOf(code);
  if (!BeginBuild(node, name.value_or(LString()), false, {code})) return;

  Arguments args(firstArgument, entry->function);
  switch (node.code) {
    case kCodeAsk:
      node.text.Assign(ScriptArena(), args.Text());
      node.children.Assign(ScriptArena(), {EmptySequence(), EmptySequence()});
      return;
    case kCodeText:
      node.text.Assign(ScriptArena(),
                       args.Text());  // no children: count 0, as the compiler may add them
      return;
    case kCodeCombat:
      FillCombat(node, args);  // the branches stay absent until the compiler sets them
      return;
    case kCodeGiveArtifact:
    case kCodeRemArtifact:
      FillArtifacts(node, args);
      return;
    case kCodeHasArtifact:
      FillHasArtifact(node, args);
      return;
    default:
      break;
  }
  const CommandInfo* info = FindCommand(node.code);
  if (info != nullptr && HasLibraryFunction(node.code) && IsPlainSignature(info->fields)) {
    FillPlain(node, info->fields, args);
  } else {
    PrintUnknownBuild(node.name);
  }
}

}  // namespace mw
