// The per-object source blocks: every block kind from a map built with the
// fixture builder and read by the map reader, compared with the exact text
// the compiler reads back. Events with a live body show which events a block
// writes and in which order (the mines store their lists in another order
// than they are written); empty events show the empty test under the -p
// options u and e.
#include "source/object_source.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "dump/dump.h"
#include "dump/expected_text.h"
#include "fixture/builder.h"
#include "fixture/text_capture.h"
#include "script/script_io.h"

namespace mw::fx {
namespace {

using namespace expect;

// Carries one object along the whole path: Object to map bytes, bytes to MapData, and the first
// object of that map to source text. The context is shared by every call in a test, so a flag, map
// number or filter set once stays in force until it is set again.
class ObjectSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Warnings about objects that cannot be told apart arrive in errors_, which the last two tests
    // compare in full.
    SetConsole(&console_, &errors_);
    context_.source = &source_;
    context_.dump = &dump_;
    context_.include = &include_;
    context_.currentMap = 0;
  }
  // The console streams are members of the fixture, so the console has to let go of them before
  // they are destroyed.
  void TearDown() override { SetConsole(nullptr); }

  // The object is the only one added, so it is the map's object 0, the one Block renders. A test
  // that needs several options reads once and calls Block repeatedly on the same map.
  MapData Read(int version, const Object& object) {
    MapData map;
    // Two levels are needed because one case places its mine on level 1.
    map.bytes = MapBuilder(version).Levels(2).Add(object).Build();
    ReadMap(map, 3);  // bare quest scripts start at the depth the last event left
    return map;
  }

  // The defaults stand for a run with neither option: skipScripts false is option u, skipEvents
  // false is option e. Both flags are written to the context on each call, so nothing carries over
  // from the call before.
  std::string Block(const MapData& map, bool skipScripts = true, bool skipEvents = true) {
    context_.skipEmptyScripts = skipScripts;
    context_.skipEmptyEvents = skipEvents;
    // Without this, a second call on the same map would return the first block's text in front of
    // its own.
    source_.str("");
    const MapObject& o = map.objects.at(0);
    // An army goes to the writer as type 9 whatever type it was stored with; any other object
    // keeps its own type. The version goes along because a type number can mean different kinds in
    // different versions.
    WriteObjectSource(context_, o, map.version, o.IsArmy() ? 9 : o.type);
    return source_.str();
  }

  // Builds, reads and renders in one step. The map lives only for the duration of the call, which
  // is enough because the result is a string of its own.
  std::string Block(int version, const Object& object, bool skipScripts = true,
                    bool skipEvents = true) {
    return Block(Read(version, object), skipScripts, skipEvents);
  }

  OutputContext context_;
  TextCapture source_, dump_, include_;
  std::ostringstream console_, errors_;
};

// Map positions count from 0, while the source counts x and y from 1 and leaves the level as it
// is, so this place is written as 5, 7, 0.
constexpr Pos kAt{4, 6, 0};

// ---- Events of every kind, in the order written ------------------------------

StdEvents LiveStd() {
  // All four standard events get a live body, so a block that drops one or swaps two no longer
  // matches OwnedStd.
  StdEvents s;
  s.attacked = s.captured = s.victorious = s.entered = Live();
  return s;
}

// T1 is empty on purpose: with the default options it must lose its block but keep its number
// line. The live events of the three lists have different names, so a list written in the wrong
// place shows up in the comparison.
fx::ArmyEvents LiveArmyEvents() {
  fx::ArmyEvents e;
  e.encountered = e.defeated = e.victorious = Live();
  e.triggerable = {Live("T0"), Empty("T1")};
  e.timed = {Live("M0")};
  e.continuous = {Live("C0")};
  return e;
}

// Holds the same lists as the army and town fixtures, which lets LiveLists be the expected text
// for all of them. Abandoned mines and garrizons are built from this record too. No garrison is
// set, and the expected blocks accordingly have no host or slot lines.
MineRec LiveMine() {
  MineRec r;
  r.std = LiveStd();
  r.continuous = {Live("C0")};
  r.timed = {Live("M0")};
  r.triggerable = {Live("T0"), Empty("T1")};
  return r;
}

// Towns and random towns share this body, so their expected blocks differ only in the title and
// the object name.
TownBody LiveTownBody() {
  TownBody b;
  b.std = LiveStd();
  b.triggerable = {Live("T0"), Empty("T1")};
  b.timed = {Live("M0")};
  b.continuous = {Live("C0")};
  return b;
}

// The lists of the live fixtures: triggerable (the second one empty), timed,
// continuous, each event after its number.
std::string LiveLists(const std::string& object) {
  // The numbering restarts at 0 for each list, and ListNumber(1) stands alone because T1 is empty.
  // Only the timed block needs the object's name: its text repeats EVENT_OBJECT and EVENT_NUMBER
  // inside the block, as the Patrol event further down shows in full.
  return ListNumber(0) + TrigBlock("T0") + ListNumber(1) + ListNumber(0) +
         TimedBlock(object, 0, "M0") + ListNumber(0) + ContBlock("C0");
}
// The order here is the order in the source. kOwnedKinds lists the same four for the empty blocks,
// so a change of order has to be made in both places.
std::string OwnedStd() {
  return StdBlock("OBJECT_STD_ATTACKED_EVENT") + StdBlock("OBJECT_STD_CAPTURED_EVENT") +
         StdBlock("OBJECT_STD_VICTORIOUS_EVENT") + StdBlock("OBJECT_STD_ENTERED_EVENT");
}
// Armies, carryover heroes and random monsters have these three instead of the four of owned
// objects; kArmyKinds must keep the same order.
std::string ArmyStd() {
  return StdBlock("OBJECT_STD_ENCOUNTERED_EVENT") + StdBlock("OBJECT_STD_DEFEATED_EVENT") +
         StdBlock("OBJECT_STD_VICTORIOUS_EVENT");
}

// The empty event comes first, so the live one proves that skipping an event does not shift the
// numbers: B stays number 1.
OwnedBuildingRec SingleList() {
  OwnedBuildingRec r;
  r.triggerable = {Empty("A"), Live("B")};
  return r;
}
// Number 0 belongs to the empty A and has no block after it; number 1 is followed by the block of
// B.
std::string SingleListText() { return ListNumber(0) + ListNumber(1) + TrigBlock("B"); }

// One record serves seer, quest and gate. The gate's expected text ends after the requirement, so
// the live completion script also shows that a gate does not write that part.
QuestRec Quest() {
  QuestRec q;
  q.triggered = sc::Seq();
  q.requirement = sc::True();
  q.completion = LiveBody();
  return q;
}
// An empty sequence still gets its braces, with the closing one on a new line. The part is written
// although it is empty because another script of the same quest is not.
const std::string kTriggeredEmpty =
    "\n\n/*** Triggered Script ***/\n#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT"
    "\nScriptBody(){\n}";
// The requirement is an expression, so it is wrapped in return(...) on one line; a missing
// expression gives return() instead, as the seer test below expects.
const std::string kRequirementTrue =
    "\n\n/*** Quest Requirement ***/\n#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT"
    "\nScriptBody(){ return(TRUE);}";
// The four blanks follow from the depth 3 that Read passes: the sequence sits at depth 3, its
// child at 4, and a statement gets one blank per level. Titles and type names are compared letter
// by letter, so their spelling here must stay as it is.
const std::string kCompletionLive =
    "\n\n/*** Completeon Script ***/\n#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT"
    "\nScriptBody(){\n    f_NoOperation();\n}";

TEST_F(ObjectSourceTest, EveryBlockKindWritesItsHeadEventsAndParts) {
  ArmyRec army;
  army.events = LiveArmyEvents();
  // A monster adds no text of its own: slot 1 shows up only as its number line within SlotLines(0,
  // 3).
  army.army.Set(1, fx::Slot::Monster(12, 40));
  // The hero's part follows directly after the line of slot 3, and the lines of slots 4 to 6 come
  // after it. That is why the expected text splits the slots in two.
  army.army.Set(3, fx::Slot::HeroSlot(Hero().Triggerable(Live("H0"))));

  TownRec town;
  town.body = LiveTownBody();
  RandomTownRec randomTown;
  randomTown.body = LiveTownBody();

  CarryoverHeroRec carryover;
  carryover.events = LiveArmyEvents();
  RandomMonsterRec monster;
  monster.events = LiveArmyEvents();
  Object monster2 = RandomMonsterObject(kAt, monster);
  // The same record under another type number: the block is identical except for the object name,
  // which becomes RANDOM_STACK_2 instead of RANDOM_STACK_1.
  monster2.Type(63);

  RandomDwellingRec randomDwelling;
  randomDwelling.triggerable = {Empty("A"), Live("B")};

  PrisonRec prison;
  prison.hero.encountered = Live();
  // The timed event of a prisoner is written with EVENT_OBJECT HERO, not PRIZON, because it
  // belongs to the hero.
  prison.hero.Timed(Live("P0"));

  const struct {
    const char* label;
    // Town and dwelling appear under both 28 and 29 and must give the same text. Type 21 shows why
    // the version matters: under 28 it is a bomb, under 29 it is the code of a dwelling.
    int version;
    Object object;
    // Names become identifiers in the source, with blanks turned into underscores: "Gate Open" is
    // called as Gate_Open(), "Mine Field" is declared as Mine_Field. An empty name drops the line
    // that would use it, while the head and the EVENT_TYPE line remain.
    std::string expected;
  } kCases[] = {
      {"abandoned mine", 28, AbandonedMineObject(kAt, LiveMine()),
       Head("Abandoned Mine", 4, 6, 0, "ABANDONED_MINE") + OwnedStd() +
           LiveLists("ABANDONED_MINE")},
      {"garrizon", 28, GarrisonObject(kAt, LiveMine()),
       Head("Garrizon", 4, 6, 0, "GARRIZON") + OwnedStd() + LiveLists("GARRIZON")},
      {"mine, level 1", 28, MineObject({30, 2, 1}, LiveMine()),
       Head("Mine", 30, 2, 1, "MINE") + OwnedStd() + LiveLists("MINE")},
      {"random town", 28, RandomTownObject(kAt, randomTown),
       Head("Random Town", 4, 6, 0, "RANDOM_TOWN") + OwnedStd() + LiveLists("RANDOM_TOWN")},
      {"town", 28, TownObject(kAt, town),
       Head("Town", 4, 6, 0, "TOWN") + OwnedStd() + LiveLists("TOWN")},
      {"town 2.x", 29, TownObject(kAt, town),
       Head("Town", 4, 6, 0, "TOWN") + OwnedStd() + LiveLists("TOWN")},
      {"army", 28, ArmyObject(kAt, army),
       Head("Army", 4, 6, 0, "ARMY") + ArmyStd() + LiveLists("ARMY") + Host("ARMY") +
           SlotLines(0, 3) + kHeroTitle + ListNumber(0) + TrigBlock("H0") + SlotLines(4, 6)},
      {"carryover hero", 28, CarryoverHeroObject(kAt, carryover),
       Head("Carryover Hero", 4, 6, 0, "CARRYOVER_HERO") + ArmyStd() + LiveLists("CARRYOVER_HERO")},
      {"random monster 61", 28, RandomMonsterObject(kAt, monster),
       Head("Army Stack", 4, 6, 0, "RANDOM_STACK_1") + ArmyStd() + LiveLists("RANDOM_STACK_1")},
      {"random monster 63", 28, monster2,
       Head("Army Stack", 4, 6, 0, "RANDOM_STACK_2") + ArmyStd() + LiveLists("RANDOM_STACK_2")},
      {"shipyard", 28, OwnedBuildingObject(kAt, 78, SingleList()),
       Head("Shipyard", 4, 6, 0, "SHIPYARD") + SingleListText()},
      {"dwelling 1.x", 28, OwnedBuildingObject(kAt, 19, SingleList()),
       Head("Dwelling", 4, 6, 0, "DWELLING") + SingleListText()},
      {"dwelling 2.x (code 21)", 29, OwnedBuildingObject(kAt, 19, SingleList()),
       Head("Dwelling", 4, 6, 0, "DWELLING") + SingleListText()},
      {"random dwelling", 28, RandomDwellingObject(kAt, randomDwelling),
       Head("Random Dwelling", 4, 6, 0, "RANDOM_DWELLING") + SingleListText()},
      {"lighthouse", 28, OwnedBuildingObject(kAt, 36, SingleList()),
       Head("Lighthouse", 4, 6, 0, "LIGHTHOUSE") + SingleListText()},
      {"material generator 70", 28, OwnedBuildingObject(kAt, 70, SingleList()),
       Head("Material Generator", 4, 6, 0, "MATERIAL_GENERATOR_1") + SingleListText()},
      {"material generator 100", 28, OwnedBuildingObject(kAt, 100, SingleList()),
       Head("Material Generator", 4, 6, 0, "MATERIAL_GENERATOR_3") + SingleListText()},
      {"prison", 28, PrisonObject(kAt, prison),
       Head("Prison", 4, 6, 0, "PRIZON") + "\n#define EVENT_HOST       PRIZON" + kHeroTitle +
           StdBlock("OBJECT_STD_ENCOUNTERED_EVENT") + ListNumber(0) + TimedBlock("HERO", 0, "P0")},
      {"seer", 28, SeerObject(kAt, Quest()),
       Head("Seer", 4, 6, 0, "SEER") + kTriggeredEmpty + kRequirementTrue + kCompletionLive},
      {"quest (1.x code 56)", 28, QuestObject(kAt, Quest()),
       Head("Quest", 4, 6, 0, "QUEST") + kTriggeredEmpty + kRequirementTrue + kCompletionLive},
      {"gate", 28, GateObject(kAt, Quest()),
       Head("Gate", 4, 6, 0, "GATE") + kTriggeredEmpty + kRequirementTrue},
      {"event calling Gate Open", 28, EventTrigger(kAt, "Gate Open"),
       Head("Event", 4, 6, 0, "PLACEDEVENT") + "\n#define EVENT_TYPE       PLACEDEVENT_ACTION"
                                               "\nGate_Open(); /* Placed Event */\nEventAction(){ "
                                               "/* Call a Placed Event */\n    Gate_Open();\n}"},
      {"event without a name", 28, EventTrigger(kAt, ""),
       Head("Event", 4, 6, 0, "PLACEDEVENT") + "\n#define EVENT_TYPE       PLACEDEVENT_ACTION"
                                               "\nEventAction(){ /* Call a Placed Event */\n    }"},
      {"pandora box", 29, NameObject(kAt, 50, "Box 1"),
       Head("Pandora Box", 4, 6, 0, "PANDORA") + "\n#define EVENT_TYPE       PLACEDEVENT_ACTION"
                                                 "\nBox_1(); /* Placed Event */\nEventAction(){ /* "
                                                 "Call a Placed Event */\n    Box_1();\n}"},
      {"bomb", 28, NameObject(kAt, 21, "Mine Field"),
       Head("Bomb", 4, 6, 0, "BOMBA") +
           "\n#define EVENT_TYPE       BOMB_PLACEHOLDER\nBOMB Mine_Field; /* Pseudo variable */"},
      {"bomb without a name", 28, NameObject(kAt, 21, ""),
       Head("Bomb", 4, 6, 0, "BOMBA") + "\n#define EVENT_TYPE       BOMB_PLACEHOLDER"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // Both skip options are on by default, so the empty events among the live ones leave only
    // their number lines.
    EXPECT_EQ(Block(c.version, c.object), c.expected);
  }
}

// ---- The two examples of the block format --------------------------------------

TEST_F(ObjectSourceTest, TownWithOneTriggerableEvent) {
  // The expected text is spelled out in full without Head or TrigBlock, so the format is pinned
  // down independently of the helpers that the other tests rely on.
  TownRec town;
  // The blank in the name must become an underscore both in EVENT_NAME and in the function's own
  // name, since the two have to agree.
  town.body.triggerable = {Live("Open Gates")};
  // Position 10, 20, 0 is written as 11, 21, 0. The standard events are empty and leave no trace,
  // as they have no number line either.
  EXPECT_EQ(Block(28, TownObject({10, 20, 0}, town)),
            "\n\n#undef EVENT_..."
            "\n#undef POSITION_..."
            "\n/********** Town **********/"
            "\n#define POSITION_X       11"
            "\n#define POSITION_Y       21"
            "\n#define POSITION_L       0"
            "\n#define EVENT_OBJECT     TOWN"
            "\n"
            "\n#define EVENT_NUMBER     0"
            "\n/*** Triggerable Object Event ***/"
            "\n#define EVENT_TYPE       ARMY_TRIGGERED"
            "\n#define EVENT_NAME       \"Open_Gates\""
            "\n#define EVENT_WHOM       B_RED + B_BLUE + B_GREEN + B_ORANGE + B_PURPLE + B_TEAL"
            "\n#define EVENT_HUMANAI    HUMAN + AI"
            "\n#define EVENT_GOLD       0"
            "\n#define EVENT_WOOD       0"
            "\n#define EVENT_ORE        0"
            "\n#define EVENT_CRYSTAL    0"
            "\n#define EVENT_SULFUR     0"
            "\n#define EVENT_MERCURY    0"
            "\n#define EVENT_GEMS       0"
            "\n#define EVENT_MESSAGE    \"\""
            "\n/*********************************/"
            "\nOpen_Gates(){"
            "\n    f_NoOperation();"
            "\n}");
}

TEST_F(ObjectSourceTest, GarrizonWithAHeroInSlotTwo) {
  MineRec garrison;
  // A live event of the garrizon itself is needed here: the test for an empty block ignores the
  // garrison, so the hero alone would not bring the block out.
  garrison.triggerable = {Live("Guard")};
  // Each of the seven slots gets its line, filled or not. The hero's title and events come between
  // the lines of slots 2 and 3 and switch EVENT_OBJECT to HERO, while EVENT_HOST keeps naming the
  // garrizon.
  garrison.garrison =
      fx::Garrison::Of(fx::Army().Set(2, fx::Slot::HeroSlot(Hero().Timed(Live("Patrol")))));
  EXPECT_EQ(Block(28, GarrisonObject({7, 8, 0}, garrison)),
            "\n\n#undef EVENT_...\n#undef POSITION_...\n/********** Garrizon **********/"
            "\n#define POSITION_X       8\n#define POSITION_Y       9\n#define POSITION_L       0"
            "\n#define EVENT_OBJECT     GARRIZON"
            "\n\n#define EVENT_NUMBER     0" +
                TrigBlock("Guard") +
                "\n\n#define EVENT_HOST       GARRIZON"
                "\n\n#define EVENT_ARMY_SLOT  0"
                "\n\n#define EVENT_ARMY_SLOT  1"
                "\n\n#define EVENT_ARMY_SLOT  2"
                "\n\n/********** Hero in Army or Prizon **********/"
                "\n#define EVENT_OBJECT     HERO"
                "\n\n#define EVENT_NUMBER     0"
                "\n/*** Timed Object Event ***/"
                "\n#define EVENT_TYPE       ARMY_TIMED"
                "\n#define EVENT_OBJECT     HERO"
                "\n#define EVENT_NUMBER     0"
                "\n#define EVENT_NAME       \"Patrol\"" +
                kWhom + kFirstDay + kResources + kMessage +
                "\n/*********************************/\nPatrol(){\n    f_NoOperation();\n}"
                "\n\n#define EVENT_ARMY_SLOT  3"
                "\n\n#define EVENT_ARMY_SLOT  4"
                "\n\n#define EVENT_ARMY_SLOT  5"
                "\n\n#define EVENT_ARMY_SLOT  6");
}

// ---- Empty events and scripts under the options u and e -------------------------

// The events a block of the empty fixtures has: standard event kinds, and
// whether it has the three lists (each one empty event: T, M, C) or the
// single triggerable list (one empty event T, or none at all).
struct Shape {
  // Names of the standard events in the order they are written; empty for objects that have only a
  // list.
  std::vector<std::string> standard;
  // kNoEvents differs from kOneList in that not even an EVENT_NUMBER line follows the head.
  enum { kThreeLists, kOneList, kNoEvents } lists;
};

// EmptyStd writes these in the order given, so the order is part of the expected text.
const std::vector<std::string> kOwnedKinds = {
    "OBJECT_STD_ATTACKED_EVENT", "OBJECT_STD_CAPTURED_EVENT", "OBJECT_STD_VICTORIOUS_EVENT",
    "OBJECT_STD_ENTERED_EVENT"};
const std::vector<std::string> kArmyKinds = {
    "OBJECT_STD_ENCOUNTERED_EVENT", "OBJECT_STD_DEFEATED_EVENT", "OBJECT_STD_VICTORIOUS_EVENT"};

std::string EmptyStd(const std::vector<std::string>& kinds) {
  std::string out;
  // The false asks for the block with an empty body, the form an empty event takes when option u
  // keeps it.
  for (const std::string& kind : kinds) out += StdBlock(kind, false);
  return out;
}

// What a block whose events are all empty holds: nothing unless e keeps the
// empty events; then its head and its EVENT_NUMBER lines, and with u as well
// every event's block with an empty body.
std::string EmptyBlock(const Shape& shape, const std::string& head, const std::string& object,
                       bool keepEvents, bool keepScripts) {
  // Option u alone changes nothing here: with every event empty and e off, the whole block is left
  // out before its scripts matter.
  if (!keepEvents) return "";
  std::string out = head;
  // Standard events have no EVENT_NUMBER line, so without u nothing of them is left in the block.
  if (keepScripts) out += EmptyStd(shape.standard);
  if (shape.lists == Shape::kNoEvents) return out;
  // The number line stays even when the event's block is dropped. The three lists hold one event
  // each, so every list has number 0 only.
  out += ListNumber(0) + (keepScripts ? TrigBlock("T", false) : "");
  if (shape.lists == Shape::kOneList) return out;
  out += ListNumber(0) + (keepScripts ? TimedBlock(object, 0, "M", false) : "");
  out += ListNumber(0) + (keepScripts ? ContBlock("C", false) : "");
  return out;
}

// Runs each kind of object through the four combinations of the options and compares with
// EmptyBlock. The standard events are not set in any record and count as empty.
TEST_F(ObjectSourceTest, BlocksOfEmptyEventsFollowTheSkipOptions) {
  MineRec mine;
  mine.triggerable = {Empty("T")};
  mine.timed = {Empty("M")};
  mine.continuous = {Empty("C")};
  TownBody body;
  body.triggerable = {Empty("T")};
  body.timed = {Empty("M")};
  body.continuous = {Empty("C")};
  TownRec town;
  // The town gets its own copy, so the garrison added next does not reach the random town, which
  // is built from the same body.
  town.body = body;
  // The empty test does not look into the garrison.
  town.body.garrison =
      fx::Garrison::Of(fx::Army().Set(0, fx::Slot::HeroSlot(Hero().Timed(Live("X")))));
  RandomTownRec randomTown;
  randomTown.body = body;
  fx::ArmyEvents events;
  events.triggerable = {Empty("T")};
  events.timed = {Empty("M")};
  events.continuous = {Empty("C")};
  CarryoverHeroRec carryover;
  carryover.events = events;
  RandomMonsterRec monster;
  monster.events = events;
  OwnedBuildingRec shipyard;
  shipyard.triggerable = {Empty("T")};
  RandomDwellingRec randomDwelling;
  randomDwelling.triggerable = {Empty("T")};

  const Shape owned{kOwnedKinds, Shape::kThreeLists};
  const Shape armyLike{kArmyKinds, Shape::kThreeLists};
  const Shape oneList{{}, Shape::kOneList};
  // A lighthouse without a single event still counts as empty: no block by default, and only the
  // head with e.
  const Shape noEvents{{}, Shape::kNoEvents};
  const struct {
    const char* label;
    Object object;
    Shape shape;
    // The title goes into the comment line of the head, the name into EVENT_OBJECT and into the
    // timed block.
    std::string title, name;
  } kCases[] = {
      {"abandoned mine", AbandonedMineObject(kAt, mine), owned, "Abandoned Mine", "ABANDONED_MINE"},
      {"garrizon", GarrisonObject(kAt, mine), owned, "Garrizon", "GARRIZON"},
      {"mine", MineObject(kAt, mine), owned, "Mine", "MINE"},
      {"random town", RandomTownObject(kAt, randomTown), owned, "Random Town", "RANDOM_TOWN"},
      {"carryover hero", CarryoverHeroObject(kAt, carryover), armyLike, "Carryover Hero",
       "CARRYOVER_HERO"},
      {"random monster", RandomMonsterObject(kAt, monster), armyLike, "Army Stack",
       "RANDOM_STACK_1"},
      {"shipyard", OwnedBuildingObject(kAt, 78, shipyard), oneList, "Shipyard", "SHIPYARD"},
      {"random dwelling", RandomDwellingObject(kAt, randomDwelling), oneList, "Random Dwelling",
       "RANDOM_DWELLING"},
      {"lighthouse without events", OwnedBuildingObject(kAt, 36, {}), noEvents, "Lighthouse",
       "LIGHTHOUSE"},
  };
  for (const auto& c : kCases) {
    // One map is enough for all four combinations, since Block sets both flags afresh and clears
    // the text each time.
    const MapData map = Read(28, c.object);
    const std::string head = Head(c.title, 4, 6, 0, c.name);
    for (bool keepEvents : {false, true}) {
      for (bool keepScripts : {false, true}) {
        SCOPED_TRACE(std::string(c.label) + (keepEvents ? " e" : "") + (keepScripts ? " u" : ""));
        // Block takes what to skip and the loops run over what to keep, hence the two negations.
        EXPECT_EQ(Block(map, !keepScripts, !keepEvents),
                  EmptyBlock(c.shape, head, c.name, keepEvents, keepScripts));
      }
    }
  }

  // The town's garrison has a live hero, yet with its own events all empty
  // the town gets no block; with e its garrison follows its events.
  const MapData townMap = Read(28, TownObject(kAt, town));
  EXPECT_EQ(Block(townMap), "");
  // Without u the town's own events leave three number lines, all 0. The garrison's live event X
  // is written in full, with the hero as its object.
  EXPECT_EQ(Block(townMap, true, false),
            EmptyBlock(owned, Head("Town", 4, 6, 0, "TOWN"), "TOWN", true, false) + Host("TOWN") +
                SlotLine(0) + kHeroTitle + ListNumber(0) + TimedBlock("HERO", 0, "X") +
                SlotLines(1, 6));
}

// Armies and prisons get a block even when nothing in them is live, unlike the kinds tested above;
// the options only decide how much stands in it.
TEST_F(ObjectSourceTest, BlocksWithoutEmptyTestAreAlwaysWritten) {
  ArmyRec army;
  army.army.Set(5, fx::Slot::HeroSlot(Hero()));  // a hero of empty events
  PrisonRec prison;
  const std::string armyHead = Head("Army", 4, 6, 0, "ARMY");
  const std::string prisonHead = Head("Prison", 4, 6, 0, "PRIZON");
  // A single newline comes before this line, where the garrizon text above has a blank line before
  // its EVENT_HOST.
  const std::string prisonHost = "\n#define EVENT_HOST       PRIZON";

  const MapData armyMap = Read(28, ArmyObject(kAt, army));
  // The army's head, host line and seven slot lines appear although all its events are empty. The
  // hero in slot 5 is skipped, so his slot looks like an empty one.
  EXPECT_EQ(Block(armyMap), armyHead + Host("ARMY") + SlotLines(0, 6));
  // With e the hero block comes back; without u its events have no blocks.
  EXPECT_EQ(Block(armyMap, true, false),
            armyHead + Host("ARMY") + SlotLines(0, 5) + kHeroTitle + SlotLine(6));
  // With both options the army and the hero each write their three standard events with empty
  // bodies. Neither has list events, so no number lines appear.
  EXPECT_EQ(Block(armyMap, false, false), armyHead + EmptyStd(kArmyKinds) + Host("ARMY") +
                                              SlotLines(0, 5) + kHeroTitle + EmptyStd(kArmyKinds) +
                                              SlotLine(6));

  const MapData prisonMap = Read(28, PrisonObject(kAt, prison));
  EXPECT_EQ(Block(prisonMap), prisonHead + prisonHost);
  // Option e brings back the hero's title, but his empty standard events still need u.
  EXPECT_EQ(Block(prisonMap, true, false), prisonHead + prisonHost + kHeroTitle);
}

TEST_F(ObjectSourceTest, QuestBlocksTestTheirBareScripts) {
  // A record left as it is has three empty scripts, the requirement included.
  QuestRec empty;
  const std::string seerAll =
      Head("Seer", 4, 6, 0, "SEER") + kTriggeredEmpty +
      "\n\n/*** Quest Requirement ***/\n#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT"
      "\nScriptBody(){ return();}"
      "\n\n/*** Completeon Script ***/\n#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT"
      "\nScriptBody(){\n}";
  const MapData seer = Read(28, SeerObject(kAt, empty));
  EXPECT_EQ(Block(seer), "");
  EXPECT_EQ(Block(seer, true, false), "") << "e does not keep empty scripts";
  // For quests it is u that decides, the reverse of objects with events: with u alone, and empty
  // events still skipped, all three parts are written.
  EXPECT_EQ(Block(seer, false), seerAll);

  // One live script brings every part, the empty ones with empty bodies.
  QuestRec gate;
  // The requirement is the only live script, yet the triggered script is written too, with empty
  // braces.
  gate.requirement = sc::True();
  EXPECT_EQ(Block(28, GateObject(kAt, gate)),
            Head("Gate", 4, 6, 0, "GATE") + kTriggeredEmpty + kRequirementTrue);
  EXPECT_EQ(Block(28, GateObject(kAt, empty)), "");
}

// ---- Stops ---------------------------------------------------------------------

TEST_F(ObjectSourceTest, ArmySlotOfUnknownKindStops) {
  // The army is read as a valid one and altered afterwards, so the stop comes from the writer and
  // not from the map reader.
  MapData map = Read(28, ArmyObject(kAt, ArmyRec()));
  ArmySlot& slot = map.objects[0].RecordAs<ArmyRecord>()->army[4];
  // The kind makes the slot unknown, while the message reports the format; the two numbers differ
  // so that the text shows which one is printed.
  slot.kind = 7;
  slot.format = 3;
  try {
    Block(map);
    // Reached only if Block returns normally, which would mean the unknown slot was passed over in
    // silence.
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message, "\n*** Error *** Unknown Army Type: 3");
  }
}

}  // namespace
}  // namespace mw::fx

namespace mw::fx {
namespace {

// Two objects of one type at one position: the compiler finds the first
// for the blocks of both, so the second's block is warned of on standard
// error, naming both. Another type at that position, or the same type
// elsewhere, is told apart.
TEST_F(ObjectSourceTest, ObjectsTheSourceCannotTellApartAreWarnedOf) {
  TownRec town;
  town.body.triggerable = {Live("Open Gates")};
  MapData map;
  // In map order: 0 is a town, 1 a garrizon at the same place, 2 a town at the same x and y on the
  // other level, 3 a town exactly where 0 stands. Only the pair 0 and 3 shares type and full
  // position.
  map.bytes = MapBuilder(28)
                  .Levels(2)
                  .Add(TownObject({10, 20, 0}, town))
                  .Add(GarrisonObject({10, 20, 0}, LiveMine()))
                  .Add(TownObject({10, 20, 1}, town))
                  .Add(TownObject({10, 20, 0}, town))
                  .Build();
  ReadMap(map, 3);
  // The number appears as "map 2" in the warning, so it must come from the context and not from
  // the map data.
  context_.currentMap = 2;
  WarnObjectsSourceCannotTellApart(context_, map);
  EXPECT_EQ(errors_.str(),
            "warning: map 2: objects 0 and 3 are both TOWN at 11,21,0: the source cannot tell "
            "them apart, and the blocks of both would attach to object 0\n");
  // Nothing when -p asks for the objects of another type only.
  errors_.str("");
  // The filter stays in the context for the rest of the test, so the unfiltered check has to come
  // first.
  context_.objectFilter = 30;
  WarnObjectsSourceCannotTellApart(context_, map);
  EXPECT_EQ(errors_.str(), "");
}

// Every later object at a place is warned of against the first one there, in
// object order, however many places the map has.
TEST_F(ObjectSourceTest, EachLaterObjectIsWarnedOfAgainstTheFirstAtItsPlace) {
  TownRec town;
  town.body.triggerable = {Live("Open Gates")};
  MapBuilder builder(28);
  builder.Levels(2);
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    // Objects 0, 3, 6, ... stand at one place, 1, 4, ... at another; the rest apart.
    const int place = i % 3 == 2 ? 100 + i : i % 3;
    builder.Add(TownObject({place, 7, 1}, town));
    // Objects 0 and 1 are the first at their places and cause no warning. Object 4 is reported
    // against 1 at 2,8,1; object 6 is reported against 0, not against 3, the nearest one before
    // it.
    if (i >= 3 && i % 3 != 2) {
      expected += Format(
          "warning: map 0: objects %d and %d are both TOWN at %d,8,1: the source cannot tell "
          "them apart, and the blocks of both would attach to object %d\n",
          i % 3, i, place + 1, i % 3);
    }
  }
  MapData map;
  map.bytes = builder.Build();
  ReadMap(map, 0);
  context_.currentMap = 0;
  WarnObjectsSourceCannotTellApart(context_, map);
  // The whole text is compared, so a missing, doubled or reordered warning among the 25 expected
  // ones fails.
  EXPECT_EQ(errors_.str(), expected);
}

}  // namespace
}  // namespace mw::fx
