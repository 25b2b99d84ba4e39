// Clearing scripts: what every kind of object loses in both numberings, the
// map's lists and its kept placed events, heroes in garrisons and armies, and
// the stops on objects that clearing cannot place.
//
// Each case describes an object twice with the fixture builder, as stored and
// as it must be after clearing; the cleared model, written, must equal the
// second description byte for byte.
#include "edit/clear_scripts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/stops.h"
#include "script/command_table.h"

namespace mw::fx {
namespace {

// An event with a script, a message and a name; cleared it keeps all but the
// script, which becomes an empty "seq".
Event Ev(const std::string& name, bool cleared) {
  // The name, message and timing are set in both forms, so a clearing that dropped one of them
  // would change the written bytes.
  Event e = Event().Name(name).Message(std::string("about ").append(name)).Timing(2, 7);
  // Two commands under the "seq"; the test of the placed events counts on that number.
  if (!cleared) e.Body(sc::Seq({sc::Text(std::string("in ").append(name)), sc::Win(1)}));
  return e;
}

// A list of events; cleared it is empty.
Events List(std::initializer_list<const char*> names, bool cleared) {
  Events list;
  if (cleared) return list;
  // Listed events are always made with their scripts, because a cleared list drops the whole event
  // rather than emptying it.
  for (const char* n : names) list.push_back(Ev(n, false));
  return list;
}

// Shows the two ways a hero's events are cleared: the three fixed events stay with an empty
// script, while the three lists lose their entries. The name and the backpack are the same in both
// forms.
Hero HeroOf(const std::string& name, bool cleared) {
  Hero h;
  h.Name(name).Backpack({{166, 3}, {12, 0}});
  h.encountered = Ev(name + " met", cleared);
  h.defeated = Ev(name + " beaten", cleared);
  h.victorious = Ev(name + " won", cleared);
  h.timed = List({"h timed"}, cleared);
  h.triggerable = List({"h trig", "h trig 2"}, cleared);
  h.continuous = List({"h cont"}, cleared);
  return h;
}

// Heroes in slots 1 and 4, monsters in 0, 2 and 6 (with artifacts), the rest empty.
Army MixedArmy(bool cleared) {
  // The flag reaches the hero slots alone, so monsters and their artifacts must come through
  // unchanged. Slots 3 and 5 are never set, which makes the clearing step over gaps between the
  // heroes.
  Army a;
  a.Set(0, Slot::Monster(12, 40, {{124, 5}, {7, 0}}));
  a.Set(1, Slot::HeroSlot(HeroOf("first", cleared)));
  a.Set(2, Slot::Monster(3, 1));
  a.Set(4, Slot::HeroSlot(HeroOf("second", cleared)));
  a.Set(6, Slot::Monster(8, 9, {{166, 2}}));
  return a;
}

// Used by the army, the carried-over hero and the random monsters. As with a hero, the fixed
// events are emptied and the lists removed.
ArmyEvents ArmyEventsOf(bool cleared) {
  ArmyEvents e;
  e.encountered = Ev("met", cleared);
  e.defeated = Ev("beaten", cleared);
  e.victorious = Ev("won", cleared);
  e.timed = List({"timed"}, cleared);
  e.triggerable = List({"trig a", "trig b"}, cleared);
  e.continuous = List({"cont"}, cleared);
  return e;
}

// The values are given by position: attacked, captured, victorious, entered. A change in the order
// of StdEvents' fields would silently move them.
StdEvents StdEventsOf(bool cleared) {
  return {Ev("attacked", cleared), Ev("captured", cleared), Ev("victorious", cleared),
          Ev("entered", cleared)};
}

// The record shared by the mine, abandoned mine and garrison cases. The two owner values differ (2
// and 5), so swapping them on the way through would show in the bytes.
MineRec MineOf(bool cleared) {
  MineRec m;
  m.owner = 2;
  m.ownerByte = 5;
  m.std = StdEventsOf(cleared);
  m.continuous = List({"cont"}, cleared);
  m.timed = List({"timed"}, cleared);
  m.triggerable = List({"trig"}, cleared);
  // The garrison holds two heroes, so clearing the mine's own events is not enough; their events
  // must go as well.
  m.garrison = Garrison::Of(MixedArmy(cleared));
  return m;
}

// Unlike a mine, a town body also has bytes of its own around the events. They get values other
// than zero, so that losing or shifting them changes the output.
TownBody TownBodyOf(bool cleared) {
  TownBody b;
  b.garrison = Garrison::Of(MixedArmy(cleared));
  b.townFlag = true;
  b.townBytes = Bytes(12, 4);
  b.std = StdEventsOf(cleared);
  b.timed = List({"timed"}, cleared);
  b.triggerable = List({"trig"}, cleared);
  b.continuous = List({"cont a", "cont b"}, cleared);
  b.last = 9;
  return b;
}

// The texts stay and the scripts go. In the cleared form the three scripts are simply never set,
// which leaves them as the builder makes them by default.
QuestRec QuestOf(bool cleared) {
  QuestRec q;
  q.texts = {"a", "b", "c", "d"};
  if (!cleared) {
    q.triggered = sc::Seq({sc::Text("welcome")});
    // The three scripts have different roots, a "seq", an operator and a single command, so
    // clearing may not rely on finding a "seq" at the top.
    q.requirement = sc::Op("and", sc::True(), sc::IsHuman(0));
    q.completion = sc::GiveArtifact(0, {{124, 45}, {7, 0}});
  }
  q.text5 = "quest";
  q.seerText = "seer";
  return q;
}

// Pairs a label with a function that describes the object before clearing (false) or after it
// (true). It is a plain function pointer, so the lambdas in the table cannot capture anything.
struct ObjectCase {
  const char* label;
  Object (*make)(bool cleared);
};

// Two tests run this table: one with versions 28 and 29, the other inside a newest-editor map. A
// new row therefore has to be buildable in all three. Rows whose lambda leaves its parameter
// unnamed give the same object both times, and so demand that clearing changes nothing.
const ObjectCase kObjectCases[] = {
    {"Army: its events, lists and every hero slot's hero",
     [](bool c) {
       ArmyRec r;
       r.army = MixedArmy(c);
       // The patrol is set the same way in both forms and has to survive the clearing of the
       // events stored with it.
       r.patrol = Patrol::Wander(4);
       r.events = ArmyEventsOf(c);
       return ArmyObject({1, 2, 0}, r);
     }},
    {"Carryover Hero",
     [](bool c) {
       CarryoverHeroRec r;
       r.text = "carried";
       r.events = ArmyEventsOf(c);
       return CarryoverHeroObject({1, 2, 0}, r);
     }},
    {"Random Monster 61",
     [](bool c) {
       RandomMonsterRec r;
       r.events = ArmyEventsOf(c);
       r.link = Link::T("kind");
       return RandomMonsterObject({1, 2, 0}, r);
     }},
    {"Random Monster 63",
     [](bool c) {
       RandomMonsterRec r;
       r.events = ArmyEventsOf(c);
       return RandomMonsterObject({1, 2, 0}, r).Type(63);
     }},
    {"Prizon: the hero",
     [](bool c) {
       PrisonRec r;
       r.hero = HeroOf("prisoner", c);
       return PrisonObject({1, 2, 0}, r);
     }},
    {"Abandoned Mine",
     [](bool c) {
       return AbandonedMineObject({1, 2, 0}, MineOf(c));
     }},
    {"Garrizon",
     [](bool c) {
       return GarrisonObject({1, 2, 0}, MineOf(c));
     }},
    {"Mine",
     [](bool c) {
       return MineObject({1, 2, 0}, MineOf(c));
     }},
    {"Mine with an empty garrison",
     [](bool c) {
       MineRec m = MineOf(c);
       // Without an army there are no hero slots to visit, while the mine's own events must still
       // be emptied.
       m.garrison = Garrison{};
       return MineObject({1, 2, 0}, m);
     }},
    {"Random Town",
     [](bool c) {
       RandomTownRec r;
       r.link = Link::P(3);
       r.text = "random";
       r.body = TownBodyOf(c);
       return RandomTownObject({1, 2, 0}, r);
     }},
    {"Creature Generator 19",
     [](bool c) {
       return OwnedBuildingObject({1, 2, 0}, 19, {3, List({"t"}, c)});
     }},
    {"Lighthouse 36",
     [](bool c) {
       return OwnedBuildingObject({1, 2, 0}, 36, {3, List({"t", "u"}, c)});
     }},
    {"Material Generator 70",
     [](bool c) {
       return OwnedBuildingObject({1, 2, 0}, 70, {6, List({"t"}, c)});
     }},
    {"Shipyard 78",
     [](bool c) {
       return OwnedBuildingObject({1, 2, 0}, 78, {6, List({"t"}, c)});
     }},
    {"Material Generator 99",
     [](bool c) {
       return OwnedBuildingObject({1, 2, 0}, 99, {1, List({"t"}, c)});
     }},
    {"Material Generator 100",
     [](bool c) {
       return OwnedBuildingObject({1, 2, 0}, 100, {1, List({"t"}, c)});
     }},
    {"Random Dwelling 59",
     [](bool c) {
       RandomDwellingRec r;
       r.triggerable = List({"t"}, c);
       r.link = Link::N();
       return RandomDwellingObject({1, 2, 0}, r);
     }},
    {"Event: its name",
     [](bool c) {
       // The object itself stays on the map; just its name becomes empty.
       return EventTrigger({1, 2, 0}, c ? "" : "placed one");
     }},
    {"Bomb: its name",
     [](bool c) {
       return NameObject({1, 2, 0}, 21, c ? "" : "bomb var");
     }},
    {"PandoraBox: its name",
     [](bool c) {
       return NameObject({1, 2, 0}, 50, c ? "" : "box");
     }},
    {"Seer 74: three scripts",
     [](bool c) {
       return SeerObject({1, 2, 0}, QuestOf(c));
     }},
    {"Seer 56 (quest record): three scripts",
     [](bool c) {
       return QuestObject({1, 2, 0}, QuestOf(c));
     }},
    {"Gate: two scripts",
     [](bool c) {
       return GateObject({1, 2, 0}, QuestOf(c));
     }},
    {"Gateway 31 keeps its name",
     [](bool) {
       // A gateway's name is kept although it is written by the same helper as the names of the
       // bomb and the box, which are emptied. The type decides, not the form of the record.
       return NameObject({1, 2, 0}, 31, "gate one");
     }},
    {"Gateway 87 keeps its name",
     [](bool) {
       return NameObject({1, 2, 0}, 87, "gate two");
     }},
    {"Gateway 88 keeps its name",
     [](bool) {
       return NameObject({1, 2, 0}, 88, "gate three");
     }},
    {"Sign keeps its text",
     [](bool) {
       return SignObject({1, 2, 0}, "read me");
     }},
    {"Bottle keeps its text",
     [](bool) {
       return NameObject({1, 2, 0}, 47, "message");
     }},
    {"Scroll with a record",
     [](bool) {
       return ScrollObject({1, 2, 0}, 124, {1, 2, 3, 4});
     }},
    {"Obelisk Marker",
     [](bool) {
       return ObeliskObject({1, 2, 0}, 7);
     }},
    {"Random Shrine",
     [](bool) {
       return RandomShrineObject({1, 2, 0}, {2, {}, 3, Link::T("x")});
     }},
    {"Random Scholar",
     [](bool) {
       return RandomScholarObject({1, 2, 0}, {{1}, Link::P(2)});
     }},
    {"Moral Luck Booster",
     [](bool) {
       return BoosterObject({1, 2, 0}, {5, Link::N()});
     }},
    {"School",
     [](bool) {
       return SchoolObject({1, 2, 0}, {9});
     }},
    {"Shrine",
     [](bool) {
       return ShrineObject({1, 2, 0}, {8});
     }},
    {"Mine-Vein",
     [](bool) {
       return MineVeinObject({1, 2, 0});
     }},
    {"plain decoration",
     [](bool) {
       return PlainObject({1, 2, 0}, 20, 8, 3);
     }},
    {"plain scroll",
     [](bool) {
       return PlainObject({1, 2, 0}, 4, 125);
     }},
};

// Redirects the console so that a test can assert that clearing prints nothing, and detaches it
// afterwards, before the streams are destroyed.
class ClearScriptsTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  // Goes through real map bytes, so the tests clear what the reader produces and not a model put
  // together by hand.
  static MapData Read(const MapBuilder& builder) {
    MapData map;
    map.bytes = builder.Build();
    ReadMap(map);
    return map;
  }

  std::ostringstream console_, errors_;
};

TEST_F(ClearScriptsTest, EachObjectLosesWhatItsTypeSays) {
  for (const int version : {28, 29}) {
    for (const ObjectCase& c : kObjectCases) {
      SCOPED_TRACE(testing::Message() << c.label << ", version " << version);
      MapData map = Read(MapBuilder(version).Add(c.make(false)));
      ASSERT_EQ(map.objects.size(), 1u);
      // The version is passed along because the object's type code has a meaning only within the
      // numbering of its map.
      ClearObjectScripts(map.objects[0], map.version);
      // Comparing whole files catches a lost field as well as a script that was left behind, with
      // no need for a check per type.
      const Bytes expected = MapBuilder(version).Add(c.make(true)).Build();
      const Bytes written = WriteMapBytes(map);
      EXPECT_TRUE(written == expected) << "cleared object not as described";
      // Reads the cleared bytes once more and writes them again: the result must be a map the
      // reader accepts and that does not change on a second round trip.
      MapData back;
      back.bytes = written;
      ReadMap(back);
      EXPECT_EQ(WriteMapBytes(back), expected);
    }
  }
  EXPECT_EQ(console_.str(), "");
}

// In a newest-editor map (its first object, a town of code 95, says so) each
// object is cleared by its type, whatever its code is in the 2.x numbering.
TEST_F(ClearScriptsTest, ANewestEditorMapsObjectsLoseWhatTheirTypesSay) {
  for (const ObjectCase& c : kObjectCases) {
    SCOPED_TRACE(c.label);
    // The town comes first in both forms because it is what marks the numbering as the newest. Its
    // record is empty, so the difference between the two maps lies in the case's object.
    const auto build = [&c](bool cleared) {
      MapBuilder b(29);
      b.Newest().Add(TownObject({30, 30, 0}, {})).Add(c.make(cleared));
      return b;
    };
    MapData map = Read(build(false));
    // If the numbering were not recognised, the loop would merely repeat the 2.x test under
    // another name.
    ASSERT_EQ(map.TypeNumbering(), kNumberingNewest);
    ClearMapScripts(map);
    EXPECT_TRUE(WriteMapBytes(map) == build(true).Build()) << "cleared object not as described";
  }
  EXPECT_EQ(console_.str(), "");
}

TEST_F(ClearScriptsTest, TheMapKeepsItsPlacedEventsAndEmptiesItsLists) {
  // The flag empties the three lists, whereas the placed events below are described with their
  // scripts either way.
  const auto build = [](bool cleared) {
    MapBuilder b(28);
    for (const Event& e : List({"timed 1", "timed 2"}, cleared)) b.Timed(e);
    for (const Event& e : List({"trig"}, cleared)) b.Triggerable(e);
    for (const Event& e : List({"cont 1", "cont 2", "cont 3"}, cleared)) b.Continuous(e);
    b.Placed(Ev("placed 1", false)).Placed(Ev("placed 2", false)).Placed(Ev("placed 3", false));
    // The object that refers to "placed 2" loses the name, yet the placed event called that stays
    // in the map.
    b.Add(EventTrigger({3, 3, 0}, cleared ? "" : "placed 2"));
    return b;
  };
  MapData map = Read(build(false));
  ClearMapScripts(map);
  MapData back;
  // The written bytes are read back, so the checks below look at what a later reader of the file
  // would find.
  back.bytes = WriteMapBytes(map);
  EXPECT_TRUE(back.bytes == build(true).Build());
  ReadMap(back);
  EXPECT_TRUE(back.timed.empty());
  EXPECT_TRUE(back.triggerable.empty());
  EXPECT_TRUE(back.continuous.empty());
  ASSERT_EQ(back.placed.size(), 3u);
  EXPECT_EQ(back.placed[2].name, "placed 3");
  // The two are the "text" and the "win" that Ev puts into its "seq".
  EXPECT_EQ(back.placed[2].root->CountedChildren().size(), 2u) << "placed scripts are kept";
}

// The scripts that do nothing ("no_op", an empty "seq") are read as one node
// of the campaign's pool: clearing an object's events gives them nodes of
// their own, and the placed events that shared the node keep their scripts.
TEST_F(ClearScriptsTest, PlacedEventsThatDoNothingKeepTheirScriptsWhenObjectsAreCleared) {
  const auto build = [](bool cleared) {
    MapBuilder b(29);
    // Two kinds of script that do nothing: "idle" holds a bare "no_op", and "empty" has no body
    // and is read as an empty "seq".
    b.Placed(Event().Name("idle").Body(sc::NoOp())).Placed(Event().Name("empty"));
    MineRec mine;
    // `entered` is left out on purpose: without a body it reads as an empty "seq" and shares the
    // node of the placed event "empty", while the other three share that of "idle".
    for (Event* e : {&mine.std.attacked, &mine.std.captured, &mine.std.victorious}) {
      if (!cleared) e->Body(sc::NoOp());
    }
    return b.Add(MineObject({4, 4, 0}, mine));
  };
  MapData map = Read(build(false));
  ASSERT_EQ(map.placed.size(), 2u);
  // This pointer is used again after the clearing, which works because the record is changed where
  // it stands.
  const MineRecord* mine = map.objects.at(0).RecordAs<MineRecord>();
  ASSERT_NE(mine, nullptr);
  ScriptNode* const idle = map.placed[0].root;
  ScriptNode* const empty = map.placed[1].root;
  // Compares addresses, not contents. If the reader ever stopped sharing these nodes, the rest of
  // the test would prove nothing, so the sharing is checked first.
  EXPECT_EQ(mine->standard.attacked.root, idle) << "one node for the scripts that do nothing";
  EXPECT_EQ(mine->standard.entered.root, empty);
  ClearMapScripts(map);
  // Clearing the shared node in place would have turned the "no_op" of the placed event into a
  // "seq" as well. The placed event must keep both its node and that node's name.
  EXPECT_EQ(map.placed[0].root, idle);
  EXPECT_EQ(idle->name, "no_op");
  EXPECT_EQ(map.placed[1].root, empty);
  // The mine's event, by contrast, must have moved to another node.
  EXPECT_NE(mine->standard.attacked.root, idle);
  EXPECT_TRUE(WriteMapBytes(map) == build(true).Build());
}

TEST_F(ClearScriptsTest, ATownsGarrisonHeroIsEmptiedAndItsMonstersStay) {
  // The hero in slot 4, monsters in slots 0, 2 and 6.
  const auto town = [](bool cleared) {
    // Uses a single hero, so that the checks below can reach it directly in slot 4.
    TownRec r;
    r.text = "Castle";
    r.body.garrison = Garrison::Of(Army()
                                       .Set(0, Slot::Monster(12, 40, {{124, 5}}))
                                       .Set(2, Slot::Monster(3, 1))
                                       .Set(4, Slot::HeroSlot(HeroOf("Lord", cleared)))
                                       .Set(6, Slot::Monster(8, 9)));
    r.body.std = StdEventsOf(cleared);
    r.body.timed = List({"timed"}, cleared);
    r.body.triggerable = List({"trig"}, cleared);
    r.body.continuous = List({"cont"}, cleared);
    return TownObject({10, 10, 0}, r);
  };
  for (const int version : {28, 29}) {
    SCOPED_TRACE(version);
    MapData map = Read(MapBuilder(version).Add(town(false)));
    const TownRecord* record = map.objects.at(0).RecordAs<TownRecord>();
    ASSERT_NE(record, nullptr);
    // Remembered before the clearing to compare addresses afterwards. This script has commands, so
    // its node is not one of the shared ones that do nothing.
    const ScriptNode* capturedRoot = record->body.standard.captured.root;
    ClearMapScripts(map);

    // Emptied in place: the event keeps its node, which is now an empty "seq".
    EXPECT_EQ(record->body.standard.captured.root, capturedRoot);
    const HeroRecord& hero = *record->body.garrison.StoredArmy()[4].hero;
    // Covers the town's four standard events and one of the garrison hero's, to show that both
    // levels end up with the same form of script.
    for (const EventRecord* e : {&record->body.standard.attacked, &record->body.standard.captured,
                                 &record->body.standard.victorious, &record->body.standard.entered,
                                 &hero.events.encountered}) {
      ASSERT_NE(e->root, nullptr);
      EXPECT_EQ(e->root->name, "seq");
      // A node holds its command as a name and as a code; changing one without the other would
      // leave the two in disagreement.
      EXPECT_EQ(e->root->code, FindCommandCode("seq"));
      EXPECT_EQ(e->root->count, 0);
      EXPECT_TRUE(e->root->CountedChildren().empty());
    }
    EXPECT_TRUE(WriteMapBytes(map) == MapBuilder(version).Add(town(true)).Build());
  }
}

TEST_F(ClearScriptsTest, EventsWithoutAScriptGetAnEmptyOne) {
  // Made directly instead of being read, so the events start without any script node.
  HeroRecord hero;
  // An event in a list, also without a script: the list has to be emptied without relying on its
  // entries having one.
  hero.events.timed.emplace_back(ARMY_TIMED);
  ClearHero(hero);
  for (const EventRecord* e :
       {&hero.events.encountered, &hero.events.defeated, &hero.events.victorious}) {
    // A null root must be replaced and not just skipped, because the dump stops on an event
    // without a script.
    ASSERT_NE(e->root, nullptr);
    EXPECT_EQ(e->root->name, "seq");
    EXPECT_EQ(e->root->count, 0);
  }
  EXPECT_TRUE(hero.events.timed.empty());
}

TEST_F(ClearScriptsTest, EveryMapOfTheCampaignIsCleared) {
  const auto map = [](bool cleared) {
    MapBuilder b(29);
    for (const Event& e : List({"timed"}, cleared)) b.Timed(e);
    // Gives each map something to lose outside its lists too, namely the name of an object.
    b.Add(NameObject({4, 4, 0}, 50, cleared ? "" : "box"));
    return b;
  };
  CampaignFile campaign;
  // Three maps, so that handling just the first, or just the first and last, would be noticed.
  campaign.maps.resize(3);
  for (MapData& m : campaign.maps) {
    m.bytes = map(false).Build();
    ReadMap(m);
  }
  ClearAllScripts(campaign);
  for (MapData& m : campaign.maps) EXPECT_TRUE(WriteMapBytes(m) == map(true).Build());
}

TEST_F(ClearScriptsTest, ObjectsThatCannotBePlacedStopTheRun) {
  // An army with marker 7 as the reader keeps it: 15 bytes and no record.
  const Bytes wrongArmy = ByteWriter().I32(3).I32(4).I8(0).Raw({0, 0, 0}).U8(1).I16(7).Take();
  const struct {
    const char* label;
    int version;
    // A std::function and not a function pointer, because the first two rows capture the raw army
    // bytes.
    std::function<void(MapBuilder&)> add;
    const char* message;
  } cases[] = {
      {"army marker 7", 28, [&](MapBuilder& b) { b.AddRawObject(wrongArmy); },
       "\n*** Error *** Unknown Type of Object: 7"},
      {"army marker 7, 2.x", 29, [&](MapBuilder& b) { b.AddRawObject(wrongArmy); },
       "\n*** Error *** Unknown Type of Object: 7"},
      {"unknown type code 1", 28,
       [](MapBuilder& b) {
         b.Add(UnknownObject({3, 4, 0}, 1));
       },
       "\n*** Error *** Unknown Description of Object"},
      {"2.x type 17, not plain", 29,
       [](MapBuilder& b) {
         // RawType replaces the type code after the object has been made, which gives a code the
         // map's numbering does not place.
         b.Add(PlainObject({3, 4, 0}, 0).RawType(17).Subtype(5));
       },
       "\n*** Error *** Unknown Description of Object"},
      {"1.x type 102", 28,
       [](MapBuilder& b) {
         b.Add(PlainObject({3, 4, 0}, 0).RawType(102));
       },
       "\n*** Error *** Unknown Description of Object"},
      {"after a cleared object", 28,
       [](MapBuilder& b) {
         // The first object can be cleared and the second cannot, so the stop must also come when
         // the loop is already under way.
         b.Add(EventTrigger({1, 1, 0}, "x")).Add(UnknownObject({3, 4, 0}, 1));
       },
       "\n*** Error *** Unknown Description of Object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MapBuilder b(c.version);
    c.add(b);
    // Reading has to succeed for all these maps. It stands outside StopOf, so a stop in the reader
    // would not be mistaken for the expected one.
    MapData map = Read(b);
    const Stop stop = StopOf([&] { ClearMapScripts(map); });
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message, c.message);
  }
}

}  // namespace
}  // namespace mw::fx
