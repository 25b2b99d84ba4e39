// Script trees as C-like source: every command becomes a library call, an
// operator, a literal, a variable, an if/else or a call of a custom script,
// indented by the depth it was read at.
#pragma once

#include "script/script_node.h"
#include "source/output_context.h"

namespace mw {

// Writes the node and its subtree into the source file. Variables met are
// registered in the context's variable table.
void WriteScriptSource(OutputContext& context, const ScriptNode* node);

// A newline, then one blank per depth level of the node.
void WriteIndent(TextOut& out, const ScriptNode& node);

// True when empty scripts are skipped and the node is a "seq" of no children.
bool IsSkippedEmptyScript(const OutputContext& context, const ScriptNode* node);

}  // namespace mw
