// The two readings of a map: maps of the fixed layout (object values the
// editors never write, blocks of any bytes, placed events that always store
// their audience) read, dumped, sourced and written back byte for byte; the
// earlier example campaign; maps both readings refuse, reported by the one
// that got further; placed events of version 0; -wv1 and the piece copy
// across the layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "driver/verify.h"
#include "edit/copy_piece.h"
#include "fixture/builder.h"
#include "fixture/run_in_process.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

class TwoReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  static MapData Read(const Bytes& bytes) {
    MapData map;
    map.bytes = bytes;
    ReadMap(map);
    return map;
  }
  static Stop ReadStop(const Bytes& bytes) {
    return StopOf([&] { Read(bytes); });
  }
  static Stop ReadStopIn(const Bytes& bytes, MapReading reading) {
    return StopOf([&] {
      MapData m;
      m.bytes = bytes;
      ReadMapIn(m, reading);
    });
  }

  std::ostringstream console_, errors_;
};

// The dump, the source and the result of a whole run on a campaign file.
struct WholeRun {
  RunResult run;
  std::string dump;
  std::string source;
  std::vector<Bytes> written;  // the result's maps
};

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

WholeRun RunOn(const Bytes& file) {
  TempDir dir;
  WriteFile(dir.File("m.h4c"), file);
  WholeRun w;
  w.run = RunInProcess({"-d", "-p", "-w", dir.File("m.h4c")});
  w.dump = Text(ReadFile(dir.File("m.txt")));
  w.source = Text(ReadFile(dir.File("m.c")));
  std::ostringstream quiet;
  SetConsole(&quiet, &quiet);
  CampaignFile back;
  LoadCampaign(back, dir.File("m1.h4c"));
  SetConsole(nullptr);
  for (const MapData& m : back.maps) w.written.push_back(m.bytes);
  return w;
}

// A placed event of the fixed layout: ID 0x20000 (event version 0), and yet
// whom and human/AI stored.
Event FixedPlaced(std::string name, uint8_t whom, uint8_t humanAI) {
  return Event().Name(std::move(name)).Whom(whom).HumanAI(humanAI).Body(sc::Win(1));
}

Bytes Pattern(size_t n, uint8_t start) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + 37 * i);
  return b;
}

struct FixedCase {
  const char* label;
  MapBuilder map;
  const char* shown;  // the dump's line of a placed event of ID 0x20000
};

std::vector<FixedCase> FixedLayoutMaps() {
  const Pos p{5, 6, 0};
  std::vector<FixedCase> cases;
  for (int version : {27, 29}) {
    const bool is2x = version >= 29;
    // Every record kind, each with an object value the editors never write
    // for it: the record is laid out in its one form all the same.
    MapBuilder records(version);
    records.Fixed().Size(20).Players(2);
    MineRec mine;
    mine.owner = 2;
    mine.ownerByte = 9;
    RandomMonsterRec monster;
    monster.kept2 = 4;
    monster.kept3 = 9;
    RandomMonsterRec unbounded;  // a negative least: the fixed layout still has the greatest
    unbounded.kept2 = -1;
    Object unboundedMonster = RandomMonsterObject(p, unbounded).Version(0);
    for (uint8_t b : {1, 2, 3, 4}) unboundedMonster.record.push_back(b);
    std::array<uint8_t, 25> spells{};
    spells[0] = 2;
    spells[24] = 0x55;
    Object shrine = ShrineObject(p, spells).Version(0);
    shrine.record[0] = 0;  // a kept byte of 0, and still 24 bytes after it
    RandomShrineRec randomShrine;
    randomShrine.kept = 2;
    Object randomShrineObject = RandomShrineObject(p, randomShrine).Version(1);
    randomShrineObject.record[0] = 0;
    OwnedBuildingRec building;
    building.owner = 1;
    building.triggerable.push_back(Event().Name("b").Body(sc::Win(2)));
    QuestRec seer;
    seer.seerText = "seer";
    records.Add(NameObject(p, type1x::kGateway, "Gate one").Version(0))
        .Add(SignObject(p, "Read me").Version(2))
        .Add(NameObject(p, type1x::kEvent, "Ambush").Version(7))
        .Add(MineObject(p, mine).Version(1))
        .Add(GarrisonObject(p, {}).Version(0))
        .Add(AbandonedMineObject(p, {}).Version(3))
        .Add(SeerObject(p, seer).Version(1))
        .Add(QuestObject(p, {}).Version(0))
        .Add(GateObject(p, {}).Version(5))
        .Add(RandomMonsterObject(p, monster).Version(1))
        .Add(unboundedMonster)
        .Add(TownObject(p, {}).Version(0))
        .Add(RandomTownObject(p, {}).Version(1))
        .Add(OwnedBuildingObject(p, type1x::kLighthouse, building).Version(0))
        .Add(OwnedBuildingObject(p, type1x::kShipyard, {}).Version(1))
        .Add(RandomDwellingObject(p, {}).Version(9))
        .Add(shrine)
        .Add(randomShrineObject)
        .Add(BoosterObject(p, {}).Version(4))
        .Add(RandomScholarObject(p, {}).Version(4))
        .Add(SchoolObject(p, {}).Version(0))
        .Add(ScrollObject(p, 124, {7, 0, 0, 0}).Version(0))
        .Add(ObeliskObject(p, 3).Version(2))
        .Add(MineVeinObject(p).Version(6))
        .Add(PlainObject(p, 27, 1).Version(1))  // a ferry: plain in the fixed layout
        .Add(ArmyObject(p, {}));
    records.Placed(FixedPlaced("Ambush", 0x05, 1));
    cases.push_back(
        {is2x ? "2.x records of other object values" : "1.x records of other object values",
         records, "Script Name : Ambush, ID : 00020000, 2Whom : 05, 2HAI : 01"});

    // Blocks of any bytes at their fixed sizes, AI artifacts and a trailer
    // of any values; placed events of ID 0x20000 with their whom bytes.
    MapBuilder blocks(version);
    blocks.Fixed()
        .Size(20)
        .Players(3)
        .BlockA(Pattern(blocks.BlockSize(), 1))
        .BlockB(Pattern(304, 2))
        .BlockC(Pattern(6, 3))
        .BlockD(Pattern(26, 4))
        .BlocksValue(-3)
        .BlockE(Pattern(blocks.BlockSize(), 5))
        .BlockF(Pattern(blocks.BlockSize(), 6))
        .AiArtifact(7, 1)
        .Trailer(0x12345678, -1)
        .Placed(FixedPlaced("first", 0x01, 1))
        .Placed(FixedPlaced("second", 0x24, 2));
    cases.push_back({is2x ? "2.x blocks of any bytes" : "1.x blocks of any bytes", blocks,
                     "Script Name : second, ID : 00020000, 2Whom : 24, 2HAI : 02"});
  }
  return cases;
}

TEST_F(TwoReadingsTest, FixedLayoutMapsAreReadShownAndWrittenBackByteForByte) {
  for (const FixedCase& c : FixedLayoutMaps()) {
    SCOPED_TRACE(c.label);
    const Bytes bytes = c.map.Build();
    EXPECT_EQ(ReadStopIn(bytes, MapReading::kEditors).status, 1)
        << "the editors' layout refuses it";
    MapData map = Read(bytes);
    EXPECT_EQ(map.reading, MapReading::kFixed);
    EXPECT_EQ(WriteMapBytes(map), bytes);
    EXPECT_EQ(console_.str(), "");
    console_.str("");

    const WholeRun w = RunOn(SingleMapFile(bytes));
    EXPECT_EQ(w.run.status, 0) << w.run.out;
    EXPECT_EQ(w.run.out.find("Error"), std::string::npos) << w.run.out;
    EXPECT_EQ(w.run.out.find("Unknown"), std::string::npos) << w.run.out;
    EXPECT_NE(w.dump.find(c.shown), std::string::npos) << w.dump;
    EXPECT_NE(w.source.find("EVENT_TYPE       MAP_PLACED"), std::string::npos) << w.source;
    ASSERT_EQ(w.written.size(), 1u);
    // The written map holds the run's marker as well: one more object, all
    // else as read.
    MapData written = Read(w.written[0]);
    EXPECT_EQ(written.reading, MapReading::kFixed);
    ASSERT_EQ(written.objects.size(), map.objects.size() + 1);
    written.objects.pop_back();
    EXPECT_EQ(WriteMapBytes(written), bytes);
  }
}

TEST_F(TwoReadingsTest, PlacedEventsOfTheFixedLayoutKeepTheirAudience) {
  MapBuilder b(29);
  b.Fixed().Size(20).Placed(FixedPlaced("first", 0x05, 1)).Placed(FixedPlaced("second", 0x24, 2));
  const MapData map = Read(b.Build());
  ASSERT_EQ(map.placed.size(), 2u);
  EXPECT_EQ(map.placed[0].whom, 0x05);
  EXPECT_EQ(map.placed[0].humanAI, 1);
  EXPECT_EQ(map.placed[1].whom, 0x24);
  EXPECT_EQ(map.placed[1].humanAI, 2);
}

// The reports of a reading given up are not shown: an unknown type met by
// both readings is reported once, by the one that holds.
TEST_F(TwoReadingsTest, OnlyTheReadingThatHoldsReports) {
  // Everything up to the objects as the editors lay it out too; the editors'
  // reading meets the unknown object, then refuses the random monster's last
  // int32, which the fixed layout has whatever the least number.
  RandomMonsterRec monster;
  monster.kept2 = -1;
  Object last = RandomMonsterObject({4, 4, 0}, monster);
  for (uint8_t byte : {1, 2, 3, 4}) last.record.push_back(byte);
  MapBuilder b(29);
  b.Fixed().Size(20).BlockE(Bytes{0xF8}).BlockF(Bytes{0xF8});
  b.Add(UnknownObject({4, 4, 0}, 1)).Add(last);
  EXPECT_EQ(ReadStopIn(b.Build(), MapReading::kEditors).status, 1);
  EXPECT_NE(console_.str().find("Unknown object type"), std::string::npos) << console_.str();
  console_.str("");
  const MapData map = Read(b.Build());
  EXPECT_EQ(map.reading, MapReading::kFixed);
  const std::string out = console_.str();
  const size_t first = out.find("Unknown object type");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("Unknown object type", first + 1), std::string::npos) << out;
}

// A ferry is plain in the fixed layout: one of a triple that is not plain is
// a type the fixed layout does not know, in the reader and in the dump.
TEST_F(TwoReadingsTest, TypesTheFixedLayoutReadsAsPlainHaveNoRecordThere) {
  MapBuilder b(29);
  b.Fixed().Size(20).Add(PlainObject({4, 4, 0}, 27, 9).Version(1)).Placed(FixedPlaced("x", 1, 1));
  const WholeRun w = RunOn(SingleMapFile(b.Build()));
  EXPECT_EQ(w.run.status, 0) << w.run.out;
  EXPECT_EQ(w.dump.find("=== Ferry ==="), std::string::npos) << w.dump;
  // Once as the map is read, once as it is dumped.
  const size_t first = w.run.out.find("Unknown object type (2.0)");
  ASSERT_NE(first, std::string::npos) << w.run.out;
  EXPECT_NE(w.run.out.find("Unknown object type (2.0)", first + 1), std::string::npos) << w.run.out;
  ASSERT_EQ(w.written.size(), 1u);
  EXPECT_EQ(Read(w.written[0]).reading, MapReading::kFixed);
}

// The example campaign as the project shipped it before maps were read the
// editors' way: object value 0 and patterned blocks throughout.
TEST_F(TwoReadingsTest, TheEarlierExampleCampaignLoadsAndWritesBack) {
  const std::string path = std::string(MAPWRIGHT_SOURCE_DIR) + "/tests/data/earlier_example.h4c";
  CampaignFile campaign;
  LoadCampaign(campaign, path);
  EXPECT_EQ(console_.str().find("Error"), std::string::npos) << console_.str();
  EXPECT_EQ(console_.str().find("Unknown"), std::string::npos) << console_.str();
  ASSERT_EQ(campaign.maps.size(), 2u);
  for (MapData& map : campaign.maps) {
    EXPECT_EQ(map.reading, MapReading::kFixed);
    EXPECT_EQ(WriteMapBytes(map), map.bytes);
    const MapVerdict verdict = VerifyMap(map);
    EXPECT_TRUE(verdict.identical);
    EXPECT_TRUE(VerdictText(0, verdict).ends_with(" bytes, fixed layout)"))
        << VerdictText(0, verdict);
    EXPECT_EQ(ConversionFault(map), "");
  }
  const WholeRun w = RunOn(ReadFile(path));
  EXPECT_EQ(w.run.status, 0) << w.run.out;
  EXPECT_EQ(w.run.out.find("Error"), std::string::npos) << w.run.out;
  EXPECT_NE(w.dump.find("=== Town ==="), std::string::npos);
}

// Two maps both readings refuse: the editors' reading gets further into an
// editors' map cut short (the fixed layout misreads its counted block B from
// the start), the fixed reading further into a fixed-layout map cut short
// (the editors' layout stops at its placed event of version 5).
TEST_F(TwoReadingsTest, AMapBothRefuseIsReportedByTheReadingThatGotFurther) {
  MapBuilder editors(29);
  editors.Size(20).BlockBCounted(Bytes(312, 7)).Add(TownObject({3, 3, 0}, {}));
  Bytes cutEditors = editors.Build();
  cutEditors.resize(cutEditors.size() - 10);
  MapBuilder fixed(29);
  fixed.Fixed().Size(20).Placed(Event().Id(0x20005).Name("late")).Add(TownObject({3, 3, 0}, {}));
  Bytes cutFixed = fixed.Build();
  cutFixed.resize(cutFixed.size() - 10);

  const std::string rowBlockEndsEarly = "\n*** Error *** Map data ends early: row block needs";
  for (const Bytes* cut : {&cutEditors, &cutFixed}) {
    const Stop s = ReadStop(*cut);
    EXPECT_EQ(s.status, 1);
    const size_t rowBlockAt = cut->size() + 10 - RowBlockLength(20);
    EXPECT_EQ(s.message,
              Format("%s %zu bytes at offset %zu, only %zu left", rowBlockEndsEarly.c_str(),
                     RowBlockLength(20), rowBlockAt, RowBlockLength(20) - 10));
  }
  // What the other reading says of each, from nearer the start.
  const Stop fixedOfEditors = ReadStopIn(cutEditors, MapReading::kFixed);
  EXPECT_EQ(fixedOfEditors.status, 1);
  EXPECT_FALSE(fixedOfEditors.message.starts_with(rowBlockEndsEarly)) << fixedOfEditors.message;
  const Stop editorsOfFixed = ReadStopIn(cutFixed, MapReading::kEditors);
  EXPECT_NE(editorsOfFixed.message.find("placed event of version 5 (versions 0 and 1 are known)"),
            std::string::npos)
      << editorsOfFixed.message;
}

TEST_F(TwoReadingsTest, EventVersionsTheEditorsLayoutRefuses) {
  const struct {
    const char* label;
    MapBuilder map;
    std::string what;
  } kCases[] = {
      {"placed, version 2", MapBuilder(28).Placed(Event().Id(0x20002).Name("p")),
       "placed event of version 2 (versions 0 and 1 are known), the record starting at offset "},
      {"timed, version 1", MapBuilder(28).Timed(Event().Id(0x20001).Name("t")),
       "MAP_TIMED event of version 1 (only version 0 is known), the record starting at offset "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const MapImage image = c.map.Assemble();
    const Stop s = ReadStopIn(image.bytes, MapReading::kEditors);
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.message.find(c.what), std::string::npos) << s.message;
    // The fixed layout reads the same map.
    EXPECT_EQ(Read(image.bytes).reading, MapReading::kFixed);
  }
}

// ---- Placed events of version 0 ----------------------------------------------

TEST_F(TwoReadingsTest, PlacedEventsOfVersion0) {
  // An editors' map: a placed event of version 0 (no audience stored) beside
  // one of version 1.
  auto withPlaced = [](Event first) {
    MapBuilder b(29);
    b.Size(20).Placed(std::move(first)).Placed(Event().Id(0x20001).Name("one").Whom(3).HumanAI(2));
    return b;
  };
  const Bytes bytes = withPlaced(Event().Name("zero").Body(sc::Win(1))).Build();
  MapData map = Read(bytes);
  EXPECT_EQ(map.reading, MapReading::kEditors);
  ASSERT_EQ(map.placed.size(), 2u);
  EXPECT_EQ(map.placed[0].id, 0x20000u);
  EXPECT_EQ(map.placed[0].whom, 0x3F);
  EXPECT_EQ(map.placed[0].humanAI, 3);
  EXPECT_EQ(map.placed[1].whom, 3);
  EXPECT_EQ(WriteMapBytes(map), bytes);

  // Shown with the audience of everyone, and compiled back unchanged.
  TempDir dir;
  WriteFile(dir.File("m.h4c"), SingleMapFile(bytes));
  const RunResult sourced = RunInProcess({"-d", "-p", dir.File("m.h4c")});
  ASSERT_EQ(sourced.status, 0) << sourced.out;
  const std::string dump = Text(ReadFile(dir.File("m.txt")));
  EXPECT_NE(dump.find("Script Name : zero, ID : 00020000, 2Whom : 3f, 2HAI : 03"),
            std::string::npos)
      << dump;
  // The compile run writes its dump file into the working folder: the test's own.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const RunResult compiled = RunInProcess({"-a", "-w", dir.File("m.h4c"), dir.File("m.c")});
  std::filesystem::current_path(previous);
  ASSERT_EQ(compiled.status, 0) << compiled.out;
  CampaignFile back;
  LoadCampaign(back, dir.File("m1.h4c"));
  const MapData& again = back.maps.at(0);
  EXPECT_EQ(again.reading, MapReading::kEditors);
  ASSERT_EQ(again.placed.size(), 2u);
  EXPECT_EQ(again.placed[0].id, 0x20000u) << "compiled back, the event keeps version 0";
  EXPECT_EQ(again.placed[0].whom, 0x3F);
  EXPECT_EQ(again.placed[0].humanAI, 3);
  EXPECT_EQ(again.placed[0].name, "zero");
  ASSERT_NE(again.placed[0].root, nullptr);
  EXPECT_EQ(again.placed[1].id, 0x20001u);
  EXPECT_EQ(again.placed[1].whom, 3);
  EXPECT_EQ(again.placed[1].humanAI, 2);

  // Given another audience, it is written as version 1, which stores it.
  for (const auto& [whom, humanAI] : {std::pair{0x05, 3}, std::pair{0x3F, 1}}) {
    SCOPED_TRACE(whom);
    map.placed[0].whom = static_cast<uint8_t>(whom);
    map.placed[0].humanAI = static_cast<uint8_t>(humanAI);
    const Bytes written = WriteMapBytes(map);
    EXPECT_EQ(written, withPlaced(Event()
                                      .Id(0x20001)
                                      .Name("zero")
                                      .Whom(static_cast<uint8_t>(whom))
                                      .HumanAI(static_cast<uint8_t>(humanAI))
                                      .Body(sc::Win(1)))
                           .Build());
    const MapData reread = Read(written);
    EXPECT_EQ(reread.reading, MapReading::kEditors);
    EXPECT_EQ(reread.placed[0].id, 0x20001u);
    EXPECT_EQ(reread.placed[0].whom, whom);
    EXPECT_EQ(reread.placed[0].humanAI, humanAI);
  }
}

// ---- -wv1 of each reading ------------------------------------------------------

// Objects of the fixed layout whose type codes differ between 1.x and 2.x.
MapBuilder& WithFixedObjects(MapBuilder& b) {
  const Pos p{4, 7, 0};
  RandomMonsterRec monster;
  monster.kept2 = -2;
  Object unbounded = RandomMonsterObject(p, monster).Version(1);
  for (uint8_t byte : {9, 9, 9, 9}) unbounded.record.push_back(byte);
  return b.Add(TownObject(p, {}).Version(0))
      .Add(NameObject(p, type1x::kEvent, "Ambush").Version(0))
      .Add(OwnedBuildingObject(p, type1x::kLighthouse, {}).Version(0))
      .Add(ScrollObject(p, 124).Version(0))
      .Add(unbounded);
}

// Blocks A, E and F of 35 bytes with bit 4 set in E's and F's first byte.
MapBuilder FixedWithBlocks(int version, bool bit4) {
  MapBuilder b(version);
  b.Fixed().Size(20).Subversion(2).Multiplayer(true);
  Bytes a = Pattern(b.BlockSize(), 1), e = Pattern(b.BlockSize(), 0x40),
        f = Pattern(b.BlockSize(), 0x80);
  e[0] = bit4 ? 0x13 : 0x03;
  f[0] = bit4 ? 0xFF : 0xEF;
  return WithFixedObjects(b.BlockA(a).BlockE(e).BlockF(f).Trailer(5, 6));
}

TEST_F(TwoReadingsTest, WriteVersion1OfAFixedLayoutMapCutsTheBlocksAndClearsBit4) {
  for (int version : {29, 27}) {
    SCOPED_TRACE(version);
    MapData map = Read(FixedWithBlocks(version, true).Build());
    ASSERT_EQ(map.reading, MapReading::kFixed);
    // The 1.x blocks are the first 33 bytes of the 2.x ones.
    MapBuilder expected(27);
    expected.Fixed().Size(20);
    Bytes a = Pattern(35, 1), e = Pattern(35, 0x40), f = Pattern(35, 0x80);
    e[0] = 0x03;
    f[0] = 0xEF;
    a.resize(33);
    e.resize(33);
    f.resize(33);
    WithFixedObjects(expected.BlockA(a).BlockE(e).BlockF(f).Trailer(5, 6));
    const Bytes written = WriteMapBytes(map, 1);
    EXPECT_EQ(written, expected.Build());
    EXPECT_EQ(Read(written).reading, MapReading::kFixed);
  }
}

// An editors' 2.x map whose artifact sets are led and followed by version
// words other than 0: the 1.x conversion keeps them, and reads back as the
// counted structures.
TEST_F(TwoReadingsTest, WriteVersion1OfAnEditorsMapKeepsTheWordsAroundTheArtifactSets) {
  MapBuilder b(29);
  b.Size(20).ArtifactSets({3, 248, Pattern(31, 9)}, {4, 248, Pattern(31, 11)});
  b.AiArtifact(7, 2).AiSpellTables(5, {{1, 1}}, 6, {});
  MapData map = Read(b.Build());
  ASSERT_EQ(map.reading, MapReading::kEditors);
  MapData converted = Read(WriteMapBytes(map, 1));
  EXPECT_EQ(converted.reading, MapReading::kEditors);
  MapBuilder expected(27);
  Bytes bits1 = Pattern(31, 9), bits2 = Pattern(31, 11);
  bits1.resize(29);
  bits2.resize(29);
  expected.Size(20).ArtifactSets({3, 232, bits1}, {4, 232, bits2});
  expected.AiArtifact(7, 2).AiSpellTables(5, {{1, 1}}, 6, {});
  EXPECT_EQ(WriteMapBytes(map, 1), expected.Build());
  EXPECT_EQ(ConversionFault(map), "");
}

// ---- The piece copy across the layouts -----------------------------------------

void CopyWholeMap(MapData& target, MapData& source) {
  for (MapData* m : {&target, &source}) {
    m->copyLevel = 0;
    m->copyRect = {m->size / 2, 0, m->size / 2, m->size};
  }
  CopyPiece(target, source);
}

TEST_F(TwoReadingsTest, ACopyIntoAnEditorsMapGivesObjectsTheEditorsVersions) {
  const Pos p{10, 10, 0};
  MapBuilder fixed(29);
  fixed.Fixed().Size(20);
  fixed.Add(NameObject(p, type1x::kEvent, "Ambush").Version(0))
      .Add(MineObject(p, {}).Version(0))
      .Add(OwnedBuildingObject(p, type1x::kLighthouse, {}).Version(0))
      .Add(ScrollObject(p, 124).Version(0))
      .Add(PlainObject(p, 27, 1).Version(5));  // a ferry, plain in the fixed layout
  MapData source = Read(fixed.Build());
  ASSERT_EQ(source.reading, MapReading::kFixed);
  MapData target = Read(MapBuilder(29).Size(20).Build());
  ASSERT_EQ(target.reading, MapReading::kEditors);
  CopyWholeMap(target, source);
  ASSERT_EQ(target.objects.size(), 5u);
  const int16_t expected[] = {1, 2, 2, 1, 0};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(target.objects[i].objectValue, expected[i]) << i;
  const MapData back = Read(WriteMapBytes(target));
  EXPECT_EQ(back.reading, MapReading::kEditors);
  ASSERT_EQ(back.objects.size(), 5u);
  EXPECT_EQ(back.objects[0].RecordAs<NameRecord>()->name, "Ambush");

  // Records the editors' layout cannot hold stop the copy.
  RandomMonsterRec unbounded;
  unbounded.kept2 = -1;
  Object monster = RandomMonsterObject(p, unbounded);
  for (uint8_t b : {7, 0, 0, 0}) monster.record.push_back(b);
  std::array<uint8_t, 25> spells{};
  spells[0] = 2;
  Object shrine = ShrineObject(p, spells);
  shrine.record[0] = 0;
  const struct {
    const char* label;
    Object object;
    std::string why;
  } kRefused[] = {
      {"a random monster's greatest number after a negative least", monster,
       "its greatest number 7 follows a negative least number"},
      {"a spell set that begins with 0", shrine,
       "its spell set begins with 0, which the editors' layout reads as a set of 23 bytes"},
      {"an event of version 1",
       MineObject(p,
                  [] {
                    MineRec r;
                    r.timed.push_back(Event().Id(0x20001).Name("t"));
                    return r;
                  }()),
       "its ARMY_TIMED event has the ID 0x00020001, of event version 1"},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.label);
    MapData from = Read(MapBuilder(29).Fixed().Size(20).Add(c.object).Build());
    ASSERT_EQ(from.reading, MapReading::kFixed);
    MapData to = Read(MapBuilder(29).Size(20).Build());
    const Stop s = StopOf([&] { CopyWholeMap(to, from); });
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.message.find("cannot be copied from a map of the fixed layout into one of the "
                             "editors' layout: " +
                             c.why),
              std::string::npos)
        << s.message;
  }
}

TEST_F(TwoReadingsTest, ACopyIntoAFixedLayoutMapRefusesRecordsItCannotHold) {
  const Pos p{10, 10, 0};
  const struct {
    const char* label;
    Object object;
    std::string why;
  } kCases[] = {
      {"a lighthouse of version 1", VersionedOwnedBuildingObject(p, 36, "lighthouse", 1, {}),
       "its record is of version 1, and the fixed layout lays out version 2"},
      {"an event trigger of version 0", VersionedNameObject(p, 23, "event_trigger", std::nullopt),
       "its record of version 0 is not the record the fixed layout gives its type"},
      {"a ferry with a name", VersionedNameObject(p, 27, "ferry", "f"),
       "its record of version 1 is not the record the fixed layout gives its type"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    MapData source = Read(MapBuilder(29).Size(20).Add(c.object).Build());
    ASSERT_EQ(source.reading, MapReading::kEditors);
    MapData target = Read(MapBuilder(29).Fixed().Size(20).Placed(FixedPlaced("x", 1, 1)).Build());
    ASSERT_EQ(target.reading, MapReading::kFixed);
    const Stop s = StopOf([&] { CopyWholeMap(target, source); });
    EXPECT_EQ(s.status, 1);
    EXPECT_NE(s.message.find("cannot be copied from a map of the editors' layout into one of the "
                             "fixed layout: " +
                             c.why),
              std::string::npos)
        << s.message;
  }
  // An editors' object in the version the fixed layout describes goes over.
  MapData source = Read(MapBuilder(29).Size(20).Add(SignObject(p, "hello")).Build());
  MapData target = Read(MapBuilder(29).Fixed().Size(20).Placed(FixedPlaced("x", 1, 1)).Build());
  CopyWholeMap(target, source);
  const MapData back = Read(WriteMapBytes(target));
  EXPECT_EQ(back.reading, MapReading::kFixed);
  ASSERT_EQ(back.objects.size(), 1u);
  EXPECT_EQ(back.objects[0].RecordAs<NameRecord>()->name, "hello");
}

}  // namespace
}  // namespace mw::fx
