// Drawing the pictures. Every pixel is mapped back to the cell under it: with
// the cell (X, Y) covering X - 1 <= x < X and Y - 1 <= y < Y, the screen has
// u = x - y to the right and v = x + y downwards, so a pixel's (u, v) gives
// x = (u + v) / 2 and y = (v - u) / 2. The picture spans the (u, v) box of the
// map's diamond, kPreviewScale pixels per unit.
#include "driver/preview.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>

#include "base/console.h"
#include "base/files.h"
#include "campaign/object_tables.h"
#include "edit/copy_piece.h"

namespace mw {
namespace {

// Terrain codes 0 to 10, as the game numbers its terrains.
// clang-format off
constexpr Rgb kTerrainColours[] = {
  { 40,  80, 200},  //  0 water
  { 70, 160,  60},  //  1 grass
  {150, 130,  80},  //  2 rough
  { 60, 110,  90},  //  3 swamp
  {110,  40,  30},  //  4 lava
  {235, 240, 245},  //  5 snow
  {225, 205, 130},  //  6 sand
  {140,  95,  55},  //  7 dirt
  { 90,  75,  70},  //  8 subterranean
  { 90, 150, 230},  //  9 rivers
  {170,  80, 190},  // 10 magic lands
};
constexpr Rgb kUnknownTerrain{128, 128, 128};
constexpr Rgb kGroupColours[] = {
  {230,  30,  30},  // towns and dwellings
  {250, 200,  20},  // mines
  {200,  30, 200},  // armies and monsters
  { 20, 230, 230},  // event triggers
  { 20,  90,  20},  // decorations
  {250, 250, 250},  // other
};
// clang-format on

// The diamond of a map of `size`: for each row Y, the first and last column.
std::pair<int, int> RowColumns(int size, int y) {
  const int half = size / 2;
  if (y <= half) return {half - y + 1, half + y};
  return {half - size + y, half + size - y + 1};
}

// The (u, v) box of the map's diamond: each cell's corners lie at
// u = X - Y - 1 .. X - Y + 1 and v = X + Y - 2 .. X + Y.
struct Box2 {
  int uMin = 0, uMax = 0, vMin = 0, vMax = 0;
};

Box2 DiamondBox(int size) {
  Box2 box{1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
  for (int y = 1; y <= size; ++y) {
    const auto [first, last] = RowColumns(size, y);
    if (first > last) continue;
    box.uMin = std::min(box.uMin, first - y - 1);
    box.uMax = std::max(box.uMax, last - y + 1);
    box.vMin = std::min(box.vMin, first + y - 2);
    box.vMax = std::max(box.vMax, last + y);
  }
  if (box.uMin > box.uMax) box = {};
  return box;
}

class Canvas {
 public:
  Canvas(const MapData& map, PreviewImage& image) : box_(DiamondBox(map.size)), image_(image) {
    image_.width = (box_.uMax - box_.uMin) * kPreviewScale;
    image_.height = (box_.vMax - box_.vMin) * kPreviewScale;
    image_.rgb.assign(static_cast<size_t>(image_.width) * image_.height * 3, 0);
  }

  // The screen position of a pixel's centre.
  double U(int px) const { return box_.uMin + (px + 0.5) / kPreviewScale; }
  double V(int py) const { return box_.vMin + (py + 0.5) / kPreviewScale; }

  void Put(int px, int py, Rgb c) {
    if (px < 0 || py < 0 || px >= image_.width || py >= image_.height) return;
    uint8_t* at = &image_.rgb[(static_cast<size_t>(py) * image_.width + px) * 3];
    at[0] = c.r;
    at[1] = c.g;
    at[2] = c.b;
  }

  // A square dot of half a cell's width around the centre of cell (X, Y).
  void Dot(int64_t x, int64_t y, Rgb c) {
    const double u = static_cast<double>(x - y);
    const double v = static_cast<double>(x + y - 1);
    const int pu = static_cast<int>(std::floor((u - box_.uMin) * kPreviewScale));
    const int pv = static_cast<int>(std::floor((v - box_.vMin) * kPreviewScale));
    const int reach = kPreviewScale / 2;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) Put(pu + dx, pv + dy, c);
    }
  }

 private:
  Box2 box_;
  PreviewImage& image_;
};

// The cell an object stands on: its stored position is the row first, then
// the column, both from 0.
std::pair<int64_t, int64_t> CellOf(const MapObject& o) {
  return {int64_t{o.y} + 1, int64_t{o.x} + 1};
}

void WritePngData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushPngData(png_structp) {}

}  // namespace

ObjectGroup GroupOf(const MapObject& object, int mapVersion) {
  if (object.IsArmy()) return ObjectGroup::kArmyOrMonster;
  const DispatchRow* row = FindDispatch(NumberingOf(mapVersion), object.type);
  if (row == nullptr) {
    return object.typeName == "decorative" ? ObjectGroup::kDecoration : ObjectGroup::kOther;
  }
  switch (row->block) {
    case SourceBlock::kTown:
    case SourceBlock::kRandomTown:
    case SourceBlock::kDwelling:
    case SourceBlock::kRandomDwelling:
      return ObjectGroup::kTownOrDwelling;
    case SourceBlock::kMine:
    case SourceBlock::kAbandonedMine:
    case SourceBlock::kMaterialGenerator:
      return ObjectGroup::kMine;
    case SourceBlock::kArmy:
    case SourceBlock::kArmyStack:
    case SourceBlock::kCarryoverHero:
    case SourceBlock::kPrison:
      return ObjectGroup::kArmyOrMonster;
    case SourceBlock::kEvent:
      return ObjectGroup::kEventTrigger;
    default:
      return row->kind == RecordKind::kMineVein ? ObjectGroup::kMine : ObjectGroup::kOther;
  }
}

Rgb TerrainColour(int code) {
  if (code < 0 || static_cast<size_t>(code) >= std::size(kTerrainColours)) return kUnknownTerrain;
  return kTerrainColours[code];
}

Rgb GroupColour(ObjectGroup group) { return kGroupColours[static_cast<size_t>(group)]; }
Rgb AddedTriggerColour() { return {255, 140, 0}; }
Rgb CopiedPieceColour() { return {255, 0, 120}; }
Rgb BackgroundColour() { return {0, 0, 0}; }

Rgb PreviewImage::At(int x, int y) const {
  const uint8_t* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return {at[0], at[1], at[2]};
}

std::pair<int, int> PreviewPixelOfCell(const MapData& map, int x, int y) {
  const Box2 box = DiamondBox(map.size);
  return {(x - y - box.uMin) * kPreviewScale, (x + y - 1 - box.vMin) * kPreviewScale};
}

PreviewImage DrawPreview(const MapData& map, int level, const PreviewChanges& changes) {
  PreviewImage image;
  Canvas canvas(map, image);
  const bool hasLevel = level >= 0 && level < map.levels && level < kMaxLevels;
  const bool outline = changes.copiedPiece && level == map.copyLevel;
  auto inPiece = [&](int64_t x, int64_t y) { return IsInsidePiece(x, y, map.size, map.copyRect); };

  for (int py = 0; py < image.height; ++py) {
    for (int px = 0; px < image.width; ++px) {
      const double u = canvas.U(px), v = canvas.V(py);
      const int x = static_cast<int>(std::floor((u + v) / 2)) + 1;
      const int y = static_cast<int>(std::floor((v - u) / 2)) + 1;
      Rgb colour = BackgroundColour();
      if (hasLevel && x >= 1 && y >= 1 && x <= map.size && y <= map.size) {
        const CellView cell = map.Cell(level, y, x);
        if (!cell.empty()) {
          colour = TerrainColour(cell[0] & 0x1F);
          if (outline && inPiece(x, y) &&
              !(inPiece(x + 1, y) && inPiece(x - 1, y) && inPiece(x, y + 1) && inPiece(x, y - 1))) {
            colour = CopiedPieceColour();
          }
        }
      }
      canvas.Put(px, py, colour);
    }
  }
  for (const MapObject& object : map.objects) {
    if (object.level != level) continue;
    const auto [x, y] = CellOf(object);
    canvas.Dot(x, y, GroupColour(GroupOf(object, map.version)));
  }
  for (const MapObject& object : map.addedObjects) {
    if (object.level != level) continue;
    const auto [x, y] = CellOf(object);
    canvas.Dot(x, y, AddedTriggerColour());
  }
  for (const MapObject& object : map.decorations) {
    if (object.level != level) continue;
    const auto [x, y] = CellOf(object);
    canvas.Dot(x, y, GroupColour(ObjectGroup::kDecoration));
  }
  return image;
}

std::vector<uint8_t> EncodePng(const PreviewImage& image) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    StopRun(-1, "\n *** Error *** Not enough memory.");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    StopRun(-1, "\n*** Error *** Picture could not be encoded");
  }
  png_set_write_fn(png, &out, WritePngData, FlushPngData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgb.data() + static_cast<size_t>(y) * image.width * 3);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PreviewFileName(const std::string& campaignFile, size_t map, int level) {
  return campaignFile.substr(0, campaignFile.size() - 4) + Format(".m%zu.l%d.png", map, level);
}

std::vector<std::unique_ptr<StagedFile>> WritePreviews(const CampaignFile& campaign,
                                                       const std::string& campaignFile,
                                                       int copyTargetMap) {
  std::vector<std::unique_ptr<StagedFile>> files;
  Console() << "\nPreview";
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    const MapData& map = campaign.maps[i];
    PreviewChanges changes;
    changes.copiedPiece = copyTargetMap >= 0 && static_cast<size_t>(copyTargetMap) == i;
    for (int level = 0; level < map.levels && level < kMaxLevels; ++level) {
      const std::string name = PreviewFileName(campaignFile, i, level);
      const PreviewImage image = DrawPreview(map, level, changes);
      if (image.width == 0 || image.height == 0) continue;
      files.push_back(std::make_unique<StagedFile>(name));
      files.back()->Write(EncodePng(image));
      Console() << Format("\n %s", name.c_str());
    }
  }
  return files;
}

}  // namespace mw
