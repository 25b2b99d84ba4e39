// Whole runs with -wd: the example campaign decorated and read back, the same
// clock giving the same result, -w without d adding nothing.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>

#include "base/console.h"
#include "base/files.h"
#include "campaign/loader.h"
#include "edit/marker.h"
#include "fixture/builder.h"
#include "fixture/example.h"
#include "fixture/run_in_process.h"

namespace mw::fx {
namespace {

constexpr std::time_t kFixedTime = 1700000000;

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The cells of a map painted with cobblestone road (third byte 3), the
// ground the decorator covers.
size_t MarkedCells(const MapData& m) {
  size_t n = 0;
  for (int level = 0; level < m.levels; ++level) {
    for (const CellView& cell : m.cells[static_cast<size_t>(level)]) {
      if (!cell.empty() && cell[2] == 3) ++n;
    }
  }
  return n;
}

class DecoratedWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(Demo(), ExampleCampaign());
    SetMarkerClock([] { return kFixedTime; });
  }
  void TearDown() override { SetMarkerClock(nullptr); }
  std::string Demo() const { return dir_.File("demo.h4c"); }
  std::string Result() const { return dir_.File("demo1.h4c"); }
  TempDir dir_;
};

TEST_F(DecoratedWriteTest, TheExampleIsDecoratedAndReadsBack) {
  ASSERT_EQ(RunInProcess({"-w", Demo()}).status, 0);
  const CampaignFile plain = LoadQuietly(Result());

  const RunResult r = RunInProcess({"-wd", Demo()});
  ASSERT_EQ(r.status, 0) << r.out;
  const CampaignFile back = LoadQuietly(Result());
  ASSERT_EQ(back.maps.size(), 2u);
  // Map 0 holds the painted patch, map 1 none.
  const size_t added = back.maps[0].objects.size() - plain.maps[0].objects.size();
  ASSERT_GT(added, 0u);
  EXPECT_EQ(back.maps[1].objects.size(), plain.maps[1].objects.size());
  EXPECT_NE(
      r.out.find(Format("\nDecorating\n Map 0: %zu decorations covering %zu cells marked with "
                        "cobblestone road\n Map 1: no open cells, no decorations\nSaving",
                        added, MarkedCells(plain.maps[0]))),
      std::string::npos)
      << r.out;
  // The road stays under the decorations: the marked ground can be painted
  // over again in the editor.
  EXPECT_GT(MarkedCells(plain.maps[0]), 0u);
  EXPECT_EQ(MarkedCells(back.maps[0]), MarkedCells(plain.maps[0]));

  // The decorations follow the objects the plain write holds, as plain
  // objects of the 1.x numbering standing on the painted patch.
  const MapData& m = back.maps[0];
  for (size_t i = 0; i < plain.maps[0].objects.size(); ++i) {
    EXPECT_EQ(m.objects[i].modelName, plain.maps[0].objects[i].modelName) << i;
  }
  for (size_t i = plain.maps[0].objects.size(); i < m.objects.size(); ++i) {
    SCOPED_TRACE(i);
    const MapObject& o = m.objects[i];
    EXPECT_EQ(o.type, 20);
    EXPECT_EQ(o.recordKind, RecordKind::kNone);
    EXPECT_EQ(o.typeName, "decorative");
    EXPECT_GE(o.row() + 1, 4);
    EXPECT_LE(o.row() + 1, 8);
    EXPECT_GE(o.column() + 1, 15);
    EXPECT_LE(o.column() + 1, 22);
  }

  // Read again by the tool without a message; the dump lists every decoration.
  const RunResult d = RunInProcess({"-d", Result()});
  ASSERT_EQ(d.status, 0) << d.out;
  EXPECT_EQ(d.out.find("Error"), std::string::npos) << d.out;
  EXPECT_EQ(d.out.find("Unknown"), std::string::npos) << d.out;
  const Bytes dumpBytes = ReadFile(dir_.File("demo1.txt"));
  const std::string dump(dumpBytes.begin(), dumpBytes.end());
  const Bytes plainDumpBytes = [&] {
    RunInProcess({"-d", Demo()});
    return ReadFile(dir_.File("demo.txt"));
  }();
  const std::string plainDump(plainDumpBytes.begin(), plainDumpBytes.end());
  EXPECT_EQ(Occurrences(dump, ", decorative, ") - Occurrences(plainDump, ", decorative, "), added);
}

TEST_F(DecoratedWriteTest, TheSameClockGivesTheSameDecorations) {
  ASSERT_EQ(RunInProcess({"-wd", Demo()}).status, 0);
  const Bytes first = ReadFile(Result());
  ASSERT_EQ(RunInProcess({"-wd", Demo()}).status, 0);
  EXPECT_EQ(ReadFile(Result()), first);

  // Another second of the clock: another marker and other decorations.
  SetMarkerClock([] { return kFixedTime + 1; });
  ASSERT_EQ(RunInProcess({"-wd", Demo()}).status, 0);
  const CampaignFile a = [&] {
    WriteFile(dir_.File("first1.h4c"), first);
    return LoadQuietly(dir_.File("first1.h4c"));
  }();
  const CampaignFile b = LoadQuietly(Result());
  const auto names = [](const MapData& m) {
    std::vector<std::string> v;
    for (const MapObject& o : m.objects) v.push_back(o.modelName);
    return v;
  };
  EXPECT_NE(names(a.maps[0]), names(b.maps[0]));
}

TEST_F(DecoratedWriteTest, WithoutTheDecoratorNothingIsAdded) {
  const RunResult r = RunInProcess({"-w", Demo()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("Decorating"), std::string::npos) << r.out;
  const CampaignFile back = LoadQuietly(Result());
  for (const MapObject& o : back.maps[0].objects) {
    EXPECT_NE(o.modelName.rfind("trees.", 0), 0u) << o.modelName;
  }
}

}  // namespace
}  // namespace mw::fx
