// The dump driver and the map header: a fully populated map of each layout
// against its whole expected dump, the header's variants, the map's events in
// the source under the object filter, and the campaign walk with the map
// filter.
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

// Each test gets a fresh instance, so the context, the three text captures and the console streams
// start out unused. Expected texts are put together from the helpers in the expect namespace and
// compared as whole strings, so a change to one character of the output shows up here.
class DumpMapTest : public testing::Test {
 protected:
  void SetUp() override {
    SetConsole(&console_, &errors_);
    Point(context_);
  }
  // The console streams are members of the fixture and die with it, so the console must stop
  // pointing at them before that.
  void TearDown() override { SetConsole(nullptr); }

  // Kept apart from SetUp because the campaign test makes a new context for each of its cases and
  // wires it to the same captures. The context keeps raw addresses of the fixture's members and so
  // must not outlive the fixture.
  void Point(OutputContext& context) {
    context.source = &source_;
    context.dump = &dump_;
    context.include = &include_;
    context.currentMap = 0;
  }

  // The bytes go through the real reader, so a test built on this covers reading as well as
  // dumping. Anything the reader reports stays in console_, which the first test relies on when it
  // expects an empty console.
  static MapData Read(const MapBuilder& builder) {
    MapData map;
    map.bytes = builder.Build();
    ReadMap(map);
    return map;
  }

  // The map's dump alone, with the source file cleared before.
  std::string Dump(const MapData& map) {
    // Clearing both captures first means that source_ afterwards holds just what this one call
    // wrote. The context is not reset: filters set by a test, and whatever the context collects,
    // carry over to the next call.
    dump_.str("");
    source_.str("");
    DumpMap(context_, map);
    return dump_.str();
  }

  OutputContext context_;
  TextCapture source_, dump_, include_;
  std::ostringstream console_, errors_;
};

// The type code is asked for by map version because an object's number can differ between the
// layouts. The line ends in a newline, which the heading follows; callers that expect no heading
// have to cut it off.
std::string Described(const Object& o, int version) {
  return " === " + std::to_string(o.TypeCode(version)) + ", " + std::to_string(o.subtype) + ", " +
         std::to_string(o.variant) + ", " + o.model + ", " + o.typeName + ", " + o.subtypeName +
         ", " + o.variantName + " === \n";
}

// Dump of a hero with number 3 and the name Ann and everything else left at the builder's
// defaults. Prison and army both show heroes in this form, so both cases share the text. The
// spelling is part of the expected output and has to match it letter for letter.
const std::string kAnnDump =
    "\n  Hero: Num: 3, Class: 0, Gender: 0, Start Level: 1"
    "\n  Bonuses. Attack: 0, Defense: 0, Speed: 0, Spell: 0"
    "\n  AI Prioryty: 0\n  Name: Ann\n  Biography: "
    "\n  Has NO defined skills\n  Has weared Arts: \n  Has NO arts in Backpack." +
    kSeparator + "\n  Standard Encountered Event" + DumpStd(false) + kSeparator +
    "\n  Standard Defeated Event" + DumpStd(false) + kSeparator + "\n  Standard Victorious Event" +
    DumpStd(false) + kSeparator + "\n    Has NO Timed Events " + kSeparator +
    "\n    Has NO Triggerable Events " + kSeparator + "\n    Has NO Continuous Events ";

// An object of every dump heading, with the dump lines that follow the heading.
struct Shown {
  // Its army member also decides how the expected text is put together: an army gets no
  // description line between its position and its heading.
  Object object;
  // Empty for a plain object, which has no heading; the test takes that as the sign to end the
  // text with the description line.
  std::string lines;
};

// The order of the list is the order in the map file and in the expected dump, so an entry can be
// added anywhere as long as its object and its lines stay together.
std::vector<Shown> EveryHeading() {
  int x = 0;
  // Each call moves one column on, giving 1/2/0, 2/2/0, 3/2/0 and so on. Elements of a braced list
  // are evaluated left to right, so the columns follow the list. No object lands on 0/0/0, where
  // the dump would leave it out.
  auto at = [&x] { return Pos{++x, 2, 0}; };
  // The owner numbers used below cover the names in turn: 0 is S_RED, 1 S_BLUE, 2 S_GREEN, 3
  // S_ORANGE, 4 S_PURPLE and 6 S_NO_ONE.
  auto owned = [](uint8_t owner) {
    OwnedBuildingRec r;
    r.owner = owner;
    return r;
  };
  CarryoverHeroRec carryover;
  carryover.patrol = fx::Patrol::Guard(2);
  RandomDwellingRec randomDwelling;
  randomDwelling.owner = 1;
  RandomMonsterRec monster;
  monster.patrol = fx::Patrol::Wander(3);
  PrisonRec prison;
  prison.hero = Hero().Number(3).Name("Ann");
  ArmyRec army;
  army.patrol = fx::Patrol::Guard(1);
  // Slots 1 and 4 are filled and the rest left empty; the expected text has two entries and
  // nothing for the gaps. Of the artifact pair 166 and 2 only the first number is shown.
  army.army.Set(1, fx::Slot::Monster(20, 15, {{166, 2}}));
  army.army.Set(4, fx::Slot::HeroSlot(Hero().Number(3).Name("Ann")));

  // Several types share a heading, such as 31, 87 and 88 or 70, 99 and 100, so each is listed by
  // itself. The same kind of record can also be shown differently: 47 labels its string Text where
  // 21 and 50 say Name, and the shipyard has an owner of 5 but no Owner line.
  std::vector<Shown> shown = {
      {AbandonedMineObject(at(), {}), " === Abandoned Mine ==="},
      {ScrollObject(at(), 11), " === Scroll ==="},
      {CarryoverHeroObject(at(), carryover), " === Carryover Hero=== Patrol: Guard"},
      {OwnedBuildingObject(at(), 19, owned(2)), " === Creature Generator ===\n  Owner: S_GREEN"},
      {NameObject(at(), 21, "Boom"), " === Bomb ===\n  Name: \"Boom\""},
      {EventTrigger(at(), "Gate Open"), " === Event ===\n  Name: \"Gate Open\""},
      {GarrisonObject(at(), {}), " === Garrizon ==="},
      {NameObject(at(), 31, "Way 1"), " === Gateway ===\n  Name: \"Way 1\""},
      {NameObject(at(), 87, "Way 2"), " === Gateway ===\n  Name: \"Way 2\""},
      {NameObject(at(), 88, "Way 3"), " === Gateway ===\n  Name: \"Way 3\""},
      {OwnedBuildingObject(at(), 36, owned(6)), " === Lighthouse ===\n  Owner: S_NO_ONE"},
      {MineObject(at(), {}), " === Mine ==="},
      {ObeliskObject(at(), 12), " === Obelisk Marker ===\n  Radius: 12"},
      {NameObject(at(), 47, "Say \"hi\""), " === Bottle ===\n  Text: \"Say \\\"hi\\\"\""},
      {NameObject(at(), 50, "Box"), " === PandoraBox ===\n  Name: \"Box\""},
      {PrisonObject(at(), prison), " === Prizon === " + kAnnDump},
      {GateObject(at(), {}), " === Gate ==="},
      {QuestObject(at(), {}), " === Seer ==="},
      {RandomDwellingObject(at(), randomDwelling), " === Creature Generator ===\n  Owner: S_BLUE"},
      {RandomMonsterObject(at(), monster), " === Random Monster === Patrol: Wander with radius 3"},
      {RandomMonsterObject(at(), {}).Type(63), " === Random Monster ==="},
      {RandomShrineObject(at(), {}), " === Random Shrine ==="},
      {RandomScholarObject(at(), {}), " === Random Scholar ==="},
      {BoosterObject(at(), {}), " === Moral Luck Booster ==="},
      {RandomTownObject(at(), {}), " === Random Town ==="},
      {OwnedBuildingObject(at(), 70, owned(0)), " === Material Generator ===\n  Owner: S_RED"},
      {OwnedBuildingObject(at(), 99, owned(3)), " === Material Generator ===\n  Owner: S_ORANGE"},
      {OwnedBuildingObject(at(), 100, owned(4)), " === Material Generator ===\n  Owner: S_PURPLE"},
      {SchoolObject(at()), " === School ==="},
      {SeerObject(at(), {}), " === Seer ==="},
      {OwnedBuildingObject(at(), 78, owned(5)), " === Shipyard ==="},
      {ShrineObject(at()), " === Shrine ==="},
      {SignObject(at(), "Keep out"), " === Sign ===\n  Text: \"Keep out\""},
      {TownObject(at(), {}), " === Town ==="},
      {MineVeinObject(at()), " === Mine-Vein ==="},
      {ArmyObject(at(), army),
       " === Army === Patrol: Guard\n  Monster: 20, Num: 15, Arts:  166" + kAnnDump},
      {PlainObject(at(), 20, 8, 11), ""},
  };
  return shown;
}

// Compares one whole dump, so the order of the sections and the separators between them are
// checked along with the values.
TEST_F(DumpMapTest, FullyPopulatedMapOfEachLayout) {
  // The two layouts share one setup. Their expected texts differ in the version line, in the
  // multiplayer line that only 29 has, and in whatever type codes TypeCode gives for the version.
  for (int version : {28, 29}) {
    SCOPED_TRACE(version);
    MapBuilder b(version);
    b.Size(36).Levels(2).Name("Two Rivers").Description("Where the rivers meet").Complexity(2);
    // Traced into the expected text: colour 0 is S_RED, 1 is May be Human, the three bytes are
    // printed in hex, true with 12 gives the level limit, and the last 1 is the priority called
    // high. The next player has priority 2, vital, and no limit, so its line ends there.
    b.AddPlayer({0, 1, {0x00, 0x80, 0xFF}, 0, true, 12, 1});
    b.AddPlayer({3, 0, {1, 2, 3}, 0, false, 0, 2});
    b.AddPlayer({5, 1, {}, 0, false, 0, 3});  // priority 3 has no name
    // Teams are bit masks over the player colours. 0x05 has bits 0 and 2 set, which gives B_RED +
    // B_GREEN; 0x22 has bits 1 and 5, which gives B_BLUE + B_TEAL.
    b.Team(0x05).Team(0x22);
    // The quotes in the victory text come out with a backslash before them, as they do in names
    // and sign texts. The bare map below sets neither text, and its dump has no line for them.
    b.StandardVictory(false).VictoryText("Win \"all\"").LossText("Lose");
    b.MapCross("Cross X").Multiplayer(true);
    b.Prologue({1, "PM", "PP", "PS"}).Epilogue({2, "EM", "EP", "ES"});
    // One live and one empty script, so that both forms of the event's dump stand in the same
    // list.
    b.Timed(Live("Day One")).Timed(Empty("Quiet"));
    b.Triggerable(Live("Alarm")).Continuous(Live("Watch")).Placed(Live("Trap"));
    b.AiArtifact(7, 2).AiArtifact(124, 0);
    // Built once and used twice, for the map and for the expected text, so the two cannot drift
    // apart in order or position.
    const std::vector<Shown> objects = EveryHeading();
    for (const Shown& s : objects) b.Add(s.object);

    std::string objectsText;
    for (const Shown& s : objects) {
      const Pos& p = s.object.pos;
      objectsText += ObjectAt(p.x, p.y, p.level);
      if (s.object.army) {
        objectsText += s.lines;
      } else if (s.lines.empty()) {  // plain: the description line closes it
        const std::string d = Described(s.object, version);
        // With no heading to follow, the dump stops before the newline that Described adds, so the
        // last character is dropped.
        objectsText += d.substr(0, d.size() - 1);
      } else {
        objectsText += Described(s.object, version) + s.lines;
      }
    }

    // The counts in the headings have to agree with the builder calls above: two timed events, one
    // of each other kind, two artifacts, and as many objects as EveryHeading returns.
    const std::string expected =
        "\n    Version    : " + std::to_string(version) +
        (version == 28 ? " [Heroes IV version 1.0...1.3]"
                       : " [Heroes IV version 2.0 - Multiplayer support]") +
        "\n    Size       : 36"
        "\n    Levels     : 2"
        "\n    Players    : 3"
        "\n     Player 1  : S_RED, May be Human, 0x00, 0x80, 0xff, AI priority : high, limited "
        "with 12 level"
        "\n     Player 2  : S_ORANGE, AI only     , 0x01, 0x02, 0x03, AI priority : vital"
        "\n     Player 3  : S_TEAL, May be Human, 0x00, 0x00, 0x00, AI priority : "
        "\n    Complexity : 2"
        "\n    Teams      : 2"
        "\n     Team 1    : B_RED + B_GREEN"
        "\n     Team 2    : B_BLUE + B_TEAL"
        "\n    Std Vict.  : Disabled"
        "\n    Vic. Text  : Win \\\"all\\\""
        "\n    Loss Text  : Lose"
        "\n    Map Name   : Two Rivers"
        "\n    Map Descr  : Where the rivers meet"
        "\n    Map Cross  : Cross X" +
        (version == 28
             ? ""
             : "\n    Intended 4 Multiplayer [MapEditor 2.0 - Multiplayer support] : YESCross X") +
        "\n    Prologue M.: PM\n    Prologue P.: PP\n    Prologue S.: PS"
        "\n    Epilogue M.: EM\n    Epilogue P.: EP\n    Epilogue S.: ES" +
        kSeparator + "\n    Has 2 Timed Events " + DumpTimed("Day One") +
        DumpTimed("Quiet", false) + kSeparator + "\n    Has 1 Triggerable Events " +
        DumpMapTrig("Alarm") + kSeparator + "\n    Has 1 Continuous Events " +
        DumpMapCont("Watch") + kSeparator + "\n    Has 1 Placed Events " +
        DumpPlacedOrTrig("Trap") + kSeparator +
        "\n  2 Artifacts prior to AI.\n    Artifact 7, priority: 2\n    Artifact 124, priority: 0" +
        kSeparator + "\n  Has " + std::to_string(objects.size()) + " objects." + objectsText;

    EXPECT_EQ(Dump(Read(b)), expected);
    // The console is not cleared between the two rounds, so this also shows that neither reading
    // nor dumping reported anything, an unknown object type for instance.
    EXPECT_EQ(console_.str(), "");
  }
}

// Covers the lines a map loses when its lists are empty, and the NO forms of the list headings.
TEST_F(DumpMapTest, HeaderOfABareMap) {
  // The empty list is headed Continuos here, while the filled list above and the hero's lists say
  // Continuous. The dump is compared exactly, so the two spellings must not be merged.
  const std::string lists =
      kSeparator + "\n    Has NO Timed Events " + kSeparator + "\n    Has NO Triggerable Events " +
      kSeparator + "\n    Has NO Continuos Events " + kSeparator + "\n    Has NO Placed Events " +
      kSeparator + "\n  No Artifacts prior to AI." + kSeparator + "\n  Has 0 objects.";
  // Map version 27 gets the same bracketed text as 28. The second case differs from it by the
  // multiplayer line, with NO where the populated map has YES.
  const struct {
    const char* label;
    MapBuilder builder;
    std::string expected;
  } kCases[] = {
      {"1.x, one level", MapBuilder(27).Levels(1).MapCross("X"),
       "\n    Version    : 27 [Heroes IV version 1.0...1.3]\n    Size       : 36"
       "\n    Levels     : 1\n    Players    : 0\n    Complexity : 0\n    Teams      : 0"
       "\n    Std Vict.  : Enabled\n    Map Name   : Test Map\n    Map Descr  : "
       "\n    Map Cross  : X" +
           lists},
      {"2.x, not for multiplayer", MapBuilder(29).Levels(1).MapCross("X").Multiplayer(false),
       "\n    Version    : 29 [Heroes IV version 2.0 - Multiplayer support]\n    Size       : 36"
       "\n    Levels     : 1\n    Players    : 0\n    Complexity : 0\n    Teams      : 0"
       "\n    Std Vict.  : Enabled\n    Map Name   : Test Map\n    Map Descr  : "
       "\n    Map Cross  : X"
       "\n    Intended 4 Multiplayer [MapEditor 2.0 - Multiplayer support] : NOX" +
           lists},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Dump(Read(c.builder)), c.expected);
    // A map without events or objects writes nothing to the source, not even a heading.
    EXPECT_EQ(source_.str(), "");
  }
}

// One map holds a script in each of its four event lists and one in an object, so every filter
// value has something to pick and something to leave out.
TEST_F(DumpMapTest, ObjectFilterChoosesTheMapEventLists) {
  TownRec town;
  town.body.triggerable = {Live("Town Bell")};
  const MapData map = Read(MapBuilder(28)
                               .Timed(Live("Day One"))
                               .Timed(Empty("Quiet"))
                               .Triggerable(Live("Alarm"))
                               .Continuous(Live("Watch"))
                               .Placed(Live("Trap"))
                               .Add(TownObject({4, 4, 0}, town)));
  // An empty script keeps its heading and gets no block.
  const std::string timed = "\n\n/********** Timed Event 0 **********/" +
                            MapTimedBlock(0, "Day_One") +
                            "\n\n/********** Timed Event 1 **********/";
  const std::string triggerable =
      "\n\n/********** Triggerable Event 0 **********/" + MapTrigBlock(0, "Alarm");
  const std::string continuous =
      "\n\n/********** Continuous Event 0 **********/" + MapContBlock(0, "Watch");
  const std::string placed =
      "\n\n/********** Placed Event 0 **********/" + MapPlacedBlock(0, "Trap");
  // Spaces in an event name turn into underscores in the source: Town Bell becomes Town_Bell here,
  // and Day One becomes Day_One above.
  const std::string townBlock =
      Head("Town", 4, 4, 0, "TOWN") + ListNumber(0) + TrigBlock("Town_Bell");
  // Object filters 1000 to 1003 stand for the map's timed, triggerable, continuous and placed
  // lists, 92 is the town's type, and -1 lets everything through. The context's current map is 0,
  // so map filter 0 matches and 1 writes nothing.
  const struct {
    const char* label;
    int mapFilter, objectFilter;
    std::string source;
  } kCases[] = {
      {"everything", -1, -1, timed + triggerable + continuous + placed + townBlock},
      {"-po1000", -1, 1000, timed},
      {"-po1001", 0, 1001, triggerable},
      {"-po1002", -1, 1002, continuous},
      {"-po1003", -1, 1003, placed},
      {"towns only", -1, 92, townBlock},
      {"another map", 1, -1, ""},
  };
  // Taken before the loop sets any filter, as the text that each filtered run has to reproduce.
  const std::string dump = Dump(map);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    context_.mapFilter = c.mapFilter;
    context_.objectFilter = c.objectFilter;
    EXPECT_EQ(Dump(map), dump) << "the dump does not depend on the source filters";
    EXPECT_EQ(source_.str(), c.source);
  }
}

// Checks what the campaign walk adds around the single maps: a marker for each map in both
// outputs, the current map number, and the filters applied map by map.
TEST_F(DumpMapTest, CampaignWalkMarksEveryMapAndFiltersTheSource) {
  CampaignFile campaign;
  for (int i = 0; i < 3; ++i) {
    ArmyRec army;
    // The map's index goes into the event names and into the army's column, so a block written
    // under the wrong map cannot match.
    army.events.triggerable = {Live("Army" + std::to_string(i))};
    campaign.maps.push_back(Read(MapBuilder(i == 1 ? 29 : 28)
                                     .Triggerable(Live("Alarm" + std::to_string(i)))
                                     .Add(ArmyObject({i, 5, 0}, army))));
  }
  // Each map's dump on its own, for the framing around it.
  std::vector<std::string> mapDumps;
  for (const MapData& map : campaign.maps) mapDumps.push_back(Dump(map));
  // Source of one unfiltered map after its marker: first the map's own triggerable event, then the
  // army with its script and its seven empty slots, 0 to 6.
  auto block = [](int i) {
    return "\n\n/********** Triggerable Event 0 **********/" +
           MapTrigBlock(0, "Alarm" + std::to_string(i)) + Head("Army", i, 5, 0, "ARMY") +
           ListNumber(0) + TrigBlock("Army" + std::to_string(i)) + Host("ARMY") + SlotLines(0, 6);
  };
  auto armyOnly = [](int i) {
    return Head("Army", i, 5, 0, "ARMY") + ListNumber(0) + TrigBlock("Army" + std::to_string(i)) +
           Host("ARMY") + SlotLines(0, 6);
  };
  // The marker is expected for every map, including those the map filter skips, so -pm1 still
  // leaves the defines for maps 0 and 2 with nothing below them.
  auto mark = [](int i) {
    return "\n/* Map" + std::to_string(i) + " */\n#define MAP_NUMBER " + std::to_string(i);
  };

  const struct {
    const char* label;
    int mapFilter, objectFilter;
    std::string source;
    // Map number of each triggerable script collected during the walk, in order. An unfiltered map
    // adds two, its own event and the army's; a script that a filter keeps out of the source is
    // not collected.
    std::vector<int> triggerableMaps;
  } kCases[] = {
      {"all maps",
       -1,
       -1,
       mark(0) + block(0) + mark(1) + block(1) + mark(2) + block(2),
       {0, 0, 1, 1, 2, 2}},
      {"-pm1", 1, -1, mark(0) + mark(1) + block(1) + mark(2), {1, 1}},
      {"-po9",
       -1,
       9,
       mark(0) + armyOnly(0) + mark(1) + armyOnly(1) + mark(2) + armyOnly(2),
       {0, 1, 2}},
      {"-po1001",
       -1,
       1001,
       mark(0) + "\n\n/********** Triggerable Event 0 **********/" + MapTrigBlock(0, "Alarm0") +
           mark(1) + "\n\n/********** Triggerable Event 0 **********/" + MapTrigBlock(0, "Alarm1") +
           mark(2) + "\n\n/********** Triggerable Event 0 **********/" + MapTrigBlock(0, "Alarm2"),
       {0, 1, 2}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // Collected triggerables stay in the context, so each case needs a new one. Using context_
    // would bring in the entries from the single dumps above.
    OutputContext context;
    Point(context);
    context.mapFilter = c.mapFilter;
    context.objectFilter = c.objectFilter;
    dump_.str("");
    source_.str("");
    console_.str("");
    DumpCampaign(context, campaign);
    // One message pair for the whole campaign, whatever the filters select.
    EXPECT_EQ(console_.str(), "\nDumping ... done");
    EXPECT_EQ(dump_.str(),
              "\nMap0 " + mapDumps[0] + "\nMap1 " + mapDumps[1] + "\nMap2 " + mapDumps[2]);
    EXPECT_EQ(source_.str(), c.source);
    // The walk goes through all three maps even when the filter names map 1, so it ends on the
    // last index.
    EXPECT_EQ(context.currentMap, 2);
    // Triggerable scripts are filed under the map being written.
    std::vector<int> maps;
    for (const auto& entry : context.triggerables.Entries()) maps.push_back(entry.mapNumber);
    EXPECT_EQ(maps, c.triggerableMaps);
  }
}

}  // namespace
}  // namespace mw::fx
