// Maps of the newest editor: object types read by name in the third
// numbering, records laid out by their version word, counted rules blocks,
// and the conversion of such maps to the 1.x layout. Each map is checked by
// the round trip (read, write back, compare bytes) and against the fixture
// builder's own description of the same map.
#include "fixture/newest_map.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

class NewestMapTest : public testing::Test {
 protected:
  // Capturing the console lets a test require that reading or converting a map printed nothing, by
  // comparing console_ with the empty string. TearDown detaches the streams before the fixture
  // that owns them is destroyed.
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  // The comparison is an EXPECT, so the map is handed back even when the bytes differ and the
  // caller's own checks still run. A refusal by ReadMap is a thrown Stop; nothing catches it here,
  // so it ends the test as a failure.
  MapData ReadAndRoundTrip(const Bytes& bytes) {
    MapData map;
    map.bytes = bytes;
    ReadMap(map);
    EXPECT_EQ(WriteMapBytes(map), bytes) << "map not reproduced byte for byte";
    return map;
  }

  // The refusal of the editors' layout (the fixed layout may read such a map
  // on, or get further into it).
  static Stop ReadStop(const Bytes& bytes) {
    // StopOf runs the lambda and hands back the Stop raised in it, so the map can be local and is
    // dropped once the refusal is known.
    return StopOf([&] {
      MapData map;
      map.bytes = bytes;
      ReadMapIn(map, MapReading::kEditors);
    });
  }

  std::ostringstream console_, errors_;
};

// Where an object's type record starts: after the common part.
size_t RecordOffset(const MapImage& image, size_t index, const Object& o) {
  // Sums 31 bytes of fixed-size fields and the lengths of the model, type, subtype and variant
  // names. The model text starts 15 bytes in, the type name 6 bytes after it ends, the other two
  // names 4 bytes after the one before, and 2 bytes close the part. The lengths come from `o`, so
  // it must be the very object that was added at `index`.
  return image.objectAt.at(index) + 4 + 4 + 1 + 3 + 1 + 2 + o.model.size() + 2 + 2 + 2 +
         o.typeName.size() + 2 + 2 + o.subtypeName.size() + 2 + 2 + o.variantName.size() + 2;
}

// The fixture's list serves twice, to build the map and as the expected result, so entry i of the
// list must be object i of the map.
TEST_F(NewestMapTest, NewestObjectsLoadWithTheirKindsAndComeBackByteForByte) {
  const MapBuilder builder = WithNewestEditorObjects(MapBuilder(29).Newest());
  const MapData map = ReadAndRoundTrip(builder.Build());
  EXPECT_EQ(console_.str(), "");
  EXPECT_EQ(map.TypeNumbering(), kNumberingNewest);
  const std::vector<NamedObject> objects = NewestEditorObjects();
  // Has to end the test on a mismatch, because the loop indexes map.objects by the position in the
  // fixture's list.
  ASSERT_EQ(map.objects.size(), objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const Object& o = objects[i].object;
    SCOPED_TRACE(o.typeName);
    // An army is checked by its record kind alone; the code and name checks below apply to the
    // other objects.
    if (o.army) {
      EXPECT_EQ(map.objects[i].recordKind, RecordKind::kArmy);
      continue;
    }
    EXPECT_EQ(map.objects[i].type, o.TypeCode(29, true)) << "the stored code is kept";
    ASSERT_TRUE(map.objects[i].kind.has_value());
    EXPECT_EQ(map.objects[i].kind, KindOfName(o.typeName));
    // Fixture objects hold the 1.x code in `type`, while the map stores the newest one. Both must
    // lead to one kind: a town is 92 in 1.x and 95 in the newest numbering, and both give kind 95.
    EXPECT_EQ(map.objects[i].kind, KindOfCode(kNumbering1x, o.type)) << "the same type as in 1.x";
  }
}

// The numbering is worked out from the objects, not from the builder's Newest() setting. Codes
// below 62 are the same in 2.x and newest, so a newest map that holds just an event trigger counts
// as 2.x. Code 10 of the unknown object is the same in all three numberings, so it leaves the
// decision to the town after it.
TEST_F(NewestMapTest, TheNumberingFollowsTheObjects) {
  const Pos p{3, 3, 0};
  const struct {
    const char* label;
    MapBuilder builder;
    Numbering numbering;
  } kCases[] = {
      {"a newest town", MapBuilder(29).Newest().Add(TownObject(p, {})), kNumberingNewest},
      {"a 2.x town", MapBuilder(29).Add(TownObject(p, {})), kNumbering2x},
      {"only types below 62", MapBuilder(29).Newest().Add(EventTrigger(p, "x")), kNumbering2x},
      {"a 1.x map", MapBuilder(27).Add(TownObject(p, {})), kNumbering1x},
      {"a name the tables do not know, then a newest town",
       MapBuilder(29).Newest().Add(UnknownObject(p, 10)).Add(TownObject(p, {})), kNumberingNewest},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ReadAndRoundTrip(c.builder.Build()).TypeNumbering(), c.numbering);
  }
}

// A newest-editor town (95) is a trading post in the 2.x numbering: read by
// the code alone, its record would be misread. Its name says what it is.
TEST_F(NewestMapTest, TheNameDecidesTheRecord) {
  MapBuilder b(29);
  // Without Newest() the builder would store the 2.x code 94 for a town; RawType puts 95 in its
  // place.
  b.Add(TownObject({3, 3, 0}, {}).RawType(95));
  const MapData map = ReadAndRoundTrip(b.Build());
  EXPECT_EQ(map.objects[0].recordKind, RecordKind::kTown);
  EXPECT_EQ(map.TypeNumbering(), kNumberingNewest);
}

// The first object that settles a numbering fixes it for the map, so either order is refused at
// the second object. Messages print x and y one higher than the stored position and the level
// unchanged: {3, 4, 0} appears as 4,5,0.
TEST_F(NewestMapTest, AMapMixingNumberingsIsRefusedAtTheFirstObjectThatDisagrees) {
  const Object newestTown = TownObject({3, 4, 0}, {});
  // With Newest() the builder would store 72 for a random town. RawType keeps the 2.x code 71,
  // which is what makes the two objects disagree.
  const Object town2x = RandomTownObject({5, 6, 0}, {}).RawType(71);  // 2.x random town
  // Although the tables lack this name, a code this high still counts as 2.x, so the town after it
  // is refused. Code 10 in the test above left the choice open.
  const Object unknown = UnknownObject({7, 8, 0}, 70);                // 2.x code 72
  const struct {
    const char* label;
    std::vector<Object> objects;
    // Index of the object whose type record the message's offset must point at.
    size_t disagreeing;
    std::string message;
  } kCases[] = {
      {"newest, then 2.x",
       {newestTown, town2x},
       1,
       "type 71 \"random_town\" at position 6,7,0 is numbered as 2.x, the object at 4,5,0 as "
       "newest"},
      {"2.x, then newest",
       {town2x, newestTown},
       1,
       "type 95 \"town\" at position 4,5,0 is numbered as newest, the object at 6,7,0 as 2.x"},
      {"an unknown name read as 2.x, then newest",
       {unknown, newestTown},
       1,
       "type 95 \"town\" at position 4,5,0 is numbered as newest, the object at 8,9,0 as 2.x"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    MapBuilder b(29);
    b.Newest();
    for (const Object& o : c.objects) b.Add(o);
    const MapImage image = b.Assemble();
    const Stop s = ReadStop(image.bytes);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message,
              "\n*** Error *** Map data refused: object types numbered two ways: " + c.message +
                  " in object at offset " +
                  std::to_string(RecordOffset(image, c.disagreeing, c.objects[c.disagreeing])));
  }
}

// Both builders describe the same objects and the same block A, one as a newest map and one as a
// 1.x map. Comparing whole maps covers type codes, record layouts and block lengths at once.
TEST_F(NewestMapTest, ConvertedTo1xItIsTheBuildersOwn1xMap) {
  MapBuilder newest = WithNewestEditorObjects(MapBuilder(29).Newest());
  MapBuilder old = WithNewestEditorObjects(MapBuilder(27));
  for (MapBuilder* b : {&newest, &old}) b->BlockA({0, 0, 0, 0, 0x11, 0x22});
  MapData map = ReadAndRoundTrip(newest.Build());
  // The second argument asks for the 1.x layout; without it the map is written as it was read.
  const Bytes written = WriteMapBytes(map, 1);
  EXPECT_EQ(written, old.Build());
  // Block A says 232 bits after the cut (its bytes 3 and 4 after the flag).
  MapData back;
  back.bytes = written;
  ReadMap(back);
  // In 1.x the block has 232 bits, which is 29 bytes, and 4 other bytes: 33. In 2.x it has 248
  // bits, 31 bytes, and so 35. The count is stored low byte first and has to shrink along with the
  // data, or the written map could not be read back.
  ASSERT_EQ(back.blockA.size(), 33u);
  EXPECT_EQ(back.blockA[2], 232);
  EXPECT_EQ(back.blockA[3], 0);
  EXPECT_EQ(console_.str(), "");
}

TEST_F(NewestMapTest, ConversionRefusesWhatTheOldLayoutCannotHold) {
  const Pos p{3, 3, 0};
  const std::string newType =
      "\n*** Error *** New Type of Object found. Map cannot be written in Old map format";
  MapBuilder sets = MapBuilder(29).Newest().Add(TownObject(p, {}));
  // Block E gets 240, which lies between the two counts the message names, while the second set
  // has the regular 248. The refusal can then only be about block E.
  sets.ArtifactSets({0, 240, {}}, {0, 248, {}});
  const struct {
    const char* label;
    Bytes map;
    std::string message;
  } kCases[] = {
      {"a conservatory, which 1.x lacks",
       MapBuilder(29).Newest().Add(TownObject(p, {})).Add(ConservatoryObject(p, {})).Build(),
       newType},
      {"an artifact set of neither count", sets.Build(),
       "\n*** Error *** Map cannot be written: block E holds 240 artifact bits, neither the 1.x "
       "count 232 nor the 2.x count 248 in header blocks at offset "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    // The map first passes the round trip in its own layout, so the stop that follows comes from
    // the conversion and not from the reading.
    MapData map = ReadAndRoundTrip(c.map);
    const Stop s = StopOf([&] { WriteMapBytes(map, 1); });
    EXPECT_EQ(s.status, 1);
    // Compares just the beginning, since a message may go on with an offset that this test does
    // not work out.
    EXPECT_EQ(s.message.substr(0, c.message.size()), c.message);
  }
}

// ---- Versioned records ------------------------------------------------------

TEST_F(NewestMapTest, EachRecordReadsEachOfItsVersions) {
  const Pos p{3, 3, 0};
  OwnedBuildingRec building;
  building.owner = 3;
  // Gives the building an event to write where the record's version has a list; version 1 has
  // none.
  building.triggerable.push_back(Event().Name("Bell"));
  std::array<uint8_t, 25> set0{};  // version 0: 23 bytes after it
  std::array<uint8_t, 25> set2{};
  // Byte 0 is the set's own version. The mark in byte 24 would be lost if this set were cut to the
  // length of version 0, which ends at byte 23.
  set2[0] = 2;
  set2[24] = 0x55;
  RandomShrineRec shrine0;
  shrine0.kept = 0;
  shrine0.link = Link::T("x");
  RandomMonsterRec noMaximum;
  // The two monsters differ in length: with kept2 at -5 there is no greatest number, with 3 the
  // record goes on to the 9 in kept3.
  noMaximum.kept2 = -5;
  noMaximum.link = Link::N();
  RandomMonsterRec maximum;
  maximum.kept2 = 3;
  maximum.kept3 = 9;
  maximum.link = Link::N();
  using K = RecordKind;
  // The record kind depends on the version word as well as the type: ferry 0 has no record and
  // ferry 1 has a name. For artifacts the word outweighs the subtype, so 124 can come without a
  // record and 125, plain in the tables, with one.
  const struct {
    const char* label;
    Object object;
    RecordKind kind;
  } kCases[] = {
      {"event trigger 0", VersionedNameObject(p, 23, "event_trigger", std::nullopt), K::kNone},
      {"event trigger 1", VersionedNameObject(p, 23, "event_trigger", "go"), K::kName},
      {"ferry 0", VersionedNameObject(p, 27, "ferry", std::nullopt).Subtype(7), K::kNone},
      {"ferry 1", VersionedNameObject(p, 27, "ferry", "Ferry one").Subtype(0), K::kName},
      {"subterranean gate 1", VersionedNameObject(p, 83, "subterranean_gate", "Down"), K::kName},
      {"whirlpool 0", VersionedNameObject(p, 101, "whirlpool", std::nullopt), K::kNone},
      {"whirlpool 1", VersionedNameObject(p, 101, "whirlpool", "W"), K::kName},
      {"sign 0", VersionedNameObject(p, 80, "sign", std::nullopt), K::kNone},
      {"lighthouse 0", VersionedOwnedBuildingObject(p, 36, "lighthouse", 0, building), K::kNone},
      {"lighthouse 1", VersionedOwnedBuildingObject(p, 36, "lighthouse", 1, building),
       K::kOwnedBuilding},
      {"lighthouse 2", VersionedOwnedBuildingObject(p, 36, "lighthouse", 2, building),
       K::kOwnedBuilding},
      {"artifact 0 of a record subtype", ArtifactObject(p, 124, std::nullopt), K::kNone},
      {"artifact 1 of a plain subtype", ArtifactObject(p, 125, 0xDEADBEEF), K::kScroll},
      {"conservatory 0", ConservatoryObject(p, std::nullopt), K::kNone},
      {"conservatory 1", ConservatoryObject(p, std::array{set0, set2}), K::kConservatory},
      {"teacher 0", TeacherObject(p, std::nullopt), K::kNone},
      {"teacher 1", TeacherObject(p, std::array<uint8_t, 12>{1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}),
       K::kSchool},
      {"school 0", SchoolObject(p).Version(0).Record({}), K::kNone},
      {"shrine with a spell set of version 0", ShrineObject(p, set0), K::kShrine},
      {"random shrine with a spell set of version 0", RandomShrineObject(p, shrine0),
       K::kRandomShrine},
      {"random monster without a greatest number", RandomMonsterObject(p, noMaximum),
       K::kRandomMonster},
      {"random monster with a greatest number", RandomMonsterObject(p, maximum), K::kRandomMonster},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    for (bool newest : {false, true}) {
      SCOPED_TRACE(newest ? "newest" : "2.x");
      MapBuilder b(29);
      // The plain object behind the tested one is a marker. If the record's length were misjudged,
      // reading would go on at the wrong byte and miss the place where the second object starts.
      b.Newest(newest).Add(c.object).Add(PlainObject({5, 5, 0}, 2));
      const MapData map = ReadAndRoundTrip(b.Build());
      ASSERT_EQ(map.objects.size(), 2u) << "the record's length was misread";
      EXPECT_EQ(map.objects[0].recordKind, c.kind);
      // Record pointer and kind must agree: a kind of kNone means a null pointer, and any other
      // kind in the table a record.
      EXPECT_EQ(static_cast<bool>(map.objects[0].record), c.kind != K::kNone);
    }
  }
  EXPECT_EQ(console_.str(), "");
}

TEST_F(NewestMapTest, RecordFieldsOfTheVersions) {
  const Pos p{3, 3, 0};
  OwnedBuildingRec building;
  building.owner = 3;
  std::array<uint8_t, 25> set0{};
  set0[23] = 0x77;  // the last byte of a version 0 set
  MapBuilder b(29);
  // The order of these calls fixes the indexes used below: lighthouse 0, shrine 1, artifact 2,
  // ferry 3.
  b.Add(VersionedOwnedBuildingObject(p, 36, "lighthouse", 1, building))
      .Add(ShrineObject(p, set0))
      .Add(ArtifactObject(p, 125, 0x01020304))
      .Add(VersionedNameObject(p, 27, "ferry", "Ferry one"));
  const MapData map = ReadAndRoundTrip(b.Build());
  EXPECT_EQ(map.objects[0].RecordAs<OwnedBuildingRecord>()->owner, 3);
  const ShrineRecord* shrine = map.objects[1].RecordAs<ShrineRecord>();
  ASSERT_NE(shrine, nullptr);
  EXPECT_EQ(shrine->spells.version, 0);
  // Byte 0 of the fixture's array became the version, so its byte 23 is spell byte 22 here.
  ASSERT_EQ(shrine->spells.spells.size(), 23u);
  EXPECT_EQ(shrine->spells.spells[22], 0x77);
  // The number is stored low byte first, so 0x01020304 becomes 4, 3, 2, 1.
  EXPECT_EQ(map.objects[2].RecordAs<FixedRecord>()->bytes, (std::vector<uint8_t>{4, 3, 2, 1}));
  EXPECT_EQ(map.objects[3].RecordAs<NameRecord>()->name, "Ferry one");
}

// The builder is not set to Newest(), so the messages quote 2.x codes: the lighthouse is added
// with its 1.x code 36 and reported as 38.
TEST_F(NewestMapTest, AnUnknownVersionIsRefused) {
  const Pos p{3, 4, 1};
  const struct {
    const char* label;
    Object object;
    std::string what;
  } kCases[] = {
      {"town 5", TownObject(p, {}).Version(5),
       "unknown version 5 of the record of type 94 \"town\""},
      {"mine 0", MineObject(p, {}).Version(0),
       "unknown version 0 of the record of type 44 \"mine\""},
      {"sign 2", SignObject(p, "x").Version(2),
       "unknown version 2 of the record of type 82 \"sign\""},
      {"lighthouse 3", VersionedOwnedBuildingObject(p, 36, "lighthouse", 3, {}),
       "unknown version 3 of the record of type 38 \"lighthouse\""},
      {"random town 4", RandomTownObject(p, {}).Version(4),
       "unknown version 4 of the record of type 71 \"random_town\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    MapBuilder b(29);
    // The objects stand on level 1, so the map needs a second level.
    b.Levels(2).Add(c.object);
    const MapImage image = b.Assemble();
    const Stop s = ReadStop(image.bytes);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.message, "\n*** Error *** Map data refused: " + c.what +
                             " at position 4,5,1 in object at offset " +
                             std::to_string(RecordOffset(image, 0, c.object)));
  }
}

// A building whose record of version 1 has no list cannot carry the events a
// later stage gave it: writing them would change the record's layout.
TEST_F(NewestMapTest, EventsOnABuildingWithoutAListAreNotWritten) {
  // A version 1 building loads and is written back as long as its event list is empty, which this
  // round trip shows before the list is changed.
  MapData map = ReadAndRoundTrip(
      MapBuilder(29).Add(VersionedOwnedBuildingObject({3, 3, 0}, 36, "lighthouse", 1, {})).Build());
  OwnedBuildingRecord* record = map.objects[0].RecordAs<OwnedBuildingRecord>();
  ASSERT_NE(record, nullptr);
  // `record` points into `map`, so the event pushed here is what the next write meets.
  record->triggerable.push_back(InitEventRecord(ARMY_TRIGGERED, kCreatedEventId));
  const Stop s = StopOf([&] { WriteMapBytes(map); });
  EXPECT_EQ(s.status, 1);
  const std::string message =
      "\n*** Error *** Map cannot be written: triggerable events on a building whose record of "
      "version 1 has no list in type record at offset ";
  EXPECT_EQ(s.message.substr(0, message.size()), message);
}

// ---- Counted rules blocks ------------------------------------------------------

TEST_F(NewestMapTest, CountedBlocksOfAnyCountAreReadAndWrittenBack) {
  Bytes list(312);
  // Values start again at 0 after 255. Differing neighbours let the round trip notice bytes that
  // were dropped or moved.
  for (size_t i = 0; i < list.size(); ++i) list[i] = static_cast<uint8_t>(i);
  const struct {
    const char* label;
    MapBuilder builder;
    // Bit counts are rounded up to whole bytes before the block's other bytes are added: 250 bits
    // are 32 bytes and 4 more make 36, 185 bits are 24 and 2 more make 26, 9 bits are 2 and 4 more
    // make 6. Blocks E and F are there even when no set is given, with 35 bytes in 2.x and 33 in
    // 1.x.
    size_t a, b, d, e, f;  // the kept sizes of blocks A, B, D, E, F (0: no block)
    size_t spells1, spells2;
  } kCases[] = {
      {"the editor's counts, 2.x", MapBuilder(29).BlockA({}).BlockB({}).BlockD({}), 35, 304, 26, 35,
       35, 0, 0},
      {"the editor's counts, 1.x", MapBuilder(27).BlockA({}).BlockB({}).BlockD({}), 33, 304, 26, 33,
       33, 0, 0},
      {"block B of 312 bytes", MapBuilder(29).BlockBCounted(list), 0, 314, 0, 35, 35, 0, 0},
      {"bit sets of other counts",
       MapBuilder(29)
           .BlockACounted(0, 250, {0xFF})
           .BlockDCounted(185, {1})
           .ArtifactSets({3, 9, {0x01, 0x01}}, {4, 0, {}}),
       36, 0, 26, 2 + 2 + 2, 2 + 0 + 2, 0, 0},
      {"AI spell tables with entries",
       MapBuilder(29).AiArtifact(7, 1).AiSpellTables(0, {{12, 1}, {13, 2}}, 5, {{40, 2}}), 0, 0, 0,
       35, 35, 2, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const MapData map = ReadAndRoundTrip(c.builder.Build());
    // The sizes show that the stored count was followed; the contents are covered by the byte
    // comparison in the round trip.
    EXPECT_EQ(map.blockA.size(), c.a);
    EXPECT_EQ(map.blockB.size(), c.b);
    EXPECT_EQ(map.blockD.size(), c.d);
    EXPECT_EQ(map.blockE.size(), c.e);
    EXPECT_EQ(map.blockF.size(), c.f);
    EXPECT_EQ(map.aiSpells[0].entries.size(), c.spells1);
    EXPECT_EQ(map.aiSpells[1].entries.size(), c.spells2);
  }
  EXPECT_EQ(console_.str(), "");
}

}  // namespace
}  // namespace mw::fx
