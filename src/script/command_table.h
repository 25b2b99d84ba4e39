// The script command table and the library-function table.
//
// Every command has a code, a kind and a unique, case-sensitive name; the map
// stores commands by name. Each command's argument fields are given by a field
// signature, one letter per field in file order:
//   b int8, w int16, d int32, s LString, c one child command,
//   L int16 count and that many child commands ("seq", "text"),
//   A int16 entry count and the artifact entries ("give_artifact", "rem_artifact"),
//   H int16 artifact and, when it is 124 or 166, an int16 extra value ("has_artifact"),
//   K the seven army slot records of "combat".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/byte_io.h"
#include "script/script_node.h"

namespace mw {

enum CommandKind : int8_t { kAction = 0, kNumeric = 1, kBoolean = 2, kVariable = 3 };

struct CommandInfo {
  int16_t code;
  int8_t kind;
  const char* name;
  const char* fields;  // field signature, see above
};

struct StdFunctionInfo {
  int16_t code;
  const char* function;  // nullptr for commands without a library function
  int32_t variadic;
  int32_t paramCount;
  const char* paramKinds;  // one digit per parameter: 1 number, 2 string, 3 variable or number
};

inline constexpr int kCommandCount = 101;
inline constexpr int kCodeKrtString = 500;

// The codes of the commands that the program builds or tells apart by code
// (checked against the table's names where it is defined).
inline constexpr int32_t kCodeAsk = 0;
inline constexpr int32_t kCodeText = 1;
inline constexpr int32_t kCodeSeq = 5;
inline constexpr int32_t kCodeGosub = 8;
inline constexpr int32_t kCodeCombat = 26;
inline constexpr int32_t kCodeGiveArtifact = 28;
inline constexpr int32_t kCodeRemArtifact = 29;
inline constexpr int32_t kCodeHasArtifact = 107;
inline constexpr int32_t kCodeVar = 200;
inline constexpr int32_t kCodeLit = 202;

// The 101 commands in ascending code order, then the end entry (code -1, empty name).
extern const CommandInfo ScriptCommandTable[kCommandCount + 1];
// The library functions; the position of an entry is its function number.
extern const StdFunctionInfo StdFunctionTable[kCommandCount + 1];

// Code of the command with exactly this name, or -1.
int32_t FindCommandCode(std::string_view name);
// The entry of the command named `name` exactly, or nullptr.
const CommandInfo* FindCommandByName(std::string_view name);
// The name of an entry of the command table as node text, kept for the whole
// process: every node of the command shares it.
ScriptText CommandNameText(const CommandInfo& entry);
// The entry with this code, or nullptr.
const CommandInfo* FindCommand(int32_t code);
// Name of the command with this code, or nothing.
std::optional<LString> CommandNameOf(int32_t code);
// Kind of the command with this code, or 0.
int CommandKindOf(int32_t code);

bool IsArtifactWithExtra(int32_t artifact);  // 124 and 166 carry an extra value

}  // namespace mw
