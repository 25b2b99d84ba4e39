// The dump of every map and each map's share of the script source.
//
// One walk over the campaign writes both files: per map the header, the four
// event lists, the AI artifacts and the objects go into the dump, and the
// map's events and the scripted objects' blocks go into the source as the
// walk meets them, filtered by the -p options of the context.
#pragma once

#include "campaign/model.h"
#include "source/output_context.h"

namespace mw {

// "\nDumping ... ", every map in file order, "done".
void DumpCampaign(OutputContext& context, const CampaignFile& campaign);

// One map: header, the four event lists, AI artifacts, objects.
void DumpMap(OutputContext& context, const MapData& map);

// One 5-byte player record: colour, whether a human may play it, three bytes.
void DumpPlayer(TextOut& dump, const PlayerRecord& player);

// One object's description in the dump and, when the source filters select
// it, its block in the source file.
void DumpObject(OutputContext& context, const MapObject& object, int formatVersion);

// The shared pieces of object descriptions.
void DumpHero(OutputContext& context, const HeroRecord& hero);
void DumpMonsterStack(TextOut& dump, const MonsterStack& stack);
void DumpPatrol(TextOut& dump, const Patrol& patrol);

}  // namespace mw
