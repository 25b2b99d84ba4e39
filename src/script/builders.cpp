// The builders of the command families other than library calls
// (std_call.cpp).
#include "script/builders.h"

#include <algorithm>
#include <initializer_list>
#include <ostream>

#include "base/console.h"
#include "script/build_common.h"
#include "script/command_table.h"
#include "script/diagnostics.h"

namespace mw {

// Fills script nodes for each command family except library calls. Each builder first passes its
// node through BeginBuild, which wipes it, looks the name up in the command table and checks the
// code against the codes that builder accepts. Only when that succeeds does the builder store its
// arguments, with storage taken from ScriptArena(). Operands are therefore handed in as finished
// nodes, and a parent is built after its children.
void PrintUnknownBuild(std::string_view name) {
  Console() << "\n *** Error *** Command is unknown : " << name;
}

bool BeginBuild(ScriptNode& node, std::string_view name, bool childrenInList,
                std::initializer_list<int32_t> accepted) {
  // A builder may be applied to a node that held a tree (clearing an
  // event's script): nothing of its old fields stays.
  node = ScriptNode{};
  node.childrenInList = childrenInList;
  const CommandInfo* entry = FindCommandByName(name);
  if (entry != nullptr) {
    // The text comes from the table's shared copy, so the node's name does not depend on the
    // caller's `name` view.
    node.name = CommandNameText(*entry);
    node.code = entry->code;
  }
  if (entry == nullptr) {
    // Nothing can be built from a name the table lacks. Reported as a failure
    // (status 1): the run cannot produce the script it was asked for.
    StopRun(1, "\n *** Error *** Command is unknown : " + LString(name));
  }
  // The name, code and flag are already stored here, so a rejected node still carries them. For
  // example, "gosub" given to BuildLiteral finds code 8, which is not in {202}, and yields false.
  if (std::find(accepted.begin(), accepted.end(), node.code) == accepted.end()) {
    PrintUnknownBuild(name);
    return false;
  }
  return true;
}

void BuildLiteral(ScriptNode& node, std::string_view name, int32_t value) {
  if (BeginBuild(node, name, false, {202})) node.values.Assign(ScriptArena(), {value});
}

void BuildVariable(ScriptNode& node, std::string_view name, std::string_view variable) {
  if (BeginBuild(node, name, false, {200})) node.text.Assign(ScriptArena(), variable);
}

void BuildGosub(ScriptNode& node, std::string_view name, std::string_view script) {
  if (BeginBuild(node, name, false, {8})) node.text.Assign(ScriptArena(), script);
}

void BuildString(ScriptNode& node, std::string_view name, std::string_view text) {
  if (BeginBuild(node, name, false, {kCodeKrtString})) node.text.Assign(ScriptArena(), text);
}

void BuildBoolConstant(ScriptNode& node, std::string_view name) {
  // The result can be ignored because these commands have no fields: code 203 or 204 is the whole
  // value.
  BeginBuild(node, name, false, {203, 204});
}

void BuildSequence(ScriptNode& node, std::string_view name, int16_t count, ScriptNode* first) {
  if (!BeginBuild(node, name, true, {5})) return;
  node.count = count;
  node.SetChain(ScriptArena(), first);
}

void BuildIf(ScriptNode& node, std::string_view name, ScriptNode* condition, ScriptNode* thenBranch,
             ScriptNode* elseBranch) {
  if (!BeginBuild(node, name, true, {13})) return;
  // Checked after the name, so a wrong name is reported before a missing child. An "if" without an
  // else still needs a node for that branch.
  if (condition == nullptr || thenBranch == nullptr || elseBranch == nullptr) FatalNullPointer();
  node.children.Assign(ScriptArena(), {condition, thenBranch, elseBranch});
}

void BuildSetNum(ScriptNode& node, std::string_view name, std::string_view variable,
                 ScriptNode* value) {
  if (!BeginBuild(node, name, true, {24})) return;
  node.text.Assign(ScriptArena(), variable);
  node.children.Assign(ScriptArena(), {value});
}

void BuildSetBool(ScriptNode& node, std::string_view name, std::string_view variable,
                  ScriptNode* value) {
  if (!BeginBuild(node, name, true, {23})) return;
  node.text.Assign(ScriptArena(), variable);
  node.children.Assign(ScriptArena(), {value});
}

void BuildBinary(ScriptNode& node, std::string_view name, ScriptNode* left, ScriptNode* right) {
  // The gap from 105 to 115 holds the queries and "not", which do not take two operand nodes: "<"
  // gives 120 and passes, "not" gives 115 and is refused.
  if (!BeginBuild(node, name, true, {100, 101, 102, 103, 104, 116, 117, 118, 119, 120, 121, 243})) {
    return;
  }
  node.children.Assign(ScriptArena(), {left, right});
}

void BuildNot(ScriptNode& node, std::string_view name, ScriptNode* operand) {
  if (BeginBuild(node, name, true, {115})) node.children.Assign(ScriptArena(), {operand});
}

}  // namespace mw
