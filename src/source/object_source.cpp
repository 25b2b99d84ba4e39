// The per-object blocks of the script source.
//
// A scripted object's block starts with a head: two #undef lines that clear
// what the previous block defined, a title comment, the object's position and
// its EVENT_OBJECT name. What follows depends on the block kind: the object's
// events (standard events first, each numbered 0, then the lists in the order
// triggerable, timed, continuous, each event after its EVENT_NUMBER line),
// the heroes of its army, the bare scripts of quest objects, or the call of
// the placed event an event trigger runs. The compiler reads these lines back
// to attach each function to the same event of the same object, so their
// form and order are fixed.
//
// Objects whose events would all be left out as empty get no block at all;
// armies, prisons and the placed-event objects always get theirs, because
// their head alone tells the compiler where the object is.
#include "source/object_source.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/console.h"
#include "base/emit.h"
#include "campaign/object_record.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "source/event_blocks.h"
#include "source/names.h"
#include "source/script_source.h"

namespace mw {
namespace {

// The EVENT_OBJECT name of a hero in an army slot or a prison.
constexpr int kHeroObjectCode = 500;

// The events of one block: up to four standard events, in the order they are
// written, and the three lists in the order triggerable, timed, continuous.
struct BlockEvents {
  std::array<const EventRecord*, 4> standard{};
  std::array<const EventList*, 3> lists{};
};

BlockEvents OwnedEvents(const StandardEvents& s, const EventList& triggerable,
                        const EventList& timed, const EventList& continuous) {
  return {{&s.attacked, &s.captured, &s.victorious, &s.entered},
          {&triggerable, &timed, &continuous}};
}

BlockEvents ArmyEventsOf(const ArmyEvents& e) {
  return {{&e.encountered, &e.defeated, &e.victorious, nullptr},
          {&e.triggerable, &e.timed, &e.continuous}};
}

BlockEvents SingleList(const EventList& triggerable) { return {{}, {&triggerable}}; }

// True when the block would hold nothing but skipped empty events. With empty
// events kept (-p e) nothing is left out, not even an object without events.
bool AllEventsSkipped(const OutputContext& context, const BlockEvents& events) {
  if (!context.skipEmptyEvents) return false;
  for (const EventRecord* e : events.standard)
    if (e != nullptr && !IsSkippedEmptyEvent(context, *e)) return false;
  for (const EventList* list : events.lists) {
    if (list == nullptr) continue;
    for (const EventRecord& e : *list)
      if (!IsSkippedEmptyEvent(context, e)) return false;
  }
  return true;
}

void WriteEventPart(OutputContext& context, const BlockEvents& events, const char* objectName) {
  for (const EventRecord* e : events.standard)
    if (e != nullptr) WriteEventSource(context, *e, 0, objectName);
  for (const EventList* list : events.lists) {
    if (list == nullptr) continue;
    for (size_t i = 0; i < list->size(); ++i) {
      // The number stays even when the event's empty script gives no block.
      Emit(*context.source, "\n\n#define EVENT_NUMBER     ", i);
      WriteEventSource(context, (*list)[i], static_cast<int>(i), objectName);
    }
  }
}

void WriteBlockHead(OutputContext& context, const MapObject& object, const char* title,
                    const char* objectName) {
  Emit(*context.source, "\n\n#undef EVENT_...", "\n#undef POSITION_...", "\n/********** ", title,
       " **********/", "\n#define POSITION_X       ", object.ShownX(),
       "\n#define POSITION_Y       ", object.ShownY(), "\n#define POSITION_L       ", object.level,
       "\n#define EVENT_OBJECT     ", objectName);
}

// The heroes of an army: every slot is named, so the compiler knows the slot
// of the hero block that follows.
void WriteArmyPart(OutputContext& context, const Army& army, const char* hostName,
                   int formatVersion) {
  TextOut& source = *context.source;
  Emit(source, "\n\n#define EVENT_HOST       ", hostName);
  for (size_t s = 0; s < army.size(); ++s) {
    const ArmySlot& slot = army[s];
    Emit(source, "\n\n#define EVENT_ARMY_SLOT  ", s);
    switch (slot.kind) {
      case kSlotEmpty:
      case kSlotMonster:
        break;
      case kSlotHero:
        RequireNotNull(slot.hero ? &*slot.hero : nullptr);
        WriteHeroSource(context, *slot.hero, formatVersion);
        break;
      default:
        StopRun(1, Format("\n*** Error *** Unknown Army Type: %i", slot.format));
    }
  }
}

// A block of events, with the army part when the object holds an army.
// `emptyTest` leaves the block out when all its events are skipped.
void WriteEventsBlock(OutputContext& context, const MapObject& object, int formatVersion,
                      const char* title, const char* objectName, const BlockEvents& events,
                      bool emptyTest, const Army* army) {
  if (emptyTest && AllEventsSkipped(context, events)) return;
  WriteBlockHead(context, object, title, objectName);
  WriteEventPart(context, events, objectName);
  if (army != nullptr) WriteArmyPart(context, *army, objectName, formatVersion);
}

void WriteMineBlock(OutputContext& context, const MapObject& object, int formatVersion,
                    const char* title, const char* objectName) {
  const MineRecord& r = RecordOf<MineRecord>(object);
  WriteEventsBlock(context, object, formatVersion, title, objectName,
                   OwnedEvents(r.standard, r.triggerable, r.timed, r.continuous), true,
                   r.garrison.flag != 0 ? &r.garrison.StoredArmy() : nullptr);
}

void WriteTownBlock(OutputContext& context, const MapObject& object, int formatVersion,
                    const char* title, const char* objectName, const TownBody& town) {
  WriteEventsBlock(context, object, formatVersion, title, objectName,
                   OwnedEvents(town.standard, town.triggerable, town.timed, town.continuous), true,
                   town.garrison.flag != 0 ? &town.garrison.StoredArmy() : nullptr);
}

// Quest objects keep bare scripts; the block is left out when all are skipped.
void WriteQuestBlock(OutputContext& context, const MapObject& object, const char* title,
                     const char* objectName, bool withCompletion) {
  const QuestRecord& r = RecordOf<QuestRecord>(object);
  const bool allSkipped = IsSkippedEmptyScript(context, r.triggered) &&
                          IsSkippedEmptyScript(context, r.requirement) &&
                          (!withCompletion || IsSkippedEmptyScript(context, r.completion));
  if (allSkipped) return;
  WriteBlockHead(context, object, title, objectName);
  TextOut& source = *context.source;

  Emit(source, "\n\n/*** Triggered Script ***/", "\n#define EVENT_TYPE       ",
       EventKindName(OBJECT_STD_TRIGGERED_SCRIPT), "\nScriptBody(){");
  WriteScriptSource(context, r.triggered);
  Emit(source, "\n}");

  // The requirement is an expression: its function returns it.
  Emit(source, "\n\n/*** Quest Requirement ***/", "\n#define EVENT_TYPE       ",
       EventKindName(OBJECT_STD_QUESTREQUEST_SCRIPT), "\nScriptBody(){ return(");
  WriteScriptSource(context, r.requirement);
  Emit(source, ");}");

  if (!withCompletion) return;
  Emit(source, "\n\n/*** Completeon Script ***/", "\n#define EVENT_TYPE       ",
       EventKindName(OBJECT_STD_COMPLETEON_SCRIPT), "\nScriptBody(){");
  WriteScriptSource(context, r.completion);
  Emit(source, "\n}");
}

// Event triggers and Pandora boxes run a placed event of the map by name.
void WritePlacedEventCall(OutputContext& context, const MapObject& object, const char* title,
                          const char* objectName) {
  const NameRecord& r = RecordOf<NameRecord>(object);
  WriteBlockHead(context, object, title, objectName);
  TextOut& source = *context.source;
  Emit(source, "\n#define EVENT_TYPE       ", EventKindName(PLACEDEVENT_ACTION));
  // The event called may have no function in the source (an empty script is
  // left out): the declaration lets the call compile all the same.
  if (!r.name.empty()) {
    Emit(source, "\n");
    WriteLStringIdentifier(r.name, source);
    Emit(source, "(); /* Placed Event */");
  }
  Emit(source, "\nEventAction(){ /* Call a Placed Event */\n    ");
  if (!r.name.empty()) {
    WriteLStringIdentifier(r.name, source);
    Emit(source, "();\n");
  }
  Emit(source, "}");
}

// A bomb is named in the source as a variable of the pseudo type BOMB.
void WriteBombBlock(OutputContext& context, const MapObject& object, const char* objectName) {
  const NameRecord& r = RecordOf<NameRecord>(object);
  WriteBlockHead(context, object, "Bomb", objectName);
  TextOut& source = *context.source;
  Emit(source, "\n#define EVENT_TYPE       ", EventKindName(BOMB_PLACEHOLDER));
  if (r.name.empty()) return;
  Emit(source, "\nBOMB ");
  WriteLStringIdentifier(r.name, source);
  Emit(source, "; /* Pseudo variable */");
}

void WritePrisonBlock(OutputContext& context, const MapObject& object, int formatVersion,
                      const char* objectName) {
  const PrisonRecord& r = RecordOf<PrisonRecord>(object);
  WriteBlockHead(context, object, "Prison", objectName);
  Emit(*context.source, "\n#define EVENT_HOST       ", objectName);
  WriteHeroSource(context, r.hero, formatVersion);
}

}  // namespace

void WriteHeroSource(OutputContext& context, const HeroRecord& hero, int formatVersion) {
  const BlockEvents events = ArmyEventsOf(hero.events);
  if (AllEventsSkipped(context, events)) return;
  const char* heroName = ObjectTypeName(formatVersion, kHeroObjectCode);
  RequireNotNull(heroName);
  // No position of its own: the host's POSITION, EVENT_HOST and
  // EVENT_ARMY_SLOT lines before it say where the hero is.
  Emit(*context.source, "\n\n/********** Hero in Army or Prizon **********/",
       "\n#define EVENT_OBJECT     ", heroName);
  WriteEventPart(context, events, heroName);
}

void WarnObjectsSourceCannotTellApart(const OutputContext& context, const MapData& map) {
  const Numbering numbering = context.TypeNumbering(map.version);
  const std::vector<MapObject>& objects = map.objects;
  // The type the compiler looks for: an army's marker, else its code.
  auto typeOf = [](const MapObject& o) { return o.IsArmy() ? o.armyMarker : o.type; };
  // Only an object that gets a block of its own is lost, and only to an
  // earlier object of its type: the objects with blocks, and the types
  // they have, are all that need looking at.
  std::vector<uint32_t> blocked;
  std::vector<uint64_t> blockedTypes(size_t{1} << 10);  // one bit per int16 value
  auto typeBit = [](int type) {
    const auto t = static_cast<uint16_t>(type);
    return std::pair<size_t, uint64_t>{t >> 6, uint64_t{1} << (t & 63)};
  };
  for (size_t i = 0; i < objects.size(); ++i) {
    const MapObject& object = objects[i];
    if (!object.record) continue;
    const DispatchRow* row = object.IsArmy() ? &kArmyRow : FindDispatch(object.KindOf(numbering));
    if (row == nullptr || row->block == SourceBlock::kNone) continue;
    const int type = typeOf(object);
    if (context.objectFilter != -1 && context.objectFilter != type) continue;
    blocked.push_back(static_cast<uint32_t>(i));
    const auto [word, bit] = typeBit(type);
    blockedTypes[word] |= bit;
  }
  if (blocked.empty()) return;

  // The first object of each type and place among those types: an open
  // table of object numbers (plus one; 0 is a free slot).
  auto hasBlockedType = [&](const MapObject& o) {
    const auto [word, bit] = typeBit(typeOf(o));
    return (blockedTypes[word] & bit) != 0;
  };
  size_t among = 0;
  for (const MapObject& object : objects) among += hasBlockedType(object) ? 1 : 0;
  size_t slots = 16;
  while (slots < 2 * among) slots *= 2;
  std::vector<uint32_t> first(slots);
  auto samePlace = [&](const MapObject& a, const MapObject& b) {
    return typeOf(a) == typeOf(b) && a.x == b.x && a.y == b.y && a.level == b.level;
  };
  auto placeHash = [&](const MapObject& o) {
    uint64_t h = static_cast<uint32_t>(o.x) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(o.y)) << 24) ^
         (static_cast<uint64_t>(static_cast<uint16_t>(typeOf(o))) << 8) ^
         static_cast<uint8_t>(o.level);
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h ^ (h >> 31));
  };
  size_t nextBlocked = 0;
  for (size_t i = 0; i < objects.size(); ++i) {
    const MapObject& object = objects[i];
    const bool isBlocked = nextBlocked < blocked.size() && blocked[nextBlocked] == i;
    if (isBlocked) ++nextBlocked;
    if (!hasBlockedType(object)) continue;
    size_t at = placeHash(object) & (slots - 1);
    while (first[at] != 0 && !samePlace(objects[first[at] - 1], object))
      at = (at + 1) & (slots - 1);
    if (first[at] == 0) {
      first[at] = static_cast<uint32_t>(i + 1);
      continue;
    }
    if (!isBlocked) continue;
    const size_t earlier = first[at] - 1;
    const int type = typeOf(object);
    const char* name = ObjectTypeName(numbering, type);
    const std::string what = name != nullptr ? std::string(name) : std::to_string(type);
    ErrorConsole() << Format(
        "warning: map %i: objects %zu and %zu are both %s at %lld,%lld,%i: the source cannot "
        "tell them apart, and the blocks of both would attach to object %zu\n",
        context.currentMap, earlier, i, what.c_str(), static_cast<long long>(object.ShownX()),
        static_cast<long long>(object.ShownY()), static_cast<int>(object.level), earlier);
  }
}

void WriteObjectSource(OutputContext& context, const MapObject& object, int formatVersion,
                       int typeCode) {
  // The block follows the object's kind; the name, the code as the map
  // numbers it, so that the source compiled again finds the object.
  const Numbering numbering = context.TypeNumbering(formatVersion);
  const DispatchRow* row = object.IsArmy() ? &kArmyRow : FindDispatch(object.KindOf(numbering));
  if (row == nullptr || row->block == SourceBlock::kNone) return;
  // A record whose version holds nothing has no events or scripts.
  if (!object.record) return;
  const char* typeName = ObjectTypeName(numbering, typeCode);
  RequireNotNull(typeName);
  // The constant's value where the source is compiled must be this map's
  // code; in a campaign of mixed numberings it may not be, and the code is
  // written as it is. The label is text alone: a source that is off needs none.
  std::string label;
  const char* name = typeName;
  if (context.source->On() && context.constantsNumbering &&
      *context.constantsNumbering != numbering) {
    const char* there = ObjectTypeName(*context.constantsNumbering, typeCode);
    if (there == nullptr || std::string_view(typeName) != there) {
      label = std::to_string(typeCode);
      name = label.c_str();
    }
  }

  using B = SourceBlock;
  const int v = formatVersion;
  switch (row->block) {
    case B::kNone:
      break;
    case B::kAbandonedMine:
      WriteMineBlock(context, object, v, "Abandoned Mine", name);
      break;
    case B::kGarrizon:
      WriteMineBlock(context, object, v, "Garrizon", name);
      break;
    case B::kMine:
      WriteMineBlock(context, object, v, "Mine", name);
      break;
    case B::kRandomTown:
      WriteTownBlock(context, object, v, "Random Town", name,
                     RecordOf<RandomTownRecord>(object).body);
      break;
    case B::kTown:
      WriteTownBlock(context, object, v, "Town", name, RecordOf<TownRecord>(object).body);
      break;
    case B::kArmy: {
      const ArmyRecord& r = RecordOf<ArmyRecord>(object);
      WriteEventsBlock(context, object, v, "Army", name, ArmyEventsOf(r.events), false, &r.army);
      break;
    }
    case B::kCarryoverHero:
      WriteEventsBlock(context, object, v, "Carryover Hero", name,
                       ArmyEventsOf(RecordOf<CarryoverHeroRecord>(object).events), true, nullptr);
      break;
    case B::kArmyStack:
      WriteEventsBlock(context, object, v, "Army Stack", name,
                       ArmyEventsOf(RecordOf<RandomMonsterRecord>(object).events), true, nullptr);
      break;
    case B::kShipyard:
    case B::kDwelling:
    case B::kLighthouse:
    case B::kMaterialGenerator: {
      const char* title = row->block == B::kShipyard     ? "Shipyard"
                          : row->block == B::kDwelling   ? "Dwelling"
                          : row->block == B::kLighthouse ? "Lighthouse"
                                                         : "Material Generator";
      WriteEventsBlock(context, object, v, title, name,
                       SingleList(RecordOf<OwnedBuildingRecord>(object).triggerable), true,
                       nullptr);
      break;
    }
    case B::kRandomDwelling:
      WriteEventsBlock(context, object, v, "Random Dwelling", name,
                       SingleList(RecordOf<RandomDwellingRecord>(object).triggerable), true,
                       nullptr);
      break;
    case B::kPrison:
      WritePrisonBlock(context, object, v, name);
      break;
    case B::kSeer:
      WriteQuestBlock(context, object, "Seer", name, true);
      break;
    case B::kQuest:
      WriteQuestBlock(context, object, "Quest", name, true);
      break;
    case B::kGate:
      WriteQuestBlock(context, object, "Gate", name, false);
      break;
    case B::kEvent:
      WritePlacedEventCall(context, object, "Event", name);
      break;
    case B::kPandoraBox:
      WritePlacedEventCall(context, object, "Pandora Box", name);
      break;
    case B::kBomb:
      WriteBombBlock(context, object, name);
      break;
  }
}

}  // namespace mw
