// The walk over a record's scripts, one function per shape of script holder,
// each visiting its parts in the order the record's bytes store them.
#include "campaign/record_scripts.h"

#include <type_traits>
#include <variant>

namespace mw {
namespace {

// Armies, heroes and random monsters share this order. Mines store their lists in another order,
// so they cannot use it.
void Visit(ArmyEvents& events, RecordScriptVisitor& v) {
  v.Event(events.encountered);
  v.Event(events.defeated);
  v.Event(events.victorious);
  v.List(events.timed);
  v.List(events.triggerable);
  v.List(events.continuous);
}

void Visit(HeroRecord& hero, RecordScriptVisitor& v) {
  // The hero is announced first, so a visitor can note whose events follow. No call marks the
  // hero's end.
  v.Hero(hero);
  Visit(hero.events, v);
}

void Visit(Army& army, RecordScriptVisitor& v) {
  for (ArmySlot& slot : army) {
    // Both tests must pass: a slot of another kind is skipped even if its hero pointer is set.
    if (slot.kind == kSlotHero && slot.hero) Visit(*slot.hero, v);
  }
}

// A garrison's army is stored only when its flag is set.
void Visit(Garrison& garrison, RecordScriptVisitor& v) {
  if (garrison.flag && garrison.army) Visit(*garrison.army, v);
}

void Visit(StandardEvents& events, RecordScriptVisitor& v) {
  v.Event(events.attacked);
  v.Event(events.captured);
  v.Event(events.victorious);
  v.Event(events.entered);
}

void Visit(TownBody& body, RecordScriptVisitor& v) {
  Visit(body.garrison, v);
  Visit(body.standard, v);
  v.List(body.timed);
  v.List(body.triggerable);
  v.List(body.continuous);
}

// A gate stores no completion script; whatever the record holds is visited.
void VisitBare(ScriptNode*& root, RecordScriptVisitor& v) {
  // The root goes by reference, so a visitor can replace or null the record's own pointer. An
  // empty root is never offered.
  if (root != nullptr) v.BareScript(root);
}

}  // namespace

// The const applies to the box alone: visitors receive the record's parts as mutable references
// and may change them.
void VisitRecordScripts(const RecordBox& record, RecordScriptVisitor& v) {
  record.Visit([&v](auto& r) {
    using R = std::decay_t<decltype(r)>;
    if constexpr (std::is_same_v<R, ArmyRecord>) {
      // Heroes in slots come before the army's own events. An army with one hero makes 13 calls:
      // Hero, the hero's six, then the army's six.
      Visit(r.army, v);
      Visit(r.events, v);
    } else if constexpr (std::is_same_v<R, PrisonRecord>) {
      Visit(r.hero, v);
    } else if constexpr (std::is_same_v<R, CarryoverHeroRecord> ||
                         std::is_same_v<R, RandomMonsterRecord>) {
      Visit(r.events, v);
    } else if constexpr (std::is_same_v<R, MineRecord>) {
      // Unlike a town, a mine has its garrison last and its continuous list first.
      Visit(r.standard, v);
      v.List(r.continuous);
      v.List(r.timed);
      v.List(r.triggerable);
      Visit(r.garrison, v);
    } else if constexpr (std::is_same_v<R, TownRecord> || std::is_same_v<R, RandomTownRecord>) {
      Visit(r.body, v);
    } else if constexpr (std::is_same_v<R, OwnedBuildingRecord> ||
                         std::is_same_v<R, RandomDwellingRecord>) {
      v.List(r.triggerable);
    } else if constexpr (std::is_same_v<R, QuestRecord>) {
      VisitBare(r.triggered, v);
      VisitBare(r.requirement, v);
      VisitBare(r.completion, v);
    } else if constexpr (std::is_same_v<R, NameRecord>) {
      v.Name(r);
    } else {
      // Kinds without scripts must be listed here. The condition depends on R, so it is checked
      // only for types that no branch above takes.
      static_assert(std::is_same_v<R, std::monostate> || std::is_same_v<R, RandomShrineRecord> ||
                        std::is_same_v<R, BoosterRecord> ||
                        std::is_same_v<R, RandomScholarRecord> || std::is_same_v<R, FixedRecord> ||
                        std::is_same_v<R, ObeliskRecord> || std::is_same_v<R, ShrineRecord> ||
                        std::is_same_v<R, ConservatoryRecord>,
                    "a record kind that may hold scripts is not walked");
    }
  });
}

void VisitHeroScripts(HeroRecord& hero, RecordScriptVisitor& visitor) { Visit(hero, visitor); }

void VisitObjectScripts(MapObject& object, RecordScriptVisitor& visitor) {
  // The visitor is not given the object, so one that needs its type, as for Name, must already
  // know it.
  if (object.record) VisitRecordScripts(object.record, visitor);
}

}  // namespace mw
