// Events in the source file.
//
// An event is a block of #define lines describing it (the vocabulary the
// compiler reads back to attach the function to the same event), then one
// function whose body is the event's script.
#pragma once

#include "campaign/model.h"
#include "source/output_context.h"

namespace mw {

// The event's block in the source file; nothing when its script is an empty
// "seq" that is skipped. Triggerable kinds are added to the triggerable list
// under the context's current map. `objectName` is the EVENT_OBJECT name of
// object events (nullptr for the map's own events).
void WriteEventSource(OutputContext& context, const EventRecord& event, int eventNumber,
                      const char* objectName);

// True when empty events are skipped and the event's script is a "seq" of no children.
bool IsSkippedEmptyEvent(const OutputContext& context, const EventRecord& event);

}  // namespace mw
