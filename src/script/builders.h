// Building script trees.
//
// The compiler never assembles node fields itself: it hands each command of
// a tree to the builder of its family, which fills a node the caller
// allocated with the name, the code, the children-in-list flag and the
// argument fields that the writer (script_io.h) and the source generator
// expect. A built tree has the same fields as a read one; only the counted
// children of a built "seq" are held as a chain through `next`.
//
// Every builder looks its code up from the name. A name the command table
// lacks cannot be built at all: the builder reports
// "\n *** Error *** Command is unknown : <name>" and stops the run with
// status 1. A name of another family is reported the same way, the node
// keeps no argument fields, and the run goes on.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/byte_io.h"
#include "script/script_node.h"

namespace mw {

void BuildLiteral(ScriptNode& node, std::string_view name, int32_t value);               // "lit"
void BuildVariable(ScriptNode& node, std::string_view name, std::string_view variable);  // "var"
void BuildGosub(ScriptNode& node, std::string_view name, std::string_view script);       // "gosub"
void BuildString(ScriptNode& node, std::string_view name, std::string_view text);  // "krt_string"
void BuildBoolConstant(ScriptNode& node, std::string_view name);  // "false", "true"
// "seq": `count` children chained from `first` through their `next` fields.
void BuildSequence(ScriptNode& node, std::string_view name, int16_t count, ScriptNode* first);
// "if": all three children are required (FatalNullPointer otherwise).
void BuildIf(ScriptNode& node, std::string_view name, ScriptNode* condition, ScriptNode* thenBranch,
             ScriptNode* elseBranch);
void BuildSetNum(ScriptNode& node, std::string_view name, std::string_view variable,
                 ScriptNode* value);  // "set_num"
void BuildSetBool(ScriptNode& node, std::string_view name, std::string_view variable,
                  ScriptNode* value);  // "set_bool"
// The arithmetic, comparison and logic operators (codes 100-104, 116-121, 243).
void BuildBinary(ScriptNode& node, std::string_view name, ScriptNode* left, ScriptNode* right);
void BuildNot(ScriptNode& node, std::string_view name, ScriptNode* operand);  // "not"

// The command of library function `function` (its position in
// StdFunctionTable), with the arguments chained from node.Next(): each argument
// is a "lit" (its value), a "krt_string" (its text) or a "var" (its name).
// The caller clears the link again afterwards.
void BuildStdCall(ScriptNode& node, int32_t function);

}  // namespace mw
