// The pictures: terrain colours at known cells, the orientation of the game's
// view, objects on the cells they stand on in the colour of their group, the
// run's changes drawn over them, and whole runs whose PNG files are read back
// with libpng.
#include "driver/preview.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "base/console.h"
#include "campaign/loader.h"
#include "edit/placement.h"
#include "fixture/builder.h"
#include "fixture/run_in_process.h"

namespace mw {

void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "rgb(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

namespace {

using fx::Bytes;
using fx::MapBuilder;

constexpr int kSize = 12;

// Row 6 of the map holds the terrain codes 0 to 11 in its columns 1 to 12;
// every other cell is grass (1), level 1 lava (4).
MapBuilder TerrainMap(int levels = 1) {
  MapBuilder m(29);
  m.Size(kSize).Levels(static_cast<uint8_t>(levels));
  m.CellGenerator([](int level, int x, int y) {
    fx::Cell c;
    c.head[0] = level == 1 ? 4 : y == 6 ? static_cast<uint8_t>(x - 1) : 1;
    c.head[1] = 0xE0;  // bits above the terrain code's five do not count
    return c;
  });
  return m;
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console_); }
  void TearDown() override { SetConsole(nullptr); }

  MapData& Load(const Bytes& map) {
    fx::WriteFile(dir_.File("m.h4c"), fx::SingleMapFile(map));
    LoadCampaign(campaign_, dir_.File("m.h4c"));
    return campaign_.maps.at(0);
  }

  Rgb AtCell(const PreviewImage& image, const MapData& map, int x, int y) {
    const auto [px, py] = PreviewPixelOfCell(map, x, y);
    return image.At(px, py);
  }

  std::ostringstream console_;
  fx::TempDir dir_;
  CampaignFile campaign_;
};

TEST_F(PreviewTest, CellsHaveTheColourOfTheirTerrainCode) {
  const MapData& map = Load(TerrainMap().Build());
  const PreviewImage image = DrawPreview(map, 0, {});
  for (int x = 1; x <= kSize; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(AtCell(image, map, x, 6), TerrainColour(x - 1));
  }
  // Eleven terrains of their own; codes beyond them share one colour.
  for (int a = 0; a <= 10; ++a) {
    for (int b = a + 1; b <= 11; ++b) EXPECT_FALSE(TerrainColour(a) == TerrainColour(b)) << a << b;
  }
  EXPECT_EQ(TerrainColour(11), TerrainColour(31));
  EXPECT_EQ(AtCell(image, map, 5, 3), TerrainColour(1));
  // Row 3 holds the columns 4 to 9 only: the cell (3, 3) is not stored.
  EXPECT_EQ(AtCell(image, map, 3, 3), BackgroundColour());
}

// The diamond of stored cells is an upright square on screen: the cell to the
// right in its row lies to the lower right, the cell below in its column to the
// lower left, and the corners of the picture lie outside the map.
// The scale aims at 1,000 pixels and a scale asked for is bounded, so that a
// picture of the largest map stays within a few tens of megabytes.
TEST_F(PreviewTest, ScalesAimAtAThousandPixelsAndStayBounded) {
  const struct {
    int16_t size;
    int automatic, largest;
  } kCases[] = {
      {12, 64, 64},   // 14 units across
      {36, 26, 64},   // 38
      {100, 10, 40},  // 102
      {304, 3, 13},   // 306: the largest map
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    MapData map;
    map.size = c.size;
    EXPECT_EQ(PreviewScaleFor(map), c.automatic);
    EXPECT_EQ(LargestPreviewScale(map), c.largest);
    EXPECT_LE((c.size + 2) * LargestPreviewScale(map), kLargestPreviewWidth);
  }
}

TEST_F(PreviewTest, PictureIsDrawnAsTheGameShowsTheMap) {
  const MapData& map = Load(TerrainMap().Build());
  const PreviewImage image = DrawPreview(map, 0, {});
  EXPECT_EQ(image.width, image.height);
  EXPECT_EQ(image.width, (kSize + 2) * kPreviewScale);
  const auto [x0, y0] = PreviewPixelOfCell(map, 6, 6);
  const auto [x1, y1] = PreviewPixelOfCell(map, 7, 6);
  const auto [x2, y2] = PreviewPixelOfCell(map, 6, 7);
  EXPECT_EQ(x1 - x0, kPreviewScale);
  EXPECT_EQ(y1 - y0, kPreviewScale);
  EXPECT_EQ(x2 - x0, -kPreviewScale);
  EXPECT_EQ(y2 - y0, kPreviewScale);
  // Row 1 holds the cells 6 and 7: along the top edge of the square.
  EXPECT_LT(PreviewPixelOfCell(map, 6, 1).second, 2 * kPreviewScale);
  EXPECT_EQ(image.At(0, 0), BackgroundColour());
  EXPECT_EQ(image.At(image.width - 1, image.height - 1), BackgroundColour());
  // A cell drawn as a diamond: the pixels a little off its centre along the
  // screen's axes are still the cell's.
  for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(image.At(x0 + dx, y0 + dy), TerrainColour(5));
  }
}

TEST_F(PreviewTest, ObjectsStandOnTheirCellsInTheColourOfTheirGroup) {
  // Positions are stored row first: {row - 1, column - 1}.
  MapBuilder m = TerrainMap(2);
  m.Add(fx::TownObject({2, 3, 0}, fx::TownRec{}));
  m.Add(fx::OwnedBuildingObject({4, 5, 0}, fx::type1x::kCreatureGenerator, {}));
  m.Add(fx::MineObject({8, 3, 0}, fx::MineRec{}));
  m.Add(fx::ArmyObject({3, 8, 0}, fx::ArmyRec{}));
  m.Add(fx::EventTrigger({9, 6, 0}, "Guard"));
  m.Add(fx::PlainObject({4, 9, 0}, 20).Names("decorative", "tree"));
  m.Add(fx::SignObject({7, 7, 0}, "Welcome"));
  m.Add(fx::SignObject({5, 5, 1}, "Below"));
  const MapData& map = Load(m.Build());
  const struct {
    int row, column;
    ObjectGroup group;
  } kCases[] = {
      {3, 4, ObjectGroup::kTownOrDwelling}, {5, 6, ObjectGroup::kTownOrDwelling},
      {9, 4, ObjectGroup::kMine},           {4, 9, ObjectGroup::kArmyOrMonster},
      {10, 7, ObjectGroup::kEventTrigger},  {5, 10, ObjectGroup::kDecoration},
      {8, 8, ObjectGroup::kOther},
  };
  const PreviewImage image = DrawPreview(map, 0, {});
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    EXPECT_EQ(AtCell(image, map, c.column, c.row), GroupColour(c.group));
  }
  // The groups' colours differ from each other and from every terrain.
  for (int a = 0; a <= static_cast<int>(ObjectGroup::kOther); ++a) {
    for (int t = 0; t <= 11; ++t) {
      EXPECT_FALSE(GroupColour(static_cast<ObjectGroup>(a)) == TerrainColour(t)) << a << " " << t;
    }
    for (int b = a + 1; b <= static_cast<int>(ObjectGroup::kOther); ++b) {
      EXPECT_FALSE(GroupColour(static_cast<ObjectGroup>(a)) ==
                   GroupColour(static_cast<ObjectGroup>(b)));
    }
  }
  // The object of level 1 is on the picture of level 1 only.
  EXPECT_EQ(AtCell(image, map, 6, 6), TerrainColour(5));
  const PreviewImage below = DrawPreview(map, 1, {});
  EXPECT_EQ(AtCell(below, map, 6, 6), GroupColour(ObjectGroup::kOther));
  EXPECT_EQ(AtCell(below, map, 4, 3), TerrainColour(4));
}

TEST_F(PreviewTest, ChangesOfTheRunAreDrawnOverTheMap) {
  MapData& map = Load(TerrainMap().Build());
  AddTriggerObject(map, 2, 4, 0, 1, "KRT_Auto_Event");
  // A piece from the top corner (8, 2) to the bottom corner (8, 8).
  map.copyLevel = 0;
  map.copyRect = CopyRect{8, 2, 8, 8};
  const PreviewImage plain = DrawPreview(map, 0, {});
  const PreviewImage changed = DrawPreview(map, 0, PreviewChanges{.copiedPiece = true});
  // The added trigger stands on the cell (column 5, row 3) either way.
  EXPECT_EQ(AtCell(plain, map, 5, 3), AddedTriggerColour());
  EXPECT_EQ(AtCell(changed, map, 5, 3), AddedTriggerColour());
  // The piece's outline runs through its corners; its inside keeps the terrain.
  EXPECT_EQ(AtCell(changed, map, 8, 2), CopiedPieceColour());
  EXPECT_EQ(AtCell(changed, map, 8, 8), CopiedPieceColour());
  EXPECT_EQ(AtCell(plain, map, 8, 2), TerrainColour(1));
  EXPECT_EQ(AtCell(changed, map, 8, 5), TerrainColour(1));
  EXPECT_EQ(AtCell(changed, map, 3, 9), TerrainColour(1));
  // No outline on another level.
  map.copyLevel = 1;
  EXPECT_EQ(AtCell(DrawPreview(map, 0, PreviewChanges{.copiedPiece = true}), map, 8, 2),
            TerrainColour(1));
}

// Reads a PNG file back with libpng.
PreviewImage ReadPng(const std::string& name) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  PreviewImage image;
  if (!png_image_begin_read_from_file(&png, name.c_str())) {
    ADD_FAILURE() << name << ": " << png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << name << ": " << png.message;
  }
  return image;
}

// The numbers on the top border stay apart at every scale: where a tenth
// line's labels would stand closer than a number's width and a blank, fewer
// lines are labelled, so that "100 110 120" never reads as "100110120".
// Each band's label pixels, grouped where less than a blank lies between
// them, form numbers of at most three digits.
TEST_F(PreviewTest, LabelsOnTheTopBorderNeverRunTogether) {
  MapBuilder m(29);
  m.Size(304).Levels(1);
  const MapData& map = Load(m.Build());
  for (const int scale : {1, 2, 3, PreviewScaleFor(map)}) {
    SCOPED_TRACE(scale);
    const PreviewImage picture = DrawFramedPreview(map, 0, {}, scale);
    const int oy = FramedMapOrigin(map, scale).second;
    const int font = picture.width >= 500 ? 2 : 1;
    const int band = 7 * font + 4;
    const int blank = 6 * font;
    int numbers = 0;
    // The near band holds the columns' numbers, the far band the rows'.
    for (const auto& [top, colour] :
         {std::pair{oy - band, ColumnLabelColour()}, std::pair{oy - 2 * band, RowLabelColour()}}) {
      int first = -1, last = -1;
      const auto close = [&] {
        if (first < 0) return;
        ++numbers;
        EXPECT_LE(last - first + 1, 3 * 6 * font) << "numbers run together at x " << first;
      };
      for (int x = 0; x < picture.width; ++x) {
        bool lit = false;
        for (int y = top; y < top + 7 * font; ++y) lit = lit || picture.At(x, y) == colour;
        if (!lit) continue;
        if (first >= 0 && x - last > blank) {
          close();
          first = -1;
        }
        if (first < 0) first = x;
        last = x;
      }
      close();
    }
    EXPECT_GE(numbers, 6);  // the labels are there at all
  }
}

TEST(PreviewRunTest, RunWritesOnePictureForEachMapAndLevel) {
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  fx::WriteFile(castle, fx::CampaignBuilder()
                            .Map(TerrainMap(2).Build())
                            .Map(MapBuilder(28).Size(kSize).Build())
                            .Build());
  const fx::RunResult r = fx::RunInProcess({"--preview", castle});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Listing(), (std::vector<std::string>{"castle.h4c", "castle.m0.l0.png",
                                                     "castle.m0.l1.png", "castle.m1.l0.png"}));
  EXPECT_NE(r.out.find("\nPreview\n " + dir.File("castle.m0.l0.png") + "\n " +
                       dir.File("castle.m0.l1.png") + "\n " + dir.File("castle.m1.l0.png")),
            std::string::npos)
      << r.out;

  CampaignFile campaign;
  std::ostringstream console;
  SetConsole(&console);
  LoadCampaign(campaign, castle);
  SetConsole(nullptr);
  const MapData& map = campaign.maps[0];
  const PreviewImage top = ReadPng(dir.File("castle.m0.l0.png"));
  const PreviewImage below = ReadPng(dir.File("castle.m0.l1.png"));
  // A map this small is drawn at the largest scale; the frame holds it.
  const int scale = PreviewScaleFor(map);
  EXPECT_EQ(scale, 64);
  EXPECT_GE(top.width, (kSize + 2) * scale);
  EXPECT_EQ(below.width, top.width);
  const auto [ox, oy] = FramedMapOrigin(map, scale);
  for (int x = 1; x <= kSize; ++x) {
    SCOPED_TRACE(x);
    const auto [px, py] = PreviewPixelOfCell(map, x, 6, scale);
    EXPECT_EQ(top.At(ox + px, oy + py), TerrainColour(x - 1));
    EXPECT_EQ(below.At(ox + px, oy + py), TerrainColour(4));
  }
  const PreviewImage other = ReadPng(dir.File("castle.m1.l0.png"));
  const auto [px, py] = PreviewPixelOfCell(campaign.maps[1], 6, 6, scale);
  EXPECT_EQ(other.At(ox + px, oy + py), TerrainColour(0));
}

// A map maker's reading of a picture through a whole run: the map about 1,000
// pixels wide, roads in the colour of their kind, the cells painted with
// cobblestone road outlined, every 10th column and row marked on the border
// where its line of cells meets it, and --preview-scale giving the scale.
TEST(PreviewRunTest, PictureShowsRoadsMarkedCellsAndCoordinates) {
  constexpr int kLarge = 36;
  MapBuilder m(29);
  m.Size(kLarge).Levels(1);
  // Row 18 carries roads: columns 5 gravel, 6 dirt, 7 and 8 cobblestone.
  m.CellGenerator([](int, int x, int y) {
    fx::Cell c;
    c.head[0] = 1;
    if (y == 18 && x >= 5 && x <= 8) c.head[2] = static_cast<uint8_t>(x <= 6 ? x - 4 : 3);
    return c;
  });
  fx::TempDir dir;
  const std::string castle = dir.File("castle.h4c");
  fx::WriteFile(castle, fx::SingleMapFile(m.Build()));
  for (const int asked : {0, 5}) {
    SCOPED_TRACE(asked);
    fx::Args args = {"--preview", castle};
    if (asked > 0) args.push_back("--preview-scale=" + std::to_string(asked));
    const fx::RunResult r = fx::RunInProcess(args);
    ASSERT_EQ(r.status, 0) << r.out;
    CampaignFile campaign;
    std::ostringstream console;
    SetConsole(&console);
    LoadCampaign(campaign, castle);
    SetConsole(nullptr);
    const MapData& map = campaign.maps[0];
    const PreviewImage picture = ReadPng(dir.File("castle.m0.l0.png"));
    const int scale = asked > 0 ? asked : PreviewScaleFor(map);
    // 38 units across: 26 pixels a unit come closest to 1,000.
    if (asked == 0) {
      EXPECT_EQ(scale, 26);
    }
    const auto [ox, oy] = FramedMapOrigin(map, scale);
    const auto at = [&](int x, int y, int dx = 0, int dy = 0) {
      const auto [px, py] = PreviewPixelOfCell(map, x, y, scale);
      return picture.At(ox + px + dx, oy + py + dy);
    };
    EXPECT_EQ(at(4, 18), TerrainColour(1));
    EXPECT_EQ(at(5, 18), RoadColour(1));
    EXPECT_EQ(at(6, 18), RoadColour(2));
    EXPECT_EQ(at(7, 18), RoadColour(3));
    // Near its top corner a marked cell shows its outline, an unmarked one
    // its terrain (the corner lies a scale's pixels above the centre).
    EXPECT_EQ(at(8, 18, 0, 1 - scale), MarkedOutlineColour());
    EXPECT_EQ(at(6, 18, 0, 1 - scale), TerrainColour(1));
    // Between the road's square and the outline the terrain shows (at the
    // large scale, where a cell has the room).
    if (scale >= 20) {
      EXPECT_EQ(at(8, 18, 0, -(scale * 2) / 3), TerrainColour(1)) << "outline too thick";
    }
    // Every road colour differs from the terrains and from the others.
    for (int road = 1; road <= 3; ++road) {
      for (int t = 0; t <= 11; ++t) EXPECT_FALSE(RoadColour(road) == TerrainColour(t));
      for (int other = road + 1; other <= 3; ++other) {
        EXPECT_FALSE(RoadColour(road) == RoadColour(other));
      }
    }
    // Column 10 first has a cell in row 9, row 10 in column 9; their lines of
    // cells run on up to the top border, one to the right, one to the left,
    // where a tick in the label's colour stands just above the map.
    const auto [cx, cy] = PreviewPixelOfCell(map, 10, 9, scale);
    EXPECT_EQ(picture.At(ox + cx + cy, oy - 1), ColumnLabelColour());
    const auto [rx, ry] = PreviewPixelOfCell(map, 9, 10, scale);
    EXPECT_EQ(picture.At(ox + rx - ry, oy - 1), RowLabelColour());
    // No tick where no tenth line meets the border.
    const auto [nx, ny] = PreviewPixelOfCell(map, 11, 8, scale);
    EXPECT_EQ(picture.At(ox + nx + ny, oy - 1), FrameColour());
    // The legend below the map shows every colour of the picture.
    std::vector<Rgb> below;
    for (int y = oy + (kLarge + 2) * scale; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) below.push_back(picture.At(x, y));
    }
    const auto shown = [&](Rgb c) {
      return std::find(below.begin(), below.end(), c) != below.end();
    };
    for (int t = 0; t <= 10; ++t) EXPECT_TRUE(shown(TerrainColour(t))) << t;
    for (int road = 1; road <= 3; ++road) EXPECT_TRUE(shown(RoadColour(road))) << road;
    for (int g = 0; g <= static_cast<int>(ObjectGroup::kOther); ++g) {
      EXPECT_TRUE(shown(GroupColour(static_cast<ObjectGroup>(g)))) << g;
    }
    for (const Rgb c : {MarkedOutlineColour(), AddedTriggerColour(), CopiedPieceColour(),
                        ColumnLabelColour(), RowLabelColour()}) {
      EXPECT_TRUE(shown(c));
    }
  }
}

}  // namespace
}  // namespace mw
