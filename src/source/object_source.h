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

// Warns on standard error of every object whose block the source cannot
// tell from an earlier object's: the compiler finds an object by its type and
// position, so the blocks of two objects of one type at one position would
// both attach to the first. Called before the map's objects are written.
void WarnObjectsSourceCannotTellApart(const OutputContext& context, const MapData& map);

// The block of a hero in an army slot or a prison.
void WriteHeroSource(OutputContext& context, const HeroRecord& hero, int formatVersion);

}  // namespace mw
