// Events in the source file and in the dump file.
//
// In the source an event is a block of #define lines describing it (the
// vocabulary the compiler reads back to attach the function to the same
// event), then one function whose body is the event's script. In the dump it
// is a line or two of properties and an outline of the script.
#pragma once

#include <iosfwd>

#include "campaign/model.h"
#include "source/output_context.h"

namespace mw {

// The event's block in the source file; nothing when its script is an empty
// "seq" that is skipped. Triggerable kinds are added to the triggerable list
// under the context's current map. `objectName` is the EVENT_OBJECT name of
// object events (nullptr for the map's own events).
void WriteEventSource(OutputContext& context, const EventRecord& event, int eventNumber,
                      const char* objectName);

// The event's properties and its script outline in the dump file.
void DumpEvent(OutputContext& context, const EventRecord& event);

// The outline of one command and its subtree, one command per line.
void DumpScriptNode(std::ostream& dump, const ScriptNode& node);

// True when empty events are skipped and the event's script is a "seq" of no children.
bool IsSkippedEmptyEvent(const OutputContext& context, const EventRecord& event);

}  // namespace mw
