// Objects and their type records.
//
// An object is its position, a few kept bytes and either an army (army flag
// set, marker 9, army record) or the common part naming its model and its
// type, subtype and variant, followed by the type record that the type
// selects (object_tables.h). The type is the one its type name names, as the
// game finds it; a name the tables do not know falls back to the code in the
// map's numbering. The int16 before the record (the "object value") is the
// record's layout version: records that changed over the editor releases read
// the fields of their version, and a version they do not know is refused.
// The records share building blocks: artifact values, monster stacks, heroes,
// army slots, patrols, standard events, garrisons, links and spell sets.
#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "base/console.h"
#include "campaign/json_io.h"
#include "campaign/records.h"
#include "script/command_table.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

// ---- Building blocks ----------------------------------------------------

template <class IO>
void TransferArtifact(IO& io, ArtifactValue& a) {
  io.I16("number", a.number);
  if (IsArtifactWithExtra(a.number)) io.I16("parameter", a.parameter);
}

template <class IO>
void TransferArtifactList(IO& io, ArtifactList& list) {
  io.CountI16("artifacts", list, 2);
  for (ArtifactValue& a : Items(io, list)) TransferArtifact(io, a);
}

template <class IO>
void TransferMonsterStack(IO& io, MonsterStack& m) {
  io.I16("creature", m.creature);
  io.I16("number", m.number);
  TransferArtifactList(io, m.artifacts);
}

template <class IO>
void TransferArmyEvents(IO& io, ArmyEvents& e) {
  FieldGroup<IO> group(io, "events");
  TransferEvent(io.Key("encountered"), e.encountered);
  TransferEvent(io.Key("defeated"), e.defeated);
  TransferEvent(io.Key("victorious"), e.victorious);
  TransferEventList(io.Key("timed"), e.timed, ARMY_TIMED);
  TransferEventList(io.Key("triggerable"), e.triggerable, ARMY_TRIGGERED);
  TransferEventList(io.Key("continuous"), e.continuous, ARMY_CONTINUOUS);
}

template <class IO>
void TransferHero(IO& io, HeroRecord& h) {
  SectionScope<IO> scope(io, "hero record");
  FieldGroup<IO> group(io, "hero");
  io.I16("hero_number", h.heroNumber);
  io.Raw("class_gender_level", h.classGenderLevel);
  io.Raw("bonuses", h.bonuses);
  io.Str("biography", h.biography);
  io.Str("name", h.name);
  if (io.Flag("skills_flag", h.skillsFlag)) io.Raw("skills", h.skills);
  io.U8("hero_byte", h.heroByte);
  io.Raw("hero_block", h.heroBlock);
  for (EquipmentSlot& slot : Items(io, "equipment", h.equipment))
    if (io.Flag("flag", slot.flag)) TransferArtifact(io, slot.artifact);
  TransferArtifactList(io.Key("backpack"), h.backpack);
  TransferArmyEvents(io, h.events);
  io.I8("ai_priority", h.aiPriority);
}

template <class IO>
void TransferArmySlot(IO& io, ArmySlot& slot) {
  io.U8("kind", slot.kind);
  if (slot.kind == kSlotEmpty) return;
  if (slot.kind != kSlotMonster && slot.kind != kSlotHero) {
    StopRun(1, Format("\n*** Error *** Unknown Stack Type: %i", slot.kind));
  }
  io.I16("format", slot.format);
  if (slot.kind == kSlotMonster) {
    if (slot.format != 1) {
      StopRun(1, Format("\n*** Error *** Unknown Army Type [Monster]: %i", slot.format));
    }
    TransferMonsterStack(io, slot.monster);
  } else {
    if (slot.format != 10) {
      StopRun(1, Format("\n*** Error *** Unknown Army Type [Hero]: %i", slot.format));
    }
    if constexpr (IO::kReading) slot.hero.Emplace();
    if (!slot.hero) FatalNullPointer();
    TransferHero(io, *slot.hero);
  }
}

template <class IO>
void TransferArmy(IO& io, Army& army) {
  SectionScope<IO> scope(io, "army");
  for (ArmySlot& slot : Items(io, "army", army)) TransferArmySlot(io, slot);
}

template <class IO>
void TransferPatrol(IO& io, Patrol& p) {
  FieldGroup<IO> group(io, "patrol");
  if (io.Flag("flag", p.flag)) {
    io.U8("mode", p.mode);
    io.U8("radius", p.radius);
  }
}

template <class IO>
void TransferStandardEvents(IO& io, StandardEvents& s) {
  FieldGroup<IO> group(io, "standard_events");
  TransferEvent(io.Key("attacked"), s.attacked);
  TransferEvent(io.Key("captured"), s.captured);
  TransferEvent(io.Key("victorious"), s.victorious);
  TransferEvent(io.Key("entered"), s.entered);
}

template <class IO>
void TransferGarrison(IO& io, Garrison& g) {
  FieldGroup<IO> group(io, "garrison");
  if (io.Flag("flag", g.flag)) {
    io.Raw("kept", g.kept);
    TransferArmy(io, g.StoredArmy());
  }
}

// The names the unknown-link reports give the record; reading and writing
// name them differently.
struct LinkNames {
  const char* reading;
  const char* writing;
};
constexpr LinkNames kScholarLink{"Scholar", "Random Dwelling"};
constexpr LinkNames kDwellingLink{"Random Dwelling", "Random Dwelling"};
constexpr LinkNames kShrineLink{"Shrine", "Random Dwelling"};
constexpr LinkNames kBoosterLink{"Moral-Luck booster", "Moral-Luck booster"};

template <class IO>
void TransferLink(IO& io, Link& link, LinkNames names) {
  SectionScope<IO> scope(io, "link");
  FieldGroup<IO> group(io, "link");
  io.Str("kind", link.kind);
  // An empty kind has no first letter: whatever the game meant, the bytes that
  // follow belong to the next field, so the map cannot be read on soundly.
  if (link.kind.empty()) io.Refuse("empty link kind");
  switch (link.kind[0]) {
    case 'n':
      break;
    case 'p':
      io.U8("byte", link.byte);
      break;
    case 't':
      io.Str("text", link.text);
      break;
    default:
      Console() << Format("\n*** Error *** Unknown Link type for a %s: %c",
                          IO::kReading ? names.reading : names.writing, link.kind[0]);
      break;
  }
}

// ---- Records ----------------------------------------------------------------

template <class IO>
void Transfer(IO& io, ArmyRecord& r) {
  io.Raw("head", r.head);
  TransferArmy(io, r.army);
  TransferPatrol(io, r.patrol);
  TransferArmyEvents(io, r.events);
  io.Raw("tail", r.tail);
}

template <class IO>
void Transfer(IO& io, PrisonRecord& r) {
  io.I16("kept", r.kept);
  TransferHero(io, r.hero);
}

template <class IO>
void Transfer(IO& io, CarryoverHeroRecord& r) {
  io.U8("kept", r.kept);
  io.Str("text", r.text);
  TransferPatrol(io, r.patrol);
  TransferArmyEvents(io, r.events);
}

// The last two fields are the monsters' least and greatest number; the
// editors store the greatest only when the least is not negative (a negative
// least leaves the number to the game). The fixed layout always has both.
template <class IO>
void Transfer(IO& io, RandomMonsterRecord& r) {
  TransferPatrol(io, r.patrol);
  TransferArmyEvents(io, r.events);
  io.I16("kept1", r.kept1);
  TransferLink(io, r.link, kScholarLink);
  io.I32("least", r.kept2);
  if (io.layout.fixedLayout || r.kept2 >= 0) io.I32("greatest", r.kept3);
}

// Mines store their lists continuous, timed, triggerable.
template <class IO>
void Transfer(IO& io, MineRecord& r, bool hasOwner) {
  if (hasOwner) {
    io.U8("owner", r.owner);
    if (r.owner != 6) io.U8("owner_byte", r.ownerByte);
  }
  TransferStandardEvents(io, r.standard);
  TransferEventList(io.Key("continuous"), r.continuous, ARMY_CONTINUOUS);
  TransferEventList(io.Key("timed"), r.timed, ARMY_TIMED);
  TransferEventList(io.Key("triggerable"), r.triggerable, ARMY_TRIGGERED);
  TransferGarrison(io, r.garrison);
}

template <class IO>
void Transfer(IO& io, TownBody& b) {
  TransferGarrison(io, b.garrison);
  if (io.Flag("town_flag", b.townFlag)) {
    io.Raw("town_bytes", b.townBytes, 12);
  } else {
    io.Raw("town_bytes", b.townBytes, 1);
  }
  TransferStandardEvents(io, b.standard);
  TransferEventList(io.Key("timed"), b.timed, ARMY_TIMED);
  TransferEventList(io.Key("triggerable"), b.triggerable, ARMY_TRIGGERED);
  TransferEventList(io.Key("continuous"), b.continuous, ARMY_CONTINUOUS);
  if (io.Flag("tail_flag", b.tailFlag)) io.Raw("tail_bytes", b.tailBytes);
  io.U8("last", b.last);
}

template <class IO>
void Transfer(IO& io, TownRecord& r) {
  io.Raw("block_a", r.blockA);
  io.Raw("block_b", r.blockB);
  io.I16("kept1", r.kept1);
  io.U8("kept2", r.kept2);
  io.Str("text", r.text);
  Transfer(io, r.body);
}

template <class IO>
void Transfer(IO& io, RandomTownRecord& r) {
  io.I16("kept1", r.kept1);
  TransferLink(io, r.link, kScholarLink);
  io.I16("kept2", r.kept2);
  io.U8("kept3", r.kept3);
  io.Str("text", r.text);
  Transfer(io, r.body);
}

// Version 1 holds the owner, version 2 the owner and a triggerable list
// (version 0, nothing, has no record); the fixed layout always has both.
template <class IO>
void Transfer(IO& io, OwnedBuildingRecord& r) {
  io.U8("owner", r.owner);
  if (io.layout.fixedLayout || io.layout.recordVersion >= 2) {
    TransferEventList(io.Key("triggerable"), r.triggerable, ARMY_TRIGGERED);
  } else if (!IO::kReading && !r.triggerable.empty()) {
    io.Refuse(Format("triggerable events on a building whose record of version %i has no list",
                     io.layout.recordVersion));
  }
}

template <class IO>
void Transfer(IO& io, NameRecord& r) {
  io.Str("name", r.name);
}

enum class QuestTail { kGate, kQuest, kSeer };

template <class IO>
void Transfer(IO& io, QuestRecord& r, QuestTail tail) {
  for (LString& t : Values(io, "texts", r.texts)) io.Str("text", t);
  io.I16("kept1", r.kept1);
  TransferBareScript(io.Key("triggered"), r.triggered);
  io.I16("kept2", r.kept2);
  TransferBareScript(io.Key("requirement"), r.requirement);
  if (tail == QuestTail::kGate) return;
  io.Str("text", r.text);
  io.I16("kept3", r.kept3);
  TransferBareScript(io.Key("completion"), r.completion);
  if (tail == QuestTail::kSeer) io.Str("seer_text", r.seerText);
}

template <class IO>
void Transfer(IO& io, RandomDwellingRecord& r) {
  io.U8("owner", r.owner);
  TransferEventList(io.Key("triggerable"), r.triggerable, ARMY_TRIGGERED);
  io.I16("kept", r.kept);
  TransferLink(io, r.link, kDwellingLink);
}

// A version byte, then 23 bytes (version 0) or 24 (every later version); in
// the fixed layout a kept byte and 24 bytes, whatever the first.
template <class IO>
void TransferSpellSet(IO& io, SpellSet& set) {
  io.U8("spell_version", set.version);
  io.Raw("spells", set.spells, set.version == 0 && !io.layout.fixedLayout ? 23 : 24);
}

template <class IO>
void Transfer(IO& io, ShrineRecord& r) {
  TransferSpellSet(io, r.spells);
}

template <class IO>
void Transfer(IO& io, ConservatoryRecord& r) {
  for (SpellSet& set : Items(io, "sets", r.sets)) TransferSpellSet(io, set);
}

template <class IO>
void Transfer(IO& io, RandomShrineRecord& r) {
  TransferSpellSet(io, r.spells);
  io.I16("kept3", r.kept3);
  TransferLink(io, r.link, kShrineLink);
}

template <class IO>
void Transfer(IO& io, BoosterRecord& r) {
  io.I16("kept", r.kept);
  TransferLink(io, r.link, kBoosterLink);
}

template <class IO>
void Transfer(IO& io, RandomScholarRecord& r) {
  io.Raw("kept", r.kept);
  TransferLink(io, r.link, kScholarLink);
}

template <class IO>
void Transfer(IO& io, FixedRecord& r, size_t size) {
  io.Raw("bytes", r.bytes, size);
}

template <class IO>
void Transfer(IO& io, ObeliskRecord& r) {
  io.I16("radius", r.radius);
}

// The record of `kind`, held in `record` (made the right alternative when reading).
template <class R, class IO, class... Extra>
void TransferAs(IO& io, RecordBox& record, Extra... extra) {
  if constexpr (IO::kReading) record.Emplace<R>();
  R* r = record.Get<R>();
  if (!r) FatalNullPointer();
  Transfer(io, *r, extra...);
}

template <class IO>
void TransferRecord(IO& io, RecordKind kind, RecordBox& record) {
  SectionScope<IO> scope(io, "type record");
  if (kind == RecordKind::kNone || kind == RecordKind::kMineVein) {
    if constexpr (IO::kReading) record = RecordBox{};
    return;
  }
  if (!IO::kReading && !record) FatalNullPointer();
  FieldGroup<IO> group(io, "record");
  switch (kind) {
    case RecordKind::kNone:
    case RecordKind::kMineVein:
      break;
    case RecordKind::kArmy:
      TransferAs<ArmyRecord>(io, record);
      break;
    case RecordKind::kMineWithoutOwner:
      TransferAs<MineRecord>(io, record, false);
      break;
    case RecordKind::kOwnedMine:
      TransferAs<MineRecord>(io, record, true);
      break;
    case RecordKind::kScroll:  // an artifact of version 1: a uint32
      TransferAs<FixedRecord>(io, record, size_t{4});
      break;
    case RecordKind::kSchool:  // schools and teachers: two skill sets of 6 bytes
      TransferAs<FixedRecord>(io, record, size_t{12});
      break;
    case RecordKind::kShrine:
      TransferAs<ShrineRecord>(io, record);
      break;
    case RecordKind::kConservatory:
      TransferAs<ConservatoryRecord>(io, record);
      break;
    case RecordKind::kCarryoverHero:
      TransferAs<CarryoverHeroRecord>(io, record);
      break;
    case RecordKind::kOwnedBuilding:
      TransferAs<OwnedBuildingRecord>(io, record);
      break;
    case RecordKind::kName:
      TransferAs<NameRecord>(io, record);
      break;
    case RecordKind::kObeliskMarker:
      TransferAs<ObeliskRecord>(io, record);
      break;
    case RecordKind::kPrison:
      TransferAs<PrisonRecord>(io, record);
      break;
    case RecordKind::kGate:
      TransferAs<QuestRecord>(io, record, QuestTail::kGate);
      break;
    case RecordKind::kQuest:
      TransferAs<QuestRecord>(io, record, QuestTail::kQuest);
      break;
    case RecordKind::kSeer:
      TransferAs<QuestRecord>(io, record, QuestTail::kSeer);
      break;
    case RecordKind::kRandomDwelling:
      TransferAs<RandomDwellingRecord>(io, record);
      break;
    case RecordKind::kRandomMonster:
      TransferAs<RandomMonsterRecord>(io, record);
      break;
    case RecordKind::kRandomShrine:
      TransferAs<RandomShrineRecord>(io, record);
      break;
    case RecordKind::kRandomScholar:
      TransferAs<RandomScholarRecord>(io, record);
      break;
    case RecordKind::kBooster:
      TransferAs<BoosterRecord>(io, record);
      break;
    case RecordKind::kRandomTown:
      TransferAs<RandomTownRecord>(io, record);
      break;
    case RecordKind::kTown:
      TransferAs<TownRecord>(io, record);
      break;
  }
}

void WarnUnknownType(const MapObject& o, Numbering numbering) {
  std::ostream& out = Console();
  out << "\n Unknown object type (" << (numbering == kNumbering1x ? "1.0" : "2.0")
      << "). Assume decoration. Send this dump to the Mapwright developers (see README.md)";
  out << Format("\n  { %3i, %3i,%2i, \"", o.type, o.subtype, o.variant);
  out << o.modelName << ", " << o.typeName << ", " << o.subtypeName << ", " << o.variantName
      << "\"},";
  out << Format("\n At position %lld,%lld,%i", static_cast<long long>(o.ShownX()),
                static_cast<long long>(o.ShownY()), o.level);
}

Numbering MapNumbering(const Layout& layout) {
  return static_cast<Numbering>(layout.typeNumbering);
}

const char* NumberingName(Numbering numbering) {
  switch (numbering) {
    case kNumbering1x:
      return "1.x";
    case kNumbering2x:
      return "2.x";
    default:
      return "newest";
  }
}

// The type code as the target layout numbers it. A map read in the 2.x layout
// (numbered the 2.x or the newest way) and written in the 1.x layout gets the
// 1.x code of its type; the types 1.x does not have have no place.
int16_t WrittenTypeCode(const Layout& layout, const MapObject& o) {
  if (!layout.Lowers2xTypes()) return o.type;
  const std::optional<int16_t> type = RenumberType(o.type, MapNumbering(layout), kNumbering1x);
  if (!type) {
    StopRun(1, "\n*** Error *** New Type of Object found. Map cannot be written in Old map format");
  }
  return *type;
}

// The record written after the object's common part: the one it holds. A map
// converted to the 1.x layout keeps each object's version word, so the record
// must be the one that version has in 1.x; an object whose record does not
// fit the 1.x layout (an artifact whose subtype 1.x gives no record or
// another one) would shift every later byte of the map, so it is refused.
// In the fixed layout the 1.x tables choose the record by the triple alone.
RecordKind WrittenRecordKind(const Layout& layout, const MapObject& o) {
  if (!layout.Lowers2xTypes()) return o.recordKind;
  const int16_t code = WrittenTypeCode(layout, o);
  const TypeKind kind = o.KindOf(MapNumbering(layout));
  const bool fits =
      layout.fixedLayout
          ? FixedRecordKindOf(kNumbering1x, kind, o.subtype, o.variant) == o.recordKind
          : RecordFitsNumbering(kNumbering1x, kind, o.subtype, o.variant, o.objectValue,
                                o.recordKind);
  if (!fits) {
    StopRun(1, Format("\n*** Error *** Object %i,%i,%i at position %lld,%lld,%i has no record of "
                      "its type in the Old map format. Map cannot be written in Old map format",
                      code, o.subtype, o.variant, static_cast<long long>(o.ShownX()),
                      static_cast<long long>(o.ShownY()), o.level));
  }
  return o.recordKind;
}

// The object's type: the one its name names, else the one its code has in the
// map's numbering. A known name whose code is that of one numbering only (2.x
// or newest) tells the numbering of a map of version 29 or later; the first
// such object settles it and a later one that says otherwise is refused. A
// name the tables do not know, read while the numbering is open, is taken in
// the 2.x numbering, which then holds for the map: the game never meets such
// a name, and reading on in the other numbering would misread this object.
// The kind a pooled type name stands for. Equal names have one number in the
// pool, which stays theirs for the whole process, so what a name stands for
// can be kept by its number: a map repeats a few type names over all its
// objects, and most of them are found here without hashing the name.
std::optional<TypeKind> KindOfPooledName(const PooledName& name) {
  struct Slot {
    uint32_t number = 0;
    bool known = false;
    std::optional<TypeKind> kind;
  };
  thread_local std::array<Slot, 32> slots;
  Slot& slot = slots[name.Number() % slots.size()];
  if (!slot.known || slot.number != name.Number()) slot = {name.Number(), true, KindOfName(name)};
  return slot.kind;
}

template <class IO>
TypeKind ReadKind(IO& io, const MapObject& o) {
  Layout& layout = io.layout;
  const std::optional<TypeKind> named = KindOfPooledName(o.typeName);
  if (!named) {
    if (layout.numberingOpen && o.type >= kFirstRaisedNewest) {
      layout.numberingOpen = false;
      layout.typeNumbering = kNumbering2x;
      layout.numberingObject[0] = o.ShownX();
      layout.numberingObject[1] = o.ShownY();
      layout.numberingObject[2] = o.level;
    }
    return KindOfCode(MapNumbering(layout), o.type);
  }
  if (layout.version >= 29) {
    const bool as2x = CodeOfKind(*named, kNumbering2x) == o.type;
    const bool asNewest = CodeOfKind(*named, kNumberingNewest) == o.type;
    if (as2x != asNewest) {
      const Numbering says = as2x ? kNumbering2x : kNumberingNewest;
      if (layout.numberingOpen) {
        layout.numberingOpen = false;
        layout.typeNumbering = says;
        layout.numberingObject[0] = o.ShownX();
        layout.numberingObject[1] = o.ShownY();
        layout.numberingObject[2] = o.level;
      } else if (says != MapNumbering(layout)) {
        io.Refuse(
            Format("object types numbered two ways: type %i \"%s\" at position %lld,%lld,%i "
                   "is numbered as %s, the object at %lld,%lld,%lld as %s",
                   o.type, std::string(o.typeName).c_str(), static_cast<long long>(o.ShownX()),
                   static_cast<long long>(o.ShownY()), o.level, NumberingName(says),
                   layout.numberingObject[0], layout.numberingObject[1], layout.numberingObject[2],
                   NumberingName(MapNumbering(layout))));
      }
    }
  }
  return *named;
}

// A record whose kind lists its versions must be of one of them: another
// version is another layout, and reading it as one of the known would
// misread the rest of the map.
// The fixed layout keeps the object value whatever it holds.
template <class IO>
void CheckRecordVersion(const IO& io, const MapObject& o) {
  if (io.layout.fixedLayout || o.recordKind == RecordKind::kNone ||
      IsKnownRecordVersion(o.recordKind, o.objectValue)) {
    return;
  }
  io.Refuse(Format("unknown version %i of the record of type %i \"%s\" at position %lld,%lld,%i",
                   o.objectValue, o.type, std::string(o.typeName).c_str(),
                   static_cast<long long>(o.ShownX()), static_cast<long long>(o.ShownY()),
                   o.level));
}

}  // namespace

template <class IO>
void TransferObject(IO& io, MapObject& o) {
  SectionScope<IO> scope(io, "object");
  FieldGroup<IO> group(io);
  const size_t start = io.Offset();
  io.I32("x", o.x);
  io.I32("y", o.y);
  io.I8("level", o.level);
  io.Raw("attributes", o.attributes);
  io.U8("army_flag", o.armyFlag);
  if (o.IsArmy()) {
    io.I16("army_marker", o.armyMarker);
    if constexpr (IO::kJson) {
      if (o.armyMarker != kArmyMarker) io.Refuse(Format("must be %i", kArmyMarker));
    } else if (o.armyMarker != kArmyMarker) {
      const std::string message =
          Format("\n*** Error *** Unknown Type of Object: %i", o.armyMarker);
      if constexpr (IO::kReading) {
        // The object's true length is unknown; it is taken as its first 15 bytes.
        Console() << message;
        DumpBytes(io.Bytes(), start);
        o.recordKind = RecordKind::kNone;
        o.record = RecordBox{};
        return;
      } else {
        Console() << message;
        DumpBytes(io.Out(), start);
        StopRun(1, "");
      }
    }
    if constexpr (IO::kReading) o.recordKind = RecordKind::kArmy;
    TransferRecord(io, RecordKind::kArmy, o.record);
    return;
  }
  io.Str("model_name", o.modelName);
  io.I16("model_value", o.modelValue);
  if constexpr (IO::kReading) {
    io.I16("type", o.type);
  } else {
    io.I16("type", WrittenTypeCode(io.layout, o));
  }
  io.Str("type_name", o.typeName);
  io.I16("subtype", o.subtype);
  io.Str("subtype_name", o.subtypeName);
  io.I16("variant", o.variant);
  io.Str("variant_name", o.variantName);
  io.I16("object_value", o.objectValue);
  if constexpr (IO::kReading) {
    const Numbering numbering = MapNumbering(io.layout);
    // Whether the layout's dispatch knows the type (one it does not know
    // and that is no plain object is reported).
    bool dispatched;
    if (io.layout.fixedLayout) {
      // The code alone names the type, and the triple alone the record.
      o.kind = KindOfCode(numbering, o.type);
      o.recordKind = FixedRecordKindOf(numbering, *o.kind, o.subtype, o.variant);
      dispatched = HasFixedRecordRow(*o.kind);
    } else {
      o.kind = ReadKind(io, o);
      o.recordKind = RecordKindOf(numbering, *o.kind, o.subtype, o.variant, o.objectValue);
      dispatched = FindDispatch(*o.kind) != nullptr;
    }
    if (!dispatched && !IsPlainObject(numbering, *o.kind, o.subtype, o.variant)) {
      WarnUnknownType(o, numbering);
    }
  }
  io.layout.recordVersion = o.objectValue;
  CheckRecordVersion(io, o);
  if constexpr (IO::kReading) {
    TransferRecord(io, o.recordKind, o.record);
  } else {
    TransferRecord(io, WrittenRecordKind(io.layout, o), o.record);
  }
}

template void TransferObject(ReadIO&, MapObject&);
template void TransferObject(WriteIO&, MapObject&);
template void TransferObject(JsonReadIO&, MapObject&);
template void TransferObject(JsonWriteIO&, MapObject&);

}  // namespace mw
