// The dump of every map and each map's share of the script source.
#pragma once

#include "campaign/model.h"
#include "source/output_context.h"

namespace mw {

// "\nDumping ... ", every map in file order, "done".
void DumpCampaign(OutputContext& context, const CampaignFile& campaign);

// One map: header, the four event lists, AI artifacts, objects.
void DumpMap(OutputContext& context, const MapData& map);

// One object's description in the dump and, when the source filters select
// it, its block in the source file.
void DumpObject(OutputContext& context, const MapObject& object, int formatVersion);

// The object's block of control macros and functions in the source file.
void WriteObjectSource(OutputContext& context, const MapObject& object, int formatVersion,
                       int typeCode);

// The block of a hero in an army slot or a prison.
void WriteHeroSource(OutputContext& context, const HeroRecord& hero, int formatVersion);

}  // namespace mw
