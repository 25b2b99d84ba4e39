// One walk over the scripts of an object's type record.
//
// Several stages need every script an object holds: the piece copy gives a
// copied object trees of its own, clearing empties them, the compiler hangs
// new ones on them. The records keep their scripts in different shapes (the
// four standard events of owned objects, the three events and three lists of
// armies and heroes, heroes inside army slots and garrisons, the bare scripts
// of gates, quests and seers), so the walk lives here once, beside the model,
// and visits the parts in the order the record stores them. A record kind
// added to the model without a place in the walk does not compile.
#pragma once

#include "campaign/model.h"

namespace mw {

class RecordScriptVisitor {
 public:
  virtual ~RecordScriptVisitor() = default;
  // A single event of a fixed place: a standard event of an owned object or
  // the encountered, defeated and victorious events of an army or a hero.
  virtual void Event(EventRecord&) {}
  // A list of events (timed, triggerable, continuous).
  virtual void List(EventList&) {}
  // A bare script of a gate, quest or seer that the record holds.
  virtual void BareScript(ScriptNode*&) {}
  // A hero of an army slot, a garrison or a prison, before its events.
  virtual void Hero(HeroRecord&) {}
  // The name of the placed event an object triggers, or another text the
  // name record holds (signs, bottles, gateways): the visitor tells them
  // apart by the object's type.
  virtual void Name(NameRecord&) {}
};

// Visits the scripts of `record` in the order the record stores them; heroes
// are followed by their own events and lists.
void VisitRecordScripts(const RecordBox& record, RecordScriptVisitor& visitor);

// The same for one hero: the hero itself, then its events and lists.
void VisitHeroScripts(HeroRecord& hero, RecordScriptVisitor& visitor);

// The same for an object: nothing for an object without a type record.
void VisitObjectScripts(MapObject& object, RecordScriptVisitor& visitor);

}  // namespace mw
