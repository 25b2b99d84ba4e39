// Whole runs that change a campaign and write the result: event placement and
// the marker on every run, -c, -ac and -w together, and the result read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/console.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"

namespace mw::fx {
namespace {

namespace fs = std::filesystem;

int ObjectsAtOrigin(const MapData& map) {
  return static_cast<int>(
      std::count_if(map.objects.begin(), map.objects.end(),
                    [](const MapObject& o) { return o.x == 0 && o.y == 0 && o.level == 0; }));
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class EditRunTest : public testing::Test {
 protected:
  void SetUp() override { WriteFile(Demo(), ExampleCampaign()); }
  std::string Demo() const { return dir_.File("demo.h4c"); }
  TempDir dir_;
};

TEST_F(EditRunTest, ResultOfTheExampleLoadsAgainAndShowsWhatPlacementAdded) {
  const RunResult w = RunInProcess({"-w", Demo()});
  ASSERT_EQ(w.status, 0) << w.out;
  const std::string result = dir_.File("demo1.h4c");

  const RunResult d = RunInProcess({"-d", result});
  ASSERT_EQ(d.status, 0) << d.out;
  EXPECT_EQ(d.out.find("Error"), std::string::npos) << d.out;
  EXPECT_EQ(d.out.find("Unknown"), std::string::npos) << d.out;
  const Bytes dumpBytes = ReadFile(dir_.File("demo1.txt"));
  const std::string dump(dumpBytes.begin(), dumpBytes.end());
  // In each of the two maps: the army at 12,18 (class 3) gets twenty triggers
  // and a placed event, the dwelling at 14,20 (class 2) nine and one; their
  // events carry the names made from their positions.
  for (const char* name : {"KRT_Auto_Event_013_019_0", "KRT_Auto_Event_015_021_0"}) {
    SCOPED_TRACE(name);
    EXPECT_GE(Occurrences(dump, name), 2u);
  }
  const CampaignFile back = LoadQuietly(result);
  const CampaignFile original = LoadQuietly(Demo());
  ASSERT_EQ(back.maps.size(), 2u);
  for (size_t i = 0; i < back.maps.size(); ++i) {
    SCOPED_TRACE(i);
    const MapData& m = back.maps[i];
    EXPECT_EQ(m.objects.size(), original.maps[i].objects.size() + 20 + 9 + 1);
    EXPECT_EQ(m.placed.size(), original.maps[i].placed.size() + 2);
    // The dwelling was treated after the army: its event comes first.
    EXPECT_EQ(m.placed[m.placed.size() - 2].name, "KRT_Auto_Event_015_021_0");
    EXPECT_EQ(m.placed.back().name, "KRT_Auto_Event_013_019_0");
    EXPECT_EQ(m.placed.back().root->name, "gosub");
    EXPECT_EQ(m.placed.back().root->text, "KRT_Auto_Event_013_019_0");
    EXPECT_EQ(ObjectsAtOrigin(m), 1) << "one marker";
  }
}

TEST_F(EditRunTest, RunningOnItsOwnResultKeepsOneMarker) {
  ASSERT_EQ(RunInProcess({"-w", Demo()}).status, 0);
  ASSERT_EQ(RunInProcess({"-w", dir_.File("demo1.h4c")}).status, 0);
  const CampaignFile once = LoadQuietly(dir_.File("demo1.h4c"));
  const CampaignFile twice = LoadQuietly(dir_.File("demo11.h4c"));
  for (size_t i = 0; i < twice.maps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ObjectsAtOrigin(twice.maps[i]), 1);
    // The renamed events still begin with the template, so the second run
    // rings the two objects again; only the marker is not added twice.
    EXPECT_EQ(twice.maps[i].objects.size(), once.maps[i].objects.size() + 20 + 9);
  }
}

TEST_F(EditRunTest, ClearingReachesTheResult) {
  WriteFile(dir_.File("s.c"), {'i', 'n', 't', ' ', 'x', ';'});  // compiles to nothing
  const RunResult r = RunInProcess({"-ac", "-w", Demo(), dir_.File("s.c")});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\nProcessing Script ... "), std::string::npos);
  const CampaignFile original = LoadQuietly(Demo());
  const CampaignFile back = LoadQuietly(dir_.File("demo1.h4c"));
  for (size_t i = 0; i < back.maps.size(); ++i) {
    SCOPED_TRACE(i);
    const MapData& m = back.maps[i];
    EXPECT_TRUE(m.timed.empty());
    EXPECT_TRUE(m.triggerable.empty());
    EXPECT_TRUE(m.continuous.empty());
    // The placed events are kept as they were; nothing is left to ring.
    ASSERT_EQ(m.placed.size(), original.maps[i].placed.size());
    for (size_t k = 0; k < m.placed.size(); ++k) {
      EXPECT_EQ(m.placed[k].name, original.maps[i].placed[k].name);
      EXPECT_EQ(m.placed[k].root->name, original.maps[i].placed[k].root->name);
    }
    EXPECT_EQ(m.objects.size(), original.maps[i].objects.size() + 1) << "the marker";
    for (const MapObject& o : m.objects) {
      if (o.typeName == "event_trigger" && !(o.x == 0 && o.y == 0)) {
        EXPECT_EQ(o.RecordAs<NameRecord>()->name, "") << "triggers name no event";
      }
    }
  }
}

TEST_F(EditRunTest, UnknownTypeStopsClearingButNotTheDump) {
  const std::string file = dir_.File("odd.h4c");
  WriteFile(file, SingleMapFile(MapBuilder(28).Add(UnknownObject({3, 4, 0})).Build()));
  WriteFile(dir_.File("s.c"), {});
  EXPECT_EQ(RunInProcess({"-d", file}).status, 0);
  const RunResult r = RunInProcess({"-ac", "-w", file, dir_.File("s.c")});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.ends_with("\n*** Error *** Unknown Description of Object" +
                              std::string(fx::kNoneWritten) + kPrompt))
      << r.out;
  EXPECT_FALSE(fs::exists(dir_.File("odd1.h4c")));
}

TEST_F(EditRunTest, OldFormatRefusedForTheNewMapLeavesNoFile) {
  // The example's 2.x map holds an object of type 17, which 1.x lacks.
  const auto before = dir_.Listing();
  const RunResult r = RunInProcess({"-wv1", Demo()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\n*** Error *** New Type of Object found. Map cannot be written in Old "
                       "map format"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir_.Listing(), before);
}

TEST_F(EditRunTest, CopiedPieceReachesTheResult) {
  // All defaults: the second campaign's map 0, level 0, replaces the main
  // campaign's map 0, level 0 (both 36 x 36, one level).
  const std::string second = dir_.File("piece.h4c");
  MapBuilder piece(27);
  piece.Add(SignObject({20, 10, 0}, "copied")).Add(PlainObject({18, 18, 0}, 2));
  WriteFile(second, SingleMapFile(piece.Build()));
  const RunResult r = RunInProcess({"-c", "-w", Demo(), second});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\nCopying ... done"), std::string::npos) << r.out;

  const CampaignFile back = LoadQuietly(dir_.File("demo1.h4c"));
  const CampaignFile source = LoadQuietly(second);
  const MapData& m = back.maps[0];
  ASSERT_EQ(m.objects.size(), 3u) << "the two copied objects and the marker";
  EXPECT_EQ(m.objects[0].x, 20);
  EXPECT_EQ(m.objects[0].RecordAs<NameRecord>()->name, "copied");
  EXPECT_EQ(ObjectsAtOrigin(m), 1);
  for (int y = 1; y <= m.size; ++y) {
    for (int x = 1; x <= m.size; ++x) {
      const CellView a = m.Cell(0, y, x), b = source.maps[0].Cell(0, y, x);
      ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << x << "," << y;
    }
  }
  // Map 1 is not touched by the copy.
  EXPECT_EQ(back.maps[1].objects.size(), LoadQuietly(Demo()).maps[1].objects.size() + 30);
}

}  // namespace
}  // namespace mw::fx
