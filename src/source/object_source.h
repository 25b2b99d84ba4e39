// The per-object blocks of the source file: control macros that name the
// object (type, position, host, slot) followed by the functions of its events,
// quests and heroes, so the compiler can attach them to the same object again.
#pragma once

#include "campaign/model.h"
#include "source/output_context.h"

namespace mw {

// The object's block of control macros and functions in the source file.
void WriteObjectSource(OutputContext& context, const MapObject& object, int formatVersion,
                       int typeCode);

// The block of a hero in an army slot or a prison.
void WriteHeroSource(OutputContext& context, const HeroRecord& hero, int formatVersion);

}  // namespace mw
