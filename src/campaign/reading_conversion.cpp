// Object values between the editors' layout and the fixed layout.
#include "campaign/reading_conversion.h"

#include "base/error.h"
#include "campaign/record_scripts.h"

namespace mw {
namespace {

// Whether the record holds a spell set of version 0: 23 bytes of spells in
// the editors' layout, 24 in the fixed one, so the set has no form in the
// other layout.
bool HoldsSpellSetOfVersion0(const MapObject& o) {
  if (const ShrineRecord* r = o.RecordAs<ShrineRecord>()) return r->spells.version == 0;
  if (const RandomShrineRecord* r = o.RecordAs<RandomShrineRecord>()) {
    return r->spells.version == 0;
  }
  if (const ConservatoryRecord* r = o.RecordAs<ConservatoryRecord>()) {
    for (const SpellSet& set : r->sets)
      if (set.version == 0) return true;
  }
  return false;
}

// The first event of the record whose ID's first word (the event version) is
// not 0: the editors' layout knows version 0 only for the events of objects,
// while the fixed layout keeps the ID whatever it holds.
class EventVersionFinder : public RecordScriptVisitor {
 public:
  void Event(EventRecord& e) override { Check(e); }
  void List(EventList& list) override {
    for (EventRecord& e : list) Check(e);
  }
  const EventRecord* found = nullptr;

 private:
  void Check(const EventRecord& e) {
    if (found == nullptr && e.Version() != 0) found = &e;
  }
};

}  // namespace

ReadingConversion ConvertObjectReading(const MapObject& o, Numbering from, MapReading fromReading,
                                       Numbering to, MapReading toReading) {
  ReadingConversion c;
  c.objectValue = o.objectValue;
  if (o.IsArmy() || fromReading == toReading) return c;
  const TypeKind kind = o.KindOf(from);
  const std::optional<int16_t> editorsVersion = EditorsVersionOfFixedRecord(kind, o.recordKind);
  if (toReading == MapReading::kEditors) {
    if (HoldsSpellSetOfVersion0(o)) {
      c.refusal =
          "its spell set begins with 0, which the editors' layout reads as a set of 23 bytes";
      return c;
    }
    // The editors store a random monster's greatest number only after a least
    // one that is not negative; a greatest number the fixed layout holds
    // after a negative least would be lost.
    if (const RandomMonsterRecord* r = o.RecordAs<RandomMonsterRecord>();
        r != nullptr && r->kept2 < 0 && r->kept3 != 0) {
      c.refusal = Format(
          "its greatest number %i follows a negative least number, which the "
          "editors' layout does not store",
          r->kept3);
      return c;
    }
    EventVersionFinder events;
    VisitRecordScripts(o.record, events);
    if (events.found != nullptr) {
      c.refusal = Format(
          "its %s event has the ID 0x%08X, of event version %u, and the editors' "
          "layout knows version 0 only",
          EventKindName(events.found->kind), events.found->id, events.found->Version());
      return c;
    }
    if (editorsVersion) c.objectValue = *editorsVersion;
    return c;
  }
  if (!CodeOfKind(kind, to)) return c;  // no such type in the target: left out by the copy
  if (FixedRecordKindOf(to, kind, o.subtype, o.variant) != o.recordKind) {
    c.refusal = Format("its record of version %i is not the record the fixed layout gives its type",
                       o.objectValue);
  } else if (editorsVersion && *editorsVersion != o.objectValue) {
    c.refusal = Format("its record is of version %i, and the fixed layout lays out version %i",
                       o.objectValue, *editorsVersion);
  } else if (HoldsSpellSetOfVersion0(o)) {
    c.refusal = "its spell set is of version 0 (23 bytes), and the fixed layout's hold 24";
  }
  return c;
}

}  // namespace mw
