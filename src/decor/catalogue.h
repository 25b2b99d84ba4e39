// The decorator's catalogue: the decorative models of the game that can cover
// open ground (trees, mountains, rocks, lily pads, geysers, lava flows, cracks
// and dunes), and, per kind of terrain, the selection of them that may stand
// there.
//
// The table has 563 slots in a fixed order; that order is the order of every
// decoration set, and so, with the random draws, decides which decoration a
// cell receives. 514 slots are filled, 49 stay disabled (empty names, codes
// 0, no weight anywhere). A filled entry holds the object description written
// into the map, a weight per terrain code (0 to 18) and cell variant bit (0 or
// 1), and the footprint of its model: the cells of the 6 x 6 square right of
// and below its anchor cell that the model covers.
//
// Footprints are held as 36-bit masks (bit 6r + c: the cell c columns right
// of and r rows below the anchor), so testing one against a cell's
// neighbourhood is a single AND.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/byte_io.h"

namespace mw {

inline constexpr int kDecorationSlots = 563;
inline constexpr int kFilledDecorationSlots = 514;
inline constexpr int kDisabledDecorationSlots = kDecorationSlots - kFilledDecorationSlots;
// Terrain codes that have decoration sets (a cell's code can reach 31).
inline constexpr int kDecoratedTerrainCodes = 19;
inline constexpr int kCellVariantBits = 2;
inline constexpr int kFootprintSide = 6;

// Bit 6r + c: the cell c columns right of and r rows below the anchor.
using FootprintMask = uint64_t;
inline constexpr FootprintMask FootprintBit(int row, int column) {
  return FootprintMask{1} << (row * kFootprintSide + column);
}

class Decoration {
 public:
  PooledName modelName;
  int16_t type = 0;  // in the 2.x numbering
  PooledName typeName;
  int16_t subtype = 0;
  PooledName subtypeName;
  int16_t variant = 0;
  PooledName variantName;
  bool disabled = true;
  // weights[t][j]: for terrain code t and cell variant bit j.
  std::array<std::array<int8_t, kCellVariantBits>, kDecoratedTerrainCodes> weights{};
  FootprintMask footprint = 0;

  // The weight for terrain code t and variant bit j: 0 for a disabled entry;
  // for an enabled one t must be 0 to 18 and j 0 or 1, else the run stops
  // with "DoesSupportType: Index out of range" (status -1).
  int DoesSupportType(int t, int j) const;
  // Row r (0 to 5) of the footprint, column by column; another r stops the
  // run with "Decoration: Index out of range" (status -1).
  std::array<bool, kFootprintSide> FootprintRow(int r) const;
};

// The enabled entries of the table whose weight for (terrain code, variant
// bit) is not 0, in table order. The footprints and weights are kept beside
// the entries for the scan, which scores every entry for every open cell.
class DecSet {
 public:
  DecSet() = default;
  DecSet(std::span<const Decoration> table, int terrainCode, int variantBit);

  int TerrainCode() const { return terrainCode_; }
  int VariantBit() const { return variantBit_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  // Entry k (0 to Count() - 1); another k stops the run with
  // "DecSet: Index out of range" (status -1).
  const Decoration& operator[](int k) const;
  // The slot of entry k in the table.
  int SlotOf(int k) const { return slots_.at(static_cast<size_t>(k)); }
  std::span<const FootprintMask> Footprints() const { return footprints_; }
  std::span<const int32_t> Weights() const { return weights_; }

 private:
  int terrainCode_ = 0;
  int variantBit_ = 0;
  std::vector<const Decoration*> entries_;
  std::vector<int> slots_;
  std::vector<FootprintMask> footprints_;
  std::vector<int32_t> weights_;
};

// Fills the table and builds the 38 sets. The run calls it once at its start;
// the accessors below fill it themselves when it was not called.
void FillDecorationTable();

// The whole table, slots 0 to 562.
std::span<const Decoration> DecorationTable();
// The set of terrain code t (0 to 18) and variant bit j (0 or 1); other
// values stop the run with "DecSet: Index out of range" (status -1).
const DecSet& DecorationSet(int t, int j);
// The slots that stay disabled, ascending.
std::span<const int16_t> DisabledDecorationSlots();

}  // namespace mw
