// Clearing the scripts of a campaign before compiled source is attached.
//
// Afterwards the compiled source is the only source of scripts: every event
// keeps its record (message, resources, name ...) but its script becomes an
// empty "seq"; the map's timed, triggerable and continuous lists and the event
// lists of objects become empty; bare quest scripts become an empty "seq"; the
// names by which objects trigger placed events become empty. The map's placed
// events are kept. What an object loses is decided by its type code, from a
// table with a column for each numbering of the codes.
#pragma once

#include "campaign/model.h"

namespace mw {

// Every map of the campaign, in order.
void ClearAllScripts(CampaignFile& campaign);

// The map's timed, triggerable and continuous lists, then every object.
void ClearMapScripts(MapData& map);

// One object of a map of format `version`. An army with a marker other than 9,
// or a type code that is neither plain nor known, stops the run (status 1).
void ClearObjectScripts(MapObject& object, int version);

// A hero's encountered, defeated and victorious events and its three lists.
void ClearHero(HeroRecord& hero);

}  // namespace mw
