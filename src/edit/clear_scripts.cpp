// Clearing scripts: the table of what each object type loses, and the ways of
// emptying events, lists, bare scripts, names, heroes and garrisons.
#include "edit/clear_scripts.h"

#include <array>
#include <iterator>

#include "base/console.h"
#include "script/builders.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

// What clearing takes from an object of a type code.
enum class Clearing : uint8_t {
  kOwned,        // the four standard events, the three lists, the garrison's heroes
  kArmyEvents,   // encountered, defeated, victorious events and the three lists
  kPrisonHero,   // the prison's hero
  kTriggerable,  // the one triggerable list
  kName,         // the name of the placed event the object triggers
  kQuest,        // triggered, quest requirement and completion scripts
  kGate,         // triggered and quest requirement scripts
  kNothing,
};

struct ClearRow {
  int16_t code[kNumberingCount];  // 1.x, 2.x
  Clearing clearing;
};

using C = Clearing;

// clang-format off
constexpr ClearRow kClearRows[] = {
  // 1.x  2.x
  {{  0,   0}, C::kOwned},        // Abandoned Mine
  {{ 30,  32}, C::kOwned},        // Garrizon
  {{ 42,  44}, C::kOwned},        // Mine
  {{ 69,  71}, C::kOwned},        // Random Town
  {{ 92,  94}, C::kOwned},        // Town
  {{ 13,  13}, C::kArmyEvents},   // Carryover Hero
  {{ 61,  63}, C::kArmyEvents},   // Random Monster
  {{ 63,  65}, C::kArmyEvents},   // Random Monster
  {{ 54,  56}, C::kPrisonHero},   // Prizon
  {{ 19,  21}, C::kTriggerable},  // Creature Generator
  {{ 36,  38}, C::kTriggerable},  // Lighthouse
  {{ 59,  61}, C::kTriggerable},  // Creature Generator (random dwelling)
  {{ 70,  72}, C::kTriggerable},  // Material Generator
  {{ 78,  80}, C::kTriggerable},  // Shipyard
  {{ 99, 101}, C::kTriggerable},  // Material Generator
  {{100, 102}, C::kTriggerable},  // Material Generator
  {{ 21,  23}, C::kName},         // Bomb: its variable name
  {{ 23,  25}, C::kName},         // Event
  {{ 50,  52}, C::kName},         // PandoraBox
  {{ 56,  58}, C::kQuest},        // Seer (quest record)
  {{ 74,  76}, C::kQuest},        // Seer
  {{ 55,  57}, C::kGate},         // Gate
  {{  4,   4}, C::kNothing},      // Scroll
  {{ 31,  33}, C::kNothing},      // Gateway
  {{ 87,  89}, C::kNothing},      // Gateway
  {{ 88,  90}, C::kNothing},      // Gateway
  {{ 46,  48}, C::kNothing},      // Obelisk Marker
  {{ 47,  49}, C::kNothing},      // Bottle
  {{ 64,  66}, C::kNothing},      // Random Shrine
  {{ 66,  68}, C::kNothing},      // Random Scholar
  {{ 67,  69}, C::kNothing},      // Moral Luck Booster
  {{ 73,  75}, C::kNothing},      // School
  {{ 79,  81}, C::kNothing},      // Shrine
  {{ 80,  82}, C::kNothing},      // Sign
  {{ 97,  99}, C::kNothing},      // Mine-Vein
};
// clang-format on
static_assert(std::size(kClearRows) == 35);

// Type codes index the rows directly; every code of the table is below this.
constexpr int kCodeLimit = 128;
constexpr int8_t kNoRow = -1;

constexpr auto kRowOfCode = [] {
  std::array<std::array<int8_t, kCodeLimit>, kNumberingCount> index{};
  for (auto& column : index) column.fill(kNoRow);
  for (size_t row = 0; row < std::size(kClearRows); ++row) {
    for (int n = 0; n < kNumberingCount; ++n) {
      index[n][kClearRows[row].code[n]] = static_cast<int8_t>(row);
    }
  }
  return index;
}();

const ClearRow* FindClearRow(Numbering numbering, int type) {
  if (type < 0 || type >= kCodeLimit) return nullptr;
  const int8_t row = kRowOfCode[numbering][type];
  return row == kNoRow ? nullptr : &kClearRows[row];
}

// ---- Ways of clearing ---------------------------------------------------------

// The script becomes a "seq" without children, in the node it already has.
void EmptyScript(ScriptNode*& root) {
  if (root == nullptr) root = NewScriptNode();
  BuildSequence(*root, "seq", 0, nullptr);
}

void EmptyEvent(EventRecord& event) { EmptyScript(event.root); }

void EmptyEvents(StandardEvents& events) {
  EmptyEvent(events.attacked);
  EmptyEvent(events.captured);
  EmptyEvent(events.victorious);
  EmptyEvent(events.entered);
}

void EmptyEvents(ArmyEvents& events) {
  EmptyEvent(events.encountered);
  EmptyEvent(events.defeated);
  EmptyEvent(events.victorious);
  events.timed.clear();
  events.triggerable.clear();
  events.continuous.clear();
}

// Every hero slot has its hero emptied; monsters and empty slots stay.
void EmptyHeroes(Army& army) {
  for (ArmySlot& slot : army) {
    if (slot.kind == kSlotHero && slot.hero) ClearHero(*slot.hero);
  }
}

void EmptyGarrison(Garrison& garrison) {
  if (garrison.flag) EmptyHeroes(garrison.army);
}

void EmptyOwned(StandardEvents& standard, EventList& timed, EventList& triggerable,
                EventList& continuous, Garrison& garrison) {
  EmptyEvents(standard);
  timed.clear();
  triggerable.clear();
  continuous.clear();
  EmptyGarrison(garrison);
}

// Applies `f` to the object's record when it is one of `Records`. The type
// code chose the record when the map was read, so any other record is a
// broken model (RequireNotNull stops the run).
template <class... Records, class F>
void WithRecord(MapObject& object, F&& f) {
  bool found = false;
  const auto attempt = [&](auto* record) {
    if (!found && record != nullptr) {
      found = true;
      f(*record);
    }
  };
  (attempt(object.RecordAs<Records>()), ...);
  if (!found) RequireNotNull(nullptr);
}

void ClearByTable(MapObject& object, Clearing clearing) {
  switch (clearing) {
    case C::kOwned:
      WithRecord<MineRecord, TownRecord, RandomTownRecord>(object, [](auto& r) {
        if constexpr (requires { r.body; }) {
          EmptyOwned(r.body.standard, r.body.timed, r.body.triggerable, r.body.continuous,
                     r.body.garrison);
        } else {
          EmptyOwned(r.standard, r.timed, r.triggerable, r.continuous, r.garrison);
        }
      });
      break;
    case C::kArmyEvents:
      WithRecord<CarryoverHeroRecord, RandomMonsterRecord>(object,
                                                           [](auto& r) { EmptyEvents(r.events); });
      break;
    case C::kPrisonHero:
      WithRecord<PrisonRecord>(object, [](PrisonRecord& r) { ClearHero(r.hero); });
      break;
    case C::kTriggerable:
      WithRecord<OwnedBuildingRecord, RandomDwellingRecord>(object,
                                                            [](auto& r) { r.triggerable.clear(); });
      break;
    case C::kName:
      WithRecord<NameRecord>(object, [](NameRecord& r) { r.name.clear(); });
      break;
    case C::kQuest:
      WithRecord<QuestRecord>(object, [](QuestRecord& r) {
        EmptyScript(r.triggered);
        EmptyScript(r.requirement);
        EmptyScript(r.completion);
      });
      break;
    case C::kGate:
      WithRecord<QuestRecord>(object, [](QuestRecord& r) {
        EmptyScript(r.triggered);
        EmptyScript(r.requirement);
      });
      break;
    case C::kNothing:
      break;
  }
}

}  // namespace

void ClearHero(HeroRecord& hero) { EmptyEvents(hero.events); }

void ClearObjectScripts(MapObject& object, int version) {
  if (object.IsArmy()) {
    if (object.armyMarker != kArmyMarker) {
      StopRun(1, Format("\n*** Error *** Unknown Type of Object: %i", object.armyMarker));
    }
    WithRecord<ArmyRecord>(object, [](ArmyRecord& r) {
      EmptyEvents(r.events);
      EmptyHeroes(r.army);
    });
    return;
  }
  const Numbering numbering = NumberingOf(version);
  if (IsPlainObject(numbering, object.type, object.subtype, object.variant)) return;
  const ClearRow* row = FindClearRow(numbering, object.type);
  if (row == nullptr) StopRun(1, "\n*** Error *** Unknown Description of Object");
  ClearByTable(object, row->clearing);
}

void ClearMapScripts(MapData& map) {
  map.timed.clear();
  map.triggerable.clear();
  map.continuous.clear();
  for (MapObject& object : map.objects) ClearObjectScripts(object, map.version);
}

void ClearAllScripts(CampaignFile& campaign) {
  for (MapData& map : campaign.maps) ClearMapScripts(map);
}

}  // namespace mw
