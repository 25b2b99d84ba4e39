// The object dump.
//
// Every object gets a header line with its position and then, by kind: an
// army its patrol and the contents of its seven slots; a plain object (one
// without a type record) its description line alone; any other object its
// description line, the heading of its dispatch row and the row's further
// lines (owner, name, text, radius, patrol or the prison's hero). After the
// dump, the object's source block is written when the source filters select
// it. The object at 0/0/0 is the map marker and is never shown.
//
// The dispatch row and the plain-object test come from the object tables by
// the object's kind (what its type name names, whatever the map's
// numbering); their lookups are indexed, so the per-object cost does not
// grow with the tables.
#include <ostream>

#include "base/console.h"
#include "base/emit.h"
#include "campaign/object_record.h"
#include "dump/dump.h"
#include "dump/event_dump.h"
#include "script/diagnostics.h"
#include "script/lstring.h"
#include "source/event_blocks.h"
#include "source/names.h"
#include "source/object_source.h"

namespace mw {
namespace {

constexpr char kObjectRule[] = "\n########################################################";
static_assert(sizeof kObjectRule == 1 + 56 + 1);

// The source filter of one object: the map is selected and the object filter
// is off or names this type code (9 for armies).
bool SourceSelected(const OutputContext& context, int typeCode) {
  return context.MapSelected() && (context.objectFilter == -1 || context.objectFilter == typeCode);
}

void ReportUnknownType(int formatVersion) {
  Console() << (NumberingOf(formatVersion) == kNumbering1x
                    ? "\n Unknown object type (1.0). Assume decoration."
                    : "\n Unknown object type (2.0). Assume decoration.");
}

[[noreturn]] void UnknownArmyType(const ArmySlot& slot) {
  StopRun(1, Format("\n*** Error *** Unknown Army Type: %i", slot.format));
}

void DumpArmy(OutputContext& context, const Army& army) {
  for (const ArmySlot& slot : army) {
    switch (slot.kind) {
      case kSlotEmpty:
        break;
      case kSlotMonster:
        DumpMonsterStack(*context.dump, slot.monster);
        break;
      case kSlotHero:
        RequireNotNull(slot.hero ? &*slot.hero : nullptr);
        DumpHero(context, *slot.hero);
        break;
      default:
        UnknownArmyType(slot);
    }
  }
}

void DumpArtifactNumbers(TextOut& dump, const ArtifactList& artifacts, const char* before,
                         const char* after) {
  for (const ArtifactValue& a : artifacts) Emit(dump, before, a.number, after);
}

void DumpHeroEventList(OutputContext& context, const EventList& events, const char* countTail,
                       const char* noneLine) {
  if (events.empty()) {
    Emit(*context.dump, noneLine);
    return;
  }
  Emit(*context.dump, "\n    Has ", events.size(), countTail);
  for (const EventRecord& e : events) DumpEvent(context, e);
}

void DumpOwner(TextOut& dump, uint8_t owner) {
  Emit(dump, "\n  Owner: ");
  WriteColorName(dump, owner, kColorIndex);
}

void DumpQuoted(TextOut& dump, const char* label, const LString& text) {
  Emit(dump, label);
  WriteLStringLiteral(text, dump);
  Emit(dump, "\"");
}

// The further lines of a dispatch row; none for an object whose record's
// version holds nothing.
void DumpRowLines(OutputContext& context, const MapObject& object, const DispatchRow& row) {
  TextOut& dump = *context.dump;
  if (!object.record) return;
  switch (row.lines) {
    case DumpLines::kNone:
      break;
    case DumpLines::kOwner:
      DumpOwner(dump, row.kind == RecordKind::kRandomDwelling
                          ? RecordOf<RandomDwellingRecord>(object).owner
                          : RecordOf<OwnedBuildingRecord>(object).owner);
      break;
    case DumpLines::kRadius:
      Emit(dump, "\n  Radius: ", RecordOf<ObeliskRecord>(object).radius);
      break;
    case DumpLines::kName:
      DumpQuoted(dump, "\n  Name: \"", RecordOf<NameRecord>(object).name);
      break;
    case DumpLines::kText:
      DumpQuoted(dump, "\n  Text: \"", RecordOf<NameRecord>(object).name);
      break;
    case DumpLines::kPatrol:
      DumpPatrol(dump, row.kind == RecordKind::kCarryoverHero
                           ? RecordOf<CarryoverHeroRecord>(object).patrol
                           : RecordOf<RandomMonsterRecord>(object).patrol);
      break;
    case DumpLines::kHero:
      DumpHero(context, RecordOf<PrisonRecord>(object).hero);
      break;
  }
}

}  // namespace

void DumpPatrol(TextOut& dump, const Patrol& patrol) {
  if (patrol.flag == 0) return;
  Emit(dump, " Patrol:");
  if (patrol.mode != 0) {
    Emit(dump, " Wander with radius ", patrol.radius);
  } else {
    Emit(dump, " Guard");
  }
}

void DumpMonsterStack(TextOut& dump, const MonsterStack& stack) {
  Emit(dump, "\n  Monster: ", stack.creature, ", Num: ", stack.number);
  if (stack.artifacts.empty()) {
    Emit(dump, ", has NO art");
    return;
  }
  Emit(dump, ", Arts: ");
  DumpArtifactNumbers(dump, stack.artifacts, " ", "");
}

void DumpHero(OutputContext& context, const HeroRecord& hero) {
  TextOut& dump = *context.dump;
  // The one-byte fields are signed in the format.
  auto s8 = [](uint8_t b) { return static_cast<int8_t>(b); };
  Emit(dump, "\n  Hero: Num: ", hero.heroNumber, ", Class: ", s8(hero.classGenderLevel[0]),
       ", Gender: ", s8(hero.classGenderLevel[1]), ", Start Level: ", s8(hero.classGenderLevel[2]));
  Emit(dump, "\n  Bonuses. Attack: ", s8(hero.bonuses[0]), ", Defense: ", s8(hero.bonuses[1]),
       ", Speed: ", s8(hero.bonuses[2]), ", Spell: ", s8(hero.bonuses[3]));
  Emit(dump, "\n  AI Prioryty: ", hero.aiPriority);
  Emit(dump, "\n  Name: ");
  WriteLStringLiteral(hero.name, dump);
  Emit(dump, "\n  Biography: ");
  WriteLStringLiteral(hero.biography, dump);

  // Skills: nine groups of a basic skill and its three secondary skills. The
  // primary of group g is skill g, its secondaries are skills 9 + 3g to 11 + 3g.
  constexpr uint8_t kUndefined = 0xFF;
  if (hero.skillsFlag == 0) {
    Emit(dump, "\n  Has NO defined skills");
  } else {
    for (int g = 0; g < 9; ++g) {
      const uint8_t* levels = &hero.skills[static_cast<size_t>(4 * g)];
      if (levels[0] == kUndefined) continue;
      Emit(dump, "\n  Basic Skill: ", SkillName(g), " at level ", levels[0]);
      for (int k = 1; k <= 3; ++k) {
        if (levels[k] == kUndefined) continue;
        Emit(dump, "\n   Sec.  Skill: ", SkillName(9 + 3 * g + k - 1), " at level ", levels[k]);
      }
    }
  }

  Emit(dump, "\n  Has weared Arts: ");
  for (const EquipmentSlot& slot : hero.equipment)
    if (slot.flag != 0) Emit(dump, slot.artifact.number, " ");
  if (hero.backpack.empty()) {
    Emit(dump, "\n  Has NO arts in Backpack.");
  } else {
    Emit(dump, "\n  Has Arts in Backpack: ");
    DumpArtifactNumbers(dump, hero.backpack, "", " ");
  }

  const ArmyEvents& events = hero.events;
  Emit(dump, kSeparatorLine, "\n  Standard Encountered Event");
  DumpEvent(context, events.encountered);
  Emit(dump, kSeparatorLine, "\n  Standard Defeated Event");
  DumpEvent(context, events.defeated);
  Emit(dump, kSeparatorLine, "\n  Standard Victorious Event");
  DumpEvent(context, events.victorious);
  Emit(dump, kSeparatorLine);
  DumpHeroEventList(context, events.timed, " Timed Events ", "\n    Has NO Timed Events ");
  Emit(dump, kSeparatorLine);
  DumpHeroEventList(context, events.triggerable, " Triggerable Events ",
                    "\n    Has NO Triggerable Events ");
  Emit(dump, kSeparatorLine);
  DumpHeroEventList(context, events.continuous, " Continuous Events ",
                    "\n    Has NO Continuous Events ");
}

void DumpObject(OutputContext& context, const MapObject& object, int formatVersion) {
  // The map marker stands at 0/0/0; whatever stands there is not shown.
  if (object.x == 0 && object.y == 0 && object.level == 0) return;

  TextOut& dump = *context.dump;
  Emit(dump, kObjectRule, "\nObject at ", object.ShownX(), "*", object.ShownY(), "/", object.level);

  if (object.IsArmy()) {
    // The loader reports a wrong marker and reads on; the dump cannot.
    if (object.armyMarker != kArmyMarker)
      StopRun(1, Format("\n*** Error *** Unknown Type of Object: %i", object.armyMarker));
    const ArmyRecord& army = RecordOf<ArmyRecord>(object);
    Emit(dump, kArmyRow.heading);
    DumpPatrol(dump, army.patrol);
    DumpArmy(context, army.army);
    if (SourceSelected(context, object.armyMarker))
      WriteObjectSource(context, object, formatVersion, object.armyMarker);
    return;
  }

  Emit(dump, " === ", object.type, ", ", object.subtype, ", ", object.variant, ", ");
  WriteLStringLiteral(object.modelName, dump);
  Emit(dump, ", ");
  WriteLStringLiteral(object.typeName, dump);
  Emit(dump, ", ");
  WriteLStringLiteral(object.subtypeName, dump);
  Emit(dump, ", ");
  WriteLStringLiteral(object.variantName, dump);

  const Numbering numbering = context.TypeNumbering(formatVersion);
  const TypeKind kind = object.KindOf(numbering);
  if (IsPlainObject(numbering, kind, object.subtype, object.variant)) {
    Emit(dump, " === ");
    return;
  }
  Emit(dump, " === \n");

  // A type the fixed layout reads as plain whatever its triple is one it does
  // not know when the triple is not plain.
  const DispatchRow* row = FindDispatch(kind);
  if (context.mapReading == MapReading::kFixed && !HasFixedRecordRow(kind)) row = nullptr;
  if (row == nullptr) {
    ReportUnknownType(formatVersion);
  } else {
    Emit(dump, row->heading);
    DumpRowLines(context, object, *row);
  }

  if (!SourceSelected(context, object.type)) return;
  if (row == nullptr) {
    ReportUnknownType(formatVersion);
  } else if (row->block != SourceBlock::kNone) {
    WriteObjectSource(context, object, formatVersion, object.type);
  }
}

}  // namespace mw
