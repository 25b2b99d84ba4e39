// Events in the dump file: properties and the outline of the script.
#pragma once

#include "campaign/model.h"
#include "source/output_context.h"

namespace mw {

// The event's properties and its script outline in the dump file.
void DumpEvent(OutputContext& context, const EventRecord& event);

// The outline of one command and its subtree, one command per line.
void DumpScriptNode(TextOut& dump, const ScriptNode& node);

}  // namespace mw
