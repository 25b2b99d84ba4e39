// The object dump: armies with their stacks and heroes, the hero dump, the
// patrol line, plain and unknown objects, the map marker's position, the
// source filters and the stops.
#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "dump/dump.h"
#include "dump/expected_text.h"
#include "fixture/builder.h"
#include "fixture/text_capture.h"

namespace mw::fx {
namespace {

using namespace expect;

// Works one level below the map tests: objects are handed to DumpObject one at a time, so the
// texts hold no map header and no event lists of the map.
class DumpObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    SetConsole(&console_, &errors_);
    context_.source = &source_;
    context_.dump = &dump_;
    context_.include = &include_;
    context_.currentMap = 0;
  }
  void TearDown() override { SetConsole(nullptr); }

  // Clearing the console at the end lets a test compare it with the dump's reports alone. Tests
  // that expect a report must therefore read the map before they dump it.
  MapData Read(MapBuilder builder) {
    MapData map;
    map.bytes = builder.Build();
    ReadMap(map);
    console_.str("");  // the reader's own reports are not the dump's
    return map;
  }
  MapData Read(int version, const Object& object) { return Read(MapBuilder(version).Add(object)); }

  // Dumps every object of the map; returns the dump text.
  std::string Dump(const MapData& map) {
    dump_.str("");
    source_.str("");
    // The map's version goes along with every object because the type codes, and the wording for
    // an unknown type, depend on it.
    for (const MapObject& o : map.objects) DumpObject(context_, o, map.version);
    return dump_.str();
  }

  // For maps whose dump has to end in a Stop. Returns the caught value so that the caller can
  // check its status and message.
  Stop DumpStop(const MapData& map) {
    try {
      Dump(map);
    } catch (const Stop& stop) {
      return stop;
    }
    // Marks the test as failed but lets it run on; the default Stop returned next only gives the
    // caller's checks something to look at.
    ADD_FAILURE() << "the dump did not stop";
    return {};
  }

  OutputContext context_;
  TextCapture source_, dump_, include_;
  std::ostringstream console_, errors_;
};

// The description line of an object made by the fixture's constructors
// (subtype and variant names empty), up to the newline after it.
std::string Described(int type, const std::string& model, const std::string& typeName,
                      int subtype = 0, int variant = 0) {
  // The two empty names leave their separators behind, which is why the line ends in a comma, a
  // space, another comma and two spaces before the closing signs.
  return " === " + std::to_string(type) + ", " + std::to_string(subtype) + ", " +
         std::to_string(variant) + ", " + model + ", " + typeName + ", ,  === \n";
}

Hero SimpleHero() { return Hero().Number(3).Name("Ann"); }
// Belongs to SimpleHero: a value set there has to show up here as well.
const std::string kSimpleHero =
    "\n  Hero: Num: 3, Class: 0, Gender: 0, Start Level: 1"
    "\n  Bonuses. Attack: 0, Defense: 0, Speed: 0, Spell: 0"
    "\n  AI Prioryty: 0\n  Name: Ann\n  Biography: "
    "\n  Has NO defined skills\n  Has weared Arts: \n  Has NO arts in Backpack." +
    kSeparator + "\n  Standard Encountered Event" + DumpStd(false) + kSeparator +
    "\n  Standard Defeated Event" + DumpStd(false) + kSeparator + "\n  Standard Victorious Event" +
    DumpStd(false) + kSeparator + "\n    Has NO Timed Events " + kSeparator +
    "\n    Has NO Triggerable Events " + kSeparator + "\n    Has NO Continuous Events ";

// Positions are shown counted from 1; the largest int32 in the file must not
// overflow on the way.
TEST_F(DumpObjectTest, LargestPositionIsShownWithoutOverflow) {
  // The source block must be written too, since its POSITION lines do the same counting from 1 as
  // the dump.
  context_.objectFilter = -1;
  // x is 2147483647 and is shown as 2147483648, one more than an int32 can hold, so the addition
  // needs a wider type. y is one lower and just fits after adding 1. The level is shown as it is.
  MapData map = Read(28, EventTrigger({0x7FFFFFFF, 0x7FFFFFFE, 1}, "far"));
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the dump begins with this text.
  EXPECT_EQ(Dump(map).rfind("\n########################################################"
                            "\nObject at 2147483648*2147483647/1",
                            0),
            0u);
  EXPECT_NE(source_.str().find("\n#define POSITION_X       2147483648"
                               "\n#define POSITION_Y       2147483647"),
            std::string::npos)
      << source_.str();
}

// Slots 0, 2 and 6 are filled, which covers the first slot, the last one and gaps between them.
// Empty slots leave no trace in the dump.
TEST_F(DumpObjectTest, ArmyShowsPatrolStacksAndHeroes) {
  ArmyRec army;
  army.patrol = fx::Patrol::Wander(5);
  // Only the first number of each artifact pair is shown, and the pair with 0 as its second number
  // is listed like the other. A stack without artifacts, as in slot 6, says so in words.
  army.army.Set(0, fx::Slot::Monster(12, 40, {{124, 5}, {7, 0}}));
  army.army.Set(2, fx::Slot::HeroSlot(SimpleHero()));
  army.army.Set(6, fx::Slot::Monster(3, 1));
  context_.objectFilter = 12345;  // no source block
  EXPECT_EQ(Dump(Read(28, ArmyObject({2, 3, 1}, army))),
            ObjectAt(2, 3, 1) + " === Army === Patrol: Wander with radius 5" +
                "\n  Monster: 12, Num: 40, Arts:  124 7" + kSimpleHero +
                "\n  Monster: 3, Num: 1, has NO art");
  EXPECT_EQ(source_.str(), "");
}

// The patrol text stays on the heading's line. Guard is shown without its number, Wander with its
// radius, and without a patrol nothing is added.
TEST_F(DumpObjectTest, PatrolLineFollowsTheHeading) {
  auto monster = [](fx::Patrol p) {
    RandomMonsterRec r;
    r.patrol = p;
    return RandomMonsterObject({1, 1, 0}, r);
  };
  CarryoverHeroRec carryover;
  carryover.patrol = fx::Patrol::Guard(2);
  const struct {
    const char* label;
    Object object;
    std::string lines;
  } kCases[] = {
      {"no patrol", monster({}), " === Random Monster ==="},
      {"guard", monster(fx::Patrol::Guard(4)), " === Random Monster === Patrol: Guard"},
      {"wander", monster(fx::Patrol::Wander(9)),
       " === Random Monster === Patrol: Wander with radius 9"},
      {"carryover hero", CarryoverHeroObject({1, 1, 0}, carryover),
       " === Carryover Hero=== Patrol: Guard"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const std::string dump = Dump(Read(28, c.object));
    // Cuts off the position and the description line. That line ends in three equals signs, a
    // space and a newline, five characters in all; no heading ends that way, so the last match is
    // the description line.
    EXPECT_EQ(dump.substr(dump.rfind("=== \n") + 5), c.lines);
  }
}

// Sets nearly every field of a hero to a value of its own, so that two values swapped in the dump
// would show.
TEST_F(DumpObjectTest, PrisonShowsItsHeroInFull) {
  PrisonRec prison;
  Hero& h = prison.hero;
  h.Number(7).Name("Gavin").Biography("Born \"far\"");
  h.heroClass = 2;
  h.gender = 1;
  h.startLevel = 5;
  h.bonuses = {1, -2, 3, 4};
  h.aiPriority = 2;
  // Nine groups of four: the first entry of a group is its basic skill and the other three are
  // secondary ones. Index 32 opens group 8 and 35 is its last entry. 0xFF means not learned, so
  // level 0 at index 35 is still listed. The array has no initial values, so the fill has to come
  // before the single entries.
  std::array<uint8_t, 36> skills;
  skills.fill(0xFF);
  skills[0] = 2;   // TACTICS
  skills[1] = 1;   // OFFENSE
  skills[3] = 3;   // LEADERSHIP
  skills[6] = 2;   // group 1 has no basic level: its ARCHERY is not shown
  skills[32] = 4;  // NATURE_MAGIC
  skills[35] = 0;  // SUMMONING
  h.Skills(skills);
  // Worn artifacts are listed without a gap for the empty places between 0 and 3, and the backpack
  // keeps the order given here. The second numbers of the pairs do not appear.
  h.Equip(0, {124, 5}).Equip(3, {7, 0}).Backpack({{166, 3}, {12, 0}, {124, 1}});
  // Only the encountered event gets a script; the other two stay empty, so the three standard
  // events cannot be mistaken for one another.
  h.encountered = Live();
  h.Timed(Live("HT")).Continuous(Live("HC"));
  context_.objectFilter = 12345;

  EXPECT_EQ(Dump(Read(28, PrisonObject({9, 9, 0}, prison))),
            ObjectAt(9, 9, 0) + Described(54, "Editor.Prison", "prison") + " === Prizon === " +
                "\n  Hero: Num: 7, Class: 2, Gender: 1, Start Level: 5"
                "\n  Bonuses. Attack: 1, Defense: -2, Speed: 3, Spell: 4"
                "\n  AI Prioryty: 2"
                "\n  Name: Gavin"
                "\n  Biography: Born \\\"far\\\""
                "\n  Basic Skill: TACTICS at level 2"
                "\n   Sec.  Skill: OFFENSE at level 1"
                "\n   Sec.  Skill: LEADERSHIP at level 3"
                "\n  Basic Skill: NATURE_MAGIC at level 4"
                "\n   Sec.  Skill: SUMMONING at level 0"
                "\n  Has weared Arts: 124 7 "
                "\n  Has Arts in Backpack: 166 12 124 " +
                kSeparator + "\n  Standard Encountered Event" + DumpStd(true) + kSeparator +
                "\n  Standard Defeated Event" + DumpStd(false) + kSeparator +
                "\n  Standard Victorious Event" + DumpStd(false) + kSeparator +
                "\n    Has 1 Timed Events " + DumpTimed("HT") + kSeparator +
                "\n    Has NO Triggerable Events " + kSeparator + "\n    Has 1 Continuous Events " +
                DumpCont("HC"));
}

// These types are known to the dump as having nothing more to show. The text ends right after the
// description, without the newline that Described would add, so it is spelled out here.
TEST_F(DumpObjectTest, PlainObjectsEndTheirDescriptionLine) {
  const struct {
    const char* label;
    int version;
    Object object;
    int type, subtype;
  } kCases[] = {
      {"decoration 20/3/1", 28, PlainObject({5, 5, 0}, 20, 3, 1), 20, 3},
      {"scroll 125", 28, PlainObject({5, 5, 0}, 4, 125), 4, 125},
      {"2.x type 17", 29, PlainObject({5, 5, 0}, 0).RawType(17), 17, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const int variant = c.object.variant;
    EXPECT_EQ(Dump(Read(c.version, c.object)),
              ObjectAt(5, 5, 0) + " === " + std::to_string(c.type) + ", " +
                  std::to_string(c.subtype) + ", " + std::to_string(variant) +
                  ", Decorations.Plain, decoration, ,  === ");
    EXPECT_EQ(source_.str(), "");
    // Sets a plain object apart from an unknown one, which gives the same kind of description but
    // is also reported on the console.
    EXPECT_EQ(console_.str(), "");
  }
}

// Position 0/0/0 marks an object that is not on the map. The town would give a source block and
// the unknown object a console message, so the empty results below show that all three outputs
// skip it.
TEST_F(DumpObjectTest, NothingStandsAtTheMarkerPosition) {
  TownRec town;
  town.body.triggerable = {Live("T")};
  const MapData map = Read(MapBuilder(28)
                               .Add(TownObject({0, 0, 0}, town))
                               .Add(ArmyObject({0, 0, 0}, ArmyRec()))
                               .Add(UnknownObject({0, 0, 0}))
                               .Add(AbandonedMineObject({0, 0, 1}, MineRec())));
  // Only the object on level 1 is shown; its triple 0/0/0 is not plain.
  EXPECT_EQ(Dump(map), ObjectAt(0, 0, 1) +
                           Described(0, "Adventure Objects.Abandoned Mine", "abandoned_mine") +
                           " === Abandoned Mine ===");
  EXPECT_EQ(source_.str(), "");
  EXPECT_EQ(console_.str(), "");
}

// The dump side and the source side each look up the type, and each reports it. The second message
// appears only if both filters let the object through; the current map is 0, so map filter 3 stops
// it.
TEST_F(DumpObjectTest, UnknownTypeIsReportedOnceForTheDumpAndAgainForTheSource) {
  const std::string once1x = "\n Unknown object type (1.0). Assume decoration.";
  const std::string once2x = "\n Unknown object type (2.0). Assume decoration.";
  const struct {
    const char* label;
    int version;
    int mapFilter, objectFilter;
    std::string console;
  } kCases[] = {
      {"1.x, source selects it", 28, -1, -1, once1x + once1x},
      {"2.x, source selects it", 29, -1, -1, once2x + once2x},
      {"1.x, object filter names it", 28, -1, 1, once1x + once1x},
      {"object filter elsewhere", 28, -1, 92, once1x},
      {"map filter elsewhere", 29, 3, -1, once2x},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const MapData map = Read(c.version, UnknownObject({3, 4, 0}, 1));
    context_.mapFilter = c.mapFilter;
    context_.objectFilter = c.objectFilter;
    // Unlike a plain object, an unknown one keeps the newline after its description even though no
    // heading follows.
    EXPECT_EQ(Dump(map), ObjectAt(3, 4, 0) + Described(1, "Unknown.Thing", "unknown"));
    EXPECT_EQ(console_.str(), c.console);
    EXPECT_EQ(source_.str(), "");
    console_.str("");
  }
}

// Three kinds of object, each with a source block of its own, are run through the same filters;
// the blocks come out in the order of the map.
TEST_F(DumpObjectTest, SourceFiltersChooseTheBlocks) {
  ArmyRec army;
  army.army.Set(0, fx::Slot::HeroSlot(Hero().Triggerable(Live("H"))));
  TownRec town;
  town.body.triggerable = {Live("T")};
  QuestRec quest;
  quest.requirement = sc::True();
  const MapData map = Read(MapBuilder(28)
                               .Add(ArmyObject({1, 1, 0}, army))
                               .Add(TownObject({2, 2, 0}, town))
                               .Add(QuestObject({3, 3, 0}, quest)));
  // The hero in slot 0 brings its title and its own event list into the army's block, between the
  // line for that slot and the lines for slots 1 to 6.
  const std::string armyBlock = Head("Army", 1, 1, 0, "ARMY") + Host("ARMY") + SlotLine(0) +
                                kHeroTitle + ListNumber(0) + TrigBlock("H") + SlotLines(1, 6);
  const std::string townBlock = Head("Town", 2, 2, 0, "TOWN") + ListNumber(0) + TrigBlock("T");
  // Code 56 is dumped as a Seer but its block is the Quest block.
  const std::string questBlock =
      Head("Quest", 3, 3, 0, "QUEST") +
      "\n\n/*** Triggered Script ***/\n#define EVENT_TYPE       OBJECT_STD_TRIGGERED_SCRIPT"
      "\nScriptBody(){\n}"
      "\n\n/*** Quest Requirement ***/\n#define EVENT_TYPE       OBJECT_STD_QUESTREQUEST_SCRIPT"
      "\nScriptBody(){ return(TRUE);}"
      "\n\n/*** Completeon Script ***/\n#define EVENT_TYPE       OBJECT_STD_COMPLETEON_SCRIPT"
      "\nScriptBody(){\n}";
  // Filter 1001 picks a list of the map, which DumpObject does not write, so no object matches it.
  // The objects go by type: 9 for armies, 92 for towns and 56 for the quest.
  const struct {
    const char* label;
    int mapFilter, objectFilter;
    std::string source;
  } kCases[] = {
      {"everything", -1, -1, armyBlock + townBlock + questBlock},
      {"this map", 0, -1, armyBlock + townBlock + questBlock},
      {"another map", 1, -1, ""},
      {"armies (9)", -1, 9, armyBlock},
      {"towns (92)", -1, 92, townBlock},
      {"quest huts (56)", 0, 56, questBlock},
      {"triggerable map events", -1, 1001, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    context_.mapFilter = c.mapFilter;
    context_.objectFilter = c.objectFilter;
    const std::string dump = Dump(map);
    EXPECT_EQ(source_.str(), c.source);
    // The dump still shows the quest when a filter keeps its block out of the source.
    EXPECT_NE(dump.find(" === Seer ==="), std::string::npos);
  }
}

TEST_F(DumpObjectTest, BrokenArmiesStop) {
  // An army marker other than 9: the reader reports it and reads on, the dump stops.
  MapData marker = Read(MapBuilder(28).AddRawObject(
      ByteWriter().I32(4).I32(4).U8(0).Raw({0, 0, 0}).U8(1).I16(8).Take()));
  // The raw object ends in the 16-bit marker 8 where an army has 9. The message has to name the
  // value found.
  const Stop markerStop = DumpStop(marker);
  EXPECT_EQ(markerStop.status, 1);
  EXPECT_EQ(markerStop.message, "\n*** Error *** Unknown Type of Object: 8");

  MapData slot = Read(28, ArmyObject({4, 4, 0}, ArmyRec()));
  // The map is read as a valid one and the record changed in memory afterwards, so this stop comes
  // from the dump alone. That is why the map is not const here.
  ArmySlot& s = slot.objects.at(0).RecordAs<ArmyRecord>()->army[1];
  s.kind = 2;
  s.format = 10;
  // Of the two values changed, kind 2 and format 10, the message is expected to name the format.
  const Stop slotStop = DumpStop(slot);
  EXPECT_EQ(slotStop.status, 1);
  EXPECT_EQ(slotStop.message, "\n*** Error *** Unknown Army Type: 10");
}

}  // namespace
}  // namespace mw::fx
