// The decoration grids, the scan that fills them and the objects made of them.
#include "decor/decorator.h"

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

#include "base/console.h"
#include "base/random.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

constexpr int kLevels = kMaxLevels;
constexpr int kCells = kGridSize;  // cells 0 to 304 per row and column
// A neighbourhood reaches five rows below the grid's last one; those rows,
// like the bits beyond its last column, are closed.
constexpr int kRows = kCells + kFootprintSide - 1;
constexpr int kWords = (kCells + kFootprintSide - 1 + 63) / 64;
constexpr uint64_t kSixBits = (uint64_t{1} << kFootprintSide) - 1;
// The painter's mark of ground to decorate, in a cell's third byte.
constexpr uint8_t kOpenMark = 3;

using BitRow = std::array<uint64_t, kWords>;

struct Grids {
  // Bit x of closed[level][y]: the cell (x, y) is blocked or covered.
  std::array<std::array<BitRow, kRows>, kLevels> closed;
  // Terrain code (low five bits) and variant bit (bit 5) per cell.
  std::array<std::array<uint8_t, kCells * kCells>, kLevels> terrain;
  // The decoration anchored at each cell, or none.
  std::array<std::array<const Decoration*, kCells * kCells>, kLevels> anchored;
  int64_t anchors = 0;
  int64_t openCells = 0;
};

Grids& TheGrids() {
  static const std::unique_ptr<Grids> grids = std::make_unique<Grids>();
  return *grids;
}

size_t CellIndex(int x, int y) { return static_cast<size_t>(y) * kCells + static_cast<size_t>(x); }

bool IsClosed(const Grids& g, int level, int x, int y) {
  return (g.closed[level][y][static_cast<size_t>(x) >> 6] >> (x & 63) & 1) != 0;
}

void Close(Grids& g, int level, int x, int y) {
  g.closed[level][y][static_cast<size_t>(x) >> 6] |= uint64_t{1} << (x & 63);
}

void Open(Grids& g, int level, int x, int y) {
  g.closed[level][y][static_cast<size_t>(x) >> 6] &= ~(uint64_t{1} << (x & 63));
}

// The closed-cell bits of the six cells x to x + 5 of one bit row.
uint64_t SixCells(const BitRow& row, int x) {
  const size_t word = static_cast<size_t>(x) >> 6;
  const int shift = x & 63;
  uint64_t bits = row[word] >> shift;
  if (shift > 64 - kFootprintSide) bits |= row[word + 1] << (64 - shift);
  return bits & kSixBits;
}

// Bit 6r + c: the cell (x + c, y + r) is closed; the footprint layout.
FootprintMask Neighbourhood(const Grids& g, int level, int x, int y) {
  FootprintMask mask = 0;
  for (int r = 0; r < kFootprintSide; ++r) {
    mask |= SixCells(g.closed[level][y + r], x) << (kFootprintSide * r);
  }
  return mask;
}

// The entry of `set` chosen by one random draw for a cell whose closed
// neighbours are `mask`. An entry whose footprint meets a closed cell weighs
// 0; it can never exceed r (which stays at 0 or above), and subtracting its 0
// leaves r as it was, so the walk passes over it.
int ChooseEntry(const DecSet& set, FootprintMask mask) {
  const std::span<const FootprintMask> footprints = set.Footprints();
  const std::span<const int32_t> weights = set.Weights();
  int32_t total = 0;
  for (size_t k = 0; k < footprints.size(); ++k) {
    if ((footprints[k] & mask) == 0) total += weights[k];
  }
  const int n = DrawRandom();
  float r = static_cast<float>(n) * static_cast<float>(total) / static_cast<float>(kRandomMax);
  for (size_t k = 0; k < footprints.size(); ++k) {
    if ((footprints[k] & mask) != 0) continue;
    const float w = static_cast<float>(weights[k]);
    if (w > r) return static_cast<int>(k);
    r -= w;
  }
  return set.Count() - 1;
}

}  // namespace

void PrepareDecorationGrid(const MapData& map) {
  Grids& g = TheGrids();
  g.openCells = 0;
  g.anchors = 0;
  for (int level = 0; level < kLevels; ++level) {
    for (BitRow& row : g.closed[level]) row.fill(~uint64_t{0});
    g.anchored[level].fill(nullptr);
    g.terrain[level].fill(0);
    if (level >= map.levels) continue;
    // Cells beyond the map stay closed.
    const int side = std::min(map.size + 1, kCells);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const CellView cell = map.Cell(level, y, x);
        if (cell.size() < 3 || cell[2] != kOpenMark) continue;
        Open(g, level, x, y);
        g.terrain[level][CellIndex(x, y)] =
            static_cast<uint8_t>((cell[0] & 0x1F) | ((cell[1] & 1) << 5));
        ++g.openCells;
      }
    }
  }
}

DecorationCounts PlaceDecorations() {
  Grids& g = TheGrids();
  DecorationCounts counts;
  counts.openCells = g.openCells;
  for (int level = 0; level < kLevels; ++level) {
    for (int x = 0; x < kCells; ++x) {
      for (int y = 0; y < kCells; ++y) {
        if (IsClosed(g, level, x, y)) continue;
        const uint8_t terrain = g.terrain[level][CellIndex(x, y)];
        const int code = terrain & 0x1F;
        const int bit = terrain >> 5;
        if (code >= kDecoratedTerrainCodes || DecorationSet(code, bit).Count() == 0) {
          ++counts.withoutDecoration;
          continue;
        }
        const DecSet& set = DecorationSet(code, bit);
        const int k = ChooseEntry(set, Neighbourhood(g, level, x, y));
        PutDecoration(x, y, level, set[k]);
        ++counts.placed;
      }
    }
  }
  return counts;
}

void PutDecoration(int x, int y, int level, const Decoration& decoration) {
  if (x < 0 || x >= kCells || y < 0 || y >= kCells || level < 0 || level >= kLevels) {
    FatalError("PutDecoration: Index out of range");
  }
  Grids& g = TheGrids();
  const Decoration*& anchor = g.anchored[level][CellIndex(x, y)];
  if (anchor == nullptr) ++g.anchors;
  anchor = &decoration;
  for (int r = 0; r < kFootprintSide; ++r) {
    for (int c = 0; c < kFootprintSide; ++c) {
      if ((decoration.footprint & FootprintBit(r, c)) == 0) continue;
      if (x + c < kCells && y + r < kCells) Close(g, level, x + c, y + r);
    }
  }
}

int64_t DecorationCount() { return TheGrids().anchors; }

MapObject DecorationObject(const Decoration& decoration, int x, int y, int level,
                           Numbering numbering) {
  if (decoration.disabled) FatalError("Decorstion:Save: Attempt to write Disabled object.");
  MapObject o;
  // The anchor cell (x, y) is the object's cell (column + 1, row + 1).
  o.row() = y - 1;
  o.column() = x - 1;
  o.level = static_cast<int8_t>(level);
  o.modelName = decoration.modelName;
  // The catalogue numbers types as 2.x does; the map's own numbering decides
  // the stored code (1.x: two lower; the newest editor's: one higher from 62,
  // which no decoration reaches).
  const std::optional<int16_t> type = DecorationTypeCode(decoration.type, numbering);
  if (!type) FatalError("Decoration: type without a code in the map's numbering");
  o.type = *type;
  o.typeName = decoration.typeName;
  o.subtype = decoration.subtype;
  o.subtypeName = decoration.subtypeName;
  o.variant = decoration.variant;
  o.variantName = decoration.variantName;
  o.recordKind = RecordKind::kNone;  // every catalogue triple is a plain object
  return o;
}

void StoreDecorations(MapData& map) {
  const Grids& g = TheGrids();
  map.decorations.clear();
  map.decorations.reserve(static_cast<size_t>(g.anchors));
  for (int level = 0; level < kLevels; ++level) {
    for (int x = 0; x < kCells; ++x) {
      for (int y = 0; y < kCells; ++y) {
        const Decoration* d = g.anchored[level][CellIndex(x, y)];
        if (d != nullptr)
          map.decorations.push_back(DecorationObject(*d, x, y, level, map.TypeNumbering()));
      }
    }
  }
}

DecorationCounts DecorateMap(MapData& map) {
  PrepareDecorationGrid(map);
  const DecorationCounts counts = PlaceDecorations();
  StoreDecorations(map);
  return counts;
}

void DecorateCampaign(CampaignFile& campaign) {
  Console() << "\nDecorating";
  for (size_t i = 0; i < campaign.maps.size(); ++i) {
    const DecorationCounts counts = DecorateMap(campaign.maps[i]);
    // At most 2 x 305 x 305 cells: the counts fit an int.
    if (counts.openCells == 0) {
      Console() << Format("\n Map %zu: no open cells, no decorations", i);
      continue;
    }
    // Every open cell is covered but those whose terrain has no decorations:
    // the scan anchors on each cell it finds open, and a footprint reaches
    // only cells that the scan comes to later.
    Console() << Format("\n Map %zu: %i decorations covering %i cells marked with cobblestone road",
                        i, static_cast<int>(counts.placed),
                        static_cast<int>(counts.openCells - counts.withoutDecoration));
    if (counts.withoutDecoration > 0) {
      Console() << Format("\n %i open cells had no decoration for their terrain",
                          static_cast<int>(counts.withoutDecoration));
    }
  }
}

}  // namespace mw
