// Placing compiled trees: the dispatch by event type, the lists and their
// growth, the objects found by type and position, and the value macros.
//
// One Placement lives for one function (or bomb). Its readers of control
// macros report the error, skip the rest of the line and throw Refused, which
// ends the placement of that function; the compilation goes on.
#include "compiler/attach.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "compiler/script_compiler.h"
#include "script/builders.h"
#include "script/command_table.h"
#include "script/lstring.h"
#include "script/name_tables.h"
#include "script/script_io.h"

namespace mw {
namespace {

// Not a type searched for on the map: Locate looks for the type in EVENT_HOST instead, and the
// function then goes to a hero inside that object. Bind refuses this value.
constexpr int32_t kHeroObject = 500;
// EVENT_ARMY_SLOT may be 0 to 6; ReadArmySlot checks it before HeroInSlot uses it as an index.
constexpr int kArmySlots = 7;
// The bomb's type code: 21 in the 1.x numbering (23 in the 2.x one).
constexpr int16_t kBomb1x = 21;

// The fields each kind of event block sets from the value macros, in the
// order they are applied.
enum Field : unsigned {
  kName = 1u << 0,
  kWhom = 1u << 1,  // with human/AI
  kOwnerTurn = 1u << 2,
  kTiming = 1u << 3,  // first day and period
  kResources = 1u << 4,
  kMessage = 1u << 5,
};
// A mask decides which macros ApplyEventMacros looks up at all. A macro outside the mask is
// ignored without a report, even when its value would be refused elsewhere.
constexpr unsigned kTimedFields = kName | kWhom | kTiming | kResources | kMessage;
constexpr unsigned kMapTriggerableFields = kName | kResources | kMessage;
constexpr unsigned kMapContinuousFields = kName;
constexpr unsigned kPlacedFields = kName | kWhom | kResources | kMessage;
constexpr unsigned kObjectTriggerableFields = kName | kWhom | kResources | kMessage;
constexpr unsigned kObjectContinuousFields = kName | kWhom | kOwnerTurn;
// Standard events are found by their place, not their name: the source
// carries whom, human/AI, resources and message for them.
constexpr unsigned kStandardFields = kWhom | kResources | kMessage;

// Entry r sets EventRecord::resources[r], so the order here must match the order of that array.
// The assertion below compares the sizes only and would not notice two swapped names.
constexpr const char* kResourceMacros[] = {
    "EVENT_GOLD",   "EVENT_WOOD",    "EVENT_ORE",  "EVENT_CRYSTAL",
    "EVENT_SULFUR", "EVENT_MERCURY", "EVENT_GEMS",
};
static_assert(std::size(kResourceMacros) == std::tuple_size_v<decltype(EventRecord::resources)>);

// Carries no message, because the error has been reported by the time it is thrown. The
// ScriptAttacher methods catch it for each function or bomb.
struct Refused {};

// The name a link keeps or takes from the called `written`: its old text when
// the source wrote that text (the identifier form is all the language can
// express of it), else what was written.
void SetLinkName(std::string& name, const std::string& written) {
  if (name != written && LStringIdentifierText(name) != written) name = written;
}

// An event list of the model and what its new events are.
struct ListTarget {
  // Null means that the object has no list of this sort. AttachToObjectList tests for that, since
  // AttachToList dereferences the pointer unchecked.
  EventList* list = nullptr;
  // Goes into the records AttachToList creates; MAP_PLACED also makes it keep the index of placed
  // names up to date.
  int32_t kind = 0;
  uint32_t id = kCreatedEventId;
  unsigned fields = 0;
};

// Attach, Bind and AttachCustom are the entry points, and the other methods serve them. The
// finder, the placed names and the set of reported objects are references to the attacher's
// members, so what one function adds to them is seen by the next.
class Placement {
 public:
  Placement(ScriptCompiler& compiler, CampaignFile& campaign, ObjectFinder& finder,
            PlacedEventNames& placedNames, std::set<MissingObjectKey>& reportedMissing)
      : c_(compiler),
        campaign_(campaign),
        finder_(finder),
        placedNames_(placedNames),
        reportedMissing_(reportedMissing) {}

  // For mistakes with no macro value to point at, such as a macro that is not defined. A value
  // that is present but wrong goes to FailAt.
  [[noreturn]] void Fail(std::string_view message) {
    c_.Reader().ReportError(message);
    Refuse();
  }
  // A refusal for the value `macro` has: located at its #define, where the
  // mistake is to be mended.
  [[noreturn]] void FailAt(const char* macro, std::string_view message,
                           std::string_view detail = {}) {
    c_.Reader().ReportErrorAtMacro(macro, message, detail);
    Refuse();
  }
  // Reports nothing itself. Changes already made to the model are not undone, so checks that must
  // leave it untouched have to come before the first write.
  [[noreturn]] void Refuse() {
    // The function (or bomb) is complete: its refusal is no mistake of the
    // text that follows.
    c_.Reader().EndRecovery();
    if (skipLineOnError_) c_.Reader().SkipLine();
    throw Refused{};
  }
  // A bomb declaration's ";" follows on its line, and the caller expects it:
  // a refused bomb leaves the line alone, so that it gives one report.
  void KeepLineOnError() { skipLineOnError_ = false; }

  const std::string* Find(const char* macro) { return c_.Reader().FindMacro(macro); }

  // For macros the placement cannot do without: an undefined one refuses the function, where
  // OptionalNumber would leave the field alone.
  int32_t Number(const char* macro) {
    const std::string* body = Find(macro);
    if (body == nullptr) Fail(Format("%s macro is not defined", macro));
    return NumberOf(macro, *body);
  }
  int32_t NumberOf(const char* macro, const std::string& body) {
    const std::optional<int32_t> value = c_.MacroNumber(body);
    if (!value) FailAt(macro, Format("%s macro is not a numeric expression", macro));
    return *value;
  }
  // An undefined macro gives no value, and the caller then keeps what the record holds. A macro
  // that is defined but not numeric is still an error and is not taken as absent.
  std::optional<int32_t> OptionalNumber(const char* macro) {
    const std::string* body = Find(macro);
    if (body == nullptr) return std::nullopt;
    return NumberOf(macro, *body);
  }

  // The number must be that of an existing map: at() throws std::out_of_range otherwise, also for
  // a negative number, which the cast turns into a huge index. That exception is not Refused, so
  // the handlers around a placement do not catch it.
  MapData& Map(int32_t mapNumber) { return campaign_.maps.at(static_cast<size_t>(mapNumber)); }

  // ---- lists

  void AttachToList(const ListTarget& target, const CompiledFunction& f) {
    // -1 appends a new event; a number from 0 up names the event to replace, or to create if the
    // list is shorter. With three events in the list, -1 gives index 3, and 1 replaces the second
    // event.
    const int32_t number = Number("EVENT_NUMBER");
    if (number < -1) FailAt("EVENT_NUMBER", "EVENT_NUMBER value is out of range");
    EventList& list = *target.list;
    size_t index = number == -1 ? list.size() : static_cast<size_t>(number);
    if (index >= list.size()) {
      // Tested before the list grows, so a number that is too large leaves it as it was. The
      // highest index accepted is kMaxListEvents - 1.
      if (index + 1 > kMaxListEvents) FailAt("EVENT_NUMBER", "EVENT_NUMBER value is out of range");
      const size_t old = list.size();
      // Grown geometrically: functions appended one at a time (EVENT_NUMBER -1)
      // must not copy the list each time.
      if (index + 1 > list.capacity()) list.reserve(std::max(index + 1, 2 * list.capacity()));
      // Fills the gap up to and including the wanted index. With three events and EVENT_NUMBER 5,
      // records 3, 4 and 5 are made: 3 and 4 stay as fillers, and 5 receives the function below.
      for (size_t i = old; i <= index; ++i) {
        EventRecord e = InitEventRecord(target.kind, target.id);
        e.name = AutoEventName(static_cast<int>(i));
        // A filler keeps an empty script, as cleared events do.
        e.root = NewScriptNode();
        // A root without children, so that a filler has a tree to write and not a null pointer.
        // The record at the wanted index gets this root too, until the function's tree replaces
        // it.
        BuildSequence(*e.root, "seq", 0, nullptr);
        list.push_back(std::move(e));
      }
    }
    // The event's name changes here, also when a macro is then refused.
    struct Renamed {
      // Null for every list but the placed events, the only ones whose names are looked up later.
      // The destructor runs on a normal return and also while Refused unwinds.
      PlacedEventNames* names;
      const EventList& list;
      size_t index;
      ~Renamed() {
        if (names != nullptr) names->Changed(list, index);
      }
    } renamed{target.kind == MAP_PLACED ? &placedNames_ : nullptr, list, index};
    // Taken only after the list has grown, because reserve and push_back can move the records and
    // would leave an earlier reference dangling.
    EventRecord& event = list[index];
    // The event points to the compiled tree itself, not to a copy; the table entry made by Enter
    // holds the same pointer. An event that existed before keeps the fields whose macros are not
    // defined, apart from its name.
    event.root = f.tree;
    ApplyEventMacros(event, target.fields, f.name);
  }

  // No object of the type at the position. The functions of one object
  // block share its #define lines, so one wrong position would be reported
  // for each of them: it is reported once, at the POSITION_X that set it,
  // with what was looked for; the other functions are refused quietly (the
  // compile has failed already).
  [[noreturn]] void FailMissingObject(const MapData& map, int32_t type, int32_t x, int32_t y,
                                      int32_t level) {
    const std::optional<SourceLocation> at = c_.Reader().MacroLocation("POSITION_X");
    const MissingObjectKey key{type, x, y, level, at ? at->file : -1, at ? at->line : 0};
    if (!reportedMissing_.insert(key).second) Refuse();
    // Null for a type without a name in the map's numbering; the message then gives the type's
    // number.
    const char* name = ObjectTypeName(map.TypeNumbering(), type);
    const std::string what = name != nullptr ? std::string(name) : Format("object type %i", type);
    FailAt(
        "POSITION_X", "cannot find the object at position",
        Format("cannot find the object at position: no %s at %i,%i,%i", what.c_str(), x, y, level));
  }

  // The index tells apart the records made in one growth, and the reader's line and position tell
  // apart those of different functions. Line counter 120, position 4096 and index 3 give
  // "krt_SelfBuilt_0000000120_0000004096_0003".
  std::string AutoEventName(int index) {
    return Format("%s_%s_%010i_%010i_%04i", "krt", "SelfBuilt", c_.Reader().LineCounter(),
                  static_cast<int>(c_.Reader().Position()), index);
  }

  // ---- value macros

  void ApplyEventMacros(EventRecord& e, unsigned fields, const std::string& functionName) {
    // Macros are applied one after another, so when one is refused those before it have already
    // changed the record.
    if (fields & kName) {
      if (const std::string* body = Find("EVENT_NAME")) {
        const std::optional<std::string> text = c_.MacroString(*body);
        if (!text) FailAt("EVENT_NAME", "EVENT_NAME macro is not a string");
        e.name = *text;
      } else {
        // The name is the one field that does not keep its old value when its macro is missing:
        // the function's name replaces it.
        e.name = functionName;
      }
    }
    if (fields & kWhom) {
      // Only the low eight bits are stored, so -1 becomes 255. The same holds for EVENT_HUMANAI
      // and EVENT_OWNER_TURN.
      if (auto v = OptionalNumber("EVENT_WHOM")) e.whom = static_cast<uint8_t>(*v);
      if (auto v = OptionalNumber("EVENT_HUMANAI")) e.humanAI = static_cast<uint8_t>(*v);
    }
    if (fields & kOwnerTurn) {
      if (auto v = OptionalNumber("EVENT_OWNER_TURN")) e.ownerTurn = static_cast<uint8_t>(*v);
    }
    if (fields & kTiming) {
      if (auto v = OptionalNumber("EVENT_FIRST_DAY")) {
        // Days count from 1, while a period of 0 is accepted below.
        if (*v < 1) FailAt("EVENT_FIRST_DAY", "EVENT_FIRST_DAY value is less than 1");
        e.firstDay = static_cast<int16_t>(*v);
      }
      if (auto v = OptionalNumber("EVENT_PERIOD")) {
        if (*v < 0) FailAt("EVENT_PERIOD", "EVENT_PERIOD value is less than zero");
        e.period = static_cast<int16_t>(*v);
      }
    }
    if (fields & kResources) {
      // Each resource is optional on its own: defining only EVENT_WOOD changes entry 1 and leaves
      // the other six. Negative amounts are accepted.
      for (size_t r = 0; r < e.resources.size(); ++r) {
        if (auto v = OptionalNumber(kResourceMacros[r])) e.resources[r] = *v;
      }
    }
    if (fields & kMessage) {
      // Unlike the name, a message without a macro stays as it is in the record.
      if (const std::string* body = Find("EVENT_MESSAGE")) {
        const std::optional<std::string> text = c_.MacroString(*body);
        if (!text) FailAt("EVENT_MESSAGE", "EVENT_MESSAGE macro is not a string");
        e.message = *text;
      }
    }
  }

  // ---- objects

  struct Located {
    MapObject* object = nullptr;
    bool hero = false;  // EVENT_OBJECT 500: `object` is the host
  };

  // All the position macros are required, and they are read in this order, so the first one
  // missing is the one reported. The object returned is never null, since FailMissingObject does
  // not return.
  Located Locate(MapData& map) {
    const int32_t type = Number("EVENT_OBJECT");
    const int32_t x = Number("POSITION_X");
    const int32_t y = Number("POSITION_Y");
    const int32_t level = Number("POSITION_L");
    Located found;
    int32_t searched = type;
    if (type == kHeroObject) {
      searched = Number("EVENT_HOST");
      found.hero = true;
    }
    found.object = finder_.Find(map, searched, x, y, level);
    if (found.object == nullptr) FailMissingObject(map, searched, x, y, level);
    return found;
  }

  // Armies are recognised first, by IsArmy and not through the dispatch table. A type without a
  // row gives kNone, which the switches on the block handle in their default branch.
  static SourceBlock BlockOf(const MapData& map, const MapObject& object) {
    if (object.IsArmy()) return SourceBlock::kArmy;
    const DispatchRow* row = FindDispatch(object.KindOf(map.TypeNumbering()));
    return row == nullptr ? SourceBlock::kNone : row->block;
  }

  int32_t ReadArmySlot() {
    const int32_t slot = Number("EVENT_ARMY_SLOT");
    if (slot < 0 || slot >= kArmySlots) {
      FailAt("EVENT_ARMY_SLOT", "EVENT_ARMY_SLOT value is out of range");
    }
    return slot;
  }

  // The slot must already be within 0 to 6. The slot's kind and its hero pointer are both tested,
  // because the pointer is dereferenced here.
  HeroRecord& HeroInSlot(Army& army, int32_t slot) {
    mw::ArmySlot& s = army[static_cast<size_t>(slot)];
    if (s.kind != kSlotHero || !s.hero) Fail(Format("no hero in army slot %i", slot));
    return *s.hero;
  }

  // The hero that EVENT_OBJECT 500 names through its host.
  HeroRecord& HostedHero(const MapData& map, MapObject& host) {
    // Three sorts of host can hold a hero: an army and a garrison, where EVENT_ARMY_SLOT says
    // which hero, and a prison, whose single hero needs no slot. Any other host is refused.
    const SourceBlock block = BlockOf(map, host);
    if (host.IsArmy()) {
      // Read before the record is looked at, so a missing or wrong slot is reported ahead of an
      // unsuitable host.
      const int32_t slot = ReadArmySlot();
      ArmyRecord* r = host.RecordAs<ArmyRecord>();
      if (host.armyMarker != kArmyMarker || r == nullptr) {
        Fail("Cannot be a Hero in this Object type");
      }
      return HeroInSlot(r->army, slot);
    }
    if (block == SourceBlock::kPrison) {
      if (PrisonRecord* r = host.RecordAs<PrisonRecord>()) return r->hero;
    }
    if (Garrison* g = GarrisonOf(host, block)) {
      const int32_t slot = ReadArmySlot();
      return HeroInSlot(g->StoredArmy(), slot);
    }
    Fail("Cannot be a Hero in this Object type");
  }

  // Null for an object without a garrison, and also when its record is not of the type its block
  // expects; HostedHero turns both into a refusal. Mines, abandoned mines and garrisons share one
  // record type.
  static Garrison* GarrisonOf(MapObject& object, SourceBlock block) {
    using B = SourceBlock;
    switch (block) {
      case B::kAbandonedMine:
      case B::kGarrizon:
      case B::kMine:
        if (MineRecord* r = object.RecordAs<MineRecord>()) return &r->garrison;
        return nullptr;
      case B::kTown:
        if (TownRecord* r = object.RecordAs<TownRecord>()) return &r->body.garrison;
        return nullptr;
      case B::kRandomTown:
        if (RandomTownRecord* r = object.RecordAs<RandomTownRecord>()) return &r->body.garrison;
        return nullptr;
      default:
        return nullptr;
    }
  }

  // ---- object lists (types 5 to 10)

  static int ListSlot(int32_t type) {
    // 0 is timed, 1 triggerable and 2 continuous, the numbers ListOf and ObjectList expect. Attach
    // sends only types up to OBJECT_CONTINUOUS_EVENT here, so the default branch stands for the
    // continuous ones.
    switch (type) {
      case ARMY_TIMED:
      case OBJECT_TIMED_EVENT:
        return 0;
      case ARMY_TRIGGERED:
      case OBJECT_TRIGGERED_EVENT:
        return 1;
      default:
        return 2;
    }
  }

  // New records get an ARMY_ kind whatever the owner is: events of towns, mines and prisons are
  // created with the same kinds as those of armies.
  static ListTarget ListOf(EventList& timed, EventList& triggerable, EventList& continuous,
                           int slot) {
    switch (slot) {
      case 0:
        return {&timed, ARMY_TIMED, kCreatedEventId, kTimedFields};
      case 1:
        return {&triggerable, ARMY_TRIGGERED, kCreatedEventId, kObjectTriggerableFields};
      default:
        return {&continuous, ARMY_CONTINUOUS, kCreatedEventId, kObjectContinuousFields};
    }
  }
  static ListTarget ListOf(ArmyEvents& e, int slot) {
    return ListOf(e.timed, e.triggerable, e.continuous, slot);
  }

  // The number is read only for its check: when EVENT_ARMY_SLOT is missing or not numeric, that is
  // what gets reported, and the message below appears only if it is valid.
  void CannotHaveTimed() {
    Number("EVENT_ARMY_SLOT");
    Fail("this object cannot have timed script");
  }

  void AttachToObjectList(MapData& map, const Located& at, const CompiledFunction& f) {
    const int slot = ListSlot(f.eventType);
    MapObject& object = *at.object;
    ListTarget target;
    if (at.hero) {
      // A hero's events go to the hero's lists, wherever it stands.
      target = ListOf(HostedHero(map, object).events, slot);
    } else if (object.IsArmy()) {
      ArmyRecord* r = object.RecordAs<ArmyRecord>();
      if (object.armyMarker != kArmyMarker || r == nullptr) {
        Fail("this object cannot have timed script");
      }
      // Defining EVENT_ARMY_SLOT at all sends the event to the hero in that slot; without it the
      // event belongs to the army as a whole.
      if (Find("EVENT_ARMY_SLOT") != nullptr) {
        target = ListOf(HeroInSlot(r->army, ReadArmySlot()).events, slot);
      } else {
        target = ListOf(r->events, slot);
        // Only a triggerable event of the army itself reads the patrol macros. They are applied
        // before the event is placed, so a wrong EVENT_WANDER leaves the event list unchanged,
        // whereas a refusal in AttachToList comes after the patrol has been set.
        if (slot == 1) ApplyPatrol(r->patrol);
      }
    } else {
      target = ObjectList(object, BlockOf(map, object), slot);
      if (target.list == nullptr) CannotHaveTimed();
    }
    AttachToList(target, f);
  }

  // Picks the list by the object's block. An empty target, with a null list, tells the caller that
  // the object has no such list or that its record is of another type.
  static ListTarget ObjectList(MapObject& object, SourceBlock block, int slot) {
    using B = SourceBlock;
    switch (block) {
      case B::kAbandonedMine:
      case B::kGarrizon:
      case B::kMine:
        if (MineRecord* r = object.RecordAs<MineRecord>()) {
          return ListOf(r->timed, r->triggerable, r->continuous, slot);
        }
        break;
      case B::kTown:
        if (TownRecord* r = object.RecordAs<TownRecord>()) {
          return ListOf(r->body.timed, r->body.triggerable, r->body.continuous, slot);
        }
        break;
      case B::kRandomTown:
        if (RandomTownRecord* r = object.RecordAs<RandomTownRecord>()) {
          return ListOf(r->body.timed, r->body.triggerable, r->body.continuous, slot);
        }
        break;
      case B::kCarryoverHero:
        if (CarryoverHeroRecord* r = object.RecordAs<CarryoverHeroRecord>()) {
          return ListOf(r->events, slot);
        }
        break;
      case B::kArmyStack:
        if (RandomMonsterRecord* r = object.RecordAs<RandomMonsterRecord>()) {
          return ListOf(r->events, slot);
        }
        break;
      case B::kPrison:
        if (PrisonRecord* r = object.RecordAs<PrisonRecord>()) return ListOf(r->hero.events, slot);
        break;
      case B::kDwelling:
      case B::kLighthouse:
      case B::kMaterialGenerator:
      case B::kShipyard:
        // These buildings have a triggerable list only, so timed and continuous events leave the
        // switch and end in the empty target.
        if (slot != 1) break;
        if (OwnedBuildingRecord* r = object.RecordAs<OwnedBuildingRecord>()) {
          return {&r->triggerable, ARMY_TRIGGERED, kCreatedEventId, kObjectTriggerableFields};
        }
        break;
      case B::kRandomDwelling:
        if (slot != 1) break;
        if (RandomDwellingRecord* r = object.RecordAs<RandomDwellingRecord>()) {
          return {&r->triggerable, ARMY_TRIGGERED, kCreatedEventId, kObjectTriggerableFields};
        }
        break;
      default:
        break;
    }
    return {};
  }

  // ---- patrol

  void ApplyPatrol(Patrol& patrol) {
    // EVENT_WANDER 1 turns the patrol off, 2 sets it with mode 0 and 3 with mode 1; without the
    // macro the patrol stays as the map has it. All checks come before the first write, so a
    // refused macro changes nothing.
    const std::optional<int32_t> wander = OptionalNumber("EVENT_WANDER");
    if (!wander) return;
    if (*wander == 1) {
      patrol.flag = 0;
      return;
    }
    if (*wander != 2 && *wander != 3) {
      FailAt("EVENT_WANDER", "EVENT_WANDER macro maybe >=1 and <=3 only");
    }
    // Required for 2 and 3 only; with 1 the method has returned and the radius is never looked up.
    const int32_t radius = Number("WANDER_RADIUS");
    if (*wander == 3) {
      if (radius <= 0 && radius != -1) {
        FailAt("WANDER_RADIUS", "WANDER_RADIUS macro may be >0 or -1 only");
      }
      patrol.mode = 1;
    } else {
      if (radius <= 0) FailAt("WANDER_RADIUS", "WANDER_RADIUS macro may be >0 only");
      patrol.mode = 0;
    }
    patrol.flag = 1;
    // Stored in one byte: a radius of 12 stays 12, and the -1 that mode 1 allows becomes 255.
    patrol.radius = static_cast<uint8_t>(radius & 0xFF);
  }

  // ---- standard events, bare scripts, links (types 11 to 21)

  EventRecord* StandardEvent(StandardEvents& s, int32_t type) {
    // Null for a type these objects have no event for; ReplaceStandard turns it into the error
    // message of its caller.
    switch (type) {
      case OBJECT_STD_ATTACKED_EVENT:
        return &s.attacked;
      case OBJECT_STD_CAPTURED_EVENT:
        return &s.captured;
      case OBJECT_STD_VICTORIOUS_EVENT:
        return &s.victorious;
      case OBJECT_STD_ENTERED_EVENT:
        return &s.entered;
      default:
        return nullptr;
    }
  }
  // The counterpart of StandardEvent for armies, heroes and monsters. Both accept the victorious
  // type, while the attacked, captured and entered types give null here.
  EventRecord* ArmyEvent(ArmyEvents& e, int32_t type) {
    switch (type) {
      case OBJECT_STD_ENCOUNTERED_EVENT:
        return &e.encountered;
      case OBJECT_STD_DEFEATED_EVENT:
        return &e.defeated;
      case OBJECT_STD_VICTORIOUS_EVENT:
        return &e.victorious;
      default:
        return nullptr;
    }
  }

  // The event is null both for an unknown type and for a record of the wrong type, so one message
  // covers the two. The mask leaves out the name, so the function's name passed on below is not
  // used.
  void ReplaceStandard(EventRecord* event, const char* unknown, const CompiledFunction& f) {
    if (event == nullptr) Fail(unknown);
    // The event keeps its place and the fields the source does not carry.
    event->root = f.tree;
    ApplyEventMacros(*event, kStandardFields, f.name);
  }

  void AttachToObject(MapData& map, const Located& at, const CompiledFunction& f) {
    using B = SourceBlock;
    const int32_t type = f.eventType;
    MapObject& object = *at.object;
    // Bombs are declared, not defined.
    if (type == BOMB_PLACEHOLDER) Fail("unsupported object type");
    // A hero has army events wherever it is held, so this is settled before the host's own block
    // is looked at.
    if (at.hero) {
      HeroRecord& hero = HostedHero(map, object);
      ReplaceStandard(ArmyEvent(hero.events, type), "Unknown EVENT_TYPE for Hero in Prizon or Army",
                      f);
      return;
    }
    const SourceBlock block = BlockOf(map, object);
    switch (block) {
      case B::kAbandonedMine:
      case B::kGarrizon:
      case B::kMine: {
        const char* unknown = block == B::kAbandonedMine ? "Unknown EVENT_TYPE for Abandoned Mine"
                              : block == B::kGarrizon    ? "Unknown EVENT_TYPE for Garrizon"
                                                         : "Unknown EVENT_TYPE for Mine";
        MineRecord* r = object.RecordAs<MineRecord>();
        ReplaceStandard(r ? StandardEvent(r->standard, type) : nullptr, unknown, f);
        return;
      }
      case B::kRandomTown: {
        RandomTownRecord* r = object.RecordAs<RandomTownRecord>();
        ReplaceStandard(r ? StandardEvent(r->body.standard, type) : nullptr,
                        "Unknown EVENT_TYPE for Mine", f);
        return;
      }
      case B::kTown: {
        TownRecord* r = object.RecordAs<TownRecord>();
        ReplaceStandard(r ? StandardEvent(r->body.standard, type) : nullptr,
                        "Unknown EVENT_TYPE for Town", f);
        return;
      }
      case B::kArmy: {
        ArmyRecord* r = object.RecordAs<ArmyRecord>();
        if (r == nullptr) Fail("Unknown EVENT_TYPE for Army");
        ArmyEvents* events = &r->events;
        // As for the lists, the slot macro moves the function from the army to the hero in that
        // slot.
        if (Find("EVENT_ARMY_SLOT") != nullptr) {
          events = &HeroInSlot(r->army, ReadArmySlot()).events;
        }
        ReplaceStandard(ArmyEvent(*events, type), "Unknown EVENT_TYPE for Army", f);
        return;
      }
      case B::kCarryoverHero: {
        CarryoverHeroRecord* r = object.RecordAs<CarryoverHeroRecord>();
        ReplaceStandard(r ? ArmyEvent(r->events, type) : nullptr, "Unknown EVENT_TYPE for Army", f);
        return;
      }
      case B::kArmyStack: {
        RandomMonsterRecord* r = object.RecordAs<RandomMonsterRecord>();
        ReplaceStandard(r ? ArmyEvent(r->events, type) : nullptr, "Unknown EVENT_TYPE for Army", f);
        return;
      }
      case B::kPrison: {
        PrisonRecord* r = object.RecordAs<PrisonRecord>();
        ReplaceStandard(r ? ArmyEvent(r->hero.events, type) : nullptr,
                        "Unknown EVENT_TYPE for Prizon", f);
        return;
      }
      case B::kGate:
      case B::kQuest:
      case B::kSeer: {
        // These records hold bare trees and not events: the pointer is replaced and no value macro
        // is read, so an EVENT_NAME or EVENT_MESSAGE has no effect here.
        QuestRecord* r = object.RecordAs<QuestRecord>();
        if (r == nullptr) Fail("unsupported object type");
        if (type == OBJECT_STD_TRIGGERED_SCRIPT) {
          r->triggered = f.tree;
        } else if (type == OBJECT_STD_QUESTREQUEST_SCRIPT) {
          // Attach has already stripped the enclosing blocks, so this is the condition itself.
          r->requirement = f.tree;
        } else if (type == OBJECT_STD_COMPLETEON_SCRIPT && block != B::kGate) {
          r->completion = f.tree;
        }
        return;
      }
      case B::kEvent:
      case B::kPandoraBox: {
        if (type != PLACEDEVENT_ACTION) return;
        NameRecord* r = object.RecordAs<NameRecord>();
        if (r == nullptr) Fail("unsupported object type");
        // Only a name is stored in the object; the tree serves to find out which function it
        // calls.
        AttachLink(map, *r, f.tree);
        return;
      }
      default:
        Fail("unsupported object type");
    }
  }

  // The tree of a link is a block holding one call of a function without
  // arguments, or an empty block (no placed event is run).
  void AttachLink(const MapData& map, NameRecord& record, const ScriptNode* tree) {
    constexpr const char* kNotACall = "Must be a call for customer/triggered/placed script";
    if (tree == nullptr || tree->code != kCodeSeq) Fail(kNotACall);
    const std::vector<const ScriptNode*> body = tree->CountedChildren();
    // An empty block means no link, and any name the object had is removed.
    if (body.empty()) {
      record.name.clear();
      return;
    }
    if (body.size() == 1 && body[0]->code == kCodeSeq) {
      // The accepted shape is a block, in it one block for the call, and in that a single gosub. A
      // second command at either level, such as the passing of an argument, falls through to the
      // refusal.
      const std::vector<const ScriptNode*> call = body[0]->CountedChildren();
      if (call.size() == 1 && call[0]->code == kCodeGosub) {
        // A link names a placed event: the called event's own name, when the
        // call is its identifier form (an event left out of the source, its
        // script empty, keeps a name that is no identifier).
        if (const EventRecord* e =
                placedNames_.First(map.placed, std::string(call[0]->text.View()))) {
          record.name = e->name;
          return;
        }
        // No placed event has this name at the moment. Events placed by later functions are not in
        // the list yet, so the name comes from the source.
        SetLinkName(record.name, LString(call[0]->text));
        return;
      }
    }
    Fail(kNotACall);
  }

  // ---- the function

  void Attach(const CompiledFunction& f, std::vector<CustomFunctionInfo>& table) {
    // Checked before the model or the table changes. WriteScriptJson stops the whole run at the
    // same limit; here only one function is refused.
    if (ScriptTreeDepth(f.tree) > kMaxScriptNesting) Fail("nesting too deep");
    const int32_t type = f.eventType;
    if (type >= MAP_TIMED && type <= MAP_PLACED) {
      // Entered before the function is placed, so it stays in the table even if one of its macros
      // is refused afterwards.
      if (type == MAP_TRIGGERED || type == MAP_PLACED) Enter(f, table);
      // A custom function is only recorded for now; SourceEnded adds its event through
      // AttachCustom.
      if (f.custom) return;
      MapData& map = Map(f.mapNumber);
      switch (type) {
        case MAP_TIMED:
          AttachToList({&map.timed, MAP_TIMED, kCreatedEventId, kTimedFields}, f);
          break;
        case MAP_TRIGGERED:
          AttachToList({&map.triggerable, MAP_TRIGGERED, kCreatedEventId, kMapTriggerableFields},
                       f);
          break;
        case MAP_CONTINUOUS:
          AttachToList({&map.continuous, MAP_CONTINUOUS, kCreatedEventId, kMapContinuousFields}, f);
          break;
        default:
          AttachToList({&map.placed, MAP_PLACED, kCreatedPlacedEventId, kPlacedFields}, f);
          break;
      }
      return;
    }
    CompiledFunction reduced;
    const CompiledFunction* g = &f;
    // A requirement is stored as a bare condition, so enclosing blocks are peeled off one at a
    // time: a block in a block around a condition takes two rounds. A block with several commands
    // is refused, and an empty one ends the loop and is kept. The work is done on a copy, so the
    // caller's function still points to its full tree.
    if (type == OBJECT_STD_QUESTREQUEST_SCRIPT) {
      reduced = f;
      while (reduced.tree != nullptr && reduced.tree->code == kCodeSeq && reduced.tree->count > 0) {
        const std::vector<const ScriptNode*> children = reduced.tree->CountedChildren();
        if (children.size() != 1) Fail("Quest/Gate script may have only conditional expression");
        reduced.tree = const_cast<ScriptNode*>(children[0]);
      }
      g = &reduced;
    }
    MapData& map = Map(f.mapNumber);
    // Done before Enter, so a function whose object is not found does not get into the table.
    const Located at = Locate(map);
    if (type <= OBJECT_CONTINUOUS_EVENT) {
      if (type == ARMY_TRIGGERED || type == OBJECT_TRIGGERED_EVENT) Enter(f, table);
      AttachToObjectList(map, at, *g);
    } else {
      AttachToObject(map, at, *g);
    }
  }

  // Custom and placeable functions share one table and one limit; only the message differs.
  void Enter(const CompiledFunction& f, std::vector<CustomFunctionInfo>& table) {
    if (table.size() >= kMaxCustomFunctions) {
      Fail(f.custom ? "too many custom functions" : "too many triggerable/placed functions");
    }
    table.push_back({f.mapNumber, f.name, f.parameters, f.custom, f.tree});
  }

  // ---- bombs

  void Bind(const BombDeclaration& bomb) {
    if (!bomb.symbolMade) Fail("Must be Bomb variable definition");
    const std::string* mapBody = Find("MAP_NUMBER");
    if (mapBody == nullptr) Fail("MAP_NUMBER macro is not defined");
    const int32_t mapNumber = NumberOf("MAP_NUMBER", *mapBody);
    // Checked here because Map would throw something other than Refused. The sign is tested first,
    // as the cast would hide it.
    if (mapNumber < 0 || static_cast<size_t>(mapNumber) >= campaign_.maps.size()) {
      Fail("MAP_NUMBER value is out of real maps number");
    }
    const int32_t type = Number("EVENT_TYPE");
    if (type != BOMB_PLACEHOLDER) Fail("Unexpected event (expected BOMB_PLACEHOLDER)");
    const int32_t objectType = Number("EVENT_OBJECT");
    const int32_t x = Number("POSITION_X");
    const int32_t y = Number("POSITION_Y");
    const int32_t level = Number("POSITION_L");
    // Refused before the search, since 500 stands for a hero inside a host and not for an object
    // at a position.
    if (objectType == kHeroObject) Fail("EVENT_OBJECT can not be a Hero for Bomb object");
    MapData& map = Map(mapNumber);
    MapObject* object = finder_.Find(map, objectType, x, y, level);
    if (object == nullptr) FailMissingObject(map, objectType, x, y, level);
    // EVENT_OBJECT is compared in the map's own numbering: the bomb must be written as 21 for a
    // 1.x map and as 23 for a 2.x one.
    const int16_t bombType = map.Is2x() ? static_cast<int16_t>(Renumbered2x(kBomb1x)) : kBomb1x;
    NameRecord* r = object->RecordAs<NameRecord>();
    if (objectType != bombType || r == nullptr) Fail("Unexpected object (expected Bomb)");
    r->name = bomb.name;
  }

  // ---- custom functions at the end of the source

  void AttachCustom(const CustomFunctionInfo& entry) {
    // Always appends and does not read EVENT_NUMBER.
    MapData& map = Map(entry.mapNumber);
    if (map.triggerable.size() + 1 > kMaxListEvents) {
      c_.Reader().ReportError("EVENT_NUMBER value is out of range");
      // Thrown directly and not through Fail, which would also end the recovery and skip a line of
      // the source.
      throw Refused{};
    }
    EventRecord e = InitEventRecord(MAP_TRIGGERED, kCreatedEventId);
    e.name = entry.name;
    e.root = entry.tree;
    map.triggerable.push_back(std::move(e));
    // Applied once the record is in the list, so a refused macro leaves the event there with its
    // name and script. The lookup takes place at the end of the source, not where the function was
    // compiled.
    ApplyEventMacros(map.triggerable.back(), kMapTriggerableFields, entry.name);
  }

 private:
  ScriptCompiler& c_;
  CampaignFile& campaign_;
  ObjectFinder& finder_;
  PlacedEventNames& placedNames_;
  // True for functions; BombDeclared clears it before it calls Bind.
  bool skipLineOnError_ = true;
  std::set<MissingObjectKey>& reportedMissing_;
};

}  // namespace

namespace {

// The type an object is found by: an army's marker stands for its type.
int32_t SearchedType(const MapObject& object) {
  return object.IsArmy() ? object.armyMarker : object.type;
}

}  // namespace

// Source positions count from 1 and stored ones from 0, so x = 1 matches column 0; the level is
// compared as it is. The subtraction is done in 64 bits and cannot overflow. If several objects
// match, the first in the list is returned.
MapObject* FindObjectAt(MapData& map, int32_t type, int32_t x, int32_t y, int32_t level) {
  const int64_t column = int64_t{x} - 1;
  const int64_t row = int64_t{y} - 1;
  for (MapObject& object : map.objects) {
    if (SearchedType(object) == type && object.x == column && object.y == row &&
        object.level == level) {
      return &object;
    }
  }
  return nullptr;
}

// Brings the index up to the list's length: with 4 events indexed and 6 in the list, only 4 and 5
// are added. A list that has become shorter is indexed afresh. A renamed event that is already
// indexed goes unnoticed here, which is why Changed must be called for it.
void PlacedEventNames::Sync(const EventList& placed, ListIndex& index) {
  if (index.identifiers.size() > placed.size()) index = ListIndex{};
  for (size_t i = index.identifiers.size(); i < placed.size(); ++i) {
    index.identifiers.push_back(LStringIdentifierText(placed[i].name));
    index.byIdentifier[index.identifiers.back()].insert(i);
  }
}

const EventRecord* PlacedEventNames::First(const EventList& placed, const std::string& identifier) {
  ListIndex& index = lists_[&placed];
  Sync(placed, index);
  const auto it = index.byIdentifier.find(identifier);
  // Changed may have taken the last event out of a set and left it empty, so finding the
  // identifier is not enough. The pointer returned below refers into the list and must not be kept
  // while the list grows.
  if (it == index.byIdentifier.end() || it->second.empty()) return nullptr;
  return &placed[*it->second.begin()];
}

void PlacedEventNames::Changed(const EventList& placed, size_t at) {
  const auto found = lists_.find(&placed);
  if (found == lists_.end()) return;  // indexed from the list as it is when first asked
  ListIndex& index = found->second;
  // An event that was just appended is indexed here under its present name; the comparison below
  // then finds nothing to move.
  Sync(placed, index);
  if (at >= index.identifiers.size()) return;
  std::string identifier = LStringIdentifierText(placed[at].name);
  if (identifier == index.identifiers[at]) return;
  // The old identifier is needed to find the set the event leaves, so the stored copy is
  // overwritten last, once both sets are right.
  index.byIdentifier[index.identifiers[at]].erase(at);
  index.byIdentifier[identifier].insert(at);
  index.identifiers[at] = std::move(identifier);
}

size_t ObjectFinder::KeyHash::operator()(const Key& k) const {
  // Each step multiplies before it mixes in the next field, so the order counts and x = 1, y = 2
  // hashes differently from x = 2, y = 1. The casts keep a negative value from filling the upper
  // half with ones. The last shift brings high bits down into the low ones.
  uint64_t h = static_cast<uint32_t>(k.type);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.x);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.y);
  h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.level);
  return static_cast<size_t>(h ^ (h >> 29));
}

MapObject* ObjectFinder::Find(MapData& map, int32_t type, int32_t x, int32_t y, int32_t level) {
  // Positions are stored as int32 like the source's values: x - 1 overflows
  // no object's position, it only misses them all.
  if (x == INT32_MIN || y == INT32_MIN) return nullptr;
  // One index for each map, keyed by its address and built on the first search.
  MapIndex& index = maps_[&map];
  // A moved or resized object list is noticed by its data pointer and size, and the index is
  // rebuilt. A type or position changed in place would not be noticed.
  if (index.data != map.objects.data() || index.size != map.objects.size()) {
    index.data = map.objects.data();
    index.size = map.objects.size();
    index.first.clear();
    index.first.reserve(map.objects.size());
    for (size_t i = 0; i < map.objects.size(); ++i) {
      const MapObject& o = map.objects[i];
      // try_emplace keeps the entry already present, so of several objects with the same key the
      // first wins, as in FindObjectAt.
      index.first.try_emplace(Key{SearchedType(o), o.x, o.y, o.level}, i);
    }
  }
  // Position 10,5,0 of the source is looked up as 9,4,0. The early return above keeps these
  // subtractions from overflowing.
  const auto it = index.first.find(Key{type, x - 1, y - 1, level});
  return it == index.first.end() ? nullptr : &map.objects[it->second];
}

int ScriptTreeDepth(const ScriptNode* root) {
  if (root == nullptr) return 0;
  // An explicit stack takes the place of recursion, so even a tree far beyond the nesting limit
  // can be measured without exhausting the call stack. The root counts as 1: a block holding one
  // plain command has depth 2.
  std::vector<std::pair<const ScriptNode*, int>> stack{{root, 1}};
  int deepest = 0;
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, depth);
    for (const ScriptNode* child : node->children) {
      if (child != nullptr) stack.emplace_back(child, depth + 1);
    }
    // Children may also hang in a linked chain. Its nodes are siblings, so all of them get the
    // same depth however long the chain is.
    if (node->childrenInList) {
      for (const ScriptNode* p = node->Chain(); p != nullptr; p = p->Next()) {
        stack.emplace_back(p, depth + 1);
      }
    }
  }
  return deepest;
}

// Only Refused is caught, and the compiler goes on with the next function; any other exception
// passes through to the caller.
void ScriptAttacher::FunctionCompiled(ScriptCompiler& compiler, const CompiledFunction& function) {
  Placement placement(compiler, campaign_, finder_, placedNames_, reportedMissing_);
  try {
    placement.Attach(function, table_);
  } catch (const Refused&) {
  }
}

void ScriptAttacher::BombDeclared(ScriptCompiler& compiler, const BombDeclaration& bomb) {
  Placement placement(compiler, campaign_, finder_, placedNames_, reportedMissing_);
  // Must come before Bind, which can already refuse the bomb at its first check.
  placement.KeepLineOnError();
  try {
    placement.Bind(bomb);
  } catch (const Refused&) {
  }
}

void ScriptAttacher::SourceEnded(ScriptCompiler& compiler) {
  for (const CustomFunctionInfo& entry : table_) {
    // The other entries were placed when they were compiled. Each custom function gets a Placement
    // and a handler of its own, so one refusal does not keep the rest from being added, in table
    // order.
    if (!entry.custom) continue;
    Placement placement(compiler, campaign_, finder_, placedNames_, reportedMissing_);
    try {
      placement.AttachCustom(entry);
    } catch (const Refused&) {
    }
  }
}

}  // namespace mw
