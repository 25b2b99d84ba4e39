// Event placement: rings of event triggers around chosen objects.
//
// An event trigger is an object of the game's Event type whose name record
// names a placed event of the map; a hero stepping on it runs that event. For
// each chosen object the stage adds a ring of triggers around it and one
// placed event whose script is a single "gosub" to a triggerable script. In
// the usual case that script is the object's own triggerable event whose name
// begins with the name template: the event is first renamed after the
// object's position ("<template>_XXX_YYY_L"), so that every object gets a
// script name of its own. An object chosen by type without such an event
// gets the template itself as the name; its script must come from elsewhere
// (a function of the compiled source).
//
// Objects are chosen by the -e options: by default (type -1) every object
// whose triggerable list holds an event named with the template; with a type,
// the objects of that type, filtered by subtype. The stage never changes the
// map's object array or its placed list: the new triggers and events go to
// MapData::addedObjects and MapData::addedPlacedEvents, which the map writer
// appends, newest first. An entry's number is its index + 1 (the list length
// when it was added).
//
// The size of the ring comes from the placement class of the object's type and
// subtype: class 1 and 2 are the small and large dwellings (triggers along the
// sides of greater X and greater Y, just outside the footprint), class 3 the
// random monsters and armies (a ring at distance 5 all around). The class
// table is kept in the 1.x numbering; a 2.x map's codes are brought to it
// before the lookup, so that its dwellings, numbered 21 and 61 there, find
// their own rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "campaign/model.h"

namespace mw {

// What the stage is asked to do (the -e options).
struct PlacementSettings {
  int32_t objectType = -1;     // -1: search mode (every object with a template-named event)
  int32_t objectSubtype = -1;  // -2: any; -1: only objects with a template-named event
  int32_t mapNumber = -1;      // -1: every map
  LString nameTemplate = "KRT_Auto_Event";
};

// What the stage did in one map, for the run's report.
struct PlacementCounts {
  int64_t triggers = 0;     // event triggers added
  int64_t objects = 0;      // objects ringed with them (one placed event each)
  int64_t unknownSize = 0;  // chosen objects left without a ring: no placement class
};

// The placement stage of the run: for every map, empties both added lists,
// treats the map when the map number is -1 or the map's number, and leaves
// the map marker in every map. Returns the counts of every map, in order
// (zero for the maps not treated).
std::vector<PlacementCounts> PlaceEventsInCampaign(CampaignFile& campaign,
                                                   const PlacementSettings& settings);

// Treats the objects of one map's stored object array, in order.
PlacementCounts PlaceEventsInMap(MapData& map, const PlacementSettings& settings);

// The object's triggerable event list, or nullptr when its type has none.
// `type` is the object's type for this stage (9 for armies) in the numbering
// of the map it belongs to.
EventList* FindTriggerableList(MapObject& object, int type, Numbering numbering);

// The first event of `list` whose name begins with `prefix` (case-sensitive),
// or nullptr. An empty prefix matches the first event of a non-empty list.
EventRecord* FindEventByPrefix(EventList& list, const LString& prefix);

// "<template>_XXX_YYY_L": X + 1 and Y + 1 with at least three digits, the level
// with at least one.
LString MakePlacedName(int32_t x, int32_t y, int level, const LString& nameTemplate);

// The placement class of an object's type (in the 1.x numbering) and subtype:
// 1 to 3, or 0 when the table has no row for it.
int PlacementClass(int type1x, int subtype);

// One trigger of a ring: its offset from the object and its size (1 to 3).
struct RingSpot {
  int8_t dx;
  int8_t dy;
  int8_t size;
};

// The ring of placement class 1 to 3, in placing order; empty for other classes.
std::span<const RingSpot> TriggerRing(int placementClass);

// Adds the ring of triggers around the object at (x, y, level) and the placed
// event `name`. `type` is the stage's type of the object in the map's own
// numbering. An object without a placement class gets nothing and the console
// reports it. A trigger whose position would lie outside the int32 range of
// object positions is left out (only an object at the very edge of that range,
// never a real map, can come there).
// Returns the number of triggers added, or -1 for an object without a class.
int PlaceTriggers(MapData& map, int32_t x, int32_t y, int level, int type, int subtype,
                  const LString& name);

// The game's Event type code in a map of this numbering (23 in 1.x, 25 in 2.x).
int EventTypeCode(Numbering numbering);

// Adds an event trigger of `size` (1 to 3) at (x, y, level) whose name record
// holds `name`. Returns its number in the map's added objects.
int AddTriggerObject(MapData& map, int32_t x, int32_t y, int level, int size, const LString& name);

// Adds a placed event `name` whose script is "gosub" to `name`. Returns its
// number in the map's added placed events.
int AddPlacedEvent(MapData& map, const LString& name);

}  // namespace mw
