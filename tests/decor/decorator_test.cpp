// The decorator on maps built with the fixture builder: what it covers, what it
// chooses (against a plain model of the scan written from the rules, with bool
// grids and the catalogue's own accessors), where the decorations are stored,
// their types in both formats, and the maps it leaves alone.
#include "decor/decorator.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "base/console.h"
#include "base/random.h"
#include "campaign/loader.h"
#include "fixture/builder.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

// Builds small maps from painting rules, runs the decorator on them and compares the stored
// objects with cells and choices worked out separately. A Painter gives each cell a Paint or
// nothing, PaintedMap turns it into a map builder, and Loaded reads the built bytes back as
// MapData. From the objects in m.decorations, EntryOf and CoveredCells lead back to catalogue
// entries and grid cells. ModelScan makes the same choices in plain code. Both scans draw from one
// generator shared by the process, so a test must seed it again before each run it compares.
struct Paint {
  uint8_t code;
  uint8_t bit = 0;
};
// The terrain of the cell (x, y) of a level, or nothing for a cell not
// painted for decoration.
using Painter = std::function<std::optional<Paint>(int level, int x, int y)>;

// The builder is returned rather than its bytes so that a test can still add objects before
// calling Build().
MapBuilder PaintedMap(int version, int16_t size, uint8_t levels, Painter paint) {
  MapBuilder b(version);
  b.Size(size).Levels(levels);
  // The painter is captured by value because the builder keeps this generator after the function
  // has returned.
  b.CellGenerator([paint](int level, int x, int y) {
    const std::optional<Paint> p = paint(level, x, y);
    // Unpainted cells still carry a terrain, so only the mark keeps them bare.
    return p ? TerrainCell(p->code, p->bit) : TerrainCell(1, 0, false);
  });
  return b;
}

MapData Loaded(const Bytes& bytes) {
  MapData m;
  // ReadMap takes its input from m.bytes, so they have to be in place before the call.
  m.bytes = bytes;
  ReadMap(m);
  return m;
}

// A painted rectangle: columns x0..x1, rows y0..y1 of one level.
Painter Rectangle(int level, int x0, int x1, int y0, int y1, Paint p) {
  // Both ends of each range count, so x0 = x1 = 10 with y0 = y1 = 20 paints exactly one cell. The
  // bounds are captured by copy, as the painter outlives this call.
  return [=](int l, int x, int y) -> std::optional<Paint> {
    if (l == level && x >= x0 && x <= x1 && y >= y0 && y <= y1) return p;
    return std::nullopt;
  };
}

// The catalogue entry an object was made from (entries that share a name
// share their footprint).
const Decoration& EntryOf(const MapObject& o) {
  const Decoration* found = nullptr;
  for (const Decoration& d : DecorationTable()) {
    // The type is left out of the match because it depends on the map's format: the same entry can
    // be stored as 20 or as 22. Name, subtype and variant stay the same in both.
    if (d.disabled || d.modelName != o.modelName || d.subtype != o.subtype ||
        d.variant != o.variant) {
      continue;
    }
    // Several slots may match. That is harmless here as long as their footprints agree, because
    // callers use the result for its footprint.
    if (found) {
      EXPECT_EQ(found->footprint, d.footprint) << o.modelName;
    }
    found = &d;
  }
  EXPECT_NE(found, nullptr) << o.modelName;
  // Without a match the failure is already recorded, and slot 0 merely gives the caller a valid
  // reference to go on with.
  return found ? *found : DecorationTable()[0];
}

// The grid cells (level, X, Y) a decoration object covers.
std::vector<std::tuple<int, int, int>> CoveredCells(const MapObject& o) {
  std::vector<std::tuple<int, int, int>> cells;
  const Decoration& d = EntryOf(o);
  for (int r = 0; r < kFootprintSide; ++r) {
    const auto row = d.FootprintRow(r);
    for (int c = 0; c < kFootprintSide; ++c) {
      // Stored positions are one less than grid positions, hence the + 1. An object with row 19
      // and column 9 has its anchor at X 10, Y 20, and column 2 of its footprint row 1 is the cell
      // X 12, Y 21.
      if (row[static_cast<size_t>(c)])
        cells.emplace_back(o.level, o.column() + 1 + c, o.row() + 1 + r);
    }
  }
  return cells;
}

// The number of distinct cells the map's decorations cover.
size_t CoveredCount(const MapData& m) {
  // A set counts a cell once even if two decorations cover it, which can happen when the fallback
  // to a set's last entry places a model that does not fit.
  std::set<std::tuple<int, int, int>> covered;
  for (const MapObject& o : m.decorations) {
    for (const auto& cell : CoveredCells(o)) covered.insert(cell);
  }
  return covered.size();
}

// ---- A plain model of the scan ------------------------------------------------------

struct Anchor {
  // Positions are grid positions, one more than the stored row and column. The list keeps the
  // order of placement, since the test compares it with m.decorations index by index.
  int level, x, y;
  const Decoration* decoration;
};

// The decorations of `m` as the rules describe the scan, drawing from the
// process's generator as it goes.
std::vector<Anchor> ModelScan(const MapData& m) {
  constexpr int n = kGridSize;
  // Both levels start out closed, and only painted cells are opened below. Cells outside the map,
  // and level 1 of a map with one level, therefore stay closed without a check of their own.
  std::vector<bool> closed(2 * n * n, true);
  std::vector<int> code(2 * n * n, 0), bit(2 * n * n, 0);
  const auto at = [](int level, int x, int y) { return (level * n + y) * n + x; };
  for (int level = 0; level < m.levels; ++level) {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Cell takes the row before the column, the reverse of the at helper, so x and y must not
        // be swapped to look alike.
        const CellView cell = m.Cell(level, y, x);
        if (cell.empty() || cell[2] != 3) continue;
        closed[at(level, x, y)] = false;
        // The low five bits of the first byte hold the terrain code, so values up to 31 can turn
        // up here, beyond the last code that has a set.
        code[at(level, x, y)] = cell[0] & 31;
        bit[at(level, x, y)] = cell[1] & 1;
      }
    }
  }
  std::vector<Anchor> anchors;
  for (int level = 0; level < 2; ++level) {
    // Columns form the outer loop and rows the inner one. The order is part of the result: each
    // placement uses up one draw and closes cells for those that follow, so swapping the loops
    // would change the choices.
    for (int x = 0; x < n; ++x) {
      for (int y = 0; y < n; ++y) {
        if (closed[at(level, x, y)]) continue;
        const int t = code[at(level, x, y)];
        const int j = bit[at(level, x, y)];
        // The code is tested first because asking for a set above 18 ends the run. A cell skipped
        // here stays open and uses no draw, which keeps the random sequence in step.
        if (t > 18 || DecorationSet(t, j).Count() == 0) continue;
        const DecSet& set = DecorationSet(t, j);
        bool mask[6][6];
        for (int r = 0; r < 6; ++r) {
          for (int c = 0; c < 6; ++c) {
            // A footprint cell off the grid counts as closed. The bounds come first so that at()
            // is not used with a position outside the vectors.
            mask[r][c] = x + c >= n || y + r >= n || closed[at(level, x + c, y + r)];
          }
        }
        std::vector<int> w(static_cast<size_t>(set.Count()));
        int total = 0;
        for (int k = 0; k < set.Count(); ++k) {
          bool fits = true;
          for (int r = 0; r < 6; ++r) {
            const auto row = set[k].FootprintRow(r);
            for (int c = 0; c < 6; ++c) fits = fits && !(row[static_cast<size_t>(c)] && mask[r][c]);
          }
          // An entry that does not fit keeps its position k with a weight of 0 instead of being
          // removed, so k still indexes the set afterwards.
          w[static_cast<size_t>(k)] = fits ? set[k].DoesSupportType(t, j) : 0;
          total += w[static_cast<size_t>(k)];
        }
        // The draw, 0 to 32767, is scaled to the range 0 to total. With weights 17, 0 and 25 the
        // total is 42, and a draw of 16384 gives a rest of about 21. The first entry takes 17 off,
        // leaving about 4, the second takes nothing, and 25 exceeds 4, so k = 2 is chosen.
        float rest = static_cast<float>(DrawRandom()) * static_cast<float>(total) / 32767.0f;
        int chosen = -1;
        for (int k = 0; k < set.Count() && chosen < 0; ++k) {
          // The comparison is strict, so an entry with weight 0 cannot be picked here, not even
          // when the draw is 0.
          if (static_cast<float>(w[static_cast<size_t>(k)]) > rest) {
            chosen = k;
          } else {
            rest -= static_cast<float>(w[static_cast<size_t>(k)]);
          }
        }
        // A draw of 32767 leaves the rest equal to the total. With weights 17, 0 and 25 it goes
        // from 42 to 25, and 25 is not greater than 25, so no entry is picked and the last one is
        // used whether it fits or not.
        if (chosen < 0) chosen = set.Count() - 1;
        const Decoration& d = set[chosen];
        anchors.push_back({level, x, y, &d});
        for (int r = 0; r < 6; ++r) {
          const auto row = d.FootprintRow(r);
          for (int c = 0; c < 6; ++c) {
            // The bounds are tested again because the fallback entry may reach past the edge of
            // the grid. Footprint cells out there are dropped.
            if (row[static_cast<size_t>(c)] && x + c < n && y + r < n)
              closed[at(level, x + c, y + r)] = true;
          }
        }
      }
    }
  }
  return anchors;
}

class DecoratorTest : public testing::Test {
 protected:
  // Console output goes into console_, where tests can read it. Those that compare text empty it
  // first with str("").
  void SetUp() override { SetConsole(&console_, &console_); }
  // The stream is a member and dies with the fixture, so the console has to let go of it before
  // that.
  void TearDown() override { SetConsole(nullptr); }
  std::ostringstream console_;
};

// ---- Choices ----------------------------------------------------------------------------

TEST_F(DecoratorTest, ChoicesFollowTheRulesOnMixedTerrain) {
  // Every terrain code from 0 to 20 with both variant bits, and holes, on two levels.
  const Painter mixed = [](int level, int x, int y) -> std::optional<Paint> {
    if ((x + 2 * y + level) % 11 == 0) return std::nullopt;
    // The sum makes blocks of 5 columns by 7 rows with one code each: the cell X 20, Y 14 on level
    // 1 gets 4 + 2 + 3 = 9. Codes 19 and 20 lie past the last set, so some open cells must stay
    // without a decoration.
    return Paint{static_cast<uint8_t>((x / 5 + y / 7 + 3 * level) % 21),
                 static_cast<uint8_t>((x * y) % 3 == 0 ? 1 : 0)};
  };
  MapData m = Loaded(PaintedMap(29, 40, 2, mixed).Build());
  // The same map is decorated once per seed. The size check below also shows that a new run
  // replaces the earlier decorations instead of adding to them.
  for (uint32_t seed : {1u, 77u, 1700000000u}) {
    SCOPED_TRACE(seed);
    SeedRandom(seed);
    const std::vector<Anchor> expected = ModelScan(m);
    // The draw after the model's last one marks how far the sequence has moved. If the decorator
    // took one draw more or less, its next draw would differ from this one.
    const int afterModel = DrawRandom();
    SeedRandom(seed);
    const DecorationCounts counts = DecorateMap(m);
    // One draw per decoration, no more.
    EXPECT_EQ(DrawRandom(), afterModel);
    ASSERT_EQ(m.decorations.size(), expected.size());
    EXPECT_EQ(counts.placed, static_cast<int64_t>(expected.size()));
    EXPECT_GT(counts.withoutDecoration, 0);
    for (size_t i = 0; i < expected.size(); ++i) {
      const MapObject& o = m.decorations[i];
      const Anchor& a = expected[i];
      // The test stops at the first wrong position, because each later choice depends on the cells
      // closed before it.
      ASSERT_EQ(std::tuple(int{o.level}, o.column(), o.row()),
                std::tuple(a.level, a.x - 1, a.y - 1))
          << "decoration " << i;
      EXPECT_EQ(o.modelName, a.decoration->modelName) << "decoration " << i;
    }
  }
}

TEST_F(DecoratorTest, AnOpenCellBetweenClosedOnesTakesASingleCellModel) {
  // The cell (X 10, Y 20) alone is open: only models covering their anchor
  // alone fit, except when the draw is 32767, which falls back on the set's
  // last entry whatever it covers.
  const MapData base = Loaded(PaintedMap(29, 36, 1, Rectangle(0, 10, 10, 20, 20, {1, 0})).Build());
  std::optional<uint32_t> topDrawSeed;
  // The search runs until some seed gives 32767 as its first draw. It is the first draw that
  // counts, since a map with one open cell uses just one.
  for (uint32_t seed = 1; !topDrawSeed; ++seed) {
    SeedRandom(seed);
    if (DrawRandom() == kRandomMax) topDrawSeed = seed;
  }
  // None of these seeds may give 32767 first, or the footprint check would meet the set's last
  // entry, which covers more than one cell.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    MapData m = base;
    SeedRandom(seed);
    DecorateMap(m);
    ASSERT_EQ(m.decorations.size(), 1u);
    // Stored as the game reads it: row - 1 first, column - 1 second.
    EXPECT_EQ(m.decorations[0].x, 19);
    EXPECT_EQ(m.decorations[0].y, 9);
    EXPECT_EQ(EntryOf(m.decorations[0]).footprint, FootprintBit(0, 0));
  }
  MapData m = base;
  SeedRandom(*topDrawSeed);
  DecorateMap(m);
  ASSERT_EQ(m.decorations.size(), 1u);
  const DecSet& grass = DecorationSet(1, 0);
  EXPECT_EQ(m.decorations[0].modelName, grass[grass.Count() - 1].modelName);
  // If the last entry covered a single cell, an ordinary choice could pick it too and the test
  // would not show the fallback.
  EXPECT_NE(grass[grass.Count() - 1].footprint, FootprintBit(0, 0));
}

TEST_F(DecoratorTest, EveryOpenCellIsCoveredOnceAndNothingElse) {
  // Rough ground takes mountains of up to 6 x 6 cells.
  const struct {
    const char* label;
    Painter paint;
  } cases[] = {
      {"rough rectangle", Rectangle(0, 5, 30, 8, 28, {2, 0})},
      {"grass with holes",
       [](int, int x, int y) -> std::optional<Paint> {
         // One value in five of this sum leaves a hole, and the variant bit changes from column to
         // column, so neighbouring cells draw from different sets.
         if ((x * 7 + y * 3) % 5 == 0) return std::nullopt;
         return Paint{1, static_cast<uint8_t>(x % 2)};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MapData m = Loaded(PaintedMap(29, 36, 1, c.paint).Build());
    std::set<std::tuple<int, int, int>> open;
    // The painter answers for any position, so the expected cells are limited to those
    // DiamondCells gives for a map of size 36.
    for (const auto& [x, y] : DiamondCells(36)) {
      if (c.paint(0, x, y)) open.emplace(0, x, y);
    }
    // The seed must lead to no draw of 32767 on either map, because the fallback could then cover
    // closed cells and fail the checks below.
    SeedRandom(4242);
    const DecorationCounts counts = DecorateMap(m);
    EXPECT_EQ(counts.openCells, static_cast<int64_t>(open.size()));
    std::set<std::tuple<int, int, int>> covered;
    for (const MapObject& o : m.decorations) {
      for (const auto& cell : CoveredCells(o)) {
        EXPECT_TRUE(open.count(cell)) << "covers a closed cell";
        // insert reports false in second when the cell is already present, which means two
        // footprints overlap.
        EXPECT_TRUE(covered.insert(cell).second) << "covers a covered cell";
      }
    }
    EXPECT_EQ(covered, open);
    // With no overlaps, fewer decorations than open cells means that at least one of them covers
    // two cells or more.
    EXPECT_LT(m.decorations.size(), open.size()) << "no model larger than one cell was placed";
  }
}

TEST_F(DecoratorTest, APlacedDecorationClosesItsFootprintRightOfAndBelowItsAnchor) {
  MapData m = Loaded(PaintedMap(29, 40, 1, Rectangle(0, 10, 21, 20, 31, {1, 0})).Build());
  const Decoration& mountain = DecorationTable()[223];  // 11.0111.011111.01111.0011.0011
  SeedRandom(5);
  // The steps of the decorator are called one at a time so that the test can place the first model
  // itself. The grid must be prepared before PutDecoration, and the scan must follow it to find
  // those cells closed.
  PrepareDecorationGrid(m);
  PutDecoration(10, 20, 0, mountain);
  const DecorationCounts counts = PlaceDecorations();
  // DecorationCount includes the mountain put by hand, while counts.placed covers the scan alone,
  // hence the 1.
  EXPECT_EQ(DecorationCount(), 1 + counts.placed);
  StoreDecorations(m);
  std::set<std::pair<int, int>> anchors;
  for (const MapObject& o : m.decorations) anchors.emplace(o.column() + 1, o.row() + 1);
  EXPECT_TRUE(anchors.count({10, 20}));
  // Each pair is a covered cell of the mountain at (10, 20). Row 1 of its footprint is "011100"
  // and closes X 11 to 13 at Y 21, row 2 is "011111" and closes X 11 to 15 at Y 22, and row 5 is
  // "001100" and closes X 12 and 13 at Y 25.
  for (const auto& covered : {std::pair{11, 20}, {11, 21}, {13, 21}, {15, 22}, {13, 25}}) {
    EXPECT_FALSE(anchors.count(covered)) << covered.first << "," << covered.second;
  }
  // Not in the footprint: open, so anchors of their own.
  EXPECT_TRUE(anchors.count({10, 21}));
  // Footprints reach only right and down, so this cell could be covered only from row 20 or above.
  // Row 20 is the top painted row and its cells X 10 and 11 are closed, so the scan must make an
  // anchor here.
  EXPECT_TRUE(anchors.count({12, 20}));
}

TEST_F(DecoratorTest, SubterraneanGroundDrawsFromItsOwnSet) {
  // Level 0 is left unpainted, so an object there would show that the two levels were mixed up.
  MapData m = Loaded(PaintedMap(29, 36, 2, Rectangle(1, 3, 33, 3, 33, {8, 0})).Build());
  SeedRandom(99);
  DecorateMap(m);
  ASSERT_GT(m.decorations.size(), 50u);
  std::set<std::string> kinds;
  for (const MapObject& o : m.decorations) {
    EXPECT_EQ(o.level, 1);
    const std::string& name = o.modelName;
    EXPECT_TRUE(name.rfind("trees.Subterranean.", 0) == 0 ||
                name.rfind("mountains.Subterranean.", 0) == 0)
        << name;
    // The part before the first dot is the kind, "trees" or "mountains". Both must turn up, which
    // is why the test asks for more than 50 decorations first.
    kinds.insert(name.substr(0, name.find('.')));
  }
  EXPECT_EQ(kinds.size(), 2u) << "trees and mountains both";
}

// ---- Where and how decorations are stored -----------------------------------------------

TEST_F(DecoratorTest, AStripOfPaintedCellsIsDecoratedOnItsOwnRows) {
  // 3 rows (Y 17 to 19) and 20 columns (X 5 to 24): stored positions have
  // their first int32 in rows 16 to 18 and their second in columns 4 to 23.
  MapData m = Loaded(PaintedMap(29, 36, 1, Rectangle(0, 5, 24, 17, 19, {1, 0})).Build());
  SeedRandom(2024);
  const DecorationCounts counts = DecorateMap(m);
  EXPECT_EQ(counts.openCells, 60);
  ASSERT_GE(m.decorations.size(), 20u);
  std::set<std::tuple<int, int, int>> covered;
  for (const MapObject& o : m.decorations) {
    // The stored x is a row and y a column, so Y 17 to 19 becomes x 16 to 18, and X 5 to 24
    // becomes y 4 to 23.
    EXPECT_GE(o.x, 16);
    EXPECT_LE(o.x, 18);
    EXPECT_GE(o.y, 4);
    EXPECT_LE(o.y, 23);
    for (const auto& cell : CoveredCells(o)) covered.insert(cell);
  }
  std::set<std::tuple<int, int, int>> strip;
  for (int x = 5; x <= 24; ++x) {
    for (int y = 17; y <= 19; ++y) strip.emplace(0, x, y);
  }
  // The strip is long and narrow, so a mix-up of rows and columns would give a different set of
  // cells. A square on the diagonal would hide it.
  EXPECT_EQ(covered, strip) << "the decorations cover the painted cells";
}

TEST_F(DecoratorTest, TypesFollowTheMapsFormatAndReadBackAsPlainObjects) {
  const struct {
    int version;
    // A value of 0 keeps the map's own format, as the first two rows show.
    int writeVersion;
    std::set<int> types;  // decorations as read back
  } cases[] = {
      {27, 0, {20, 44}},
      {29, 0, {22, 46}},
      {29, 1, {20, 44}},  // a 2.x map written in the 1.x format
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "version " << c.version << ", written as " << c.writeVersion);
    MapBuilder b = PaintedMap(c.version, 36, 1, Rectangle(0, 4, 30, 6, 30, {8, 0}));
    // The sign takes index 0 in the map that is read back, so decoration i - 1 is found at object
    // i.
    b.Add(SignObject({3, 3, 0}, "stored"));
    MapData m = Loaded(b.Build());
    SeedRandom(31);
    DecorateMap(m);
    ASSERT_FALSE(m.decorations.empty());
    // Emptied just before writing and reading, so that the text compared next comes from those two
    // steps alone.
    console_.str("");
    MapData back = Loaded(WriteMapBytes(m, c.writeVersion));
    EXPECT_EQ(console_.str(), "") << "the reader warned";
    ASSERT_EQ(back.objects.size(), 1 + m.decorations.size());
    EXPECT_EQ(back.objects[0].RecordAs<NameRecord>()->name, "stored");
    std::set<int> types;
    for (size_t i = 1; i < back.objects.size(); ++i) {
      const MapObject& o = back.objects[i];
      types.insert(o.type);
      EXPECT_EQ(o.recordKind, RecordKind::kNone);
      EXPECT_FALSE(o.record);
      EXPECT_EQ(o.modelName, m.decorations[i - 1].modelName);
      EXPECT_EQ(
          std::tuple(o.x, o.y, o.level),
          std::tuple(m.decorations[i - 1].x, m.decorations[i - 1].y, m.decorations[i - 1].level));
      EXPECT_EQ(o.attributes, (std::array<uint8_t, 3>{}));
      EXPECT_EQ(o.modelValue | o.objectValue, 0);
    }
    // Comparing the whole set demands that both types occur and no other. The numbers of the 2.x
    // format are two higher than those of 1.x for the same entries: 22 and 46 against 20 and 44.
    EXPECT_EQ(types, c.types);
  }
}

TEST_F(DecoratorTest, MapsWithoutOpenCellsAreLeftAsTheyWere) {
  const struct {
    const char* label;
    uint8_t levels;
  } cases[] = {{"one level", 1}, {"two levels", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MapBuilder b = PaintedMap(29, 36, c.levels, [](int, int, int) { return std::nullopt; });
    b.Add(SignObject({10, 10, 0}, "a sign")).Add(PlainObject({12, 12, 0}, 20, 8));
    const Bytes bytes = b.Build();
    MapData m = Loaded(bytes);
    SeedRandom(8);
    const DecorationCounts counts = DecorateMap(m);
    EXPECT_EQ(counts.openCells, 0);
    EXPECT_EQ(counts.placed, 0);
    EXPECT_TRUE(m.decorations.empty());
    // The map holds a sign and a plain object, so equal bytes show that existing objects survive
    // the pass unchanged as well.
    EXPECT_EQ(WriteMapBytes(m), bytes);
    SeedRandom(8);
    const int first = DrawRandom();
    SeedRandom(8);
    DecorateMap(m);
    // With the same seed, the draw after DecorateMap is still the first of the sequence only if
    // the call took none.
    EXPECT_EQ(DrawRandom(), first) << "a map without open cells draws nothing";
  }
}

// PutDecoration takes no map, so the grid is state that outlasts a single map. The map with two
// levels has to go first: cells left open on its level 1 would then show up in the second map's
// count or levels.
TEST_F(DecoratorTest, AOneLevelMapAfterATwoLevelMapGetsNothingOnLevelOne) {
  const Painter everywhere = [](int, int, int) { return Paint{6, 0}; };
  MapData two = Loaded(PaintedMap(29, 36, 2, everywhere).Build());
  MapData one = Loaded(PaintedMap(29, 36, 1, everywhere).Build());
  SeedRandom(3);
  DecorateMap(two);
  const DecorationCounts counts = DecorateMap(one);
  EXPECT_EQ(counts.openCells, static_cast<int64_t>(DiamondCells(36).size()));
  std::set<int> levelsOfTwo, levelsOfOne;
  for (const MapObject& o : two.decorations) levelsOfTwo.insert(o.level);
  for (const MapObject& o : one.decorations) levelsOfOne.insert(o.level);
  EXPECT_EQ(levelsOfTwo, (std::set<int>{0, 1}));
  EXPECT_EQ(levelsOfOne, (std::set<int>{0}));
}

TEST_F(DecoratorTest, OpenCellsWithoutDecorationsForTheirTerrainAreCounted) {
  // Variant bit 1 on terrain code 10 has no decorations, nor has code 25.
  const Painter paint = [](int, int x, int y) -> std::optional<Paint> {
    // The two ways of having no decoration differ: code 10 with bit 1 has a set that is empty,
    // while code 25 has no set at all and must be sorted out before one is asked for.
    if (y == 17 && x >= 10 && x <= 29) return Paint{10, 1};
    if (y == 18 && x >= 10 && x <= 19) return Paint{25, 0};
    if (y >= 20 && y <= 22 && x >= 10 && x <= 19) return Paint{1, 0};
    return std::nullopt;
  };
  MapData m = Loaded(PaintedMap(29, 36, 1, paint).Build());
  SeedRandom(12);
  const DecorationCounts counts = DecorateMap(m);
  // Row 17 has 20 painted cells, row 18 has 10 and rows 20 to 22 have 30, which makes 60. The
  // first two rows are the 30 without a decoration.
  EXPECT_EQ(counts.openCells, 60);
  EXPECT_EQ(counts.withoutDecoration, 30);
  EXPECT_GT(counts.placed, 0);
  for (const MapObject& o : m.decorations) EXPECT_GE(o.row() + 1, 20);
}

TEST_F(DecoratorTest, EachMapOfACampaignHoldsOnlyItsOwnDecorations) {
  CampaignFile c;
  c.kind = 1;
  const Painter first = Rectangle(0, 4, 16, 4, 16, {1, 0});
  // The two rectangles share no column, so a decoration carried over from the first map would
  // cover cells outside the second one and fail the last check.
  const Painter second = Rectangle(0, 20, 30, 18, 22, {6, 0});
  c.maps.push_back(Loaded(PaintedMap(29, 36, 1, first).Add(SignObject({1, 1, 0}, "one")).Build()));
  c.maps.push_back(Loaded(PaintedMap(29, 36, 1, second).Add(SignObject({2, 2, 0}, "two")).Build()));
  SeedRandom(17);
  console_.str("");
  DecorateCampaign(c);
  const size_t placed0 = c.maps[0].decorations.size();
  const size_t placed1 = c.maps[1].decorations.size();
  ASSERT_GT(placed0, 0u);
  ASSERT_GT(placed1, 0u);
  // The cells each map's line counts are those its decorations cover.
  EXPECT_EQ(console_.str(),
            Format("\nDecorating\n Map 0: %zu decorations covering %zu cells marked with "
                   "cobblestone road\n Map 1: %zu decorations covering %zu cells marked with "
                   "cobblestone road",
                   placed0, CoveredCount(c.maps[0]), placed1, CoveredCount(c.maps[1])));
  // The second map is written and read on its own. Its sign plus placed1 decorations must account
  // for each object, leaving no room for those of the first map.
  MapData back = Loaded(WriteMapBytes(c.maps[1]));
  ASSERT_EQ(back.objects.size(), 1 + placed1);
  EXPECT_EQ(back.objects[0].RecordAs<NameRecord>()->name, "two");
  for (size_t i = 1; i < back.objects.size(); ++i) {
    for (const auto& [level, x, y] : CoveredCells(back.objects[i])) {
      EXPECT_TRUE(second(level, x, y).has_value()) << x << "," << y;
    }
  }
}

TEST_F(DecoratorTest, ACampaignMapWithoutOpenCellsSaysSo) {
  CampaignFile c;
  c.maps.push_back(
      Loaded(PaintedMap(29, 36, 1, [](int, int, int) { return std::nullopt; }).Build()));
  c.maps.push_back(Loaded(PaintedMap(29, 36, 1, [](int, int x, int y) -> std::optional<Paint> {
                            // The painted row ends at X 21. Columns up to 10 get code 1, and
                            // columns 11 to 21 get code 20, which has no set: these are the 11
                            // cells named in the last line of the expected text.
                            if (y == 18 && x < 4 + 18)
                              return Paint{static_cast<uint8_t>(x <= 10 ? 1 : 20), 0};
                            return std::nullopt;
                          }).Build()));
  SeedRandom(1);
  console_.str("");
  DecorateCampaign(c);
  // The line about cells without a decoration belongs to map 1 alone. A campaign in which each
  // open cell gets a decoration prints no such line.
  EXPECT_EQ(console_.str(),
            Format("\nDecorating\n Map 0: no open cells, no decorations\n Map 1: %zu decorations"
                   " covering %zu cells marked with cobblestone road"
                   "\n 11 open cells had no decoration for their terrain",
                   c.maps[1].decorations.size(), CoveredCount(c.maps[1])));
  EXPECT_GT(CoveredCount(c.maps[1]), 0u);
  EXPECT_TRUE(c.maps[0].decorations.empty());
  EXPECT_FALSE(c.maps[1].decorations.empty());
}

// ---- Stops -----------------------------------------------------------------------------

TEST_F(DecoratorTest, IndexChecksEndTheRun) {
  // Slot 0 is an enabled entry, so in the first three cases the position or level is the one thing
  // that can end the run. The last case uses correct positions with the disabled slot 201 instead.
  const Decoration& tree = DecorationTable()[0];
  const struct {
    const char* label;
    std::function<void()> run;
    const char* message;
  } cases[] = {
      {"column 305", [&] { PutDecoration(305, 0, 0, tree); },
       "\n *** Error *** PutDecoration: Index out of range"},
      {"row -1", [&] { PutDecoration(0, -1, 0, tree); },
       "\n *** Error *** PutDecoration: Index out of range"},
      {"level 2", [&] { PutDecoration(0, 0, 2, tree); },
       "\n *** Error *** PutDecoration: Index out of range"},
      {"a disabled entry written",
       [] { DecorationObject(DecorationTable()[201], 5, 5, 0, kNumbering2x); },
       "\n *** Error *** Decorstion:Save: Attempt to write Disabled object."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Stop stop = StopOf(c.run);
    EXPECT_EQ(stop.status, -1);
    EXPECT_EQ(stop.message, c.message);
  }
}

}  // namespace
}  // namespace mw::fx
