// Event placement: the placement classes and rings as tables, the lookup of an
// object's triggerable list by its type, and the stage that renames the
// chosen objects' events and rings them with triggers.
#include "edit/placement.h"

#include <array>
#include <limits>
#include <new>
#include <optional>
#include <ostream>

#include "base/console.h"
#include "edit/marker.h"
#include "script/builders.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

// ---- Placement classes ----------------------------------------------------------

struct PlacementRow {
  int16_t type;     // 1.x code
  int16_t subtype;  // -1: any subtype
  int8_t placementClass;
};

constexpr int16_t kAnySubtype = -1;

// The first row whose type equals and whose subtype is -1 or equal decides.
// Creature generators (19) come in two footprints, told apart by subtype; the
// subtypes 38, 50 and 52 have no row and so no known size. Random dwellings
// (59) likewise; random monsters (61, 63) and armies (9) share the large ring.
// clang-format off
constexpr std::array<PlacementRow, 71> kPlacementRows = {{
  {19,  3, 1}, {19,  5, 1}, {19,  8, 1}, {19,  9, 1}, {19, 11, 1}, {19, 12, 1}, {19, 17, 1},
  {19, 20, 1}, {19, 23, 1}, {19, 25, 1}, {19, 26, 1}, {19, 27, 1}, {19, 29, 1}, {19, 30, 1},
  {19, 33, 1}, {19, 34, 1}, {19, 35, 1}, {19, 37, 1}, {19, 39, 1}, {19, 41, 1}, {19, 44, 1},
  {19, 46, 1}, {19, 47, 1}, {19, 49, 1}, {19, 51, 1}, {19, 53, 1}, {19, 54, 1}, {19, 55, 1},
  {19, 58, 1}, {19, 59, 1}, {19, 63, 1}, {19, 64, 1}, {19, 65, 1},
  {19,  0, 2}, {19,  1, 2}, {19,  2, 2}, {19,  4, 2}, {19,  6, 2}, {19,  7, 2}, {19, 10, 2},
  {19, 13, 2}, {19, 14, 2}, {19, 15, 2}, {19, 16, 2}, {19, 18, 2}, {19, 19, 2}, {19, 21, 2},
  {19, 22, 2}, {19, 24, 2}, {19, 28, 2}, {19, 31, 2}, {19, 32, 2}, {19, 36, 2}, {19, 40, 2},
  {19, 42, 2}, {19, 43, 2}, {19, 45, 2}, {19, 48, 2}, {19, 56, 2}, {19, 57, 2}, {19, 60, 2},
  {19, 61, 2}, {19, 62, 2}, {19, 66, 2},
  {59,  0, 1}, {59,  1, 1},
  {59,  2, 2}, {59,  3, 2},
  {63, kAnySubtype, 3},
  {61, kAnySubtype, 3},
  { 9, kAnySubtype, 3},
}};

// A row left out would be a zero row at the end of the array, not an error.
constexpr bool EveryPlacementRowHasAClass() {
  for (const PlacementRow& row : kPlacementRows) {
    if (row.placementClass == 0) return false;
  }
  return true;
}
static_assert(EveryPlacementRowHasAClass());

// The rings, in placing order. Class 1 and 2 run along the sides of greater X
// and greater Y of the object's footprint, one cell out; class 3 goes all
// around at distance 5, with triggers of sizes 3 and 2 that close the ring
// between them.
constexpr std::array<RingSpot, 7> kRing1 = {{
  {2, -1, 1}, {2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1}, {0, 2, 1}, {-1, 2, 1},
}};
constexpr std::array<RingSpot, 9> kRing2 = {{
  {3, -1, 1}, {3, 0, 1}, {3, 1, 1}, {3, 2, 1}, {3, 3, 1}, {2, 3, 1}, {1, 3, 1}, {0, 3, 1},
  {-1, 3, 1},
}};
constexpr std::array<RingSpot, 20> kRing3 = {{
  { 5,  4, 3}, { 5,  2, 3}, { 5,  0, 3}, { 5, -2, 3}, { 5, -4, 3},
  { 4, -5, 2}, { 2, -5, 2}, { 0, -5, 2}, {-2, -5, 2}, {-4, -5, 2},
  {-5, -5, 3}, {-5, -3, 3}, {-5, -1, 3}, {-5,  1, 3}, {-5,  3, 3},
  {-5,  5, 2}, {-3,  5, 2}, {-1,  5, 2}, { 1,  5, 2}, { 3,  5, 2},
}};
// clang-format on

// The model of an event trigger by its size (index 1 to 3).
constexpr std::array<const char*, 4> kTriggerModels = {
    nullptr, "Editor.Event Trigger", "Editor.Event Trigger 2", "Editor.Event Trigger 3"};

// The army marker stands for armies in the stage's type; their subtype is 0.
constexpr int kArmyType = kArmyMarker;

// The triggerable lists by type code. The owned buildings (creature
// generators, lighthouses, material generators, shipyards) and the random
// dwellings have one list only; mines, garrisons and abandoned mines store it
// among three.
enum class ListHolder : uint8_t {
  kMine,
  kCarryoverHero,
  kRandomMonster,
  kRandomTown,
  kTown,
  kOwnedBuilding,
  kRandomDwelling
};

// Written in the 1.x numbering; the codes of the other numberings follow
// from the renumbering rules.
struct TriggerableRow {
  int16_t code1x;
  ListHolder holder;
};

// clang-format off
constexpr std::array<TriggerableRow, 15> kTriggerableRows = {{
  {  0, ListHolder::kMine},
  { 30, ListHolder::kMine},
  { 42, ListHolder::kMine},
  { 13, ListHolder::kCarryoverHero},
  { 61, ListHolder::kRandomMonster},
  { 63, ListHolder::kRandomMonster},
  { 69, ListHolder::kRandomTown},
  { 92, ListHolder::kTown},
  { 19, ListHolder::kOwnedBuilding},
  { 36, ListHolder::kOwnedBuilding},
  { 59, ListHolder::kRandomDwelling},
  { 70, ListHolder::kOwnedBuilding},
  { 78, ListHolder::kOwnedBuilding},
  { 99, ListHolder::kOwnedBuilding},
  {100, ListHolder::kOwnedBuilding},
}};
// clang-format on

constexpr bool TriggerableCodesAreDistinct() {
  for (size_t i = 0; i < kTriggerableRows.size(); ++i) {
    for (size_t j = i + 1; j < kTriggerableRows.size(); ++j) {
      if (kTriggerableRows[i].code1x == kTriggerableRows[j].code1x) return false;
    }
  }
  return true;
}
static_assert(TriggerableCodesAreDistinct());

// The list of a record of type R, or nullptr when the object holds another.
template <class R, class F>
EventList* ListOf(MapObject& object, F list) {
  R* record = object.RecordAs<R>();
  return record ? &list(*record) : nullptr;
}

EventList* ListOfHolder(MapObject& object, ListHolder holder) {
  switch (holder) {
    case ListHolder::kMine:
      return ListOf<MineRecord>(object, [](MineRecord& r) -> EventList& { return r.triggerable; });
    case ListHolder::kCarryoverHero:
      return ListOf<CarryoverHeroRecord>(
          object, [](CarryoverHeroRecord& r) -> EventList& { return r.events.triggerable; });
    case ListHolder::kRandomMonster:
      return ListOf<RandomMonsterRecord>(
          object, [](RandomMonsterRecord& r) -> EventList& { return r.events.triggerable; });
    case ListHolder::kRandomTown:
      return ListOf<RandomTownRecord>(
          object, [](RandomTownRecord& r) -> EventList& { return r.body.triggerable; });
    case ListHolder::kTown:
      return ListOf<TownRecord>(object,
                                [](TownRecord& r) -> EventList& { return r.body.triggerable; });
    case ListHolder::kOwnedBuilding:
      return ListOf<OwnedBuildingRecord>(
          object, [](OwnedBuildingRecord& r) -> EventList& { return r.triggerable; });
    case ListHolder::kRandomDwelling:
      return ListOf<RandomDwellingRecord>(
          object, [](RandomDwellingRecord& r) -> EventList& { return r.triggerable; });
  }
  return nullptr;
}

// The renamed event of the object, if it has one named with the template:
// the event gets the object's own name and that name is returned; else
// nothing is changed and an empty optional is returned.
std::optional<LString> RenameObjectEvent(MapObject& object, int type, Numbering numbering,
                                         int32_t x, int32_t y, int level,
                                         const LString& nameTemplate) {
  EventList* list = FindTriggerableList(object, type, numbering);
  if (!list) return std::nullopt;
  EventRecord* event = FindEventByPrefix(*list, nameTemplate);
  if (!event) return std::nullopt;
  event->name = MakePlacedName(x, y, level, nameTemplate);
  return event->name.str();
}

}  // namespace

int PlacementClass(int type1x, int subtype) {
  for (const PlacementRow& row : kPlacementRows) {
    if (row.type == type1x && (row.subtype == kAnySubtype || row.subtype == subtype)) {
      return row.placementClass;
    }
  }
  return 0;
}

std::span<const RingSpot> TriggerRing(int placementClass) {
  switch (placementClass) {
    case 1:
      return kRing1;
    case 2:
      return kRing2;
    case 3:
      return kRing3;
    default:
      return {};
  }
}

int EventTypeCode(Numbering numbering) { return numbering == kNumbering1x ? 23 : 25; }

EventList* FindTriggerableList(MapObject& object, int type, Numbering numbering) {
  if (object.IsArmy()) {
    if (type != kArmyType) return nullptr;
    return ListOf<ArmyRecord>(object,
                              [](ArmyRecord& r) -> EventList& { return r.events.triggerable; });
  }
  // The row of each type code in each numbering (the first row of the code),
  // worked out once: every object of a map is looked up here.
  constexpr size_t kCodes = 256;
  static const auto rows = [] {
    std::array<std::array<int8_t, kCodes>, 3> r{};
    static_assert(kTriggerableRows.size() < 128);
    for (Numbering n : {kNumbering1x, kNumbering2x, kNumberingNewest}) {
      std::array<int8_t, kCodes>& row = r[static_cast<size_t>(n)];
      row.fill(-1);
      for (size_t i = kTriggerableRows.size(); i-- > 0;) {
        const std::optional<int16_t> code =
            RenumberType(kTriggerableRows[i].code1x, kNumbering1x, n);
        if (code && *code >= 0 && static_cast<size_t>(*code) < kCodes) {
          row[static_cast<size_t>(*code)] = static_cast<int8_t>(i);
        }
      }
    }
    return r;
  }();
  const size_t n = static_cast<size_t>(numbering);
  if (n >= rows.size() || type < 0 || static_cast<size_t>(type) >= kCodes) return nullptr;
  const int8_t i = rows[n][static_cast<size_t>(type)];
  return i < 0 ? nullptr : ListOfHolder(object, kTriggerableRows[static_cast<size_t>(i)].holder);
}

EventRecord* FindEventByPrefix(EventList& list, const LString& prefix) {
  for (EventRecord& event : list) {
    if (std::string_view(event.name).starts_with(prefix)) {
      return &event;
    }
  }
  return nullptr;
}

LString MakePlacedName(int32_t x, int32_t y, int level, const LString& nameTemplate) {
  // The template is taken as it is, never as a format: it may hold any byte.
  return nameTemplate + Format("_%03lld_%03lld_%01i", static_cast<long long>(int64_t{x} + 1),
                               static_cast<long long>(int64_t{y} + 1), level);
}

int PlaceTriggers(MapData& map, int32_t x, int32_t y, int level, int type, int subtype,
                  const LString& name) {
  // The class table is kept in the 1.x numbering; a 2.x map's codes are
  // brought to it first, so that its dwellings find their rows. The 2.x types
  // 17 and 18, which 1.x lacks, have no class.
  const std::optional<int16_t> type1x =
      RenumberType(static_cast<int16_t>(type), map.TypeNumbering(), kNumbering1x);
  const int placementClass = type1x ? PlacementClass(*type1x, subtype) : 0;
  if (placementClass == 0) {
    Console() << Format("*** Error *** Unknown Size of the Object at X=%lld,Y=%lld,L=%i",
                        static_cast<long long>(int64_t{x} + 1),
                        static_cast<long long>(int64_t{y} + 1), level);
    return -1;
  }
  int added = 0;
  constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
  for (const RingSpot& spot : TriggerRing(placementClass)) {
    const int64_t tx = int64_t{x} + spot.dx;
    const int64_t ty = int64_t{y} + spot.dy;
    if (tx < kLowest || tx > kHighest || ty < kLowest || ty > kHighest) continue;
    AddTriggerObject(map, static_cast<int32_t>(tx), static_cast<int32_t>(ty), level, spot.size,
                     name);
    ++added;
  }
  AddPlacedEvent(map, name);
  return added;
}

int AddTriggerObject(MapData& map, int32_t x, int32_t y, int level, int size, const LString& name) {
  if (size < 1 || size > 3) FatalError("Unknown Size of an Event Trigger.");
  const Numbering numbering = map.TypeNumbering();
  try {
    MapObject trigger;
    trigger.x = x;
    trigger.y = y;
    trigger.level = static_cast<int8_t>(level);
    trigger.modelName = kTriggerModels[static_cast<size_t>(size)];
    trigger.modelValue = 0;
    trigger.type = static_cast<int16_t>(EventTypeCode(numbering));
    trigger.typeName = "event_trigger";
    trigger.subtype = 0;
    trigger.variant = 0;
    trigger.objectValue = 1;
    // The record kind is the one the reader gives this type, so the writer
    // lays the trigger out as the game and our reader expect it.
    trigger.kind = KindOfCode(numbering, trigger.type);
    trigger.recordKind = RecordKindOf(numbering, *trigger.kind, 0, 0, trigger.objectValue);
    if (trigger.recordKind == RecordKind::kNone) FatalNullPointer();
    trigger.record = RecordBox(TypeRecord{NameRecord{name}});
    map.addedObjects.push_back(std::move(trigger));
  } catch (const std::bad_alloc&) {
    FatalNoMemory();
  }
  return static_cast<int>(map.addedObjects.size());
}

int AddPlacedEvent(MapData& map, const LString& name) {
  try {
    EventRecord event = InitEventRecord(MAP_PLACED, kCreatedPlacedEventId);
    event.name = name;
    event.message.clear();
    event.resources.fill(0);
    event.whom = 0x3F;
    event.humanAI = 3;
    event.root = NewScriptNode();
    BuildGosub(*event.root, "gosub", name);
    map.addedPlacedEvents.push_back(std::move(event));
  } catch (const std::bad_alloc&) {
    FatalNoMemory();
  }
  return static_cast<int>(map.addedPlacedEvents.size());
}

PlacementCounts PlaceEventsInMap(MapData& map, const PlacementSettings& settings) {
  PlacementCounts counts;
  const auto tally = [&counts](int added) {
    if (added < 0) {
      ++counts.unknownSize;
    } else {
      counts.triggers += added;
      ++counts.objects;
    }
  };
  const Numbering numbering = map.TypeNumbering();
  const LString& nameTemplate = settings.nameTemplate;
  const bool searchMode = settings.objectType == -1;
  // Added objects go to their own list, so the array does not grow here.
  const size_t count = map.objects.size();
  for (size_t i = 0; i < count; ++i) {
    MapObject& object = map.objects[i];
    const int type = object.IsArmy() ? kArmyType : object.type;
    const int subtype = object.IsArmy() ? 0 : object.subtype;
    const int32_t x = object.x;
    const int32_t y = object.y;
    const int level = object.level;
    if (!searchMode && type != settings.objectType) continue;
    const int32_t wanted = settings.objectSubtype;
    if (searchMode || wanted == -1) {
      if (auto name = RenameObjectEvent(object, type, numbering, x, y, level, nameTemplate)) {
        tally(PlaceTriggers(map, x, y, level, type, subtype, *name));
      }
    } else if (wanted == -2 || wanted == subtype) {
      auto name = RenameObjectEvent(object, type, numbering, x, y, level, nameTemplate);
      tally(PlaceTriggers(map, x, y, level, type, subtype, name ? *name : nameTemplate));
    }
  }
  return counts;
}

std::vector<PlacementCounts> PlaceEventsInCampaign(CampaignFile& campaign,
                                                   const PlacementSettings& settings) {
  std::vector<PlacementCounts> counts(campaign.maps.size());
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    MapData& map = campaign.maps[i];
    map.addedObjects.clear();
    map.addedPlacedEvents.clear();
    if (settings.mapNumber == -1 || settings.mapNumber == static_cast<int64_t>(i)) {
      counts[i] = PlaceEventsInMap(map, settings);
    }
    PutMapMarker(map);
  }
  return counts;
}

}  // namespace mw
