// The map reader against maps assembled by the fixture builder: every record
// kind in both layouts, the header variants, terrain, and the refusals.
// The strongest check is the round trip: a map read and written back from the
// model must come out byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/record_cases.h"

// Inside mw::fx the builder's descriptions (Army, Link, ...) are found before
// the model's records of the same names.
namespace mw::fx {
namespace {

// Runs the map reader on bytes in memory, without a campaign file around them. Tests of valid maps
// go through ReadAndRoundTrip and then look at the model; tests of refused maps go through
// ReadStop and look at the message. Both report to console_, which collects text for the whole
// test, so a test that checks several reports in turn has to empty it between them.
class MapReaderTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  // The streams are members and die with the fixture, so the console must let go of them before
  // that.
  void TearDown() override { SetConsole(nullptr); }

  // Reads the map and checks that writing it back reproduces it.
  MapData ReadAndRoundTrip(const Bytes& bytes) {
    // Writing reports to the same console as reading, so a complaint made by both steps stands
    // there twice. A refusal leaves as an uncaught Stop and fails the test that called.
    MapData map;
    map.bytes = bytes;
    ReadMap(map);
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning MapData does not allow. The caller's checks therefore still run after a mismatch.
    EXPECT_EQ(WriteMapBytes(map), bytes) << "map not reproduced byte for byte";
    return map;
  }

  // The stop a map's reading ends with.
  Stop ReadStop(const Bytes& bytes) {
    // A fresh model for each call, so nothing of an earlier refused map can reach the next case.
    MapData map;
    map.bytes = bytes;
    try {
      ReadMap(map);
    } catch (const Stop& s) {
      return s;
    }
    // Reached when ReadMap returned normally. The failure is recorded here, and the empty Stop
    // merely lets the caller go on to its own checks.
    ADD_FAILURE() << "map was read without a stop";
    return {};
  }

  std::ostringstream console_, errors_;
};

TEST_F(MapReaderTest, EveryRecordKindInBothLayouts) {
  for (int version : {27, 29}) {
    for (ObjectCase& c : EveryRecordKind()) {
      SCOPED_TRACE(testing::Message() << c.label << " in version " << version);
      MapBuilder b(version);
      // The plain object behind the record is a sentinel: if the reader took a byte too many or
      // too few for the record, this object would be read from the wrong place.
      b.Players(2).Add(c.object).Add(PlainObject({1, 1, 0}, 2));
      MapData map = ReadAndRoundTrip(b.Build());
      ASSERT_EQ(map.objects.size(), 2u);
      EXPECT_EQ(map.objects[0].recordKind, c.kind);
      EXPECT_EQ(map.objects[0].x, 5);
      EXPECT_EQ(map.objects[1].recordKind, RecordKind::kNone);
    }
  }
  // The console is not emptied in the loops, so this one check covers each record kind in both
  // versions, reading and writing alike.
  EXPECT_EQ(console_.str().find("Unknown"), std::string::npos) << console_.str();
}

// The round trip alone cannot show that a value landed in the right field: a reader and a writer
// that swap two fields in the same way still reproduce the bytes. This test therefore compares the
// fields themselves.
TEST_F(MapReaderTest, RecordContentsAreRead) {
  const Pos p{0, 0, 0};
  PrisonRec prison;
  prison.hero = FullHero();
  MineRec owned;
  owned.owner = 2;
  // Three different names, so that a list read into another list's place shows up below.
  owned.continuous.push_back(Scripted("first"));
  owned.timed.push_back(Scripted("second"));
  owned.triggerable.push_back(Scripted("third"));
  MapData map = ReadAndRoundTrip(MapBuilder(29)
                                     .Add(PrisonObject(p, prison))
                                     .Add(MineObject(p, owned))
                                     .Add(SeerObject(p, SomeQuest(QuestRec::kSeer)))
                                     .Build());
  // A reference into the map's own object, valid as long as map lives and its objects are not
  // changed.
  const auto& hero = map.objects[0].RecordAs<PrisonRecord>()->hero;
  EXPECT_EQ(hero.name, "Gavin");
  EXPECT_EQ(hero.biography, "Born\nfar away");
  ASSERT_EQ(hero.backpack.size(), 3u);
  EXPECT_EQ(hero.backpack[0].number, 166);
  EXPECT_EQ(hero.backpack[0].parameter, 3);
  EXPECT_EQ(hero.backpack[2].parameter, 1);
  EXPECT_EQ(hero.equipment[0].artifact.parameter, 5);
  // at() throws on an empty list where operator[] would be undefined, so a list that was not read
  // fails the test cleanly.
  EXPECT_EQ(hero.events.triggerable.at(0).kind, ARMY_TRIGGERED);
  EXPECT_EQ(hero.events.encountered.root->name, "win");

  // Mines keep their lists in the order continuous, timed, triggerable.
  const auto& mine = *map.objects[1].RecordAs<MineRecord>();
  EXPECT_EQ(mine.continuous.at(0).name, "first");
  EXPECT_EQ(mine.timed.at(0).name, "second");
  EXPECT_EQ(mine.triggerable.at(0).name, "third");
  EXPECT_EQ(mine.owner, 2);

  const auto& seer = *map.objects[2].RecordAs<QuestRecord>();
  EXPECT_EQ(seer.seerText, "seer");
  EXPECT_EQ(seer.completion->name, "give_artifact");
  EXPECT_EQ(seer.requirement->children.size(), 2u);
}

TEST_F(MapReaderTest, EveryStoredEventKindOfTheMapLists) {
  MapBuilder b(28);
  // The values differ from one another (3, 7, 5, 1), so two fields taken in the wrong order cannot
  // pass. Each of the four events goes into a list of its own, and the kind checked below follows
  // from that list.
  b.Timed(Scripted("timed").Timing(3, 7).Whom(5).HumanAI(1))
      .Triggerable(Scripted("trig"))
      .Continuous(Event().Name("Intro").Body(sc::Seq({sc::Text("Hi"), sc::Win(3)})))
      .Placed(Scripted("placed").Id(0x20001).Whom(2));
  MapData map = ReadAndRoundTrip(b.Build());
  ASSERT_EQ(map.timed.size(), 1u);
  EXPECT_EQ(map.timed[0].kind, MAP_TIMED);
  EXPECT_EQ(map.timed[0].firstDay, 3);
  EXPECT_EQ(map.timed[0].period, 7);
  EXPECT_EQ(map.timed[0].whom, 5);
  EXPECT_EQ(map.timed[0].humanAI, 1);
  EXPECT_EQ(map.timed[0].message, "Hello \"you\"");
  EXPECT_EQ(map.triggerable.at(0).kind, MAP_TRIGGERED);
  EXPECT_EQ(map.continuous.at(0).name, "Intro");
  EXPECT_EQ(map.continuous.at(0).root->depth, 3);
  EXPECT_EQ(map.placed.at(0).kind, MAP_PLACED);
  EXPECT_EQ(map.placed.at(0).whom, 2);
  EXPECT_EQ(map.placed.at(0).name, "placed");
}

// The same settings go to both versions. What the older layout has no place for must come back as
// 0, not as the value given to the builder, and the round trip must hold all the same.
TEST_F(MapReaderTest, LayoutsDifferInSubversionMultiplayerAndBlocks) {
  for (int version : {27, 29}) {
    SCOPED_TRACE(version);
    MapBuilder b(version);
    b.Subversion(4).Multiplayer(true).BlockA({1, 2, 3}).BlockE({0x10}).BlockF({0x11});
    b.Prologue({2, "m", "p", "s"}).LossText("lost").Team(3).Players(3).MapCross("x");
    b.AiArtifact(45, 2).Trailer(1, 2);
    MapData map = ReadAndRoundTrip(b.Build());
    const bool is2x = version >= 29;
    EXPECT_EQ(map.subversion, is2x ? 4 : 0);
    EXPECT_EQ(map.multiplayer, is2x ? 1 : 0);
    // The blocks come back at the full width of the layout, 33 bytes in version 27 and 35 in
    // version 29, although the builder was given three bytes for one and a single byte for the
    // other.
    EXPECT_EQ(map.blockA.size(), is2x ? 35u : 33u);
    EXPECT_EQ(map.blockE.size(), is2x ? 35u : 33u);
    EXPECT_EQ(map.prologue.texts[1], "p");
    EXPECT_EQ(map.lossText, "lost");
    EXPECT_EQ(map.players.size(), 3u);
    EXPECT_EQ(map.settings.size(), 3u);
    ASSERT_EQ(map.aiArtifacts.size(), 1u);
    EXPECT_EQ(map.aiArtifacts[0].artifact, 45);
  }
}

TEST_F(MapReaderTest, BonusEntrySizes) {
  Bonus b;
  b.flag = true;
  // The entries have no common size: the first takes 17 bytes, A(0) takes 18, and A(0x7C) and
  // A(0xA6) take 20 each. The reader has to find each size from the entry itself, since one wrong
  // size shifts whatever follows.
  b.entries = {BonusEntry::M(), BonusEntry::A(0), BonusEntry::A(0x7C), BonusEntry::A(0xA6)};
  MapData map = ReadAndRoundTrip(MapBuilder(28).SetBonus(3, b).Build());
  const auto& entries = map.bonuses[3].entries;
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].size(), 17u);
  EXPECT_EQ(entries[1].size(), 18u);
  EXPECT_EQ(entries[2].size(), 20u);
  EXPECT_EQ(entries[3].size(), 20u);
}

TEST_F(MapReaderTest, TerrainDiamondAndRowBlock) {
  MapBuilder b(28);
  // Each cell carries its own coordinates in its first three bytes, so a view that points at a
  // neighbour is noticed. The optional parts make cell sizes vary, which rules out finding a cell
  // by multiplication.
  b.Size(36).Levels(2).CellGenerator([](int level, int x, int y) {
    Cell c;
    c.head[0] = static_cast<uint8_t>(x);
    c.head[1] = static_cast<uint8_t>(y);
    c.head[2] = static_cast<uint8_t>(level);
    if ((x + y) % 3 == 0) c.p.push_back({1, 2, 3, 4, 5});
    if ((x + y) % 5 == 0) c.q.assign(2, {9, 9, 9, 9});
    return c;
  });
  MapData map = ReadAndRoundTrip(b.Build());
  // One level takes 36 * 36 / 2 + 1 + 3 * 36 = 648 + 1 + 108 = 757 bytes, so two levels take 1514.
  EXPECT_EQ(map.rowBlock.size(), 2u * (36 * 36 / 2 + 1 + 3 * 36));
  // The first, the two middle and the last row of the diamond, counted from 1. Rows 1 and 36 hold
  // two cells, rows 18 and 19 the full width of 36.
  const struct {
    int y, firstX, lastX;
  } kRows[] = {{1, 18, 19}, {18, 1, 36}, {19, 1, 36}, {36, 18, 19}};
  for (int level = 0; level < 2; ++level) {
    for (const auto& r : kRows) {
      SCOPED_TRACE(testing::Message() << "level " << level << " row " << r.y);
      // In the middle rows these two positions are x = 0 and x = 37, outside the map altogether.
      // They too must give an empty view.
      EXPECT_TRUE(map.Cell(level, r.y, r.firstX - 1).empty());
      EXPECT_TRUE(map.Cell(level, r.y, r.lastX + 1).empty());
      for (int x : {r.firstX, r.lastX}) {
        CellView cell = map.Cell(level, r.y, x);
        ASSERT_FALSE(cell.empty());
        EXPECT_EQ(cell[0], x);
        EXPECT_EQ(cell[1], r.y);
        EXPECT_EQ(cell[2], level);
        // 11 fixed bytes, 5 for the entry in p and 2 * 4 for the two in q. At x = 18, y = 1 the
        // sum 19 adds nothing: 11 bytes. At x = 36, y = 18 the sum 54 divides by 3: 16 bytes. At x
        // = 19, y = 1 the sum 20 divides by 5: 19 bytes.
        EXPECT_EQ(cell.size(), 11u + ((x + r.y) % 3 == 0 ? 5 : 0) + ((x + r.y) % 5 == 0 ? 8 : 0));
      }
    }
  }
  // Row starts: rows before the middle start one byte in.
  EXPECT_EQ(map.rowStart[0][0], 1);
  EXPECT_EQ(map.rowStart[0][1], 1 + 3);
  // Starts are offsets into the whole block, not into their level: level 1 begins after the 757
  // bytes of level 0, so its first row starts at 758.
  EXPECT_EQ(map.rowStart[1][0], 36 * 36 / 2 + 1 + 3 * 36 + 1);
}

TEST_F(MapReaderTest, OneLevelMapStoresOneLevel) {
  MapData map = ReadAndRoundTrip(MapBuilder(29).Size(8).Levels(1).Build());
  EXPECT_FALSE(map.Cell(0, 1, 4).empty());
  // The second level's entry exists but stays empty. The row block likewise holds one level: 32 +
  // 1 + 24 = 57 bytes.
  EXPECT_TRUE(map.cells[1].empty());
  EXPECT_EQ(map.rowBlock.size(), static_cast<size_t>(8 * 8 / 2 + 1 + 3 * 8));
}

TEST_F(MapReaderTest, ScrollAndNewTypeRecordsFollowTheLayout) {
  const Pos p{1, 2, 0};
  // Subtype 230: plain neither in 1.x (beyond 228) nor 2.x (an exception).
  for (int version : {27, 29}) {
    SCOPED_TRACE(version);
    MapData map = ReadAndRoundTrip(MapBuilder(version).Add(ScrollObject(p, 230)).Build());
    EXPECT_EQ(map.objects[0].recordKind, RecordKind::kScroll);
  }
  // 2.x types 17 and 18 are plain there, without a warning.
  MapData map = ReadAndRoundTrip(MapBuilder(29)
                                     .Add(PlainObject(p, 0).RawType(17).Subtype(1))
                                     .Add(PlainObject(p, 0).RawType(18).Subtype(4))
                                     .Build());
  EXPECT_EQ(map.objects[0].recordKind, RecordKind::kNone);
  EXPECT_EQ(map.objects[1].recordKind, RecordKind::kNone);
  // Nothing has emptied the console since the test began, so this also covers the two scroll maps
  // above.
  EXPECT_EQ(console_.str(), "");
  // (0, 0, 0) is not plain: an abandoned mine.
  MineRec noOwner;
  noOwner.hasOwner = false;
  map = ReadAndRoundTrip(MapBuilder(27).Add(AbandonedMineObject(p, noOwner)).Build());
  EXPECT_EQ(map.objects[0].recordKind, RecordKind::kMineWithoutOwner);
}

TEST_F(MapReaderTest, UnknownTypeIsWarnedAndTakenAsDecoration) {
  // The position is stored counted from 0 and reported with x and y counted from 1 and the level
  // as it is: 9, 19, 1 becomes 10,20,1.
  Object o = UnknownObject({9, 19, 1}, 1);
  o.Model("Model").Names("type", "sub", "var").Subtype(3).Variant(2);
  MapData map = ReadAndRoundTrip(MapBuilder(28).Add(o).Add(PlainObject({0, 0, 0}, 2)).Build());
  EXPECT_EQ(map.objects.size(), 2u);
  // The whole console is compared after both reading and writing, so the warning comes once, from
  // the reader; the writer adds none.
  EXPECT_EQ(console_.str(),
            "\n Unknown object type (1.0). Assume decoration. Send this dump to the Mapwright "
            "developers (see README.md)\n  {   1,   3, 2, \"Model, type, sub, var\"},"
            "\n At position 10,20,1");
  console_.str("");
  ReadAndRoundTrip(MapBuilder(29).Add(o).Build());
  EXPECT_NE(console_.str().find("(2.0)"), std::string::npos);
  // The largest position in the file is shown counted from 1, without overflow.
  console_.str("");
  ReadAndRoundTrip(MapBuilder(28).Add(UnknownObject({0x7FFFFFFF, -1, 0})).Build());
  EXPECT_NE(console_.str().find("\n At position 2147483648,0,0"), std::string::npos)
      << console_.str();
}

TEST_F(MapReaderTest, WrongArmyMarkerIsReportedAndSkipped) {
  Object bad = ArmyObject({1, 1, 0}, ArmyRec{});
  bad.armyMarker = 8;
  // With the record's bytes gone, the next object follows directly, which is where a reader that
  // skips the bad object has to go on. The check of x = 2 below shows that it did.
  bad.record.clear();
  MapData map;
  map.bytes = MapBuilder(28).Add(bad).Add(PlainObject({2, 2, 0}, 2)).Build();
  // Called directly, because ReadAndRoundTrip would go on to write the map, and writing this one
  // ends with a Stop.
  ReadMap(map);
  EXPECT_EQ(console_.str().rfind("\n*** Error *** Unknown Type of Object: 8\n Dump:\n", 0), 0u)
      << console_.str();
  ASSERT_EQ(map.objects.size(), 2u);
  EXPECT_EQ(map.objects[0].recordKind, RecordKind::kNone);
  EXPECT_EQ(map.objects[1].x, 2);
  // Such an object cannot be written back.
  try {
    WriteMapBytes(map);
    ADD_FAILURE() << "written";
  } catch (const Stop& s) {
    EXPECT_EQ(s.status, 1);
  }
}

// An unknown link kind is reported but kept in the model, so the map still round-trips. An empty
// link kind, by contrast, ends the reading; see RefusalsOfMalformedMaps.
TEST_F(MapReaderTest, UnknownLinkKindIsReportedAndReadingGoesOn) {
  BoosterRec booster;
  booster.link = Link{"x", 0, ""};
  RandomScholarRec scholar;
  scholar.link = Link{"q", 0, ""};
  ReadAndRoundTrip(MapBuilder(28)
                       .Add(BoosterObject({0, 0, 0}, booster))
                       .Add(RandomScholarObject({0, 0, 0}, scholar))
                       .Build());
  EXPECT_EQ(console_.str(),
            "\n*** Error *** Unknown Link type for a Moral-Luck booster: x"
            "\n*** Error *** Unknown Link type for a Scholar: q"
            // and the same records written back name them as the writer does
            "\n*** Error *** Unknown Link type for a Moral-Luck booster: x"
            "\n*** Error *** Unknown Link type for a Random Dwelling: q");
}

TEST_F(MapReaderTest, RefusalsOfMalformedMaps) {
  ArmyRec badMonster;
  // The first number is the stack's kind, the second its format. Kinds 0 and 1 are known and fail
  // on their formats 2 and 9; kind 3 below is refused as a kind.
  badMonster.army.Set(0, Slot::Raw(0, 2));
  ArmyRec badHero;
  badHero.army.Set(0, Slot::Raw(1, 9));
  ArmyRec badStack;
  badStack.army.Set(0, Slot::Raw(3, 1));
  BoosterRec emptyLink;
  emptyLink.link = Link{"", 0, ""};
  Bonus unknownBonus;
  unknownBonus.flag = true;
  unknownBonus.entries = {BonusEntry::Raw('z', Bytes(12, 0))};

  // The counts lie just past their limits: three levels where 2 are allowed, seven players where 6
  // are. Only the start of each message is compared, as some go on with an offset that depends on
  // the builder's layout.
  const struct {
    const char* label;
    Bytes map;
    const char* messageStart;
  } kCases[] = {
      {"size above 304", MapBuilder(28).Size(306).Levels(0).Build(),
       "\n*** Error *** Map data refused: map size 306 (at most 304) in map header at offset"},
      {"three levels", MapBuilder(28).Size(2).Levels(3).Build(),
       "\n*** Error *** Map data refused: level count 3 (at most 2) in map header"},
      {"seven players", MapBuilder(28).Players(7).Build(),
       "\n*** Error *** Map data refused: player count 7 (at most 6) in player records"},
      {"bytes left over", MapBuilder(28).Trailing({1, 2, 3}).Build(),
       "\n*** Error *** Map data not read as laid out: 3 bytes left over after the row block"},
      {"monster slot format", MapBuilder(28).Add(ArmyObject({}, badMonster)).Build(),
       "\n*** Error *** Unknown Army Type [Monster]: 2"},
      {"hero slot format", MapBuilder(28).Add(ArmyObject({}, badHero)).Build(),
       "\n*** Error *** Unknown Army Type [Hero]: 9"},
      {"stack kind", MapBuilder(28).Add(ArmyObject({}, badStack)).Build(),
       "\n*** Error *** Unknown Stack Type: 3"},
      {"empty link kind", MapBuilder(28).Add(BoosterObject({}, emptyLink)).Build(),
       "\n*** Error *** Map data refused: empty link kind in link at offset"},
      {"unknown bonus", MapBuilder(28).SetBonus(0, unknownBonus).Build(),
       "*** Error *** Unknown Oracle Bonus : z"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    Stop stop = ReadStop(c.map);
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message.rfind(c.messageStart, 0), 0u) << stop.message;
  }
}

TEST_F(MapReaderTest, NegativeStringLengthIsRefused) {
  Bytes map = MapBuilder(28).Name("abc").Build();
  // The map name's length follows version (2), size (2), levels (1), value (4), player count (1).
  ASSERT_EQ(map[10], 3);
  // The length is a signed 16-bit number, low byte first, so FE FF reads as -2. The check above
  // makes sure that these two bytes really are the length, at offset 2 + 2 + 1 + 4 + 1 = 10.
  map[10] = 0xFE;
  map[11] = 0xFF;
  Stop stop = ReadStop(map);
  EXPECT_EQ(stop.status, 1);
  EXPECT_EQ(
      stop.message,
      "\n*** Error *** Map data refused: negative string length -2 in map header at offset 10");
}

TEST_F(MapReaderTest, CountsBeyondTheBytesAreRefusedBeforeAllocating) {
  // Assemble also tells where the object count lies in the bytes, so the test can overwrite it
  // without working out the offset.
  MapImage image = MapBuilder(28).Assemble();
  Bytes map = image.bytes;
  // An object count of 2^31 - 1 cannot be held by what is left.
  for (int i = 0; i < 4; ++i) map[image.objectCountAt + i] = i == 3 ? 0x7F : 0xFF;
  // ReadStop catches nothing but Stop. A reader that tried to allocate for the count first and ran
  // out of memory would throw something else and fail the test.
  Stop stop = ReadStop(map);
  EXPECT_EQ(stop.status, 1);
  EXPECT_EQ(stop.message.rfind("\n*** Error *** Map data ends early: object list needs", 0), 0u)
      << stop.message;
}

}  // namespace
}  // namespace mw::fx
