// Drawing the pictures. Every pixel is mapped back to the cell under it: with
// the cell (X, Y) covering X - 1 <= x < X and Y - 1 <= y < Y, the screen has
// u = x - y to the right and v = x + y downwards, so a pixel's (u, v) gives
// x = (u + v) / 2 and y = (v - u) / 2. The picture spans the (u, v) box of the
// map's diamond, `scale` pixels per unit.
#include "driver/preview.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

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
  Canvas(const MapData& map, PreviewImage& image, int scale)
      : box_(DiamondBox(map.size)), image_(image), scale_(scale) {
    image_.width = (box_.uMax - box_.uMin) * scale_;
    image_.height = (box_.vMax - box_.vMin) * scale_;
    image_.rgb.assign(static_cast<size_t>(image_.width) * image_.height * 3, 0);
  }

  // The screen position of a pixel's centre.
  double U(int px) const { return box_.uMin + (px + 0.5) / scale_; }
  double V(int py) const { return box_.vMin + (py + 0.5) / scale_; }

  void Put(int px, int py, Rgb c) { image_.Set(px, py, c); }

  // A square dot of half a cell's width around the centre of cell (X, Y).
  void Dot(int64_t x, int64_t y, Rgb c) {
    const double u = static_cast<double>(x - y);
    const double v = static_cast<double>(x + y - 1);
    const int pu = static_cast<int>(std::floor((u - box_.uMin) * scale_));
    const int pv = static_cast<int>(std::floor((v - box_.vMin) * scale_));
    const int reach = scale_ / 2;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) Put(pu + dx, pv + dy, c);
    }
  }

 private:
  Box2 box_;
  PreviewImage& image_;
  int scale_;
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

Rgb RoadColour(int road) {
  switch (road) {
    case 1:
      return {185, 175, 160};  // gravel
    case 2:
      return {120, 70, 30};  // dirt
    case 3:
      return {70, 70, 80};  // cobblestone
    default:
      return kUnknownTerrain;
  }
}
Rgb MarkedOutlineColour() { return {255, 255, 0}; }
Rgb FrameColour() { return {32, 32, 32}; }
Rgb ColumnLabelColour() { return {255, 200, 120}; }
Rgb RowLabelColour() { return {140, 210, 255}; }

Rgb PreviewImage::At(int x, int y) const {
  const uint8_t* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return {at[0], at[1], at[2]};
}

void PreviewImage::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  at[0] = c.r;
  at[1] = c.g;
  at[2] = c.b;
}

std::pair<int, int> PreviewPixelOfCell(const MapData& map, int x, int y, int scale) {
  const Box2 box = DiamondBox(map.size);
  return {(x - y - box.uMin) * scale, (x + y - 1 - box.vMin) * scale};
}

int LargestPreviewScale(const MapData& map) {
  const Box2 box = DiamondBox(map.size);
  const int span = box.uMax - box.uMin;
  return span <= 0 ? kLargestPreviewScale
                   : std::clamp(kLargestPreviewWidth / span, 1, kLargestPreviewScale);
}

int PreviewScaleFor(const MapData& map) {
  const Box2 box = DiamondBox(map.size);
  const int span = box.uMax - box.uMin;
  if (span <= 0) return 1;
  return std::clamp((kPreviewWidth + span / 2) / span, 1, kLargestPreviewScale);
}

PreviewImage DrawPreview(const MapData& map, int level, const PreviewChanges& changes, int scale) {
  PreviewImage image;
  Canvas canvas(map, image, scale);
  // The outline of a marked cell, as a share of the cell's side: about two
  // pixels, at most a quarter of the cell.
  const double edge = std::clamp(1.0 / scale, 0.1, 0.25);
  const bool hasLevel = level >= 0 && level < map.levels && level < kMaxLevels;
  const bool outline = changes.copiedPiece && level == map.copyLevel;
  auto inPiece = [&](int64_t x, int64_t y) { return IsInsidePiece(x, y, map.size, map.copyRect); };

  for (int py = 0; py < image.height; ++py) {
    for (int px = 0; px < image.width; ++px) {
      const double u = canvas.U(px), v = canvas.V(py);
      const double cx = (u + v) / 2, cy = (v - u) / 2;
      const int x = static_cast<int>(std::floor(cx)) + 1;
      const int y = static_cast<int>(std::floor(cy)) + 1;
      Rgb colour = BackgroundColour();
      if (hasLevel && x >= 1 && y >= 1 && x <= map.size && y <= map.size) {
        const CellView cell = map.Cell(level, y, x);
        if (!cell.empty()) {
          colour = TerrainColour(cell[0] & 0x1F);
          // Where in the cell the pixel lies, 0 to 1 along its column and row.
          const double fx = cx - (x - 1), fy = cy - (y - 1);
          const int road = cell[2];
          if (road >= 1 && road <= 3 && std::abs(fx - 0.5) < 0.25 && std::abs(fy - 0.5) < 0.25) {
            colour = RoadColour(road);
          }
          if (road == 3 && (fx < edge || fx > 1 - edge || fy < edge || fy > 1 - edge)) {
            colour = MarkedOutlineColour();
          }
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

namespace {

// ---- The frame --------------------------------------------------------------------

// Glyphs of 5 x 7 pixels, a byte per column, bit 0 the top row.
struct Glyph {
  char c;
  std::array<uint8_t, 5> columns;
};
// clang-format off
constexpr Glyph kGlyphs[] = {
  {' ', {0x00, 0x00, 0x00, 0x00, 0x00}}, {'(', {0x00, 0x1C, 0x22, 0x41, 0x00}},
  {')', {0x00, 0x41, 0x22, 0x1C, 0x00}}, {'+', {0x08, 0x08, 0x3E, 0x08, 0x08}},
  {',', {0x00, 0x50, 0x30, 0x00, 0x00}}, {'-', {0x08, 0x08, 0x08, 0x08, 0x08}},
  {'.', {0x00, 0x60, 0x60, 0x00, 0x00}}, {'/', {0x20, 0x10, 0x08, 0x04, 0x02}},
  {'0', {0x3E, 0x51, 0x49, 0x45, 0x3E}}, {'1', {0x00, 0x42, 0x7F, 0x40, 0x00}},
  {'2', {0x42, 0x61, 0x51, 0x49, 0x46}}, {'3', {0x21, 0x41, 0x45, 0x4B, 0x31}},
  {'4', {0x18, 0x14, 0x12, 0x7F, 0x10}}, {'5', {0x27, 0x45, 0x45, 0x45, 0x39}},
  {'6', {0x3C, 0x4A, 0x49, 0x49, 0x30}}, {'7', {0x01, 0x71, 0x09, 0x05, 0x03}},
  {'8', {0x36, 0x49, 0x49, 0x49, 0x36}}, {'9', {0x06, 0x49, 0x49, 0x29, 0x1E}},
  {':', {0x00, 0x36, 0x36, 0x00, 0x00}}, {'=', {0x14, 0x14, 0x14, 0x14, 0x14}},
  {'A', {0x7E, 0x11, 0x11, 0x11, 0x7E}}, {'B', {0x7F, 0x49, 0x49, 0x49, 0x36}},
  {'C', {0x3E, 0x41, 0x41, 0x41, 0x22}}, {'D', {0x7F, 0x41, 0x41, 0x22, 0x1C}},
  {'E', {0x7F, 0x49, 0x49, 0x49, 0x41}}, {'F', {0x7F, 0x09, 0x09, 0x01, 0x01}},
  {'G', {0x3E, 0x41, 0x41, 0x51, 0x32}}, {'H', {0x7F, 0x08, 0x08, 0x08, 0x7F}},
  {'I', {0x00, 0x41, 0x7F, 0x41, 0x00}}, {'J', {0x20, 0x40, 0x41, 0x3F, 0x01}},
  {'K', {0x7F, 0x08, 0x14, 0x22, 0x41}}, {'L', {0x7F, 0x40, 0x40, 0x40, 0x40}},
  {'M', {0x7F, 0x02, 0x04, 0x02, 0x7F}}, {'N', {0x7F, 0x04, 0x08, 0x10, 0x7F}},
  {'O', {0x3E, 0x41, 0x41, 0x41, 0x3E}}, {'P', {0x7F, 0x09, 0x09, 0x09, 0x06}},
  {'Q', {0x3E, 0x41, 0x51, 0x21, 0x5E}}, {'R', {0x7F, 0x09, 0x19, 0x29, 0x46}},
  {'S', {0x46, 0x49, 0x49, 0x49, 0x31}}, {'T', {0x01, 0x01, 0x7F, 0x01, 0x01}},
  {'U', {0x3F, 0x40, 0x40, 0x40, 0x3F}}, {'V', {0x1F, 0x20, 0x40, 0x20, 0x1F}},
  {'W', {0x7F, 0x20, 0x18, 0x20, 0x7F}}, {'X', {0x63, 0x14, 0x08, 0x14, 0x63}},
  {'Y', {0x03, 0x04, 0x78, 0x04, 0x03}}, {'Z', {0x61, 0x51, 0x49, 0x45, 0x43}},
  {'_', {0x40, 0x40, 0x40, 0x40, 0x40}}, {'s', {0x48, 0x54, 0x54, 0x54, 0x20}},
  {'t', {0x04, 0x3F, 0x44, 0x40, 0x20}},
};
// clang-format on

const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

// The framed picture: a pixel surface with text.
class Frame {
 public:
  Frame(PreviewImage& image, int width, int height, int font) : image_(image), font_(font) {
    image_.width = width;
    image_.height = height;
    image_.rgb.resize(static_cast<size_t>(width) * height * 3);
    Fill(0, 0, width, height, FrameColour());
  }

  void Put(int px, int py, Rgb c) { image_.Set(px, py, c); }
  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) Put(px, py, c);
    }
  }
  // Text with its top left corner at (x, y).
  void Text(int x, int y, std::string_view text, Rgb c) {
    for (char ch : text) {
      if (const Glyph* g = GlyphOf(ch)) {
        for (int col = 0; col < 5; ++col) {
          for (int row = 0; row < 7; ++row) {
            if ((g->columns[static_cast<size_t>(col)] >> row) & 1) {
              Fill(x + col * font_, y + row * font_, font_, font_, c);
            }
          }
        }
      }
      x += CharWidth();
    }
  }
  void Paste(const PreviewImage& map, int x, int y) {
    for (int py = 0; py < map.height; ++py) {
      for (int px = 0; px < map.width; ++px) Put(x + px, y + py, map.At(px, py));
    }
  }
  int CharWidth() const { return 6 * font_; }
  int TextHeight() const { return 7 * font_; }
  int TextWidth(std::string_view text) const { return static_cast<int>(text.size()) * CharWidth(); }

 private:
  PreviewImage& image_;
  int font_;
};

// Room for the labels of a map of `size`: up to three digits.
struct FrameLayout {
  int font = 1;
  int band = 0;  // height of one band of labels above the map
  int left = 0, top = 0, right = 0, bottom = 0;
};

FrameLayout LayoutFor(int mapWidth) {
  FrameLayout f;
  f.font = mapWidth >= 500 ? 2 : 1;
  f.band = 7 * f.font + 4;
  f.top = 2 * f.band + 4;
  f.left = 3 * 6 * f.font + 8;
  f.right = f.left;
  f.bottom = 6;
  return f;
}

struct LegendItem {
  Rgb colour;
  const char* text;
  bool outline = false;
};

std::vector<LegendItem> LegendItems() {
  static constexpr const char* kTerrainNames[] = {"WATER",        "GRASS",  "ROUGH",      "SWAMP",
                                                  "LAVA",         "SNOW",   "SAND",       "DIRT",
                                                  "SUBTERRANEAN", "RIVERS", "MAGIC LANDS"};
  std::vector<LegendItem> items;
  for (size_t t = 0; t < std::size(kTerrainNames); ++t) {
    items.push_back({TerrainColour(static_cast<int>(t)), kTerrainNames[t]});
  }
  items.push_back({RoadColour(1), "GRAVEL ROAD"});
  items.push_back({RoadColour(2), "DIRT ROAD"});
  items.push_back({RoadColour(3), "COBBLESTONE ROAD"});
  items.push_back({MarkedOutlineColour(), "MARKED FOR DECORATION", true});
  items.push_back({GroupColour(ObjectGroup::kTownOrDwelling), "TOWN, DWELLING"});
  items.push_back({GroupColour(ObjectGroup::kMine), "MINE"});
  items.push_back({GroupColour(ObjectGroup::kArmyOrMonster), "ARMY, MONSTER"});
  items.push_back({GroupColour(ObjectGroup::kEventTrigger), "EVENT TRIGGER"});
  items.push_back({GroupColour(ObjectGroup::kDecoration), "DECORATION"});
  items.push_back({GroupColour(ObjectGroup::kOther), "OTHER OBJECT"});
  items.push_back({AddedTriggerColour(), "TRIGGER ADDED NOW"});
  items.push_back({CopiedPieceColour(), "COPIED PIECE"});
  items.push_back({ColumnLabelColour(), "COLUMN: -s/-t X, POSITION_Y"});
  items.push_back({RowLabelColour(), "ROW: -s/-t Y, POSITION_X"});
  return items;
}

constexpr size_t kLongestLegendText = 27;

}  // namespace

std::pair<int, int> FramedMapOrigin(const MapData& map, int scale) {
  const Box2 box = DiamondBox(map.size);
  const FrameLayout f = LayoutFor((box.uMax - box.uMin) * scale);
  return {f.left, f.top};
}

PreviewImage DrawFramedPreview(const MapData& map, int level, const PreviewChanges& changes,
                               int scale) {
  const PreviewImage inner = DrawPreview(map, level, changes, scale);
  if (inner.width == 0 || inner.height == 0) return {};  // a map without cells
  const Box2 box = DiamondBox(map.size);
  const FrameLayout f = LayoutFor(inner.width);
  const std::vector<LegendItem> items = LegendItems();
  const int swatch = 7 * f.font;
  const int itemWidth = swatch + 6 + static_cast<int>(kLongestLegendText) * 6 * f.font + 8;
  const int lineHeight = 7 * f.font + 6;
  const int width = std::max(f.left + inner.width + f.right, itemWidth + 8);
  const int perRow = std::max(1, (width - 8) / itemWidth);
  const int legendRows = static_cast<int>((items.size() + perRow - 1) / perRow);
  const int legendTop = f.top + inner.height + f.bottom;
  const int height = legendTop + legendRows * lineHeight + 6;

  PreviewImage image;
  Frame frame(image, width, height, f.font);
  frame.Paste(inner, f.left, f.top);

  // A label centred on the border point (px, py) of the map's edge, in its band.
  const int tick = 3;
  const auto label = [&](int number, int px, int py, char side, Rgb colour) {
    const std::string text = std::to_string(number);
    const int w = frame.TextWidth(text) - f.font;
    switch (side) {
      case 'c':  // top, nearer band
        frame.Fill(px, f.top - tick, 1, tick, colour);
        frame.Text(px - w / 2, f.top - f.band, text, colour);
        break;
      case 'r':  // top, farther band
        frame.Fill(px, f.top - f.band - tick, 1, f.band + tick, colour);
        frame.Text(px - w / 2, f.top - 2 * f.band, text, colour);
        break;
      case 'R':  // right edge
        frame.Fill(f.left + inner.width, py, tick, 1, colour);
        frame.Text(f.left + inner.width + tick + 2, py - frame.TextHeight() / 2, text, colour);
        break;
      case 'L':  // left edge
        frame.Fill(f.left - tick, py, tick, 1, colour);
        frame.Text(f.left - tick - 2 - w, py - frame.TextHeight() / 2, text, colour);
        break;
    }
  };
  // The centres of a column X's cells lie on u = X - Y, v = X + Y - 1, a line
  // down to the left. It is labelled where it meets the top edge (v = vMin)
  // or, past the top's right end, the right edge (u = uMax); a row's line
  // runs down to the right and is labelled at the top or, past the top's left
  // end, the left edge.
  // Neighbouring tenth lines meet the top border 20 * scale pixels apart. At
  // small scales that is less than a number and a blank, and the numbers
  // would run together ("100110120"): every 20th, 50th or 100th line is
  // labelled instead, still in the units of the options.
  const int room = frame.TextWidth(std::to_string(map.size)) + 6 * f.font;
  int step = 10;
  for (const int wider : {20, 50, 100}) {
    if (2 * step * scale >= room) break;
    step = wider;
  }
  for (int x = step; x <= map.size; x += step) {
    const int u = 2 * x - box.vMin - 1;
    if (u <= box.uMax) {
      label(x, f.left + (u - box.uMin) * scale, 0, 'c', ColumnLabelColour());
    } else {
      const int v = 2 * x - box.uMax - 1;
      if (v <= box.vMax) label(x, 0, f.top + (v - box.vMin) * scale, 'R', ColumnLabelColour());
    }
  }
  for (int y = step; y <= map.size; y += step) {
    const int u = box.vMin + 1 - 2 * y;
    if (u >= box.uMin) {
      label(y, f.left + (u - box.uMin) * scale, 0, 'r', RowLabelColour());
    } else {
      const int v = box.uMin + 2 * y - 1;
      if (v <= box.vMax) label(y, 0, f.top + (v - box.vMin) * scale, 'L', RowLabelColour());
    }
  }

  for (size_t i = 0; i < items.size(); ++i) {
    const int x = 8 + static_cast<int>(i % static_cast<size_t>(perRow)) * itemWidth;
    const int y = legendTop + static_cast<int>(i / static_cast<size_t>(perRow)) * lineHeight;
    const LegendItem& item = items[i];
    if (item.outline) {
      frame.Fill(x, y, swatch, swatch, TerrainColour(1));
      frame.Fill(x, y, swatch, f.font, item.colour);
      frame.Fill(x, y + swatch - f.font, swatch, f.font, item.colour);
      frame.Fill(x, y, f.font, swatch, item.colour);
      frame.Fill(x + swatch - f.font, y, f.font, swatch, item.colour);
    } else {
      frame.Fill(x, y, swatch, swatch, item.colour);
    }
    frame.Text(x + swatch + 6, y, item.text, {230, 230, 230});
  }
  return image;
}

std::string PreviewFileName(const std::string& campaignFile, size_t map, int level) {
  return campaignFile.substr(0, campaignFile.size() - 4) + Format(".m%zu.l%d.png", map, level);
}

std::vector<std::string> PreviewFileNames(const CampaignFile& campaign,
                                          const std::string& campaignFile) {
  std::vector<std::string> names;
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    for (int level = 0; level < campaign.maps[i].levels && level < kMaxLevels; ++level) {
      names.push_back(PreviewFileName(campaignFile, i, level));
    }
  }
  return names;
}

void WritePreviews(const CampaignFile& campaign, const std::string& campaignFile, int copyTargetMap,
                   int scale, std::vector<std::string>& written) {
  Console() << "\nPreview";
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    const MapData& map = campaign.maps[i];
    PreviewChanges changes;
    changes.copiedPiece = copyTargetMap >= 0 && static_cast<size_t>(copyTargetMap) == i;
    int mapScale = scale > 0 ? scale : PreviewScaleFor(map);
    if (mapScale > LargestPreviewScale(map)) {
      mapScale = LargestPreviewScale(map);
      Console() << Format(
          "\n*** Warning *** Map %zu is drawn %i pixels per cell: a picture %i pixels per cell "
          "would be wider than %i pixels",
          i, mapScale, scale, kLargestPreviewWidth);
    }
    for (int level = 0; level < map.levels && level < kMaxLevels; ++level) {
      const std::string name = PreviewFileName(campaignFile, i, level);
      std::vector<uint8_t> png;
      {
        const PreviewImage image = DrawFramedPreview(map, level, changes, mapScale);
        if (image.width == 0 || image.height == 0) continue;
        png = EncodePng(image);
      }
      StagedFile file(name);
      file.Write(png);
      file.Commit();
      written.push_back(file.Name());
      Console() << Format("\n %s", name.c_str());
    }
  }
}

}  // namespace mw
