// Verifying: maps that lay out again byte for byte, a difference planted in
// each part of the layout and found there, the report's lines, and whole runs
// that write no file.
#include "driver/verify.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/run_in_process.h"

namespace mw {
namespace {

using fx::Bytes;
using fx::kNoneWritten;
using fx::kPrompt;
using fx::MapBuilder;

// A map with something in every part: a timed event, a bonus record with an
// entry, blocks, three objects, terrain cells of two kinds, a row block.
MapBuilder RichMap() {
  MapBuilder m(29);
  m.Size(12).Levels(1).Players(2).Name("Ford");
  m.Timed(fx::Event().Message("Day one").Body(fx::sc::Text("Hello")));
  m.SetBonus(0, fx::Bonus{3, true, 4, {fx::BonusEntry::M()}});
  m.BlocksValue(5).AiArtifact(7, 1);
  m.Add(fx::PlainObject({2, 3, 0}, 4, 232));
  m.Add(fx::NameObject({4, 5, 0}, fx::type1x::kEvent, "Guard"));
  m.Add(fx::PlainObject({6, 7, 0}, 4, 232));
  m.CellGenerator([](int, int x, int y) {
    fx::Cell c;
    c.head[0] = static_cast<uint8_t>((x + y) % 3);
    if (x == y) c.q.push_back({1, 2, 3, 4});
    return c;
  });
  Bytes row(fx::RowBlockLength(12));
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i);
  m.RowBlock(0, row);
  return m;
}

class VerifyTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }

  // Loads the map as the loader does and returns it.
  MapData& Load(const Bytes& map) {
    campaign_ = CampaignFile{};
    fx::WriteFile(dir_.File("m.h4c"), fx::SingleMapFile(map));
    LoadCampaign(campaign_, dir_.File("m.h4c"));
    return campaign_.maps.at(0);
  }

  std::ostringstream console_;
  fx::TempDir dir_;
  CampaignFile campaign_;
};

TEST_F(VerifyTest, MapsAsBuiltAreIdentical) {
  for (int version : {27, 28, 29, 30}) {
    SCOPED_TRACE(version);
    Bytes bytes = MapBuilder(version).Size(36).Players(3).Build();
    for (const Bytes& map : {bytes, version >= 29 ? RichMap().Build() : bytes}) {
      const MapVerdict v = VerifyMap(Load(map));
      EXPECT_TRUE(v.identical);
      EXPECT_EQ(v.readSize, map.size());
      EXPECT_EQ(v.writtenSize, map.size());
      EXPECT_EQ(VerdictText(3, v),
                "\nMap 3: identical (" + std::to_string(map.size()) + " bytes, editors' layout)");
    }
  }
}

// A change of the model after the load stands for a map the tool does not
// reproduce: each is found at its first changed byte, in its part.
TEST_F(VerifyTest, PlantedDifferenceIsFoundInItsPart) {
  const fx::MapImage image = RichMap().Assemble();
  const struct {
    const char* label;
    std::function<void(MapData&)> plant;
    const char* part;
    int64_t object;
    size_t from, to;  // the part's range in the built map
  } kCases[] = {
      {"map name", [](MapData& m) { m.name = "Fork"; }, "header", -1, 0, image.eventsAt},
      {"event message", [](MapData& m) { m.timed.at(0).message = "Day two"; }, "events", -1,
       image.eventsAt, image.bonusesAt},
      {"bonus value", [](MapData& m) { m.bonuses[0].value = 9; }, "bonus records", -1,
       image.bonusesAt, image.settingsAt},
      {"blocks value", [](MapData& m) { m.blocksValue = 6; }, "rule blocks", -1, image.settingsAt,
       image.objectCountAt},
      {"object count", [](MapData& m) { m.objects.pop_back(); }, "objects", -1, image.objectCountAt,
       image.objectAt.at(0)},
      {"object subtype", [](MapData& m) { m.objects.at(1).subtype = 3; }, "object", 1,
       image.objectAt.at(1), image.objectAt.at(2)},
      {"last object", [](MapData& m) { m.objects.at(2).y = 9; }, "object", 2, image.objectAt.at(2),
       image.terrainAt},
      {"terrain cell",
       [](MapData& m) {
         // The first cell of row 6 takes the bytes of its right neighbour.
         const int first = 1;
         m.cells[0][m.CellIndex(6, first)] = m.cells[0][m.CellIndex(6, first + 1)];
       },
       "terrain", -1, image.terrainAt, image.rowBlockAt},
      {"row block", [](MapData& m) { m.rowBlock.at(10) ^= 0x80; }, "row block", -1,
       image.rowBlockAt, image.bytes.size()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    MapData& map = Load(image.bytes);
    c.plant(map);
    const MapVerdict v = VerifyMap(map);
    ASSERT_FALSE(v.identical);
    EXPECT_EQ(v.part, c.part);
    EXPECT_EQ(v.object, c.object);
    EXPECT_GE(v.offset, c.from);
    EXPECT_LT(v.offset, c.to);
    EXPECT_EQ(v.readSize, image.bytes.size());
    // The bytes shown are those at the offset, and the first of them differ.
    ASSERT_FALSE(v.read.empty());
    for (size_t i = 0; i < v.read.size(); ++i) EXPECT_EQ(v.read[i], image.bytes[v.offset + i]);
    ASSERT_FALSE(v.written.empty());
    EXPECT_NE(v.read[0], v.written[0]);
    if (c.object >= 0) {
      EXPECT_EQ(v.objectType, map.objects.at(static_cast<size_t>(c.object)).type);
    }
  }
}

TEST_F(VerifyTest, ReportLinesNameThePartAndShowBothSides) {
  MapVerdict v;
  v.identical = false;
  v.readSize = 300;
  v.writtenSize = 302;
  v.offset = 120;
  v.part = "object";
  v.object = 4;
  v.objectType = 25;
  v.read = {0x0a, 0x00, 0xff};
  v.written = {};
  EXPECT_EQ(VerdictText(1, v),
            "\nMap 1: differs at offset 120, in object 4 (type 25) (read 300 bytes, written 302, "
            "editors' layout)"
            "\n  read    : 0a 00 ff\n  written : (end of map)");
  v.object = -1;
  v.part = "bonus records";
  v.written = {1};
  EXPECT_EQ(VerdictText(0, v),
            "\nMap 0: differs at offset 120, in the bonus records (read 300 bytes, written 302, "
            "editors' layout)"
            "\n  read    : 0a 00 ff\n  written : 01");
}

TEST_F(VerifyTest, CampaignStatusIsOneWhenAnyMapDiffers) {
  Bytes file = fx::CampaignBuilder().Map(RichMap().Build()).Map(MapBuilder(28).Build()).Build();
  fx::WriteFile(dir_.File("c.h4c"), file);
  LoadCampaign(campaign_, dir_.File("c.h4c"));
  console_.str("");
  EXPECT_EQ(VerifyCampaign(campaign_), 0);
  campaign_.maps[1].rowBlock.at(0) ^= 1;
  console_.str("");
  EXPECT_EQ(VerifyCampaign(campaign_), 1);
  const std::string out = console_.str();
  EXPECT_TRUE(out.starts_with("\nVerifying\nMap 0: identical (")) << out;
  EXPECT_NE(out.find("\nMap 1: differs at offset "), std::string::npos) << out;
  EXPECT_NE(out.find("in the row block"), std::string::npos) << out;
}

// A whole run: the console report of the load, one line per map, no file
// written whatever else the command line asks for.
TEST(VerifyRunTest, VerifyRunWritesNoFile) {
  fx::TempDir dir;
  const Bytes first = RichMap().Build();
  const Bytes second = MapBuilder(28).Size(36).Build();
  fx::WriteFile(dir.File("castle.h4c"), fx::CampaignBuilder().Map(first).Map(second).Build());
  const fx::RunResult r =
      fx::RunInProcess({"--verify", "-d", "-p", "-w", "--preview", dir.File("castle.h4c")});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(
      r.out.find("\n Map 1 ... done\nVerifying\nMap 0: identical (" + std::to_string(first.size()) +
                 " bytes, editors' layout)\nMap 1: identical (" + std::to_string(second.size()) +
                 " bytes, editors' layout)\n"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Listing(), std::vector<std::string>{"castle.h4c"});
  // ... and it says that those outputs were not made; a plain verify run does not.
  EXPECT_NE(r.out.find("\n*** Warning *** --verify compares and writes no file: -d -p -w "
                       "--preview ignored\n"),
            std::string::npos)
      << r.out;
  const fx::RunResult plain = fx::RunInProcess({"--verify", dir.File("castle.h4c")});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out.find("*** Warning"), std::string::npos) << plain.out;

  fx::WriteFile(dir.File("castle.h4c"), {'N', 'O', 'T'});
  const fx::RunResult refused = fx::RunInProcess({"--verify", dir.File("castle.h4c")});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.out.ends_with("\nNot H4 map" + std::string(kNoneWritten) + kPrompt))
      << refused.out;
}

}  // namespace
}  // namespace mw
