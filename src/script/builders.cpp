// The builders of the command families other than library calls
// (std_call.cpp).
#include "script/builders.h"

#include <algorithm>
#include <initializer_list>

#include "base/console.h"
#include "script/build_common.h"
#include "script/command_table.h"
#include "script/diagnostics.h"

namespace mw {

void PrintUnknownBuild(const LString& name) {
  Console() << "\n *** Error *** Command is unknown : " << name;
}

bool BeginBuild(ScriptNode& node, const LString& name, bool childrenInList,
                std::initializer_list<int32_t> accepted) {
  // A builder may be applied to a node that held a tree (clearing an
  // event's script): nothing of its old fields stays.
  node = ScriptNode{};
  node.name = name;
  node.childrenInList = childrenInList;
  node.code = FindCommandCode(name);
  if (node.code == -1) {
    // Nothing can be built from a name the table lacks. Reported as a failure
    // (status 1): the run cannot produce the script it was asked for.
    StopRun(1, "\n *** Error *** Command is unknown : " + name);
  }
  if (std::find(accepted.begin(), accepted.end(), node.code) == accepted.end()) {
    PrintUnknownBuild(name);
    return false;
  }
  return true;
}

void BuildLiteral(ScriptNode& node, const LString& name, int32_t value) {
  if (BeginBuild(node, name, false, {202})) node.values = {value};
}

void BuildVariable(ScriptNode& node, const LString& name, const LString& variable) {
  if (BeginBuild(node, name, false, {200})) node.text = variable;
}

void BuildGosub(ScriptNode& node, const LString& name, const LString& script) {
  if (BeginBuild(node, name, false, {8})) node.text = script;
}

void BuildString(ScriptNode& node, const LString& name, const LString& text) {
  if (BeginBuild(node, name, false, {kCodeKrtString})) node.text = text;
}

void BuildBoolConstant(ScriptNode& node, const LString& name) {
  BeginBuild(node, name, false, {203, 204});
}

void BuildSequence(ScriptNode& node, const LString& name, int16_t count, ScriptNode* first) {
  if (!BeginBuild(node, name, true, {5})) return;
  node.count = count;
  node.chain = first;
}

void BuildIf(ScriptNode& node, const LString& name, ScriptNode* condition, ScriptNode* thenBranch,
             ScriptNode* elseBranch) {
  if (!BeginBuild(node, name, true, {13})) return;
  if (condition == nullptr || thenBranch == nullptr || elseBranch == nullptr) FatalNullPointer();
  node.children = {condition, thenBranch, elseBranch};
}

void BuildSetNum(ScriptNode& node, const LString& name, const LString& variable,
                 ScriptNode* value) {
  if (!BeginBuild(node, name, true, {24})) return;
  node.text = variable;
  node.children = {value};
}

void BuildSetBool(ScriptNode& node, const LString& name, const LString& variable,
                  ScriptNode* value) {
  if (!BeginBuild(node, name, true, {23})) return;
  node.text = variable;
  node.children = {value};
}

void BuildBinary(ScriptNode& node, const LString& name, ScriptNode* left, ScriptNode* right) {
  if (!BeginBuild(node, name, true, {100, 101, 102, 103, 104, 116, 117, 118, 119, 120, 121, 243})) {
    return;
  }
  node.children = {left, right};
}

void BuildNot(ScriptNode& node, const LString& name, ScriptNode* operand) {
  if (BeginBuild(node, name, true, {115})) node.children = {operand};
}

}  // namespace mw
