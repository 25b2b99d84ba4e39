// The piece copy: the inside test, whole levels copied with the defaults,
// pieces shifted partly or wholly off the target, the parameter checks, and a
// source campaign that stays as it was however the target changes later.
//
// Expected results are built independently with the fixture builder: the
// target as it must come out (its own header, the right cells and row-block
// bytes of both maps, the objects in their order) and compared byte for byte
// with what the writer makes of the copied model.
#include "edit/copy_piece.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <sstream>

#include "base/console.h"
#include "campaign/loader.h"
#include "edit/clear_scripts.h"
#include "fixture/builder.h"
#include "fixture/stops.h"

namespace mw::fx {
namespace {

// ---- The inside test -------------------------------------------------------------

struct InsideCase {
  const char* label;
  CopyRect rect;
  int64_t x, y;
  bool inside;
};

TEST(PieceInsideTest, PointsAgainstRectangles) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const CopyRect example{20, 5, 25, 30};  // X + Y 25..56, X - Y -5..15
  const InsideCase cases[] = {
      {"inside", example, 15, 15, true},
      {"X - Y = 20", example, 30, 10, false},
      {"X + Y = 60", example, 40, 20, false},
      {"top side", example, 15, 10, true},
      {"above the top side", example, 15, 9, false},
      {"bottom side, one beyond the corner's sum", example, 28, 28, true},
      {"below the bottom side", example, 29, 28, false},
      {"right side", example, 25, 10, true},
      {"beyond the right side", example, 26, 10, false},
      {"left side", example, 20, 25, true},
      {"beyond the left side", example, 20, 26, false},
      {"beyond the map's last column", {0, 0, 0, 0}, 101, 0, false},
      {"the map's last column", {100, 0, 0, 100}, 100, 0, true},
      {"negative column", {-5, 0, -5, 10}, -1, 2, false},
      // A 32-bit X - Y of the top corner would wrap to -2 and shut every point out.
      {"top corner far off", {kMax, -kMax, 5, 5}, 5, 5, true},
      {"both corners at the ends of int32", {kMin, kMax, kMax, kMin}, 50, 50, false},
      {"top corner beyond every point", {kMax, kMax, kMax, kMax}, 100, 100, false},
  };
  for (const InsideCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(IsInsidePiece(c.x, c.y, 100, c.rect), c.inside);
  }
}

TEST(PieceInsideTest, CornersOnOneDiagonalHoldOnlyThatDiagonal) {
  const CopyRect rect{10, 10, 20, 20};
  int found = 0;
  for (int y = 0; y <= 40; ++y) {
    for (int x = 0; x <= 40; ++x) {
      if (!IsInsidePiece(x, y, 40, rect)) continue;
      EXPECT_EQ(x, y) << "(" << x << ", " << y << ")";
      ++found;
    }
  }
  EXPECT_EQ(found, 11);  // X = Y from 10 to 20 (X + Y up to 20 + 20 + 1)
}

// ---- Maps for copying --------------------------------------------------------------

// One side of a copy, described for the builder. Cells and row-block bytes
// carry the side's tag, so every byte of the result shows which map it came
// from; cell sizes vary with the position, so a wrong cell cannot line up.
struct Side {
  int16_t size = 20;
  uint8_t levels = 2;
  uint8_t tag = 1;
  std::vector<Object> objects;
};

Cell CellOf(uint8_t tag, int level, int x, int y) {
  Cell c;
  c.head = {tag,
            static_cast<uint8_t>(x),
            static_cast<uint8_t>(y),
            static_cast<uint8_t>(level),
            3,
            0,
            0,
            0,
            tag};
  for (int i = 0; i < (x + y) % 3; ++i) c.p.push_back({tag, 1, 2, 3, static_cast<uint8_t>(i)});
  if (x % 2 != 0) c.q.push_back({tag, 5, 6, 7});
  return c;
}

uint8_t RowByteOf(uint8_t tag, int level, size_t index) {
  return static_cast<uint8_t>(tag * 61 + level * 17 + index * 7);
}

Bytes RowBlockOf(uint8_t tag, int size, int level) {
  Bytes b(RowBlockLength(size));
  for (size_t i = 0; i < b.size(); ++i) b[i] = RowByteOf(tag, level, i);
  return b;
}

// Index of the row-block byte of the cell (x, y) within its level's part:
// rows 0..y-1 take 3 + 2y bytes above the middle row, 1 + 2y at it and
// 3 + 2(S - y) below; the cell's byte lies x - |H - y| after its row's start,
// which is one byte into the row's part (at it for the middle row).
size_t RowIndexOf(int size, int x, int y) {
  const int h = size / 2;
  int64_t acc = 0;
  for (int r = 0; r < y; ++r) acc += r < h ? 3 + 2 * r : r == h ? 1 + 2 * r : 3 + 2 * (size - r);
  const int64_t start = acc + (y == h ? 0 : 1);
  return static_cast<size_t>(start + x - std::abs(h - y));
}

bool InDiamond(int size, int64_t x, int64_t y) {
  const int64_t h = size / 2;
  if (y < 1 || y > size) return false;
  if (y <= h) return x >= h - y + 1 && x <= h + y;
  return x >= h - size + y && x <= h + size - y + 1;
}

MapBuilder BuilderOf(const Side& side) {
  MapBuilder b(28);
  b.Size(side.size).Levels(side.levels).Name(std::string("map ").append(std::to_string(side.tag)));
  const uint8_t tag = side.tag;
  b.CellGenerator([tag](int level, int x, int y) { return CellOf(tag, level, x, y); });
  for (int level = 0; level < side.levels; ++level) {
    b.RowBlock(level, RowBlockOf(tag, side.size, level));
  }
  for (const Object& o : side.objects) b.Add(o);
  return b;
}

// The target as it must come out when the source level's cells are moved by
// (dx, dy) onto the target level: cells that land on a cell of the target
// take the source's cell and row-block byte; the rest stays the target's.
MapBuilder ExpectedTarget(const Side& target, const Side& source, int sourceLevel, int targetLevel,
                          int64_t dx, int64_t dy, std::vector<Object> objects) {
  Side shape = target;
  shape.objects = std::move(objects);
  MapBuilder b = BuilderOf(shape);
  // Kept by value: the builder calls the generator after this function returns.
  const auto lands = [targetLevel, sourceSize = source.size, dx, dy](int level, int x, int y) {
    return level == targetLevel && InDiamond(sourceSize, x - dx, y - dy);
  };
  b.CellGenerator([lands, sourceTag = source.tag, targetTag = target.tag, sourceLevel, dx, dy](
                      int level, int x, int y) {
    if (lands(level, x, y)) {
      return CellOf(sourceTag, sourceLevel, static_cast<int>(x - dx), static_cast<int>(y - dy));
    }
    return CellOf(targetTag, level, x, y);
  });
  Bytes rows = RowBlockOf(target.tag, target.size, targetLevel);
  for (const auto& [x, y] : DiamondCells(target.size)) {
    if (!lands(targetLevel, x, y)) continue;
    const int sx = static_cast<int>(x - dx);
    const int sy = static_cast<int>(y - dy);
    rows[RowIndexOf(target.size, x, y)] =
        RowByteOf(source.tag, sourceLevel, RowIndexOf(source.size, sx, sy));
  }
  b.RowBlock(targetLevel, rows);
  return b;
}

Object Moved(Object o, int32_t x, int32_t y, int8_t level) {
  o.pos = {x, y, level};
  return o;
}

// The position of an object standing on the cell (column, row): its first
// stored int32 is the row and its second the column, both counted from 0.
Pos OnCell(int32_t column, int32_t row, int8_t level) { return {row - 1, column - 1, level}; }

Object MovedTo(Object o, Pos p) {
  o.pos = p;
  return o;
}

// Byte strings compared, with the place where they part in the failure.
testing::AssertionResult SameBytes(const Bytes& a, const Bytes& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "sizes " << a.size() << " and " << b.size() << ", first difference at offset " << i;
}

class CopyPieceTest : public testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_, &errors_); }
  void TearDown() override { SetConsole(nullptr); }

  static CampaignFile CampaignOf(std::vector<Bytes> maps) {
    CampaignFile c;
    c.kind = 1;
    c.mapCount = static_cast<int16_t>(maps.size());
    c.maps.resize(maps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
      c.maps[i].bytes = std::move(maps[i]);
      ReadMap(c.maps[i]);
    }
    return c;
  }

  // Copies with `options` and checks the written target against `expected`
  // and the written source against its own bytes.
  void CopyAndCheck(const Side& targetSide, const Side& sourceSide, const CopySettings& options,
                    const MapBuilder& expected) {
    const Bytes sourceBytes = BuilderOf(sourceSide).Build();
    CampaignFile target = CampaignOf({BuilderOf(targetSide).Build()});
    CampaignFile source = CampaignOf({sourceBytes});
    console_.str("");
    CopyMapPiece(target, source, options);

    const Bytes expectedBytes = expected.Build();
    const Bytes written = WriteMapBytes(target.maps[0]);
    EXPECT_TRUE(SameBytes(written, expectedBytes)) << ": target not as expected";
    MapData back;
    back.bytes = written;
    ReadMap(back);
    EXPECT_TRUE(SameBytes(WriteMapBytes(back), expectedBytes));
    EXPECT_TRUE(SameBytes(WriteMapBytes(source.maps[0]), sourceBytes)) << ": source changed";
  }

  std::ostringstream console_, errors_;
};

// ---- Whole levels with the defaults ----------------------------------------------

TEST_F(CopyPieceTest, DefaultsReplaceTheWholeLevel) {
  // Objects stand on cells of the diamond: an object at (x, y) on the cell (x + 1, y + 1).
  Side source;
  source.tag = 1;
  source.objects = {SignObject({9, 0, 0}, "s top"),      SignObject({19, 9, 1}, "s right"),
                    SignObject({0, 9, 0}, "s left"),     SignObject({9, 19, 1}, "s bottom"),
                    SignObject({10, 10, 0}, "s middle"), SignObject({4, 12, 1}, "s lower left")};
  Side target;
  target.tag = 2;
  target.objects = {SignObject({10, 0, 1}, "t top"), SignObject({19, 10, 0}, "t right"),
                    SignObject({5, 5, 0}, "t a"), SignObject({0, 10, 1}, "t left"),
                    SignObject({10, 19, 0}, "t bottom")};

  const struct { int sourceLevel, targetLevel; } cases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.sourceLevel << " to " << c.targetLevel);
    std::vector<Object> objects;
    for (const Object& o : target.objects) {
      if (o.pos.level != c.targetLevel) objects.push_back(o);
    }
    for (const Object& o : source.objects) {
      if (o.pos.level == c.sourceLevel) {
        objects.push_back(Moved(o, o.pos.x, o.pos.y, static_cast<int8_t>(c.targetLevel)));
      }
    }
    CopySettings options;
    options.sourceLevel = c.sourceLevel;
    options.targetLevel = c.targetLevel;
    CopyAndCheck(target, source, options,
                 ExpectedTarget(target, source, c.sourceLevel, c.targetLevel, 0, 0, objects));
    EXPECT_EQ(console_.str(), "");
  }
}

TEST_F(CopyPieceTest, ACornerDefaultReplacesBothCoordinates) {
  // -sX-1 with Y 7 still starts at (H, 0); -sx-1 with y 3 still ends at (H, S);
  // -tX-1 with Y 5 still lands at (H, 0): the whole level, unmoved.
  Side source;
  source.tag = 3;
  source.objects = {SignObject({9, 0, 0}, "top corner")};
  Side target;
  target.tag = 4;
  target.objects = {SignObject({10, 0, 0}, "replaced")};
  CopySettings options;
  options.sourceTopY = 7;
  options.sourceBottomY = 3;
  options.targetTopY = 5;
  CopyAndCheck(target, source, options,
               ExpectedTarget(target, source, 0, 0, 0, 0, {source.objects[0]}));
}

// ---- Shifted pieces ----------------------------------------------------------------

TEST_F(CopyPieceTest, APieceShiftedPartlyOffTheTargetKeepsWhatLands) {
  // Both maps 20 wide (H 10); the target's top corner (16, 4) moves the whole
  // source level by (6, 4).
  // Objects named by the cells (column, row) they stand on.
  Side source;
  source.tag = 5;
  source.objects = {
      // Row 5 of the target holds the columns 6 to 15 only.
      SignObject(OnCell(10, 1, 0), "moves to 16,5, beside the diamond: off"),
      SignObject(OnCell(15, 10, 0), "moves to column 21: off"),
      SignObject(OnCell(18, 13, 0), "moves to 24,17: off"),
      SignObject(OnCell(4, 10, 0), "lands on 10,14"),
      SignObject(OnCell(1, 1, 0), "off the piece"),
      SignObject(OnCell(10, 10, 1), "other level"),
  };
  Side target;
  target.tag = 6;
  // The target area, on cells: X + Y from 20 to 41, X - Y from -8 to 12.
  target.objects = {
      SignObject(OnCell(16, 5, 0), "removed"),
      SignObject(OnCell(3, 3, 0), "kept: above"),
      SignObject(OnCell(20, 11, 0), "removed"),
      SignObject(OnCell(11, 18, 0), "removed"),
      SignObject(OnCell(6, 18, 0), "kept: left of the area"),
      SignObject(OnCell(16, 5, 1), "kept: other level"),
  };
  CopySettings options;
  options.targetTopX = 16;
  options.targetTopY = 4;
  const std::vector<Object> objects = {target.objects[1], target.objects[4], target.objects[5],
                                       MovedTo(source.objects[3], OnCell(10, 14, 0))};
  CopyAndCheck(target, source, options, ExpectedTarget(target, source, 0, 0, 6, 4, objects));
  EXPECT_EQ(console_.str(),
            "\n*** Warning *** 3 copied objects fell outside the target map and were left out\n");
}

TEST_F(CopyPieceTest, CellsLandOnlyWhereTheTargetHasCells) {
  const struct {
    const char* label;
    int16_t sourceSize, targetSize;
    int32_t targetX, targetY;  // -1: the default corner
  } cases[] = {
      {"right and down", 20, 20, 15, 3},
      {"left and up", 20, 20, 4, -6},
      {"small into large, default corner", 20, 36, -1, 0},
      {"large into small, default corner", 36, 20, -1, 0},
      {"odd sizes", 21, 19, 12, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Side source;
    source.size = c.sourceSize;
    source.levels = 1;
    source.tag = 7;
    Side target;
    target.size = c.targetSize;
    target.levels = 1;
    target.tag = 8;
    CopySettings options;
    options.targetTopX = c.targetX;
    options.targetTopY = c.targetY;
    const int64_t tx = c.targetX == -1 ? c.targetSize / 2 : c.targetX;
    const int64_t ty = c.targetX == -1 ? 0 : c.targetY;
    CopyAndCheck(target, source, options,
                 ExpectedTarget(target, source, 0, 0, tx - c.sourceSize / 2, ty, {}));
  }
}

// A copy that would copy nothing is refused before anything changes: corners
// the wrong way round, a rectangle beside the source map, a target corner
// that moves the piece off the target map. The place names the rectangle as
// the defaults filled it in and the map's size.
TEST_F(CopyPieceTest, ACopyThatCopiesNothingIsRefused) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const struct {
    const char* label;
    int32_t sx, sy, bx, by, tx, ty;  // source corners, target corner (-1: default)
    const char* message;
    const char* place;
  } cases[] = {
      {"bottom corner above the top corner", 10, 10, 2, 2, -1, -1,
       "\n*** Error *** The corners of the piece enclose no cell",
       "top corner X10 Y10, bottom corner x2 y2: the bottom corner needs x + y >= 19 and "
       "x - y <= 0 (X + Y and X - Y of the top corner); source map 0 is 20 by 20 cells"},
      {"corners swapped left and right", 10, 10, 20, 0, -1, -1,
       "\n*** Error *** The corners of the piece enclose no cell",
       "top corner X10 Y10, bottom corner x20 y0: the bottom corner needs x + y >= 19 and "
       "x - y <= 0 (X + Y and X - Y of the top corner); source map 0 is 20 by 20 cells"},
      {"rectangle beside the source map", 60, 40, 60, 50, -1, -1,
       "\n*** Error *** The piece holds no cell of the source map",
       "top corner X60 Y40, bottom corner x60 y50 on level 0 of source map 0, which is 20 by 20 "
       "cells (X and Y from 1 to 20)"},
      {"target far off", -1, -1, -1, -1, kMax, kMax,
       "\n*** Error *** The piece lands on no cell of the target map",
       "target top corner X2147483647 Y2147483647 (the piece's top corner X10 Y0, bottom corner "
       "x10 y20) on level 0 of target map 0, which is 20 by 20 cells (X and Y from 1 to 20)"},
      {"target far off the other way", -1, -1, -1, -1, kMin, kMin,
       "\n*** Error *** The piece lands on no cell of the target map",
       "target top corner X-2147483648 Y-2147483648 (the piece's top corner X10 Y0, bottom "
       "corner x10 y20) on level 0 of target map 0, which is 20 by 20 cells (X and Y from 1 to "
       "20)"},
      {"target just past the right edge", -1, -1, -1, -1, 30, 0,
       "\n*** Error *** The piece lands on no cell of the target map",
       "target top corner X30 Y0 (the piece's top corner X10 Y0, bottom corner x10 y20) on level "
       "0 of target map 0, which is 20 by 20 cells (X and Y from 1 to 20)"},
  };
  Side source;
  source.levels = 1;
  source.tag = 9;
  source.objects = {SignObject({9, 0, 0}, "a"), SignObject({10, 10, 0}, "b")};
  Side target;
  target.levels = 1;
  target.tag = 10;
  target.objects = {SignObject({10, 10, 0}, "stays")};
  const Bytes targetBytes = BuilderOf(target).Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CampaignFile to = CampaignOf({targetBytes});
    CampaignFile from = CampaignOf({BuilderOf(source).Build()});
    CopySettings options;
    options.sourceTopX = c.sx;
    options.sourceTopY = c.sy;
    options.sourceBottomX = c.bx;
    options.sourceBottomY = c.by;
    options.targetTopX = c.tx;
    options.targetTopY = c.ty;
    console_.str("");
    const Stop stop = StopOf([&] { CopyMapPiece(to, from, options); });
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message, c.message);
    EXPECT_EQ(stop.place, c.place);
    EXPECT_EQ(console_.str(), "");
    EXPECT_TRUE(SameBytes(WriteMapBytes(to.maps[0]), targetBytes)) << "target changed";
  }
  // One column further left than the last refused corner, the piece's
  // leftmost cells land on the target's last column.
  CampaignFile to = CampaignOf({targetBytes});
  CampaignFile from = CampaignOf({BuilderOf(source).Build()});
  CopySettings options;
  options.targetTopX = 29;
  options.targetTopY = 0;
  EXPECT_GT(CopyMapPiece(to, from, options).cells, 0);
}

TEST_F(CopyPieceTest, ASourceRectangleTakesOnlyItsPiece) {
  // Source 20 wide; top (10, 2), bottom (10, 6): the cells with X + Y from 12
  // to 17 and X - Y from 4 to 8, moved by (0, 10) to the target corner (10, 12).
  Side source;
  source.levels = 1;
  source.tag = 11;
  source.objects = {SignObject(OnCell(9, 3, 0), "cell 9,3: X - Y 6, X + Y 12: in"),
                    SignObject(OnCell(8, 3, 0), "cell 8,3: X + Y 11: out"),
                    SignObject(OnCell(13, 4, 0), "cell 13,4: X - Y 9: out"),
                    SignObject(OnCell(11, 6, 0), "cell 11,6: X + Y 17: in")};
  Side target;
  target.levels = 1;
  target.tag = 12;
  target.objects = {SignObject(OnCell(9, 13, 0), "cell 9,13: in the area"),
                    SignObject(OnCell(9, 12, 0), "cell 9,12: above it")};
  CopySettings options;
  options.sourceTopX = 10;
  options.sourceTopY = 2;
  options.sourceBottomX = 10;
  options.sourceBottomY = 6;
  options.targetTopX = 10;
  options.targetTopY = 12;

  const Bytes sourceBytes = BuilderOf(source).Build();
  CampaignFile to = CampaignOf({BuilderOf(target).Build()});
  CampaignFile from = CampaignOf({sourceBytes});
  CopyMapPiece(to, from, options);

  MapBuilder expected =
      BuilderOf(Side{20,
                     1,
                     12,
                     {target.objects[1], MovedTo(source.objects[0], OnCell(9, 13, 0)),
                      MovedTo(source.objects[3], OnCell(11, 16, 0))}});
  const auto inPiece = [](int x, int y) {
    return x + y >= 12 && x + y <= 17 && x - y <= 8 && x - y >= 4;
  };
  expected.CellGenerator([&](int level, int x, int y) {
    return inPiece(x, y - 10) && InDiamond(20, x, y - 10) ? CellOf(11, 0, x, y - 10)
                                                          : CellOf(12, level, x, y);
  });
  Bytes rows = RowBlockOf(12, 20, 0);
  int moved = 0;
  for (const auto& [x, y] : DiamondCells(20)) {
    if (!inPiece(x, y - 10) || !InDiamond(20, x, y - 10)) continue;
    rows[RowIndexOf(20, x, y)] = RowByteOf(11, 0, RowIndexOf(20, x, y - 10));
    ++moved;
  }
  expected.RowBlock(0, rows);
  EXPECT_GT(moved, 10);
  EXPECT_TRUE(SameBytes(WriteMapBytes(to.maps[0]), expected.Build()));
  EXPECT_TRUE(SameBytes(WriteMapBytes(from.maps[0]), sourceBytes));
}

TEST_F(CopyPieceTest, APieceFarFromTheDiagonalCarriesItsObjectsWithItsTerrain) {
  // Source top (20, 2), bottom (22, 14): X + Y from 22 to 37, X - Y from 8 to
  // 18, a piece right of the diagonal X = Y. The cell (6, 20) is its mirror
  // image across that diagonal, outside the piece. Moved to the target corner
  // (24, 10): X + 4, Y + 8.
  Side source;
  source.size = 36;
  source.levels = 1;
  source.tag = 13;
  source.objects = {SignObject(OnCell(20, 6, 0), "on the piece"),
                    SignObject(OnCell(6, 20, 0), "on the mirrored cell"),
                    SignObject(OnCell(21, 10, 0), "on the piece too")};
  Side target;
  target.size = 36;
  target.levels = 1;
  target.tag = 14;
  target.objects = {SignObject(OnCell(24, 14, 0), "under the piece"),
                    SignObject(OnCell(14, 24, 0), "on the mirrored cell of the area")};
  CopySettings options;
  options.sourceTopX = 20;
  options.sourceTopY = 2;
  options.sourceBottomX = 22;
  options.sourceBottomY = 14;
  options.targetTopX = 24;
  options.targetTopY = 10;
  CampaignFile to = CampaignOf({BuilderOf(target).Build()});
  CampaignFile from = CampaignOf({BuilderOf(source).Build()});
  CopyMapPiece(to, from, options);

  const MapData& result = to.maps[0];
  ASSERT_EQ(result.objects.size(), 3u);
  EXPECT_EQ(result.objects[0].RecordAs<NameRecord>()->name, "on the mirrored cell of the area");
  const struct {
    size_t index;
    const char* name;
    int column, row;  // the source cell
  } copied[] = {{1, "on the piece", 20, 6}, {2, "on the piece too", 21, 10}};
  for (const auto& c : copied) {
    SCOPED_TRACE(c.name);
    const MapObject& o = result.objects[c.index];
    EXPECT_EQ(o.RecordAs<NameRecord>()->name, c.name);
    EXPECT_EQ(o.column() + 1, c.column + 4);
    EXPECT_EQ(o.row() + 1, c.row + 8);
    // The object stands on the very cell its source cell's terrain went to.
    EXPECT_EQ(result.Cell(0, o.row() + 1, o.column() + 1).data(),
              from.maps[0].Cell(0, c.row, c.column).data());
  }
}

// ---- Parameter checks ------------------------------------------------------------------

TEST_F(CopyPieceTest, WrongParametersStopInTheirOrder) {
  // The second campaign holds two maps, the main one three; all maps have one level.
  const struct {
    const char* label;
    int32_t sourceMap, targetMap, sourceLevel, targetLevel;
    const char* message;
    const char* place;  // the line after the message: the valid range
  } cases[] = {
      {"source map = count", 2, 0, 0, 0, "\nSource map number is incorrect",
       "Map numbers of the second campaign are 0 to 1; 2 was given"},
      {"source map negative", -1, 0, 0, 0, "\nSource map number is incorrect",
       "Map numbers of the second campaign are 0 to 1; -1 was given"},
      {"target map = count", 0, 3, 0, 0, "\nTarget map number is incorrect",
       "Map numbers of the campaign are 0 to 2; 3 was given"},
      {"target map negative", 1, -1, 0, 0, "\nTarget map number is incorrect",
       "Map numbers of the campaign are 0 to 2; -1 was given"},
      {"source level 1 on a one-level map", 1, 2, 1, 0, "\nSource map level is incorrect",
       "The map has level 0 only; 1 was given"},
      {"source level negative", 0, 0, -1, 0, "\nSource map level is incorrect",
       "The map has level 0 only; -1 was given"},
      {"target level 1 on a one-level map", 0, 1, 0, 1, "\nTarget map level is incorrect",
       "The map has level 0 only; 1 was given"},
      {"target level negative", 0, 0, 0, -1, "\nTarget map level is incorrect",
       "The map has level 0 only; -1 was given"},
      {"source map before target map", 5, 5, 0, 0, "\nSource map number is incorrect",
       "Map numbers of the second campaign are 0 to 1; 5 was given"},
      {"target map before source level", 0, 7, 1, 1, "\nTarget map number is incorrect",
       "Map numbers of the campaign are 0 to 2; 7 was given"},
      {"source level before target level", 0, 0, 3, 3, "\nSource map level is incorrect",
       "The map has level 0 only; 3 was given"},
  };
  const Side oneLevel{20, 1, 1, {SignObject({10, 10, 0}, "x")}};
  const Bytes bytes = BuilderOf(oneLevel).Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CampaignFile target = CampaignOf({bytes, bytes, bytes});
    CampaignFile source = CampaignOf({bytes, bytes});
    CopySettings options;
    options.sourceMap = c.sourceMap;
    options.targetMap = c.targetMap;
    options.sourceLevel = c.sourceLevel;
    options.targetLevel = c.targetLevel;
    const Stop stop = StopOf([&] { CopyMapPiece(target, source, options); });
    EXPECT_EQ(stop.status, 1);
    EXPECT_EQ(stop.message, c.message);
    EXPECT_EQ(stop.place, c.place);
    for (MapData& m : target.maps)
      EXPECT_TRUE(SameBytes(WriteMapBytes(m), bytes)) << "target changed";
  }
}

TEST_F(CopyPieceTest, TheMapNumbersPickTheMaps) {
  const Side first{20, 1, 21, {SignObject({10, 10, 0}, "first")}};
  const Side second{20, 1, 22, {SignObject({9, 9, 0}, "second")}};
  const Side third{20, 1, 23, {}};
  CampaignFile target = CampaignOf({BuilderOf(first).Build(), BuilderOf(third).Build()});
  CampaignFile source = CampaignOf({BuilderOf(first).Build(), BuilderOf(second).Build()});
  CopySettings options;
  options.sourceMap = 1;
  options.targetMap = 1;
  CopyMapPiece(target, source, options);
  EXPECT_TRUE(SameBytes(WriteMapBytes(target.maps[0]), BuilderOf(first).Build()));
  EXPECT_TRUE(SameBytes(WriteMapBytes(target.maps[1]),
                        ExpectedTarget(third, second, 0, 0, 0, 0, second.objects).Build()));
}

// ---- The source stays as it was -----------------------------------------------------------

Event Scripted(const std::string& name) {
  return Event().Name(name).Body(
      sc::Seq({sc::Text(std::string("hello ").append(name)), sc::Win(1)}));
}

Hero ScriptedHero() {
  Hero h;
  h.encountered.Body(sc::Lose(2));
  h.Timed(Scripted("hero timed")).Triggerable(Scripted("hero trig"));
  return h;
}

std::vector<Object> ScriptedObjects() {
  TownRec town;
  town.body.garrison = Garrison::Of(Army().Set(4, Slot::HeroSlot(ScriptedHero())));
  town.body.std.captured.Body(sc::Text("captured"));
  town.body.triggerable.push_back(Scripted("town trig"));
  ArmyRec army;
  army.army.Set(0, Slot::HeroSlot(ScriptedHero()));
  army.events.defeated.Body(sc::Text("beaten"));
  army.events.continuous.push_back(Scripted("army cont"));
  QuestRec seer;
  seer.triggered = sc::Seq({sc::Text("welcome")});
  seer.requirement = sc::True();
  seer.completion = sc::Win(0);
  return {TownObject({10, 10, 0}, town), ArmyObject({5, 9, 0}, army), SeerObject({12, 4, 0}, seer),
          EventTrigger({8, 8, 0}, "placed one")};
}

TEST_F(CopyPieceTest, TheSourceStaysAsItWasWhenTheTargetIsClearedLater) {
  const Side source{20, 1, 31, ScriptedObjects()};
  const Side target{20, 1, 32, {}};
  const Bytes sourceBytes = BuilderOf(source).Build();
  CampaignFile to = CampaignOf({BuilderOf(target).Build()});
  CampaignFile from = CampaignOf({sourceBytes});
  CopyMapPiece(to, from);
  ASSERT_EQ(to.maps[0].objects.size(), 4u);

  // The copies hold trees of their own.
  const auto* copiedTown = to.maps[0].objects[0].RecordAs<TownRecord>();
  const auto* sourceTown = from.maps[0].objects[0].RecordAs<TownRecord>();
  ASSERT_TRUE(copiedTown && sourceTown);
  EXPECT_NE(copiedTown->body.standard.captured.root, sourceTown->body.standard.captured.root);
  EXPECT_NE(copiedTown->body.garrison.StoredArmy()[4].hero->events.timed[0].root,
            sourceTown->body.garrison.StoredArmy()[4].hero->events.timed[0].root);
  const auto* copiedSeer = to.maps[0].objects[2].RecordAs<QuestRecord>();
  const auto* sourceSeer = from.maps[0].objects[2].RecordAs<QuestRecord>();
  ASSERT_TRUE(copiedSeer && sourceSeer);
  EXPECT_NE(copiedSeer->triggered, sourceSeer->triggered);
  EXPECT_NE(copiedSeer->triggered->CountedChildren().at(0),
            sourceSeer->triggered->CountedChildren().at(0));

  // Before the clearing the copies write as the source's objects do.
  const Bytes copied = WriteMapBytes(to.maps[0]);
  EXPECT_TRUE(
      SameBytes(copied, ExpectedTarget(target, source, 0, 0, 0, 0, source.objects).Build()));

  ClearAllScripts(to);
  EXPECT_NE(WriteMapBytes(to.maps[0]), copied) << "the clearing changed nothing";
  EXPECT_TRUE(SameBytes(WriteMapBytes(from.maps[0]), sourceBytes))
      << "the source changed with the target";
}

}  // namespace
}  // namespace mw::fx
