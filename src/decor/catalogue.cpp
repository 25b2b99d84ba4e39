// Filling the decoration table from its rows and building the sets.
#include "decor/catalogue.h"

#include <memory>

#include "base/error.h"
#include "decor/decoration_rows.h"
#include "script/diagnostics.h"

namespace mw {
namespace {

// Expands the data rows into a table of slots on first use, then derives from it one set per pair
// of terrain code and variant bit, 19 x 2 = 38 in all. The sets keep pointers into the table, so
// both live in one heap object that stays in place once built. The free functions hand out
// references and spans into that object, and an index out of range stops the run through
// FatalError.
struct Catalogue {
  std::array<Decoration, kDecorationSlots> table;
  std::array<std::array<DecSet, kCellVariantBits>, kDecoratedTerrainCodes> sets;
};

std::unique_ptr<Catalogue> BuildCatalogue() {
  auto c = std::make_unique<Catalogue>();
  // Every slot starts disabled, with empty names, codes 0, weights 0 and an
  // empty footprint (the defaults of Decoration); the rows fill the others.
  for (const decoration_rows::Row& row : decoration_rows::kRows) {
    for (int slot = row.first; slot <= row.last; ++slot) {
      Decoration& d = c->table[static_cast<size_t>(slot)];
      std::string model = row.model;
      if (row.digits > 0) {
        // Slot 50 lies in the run 45 to 56, which counts from 1 with 2 digits, so it gets 1 + (50
        // - 45) = 6 and the name trees.Pine.Picea06.
        model += Format("%0*d", static_cast<int>(row.digits), row.number + (slot - row.first));
      }
      d.modelName = model;
      d.type = row.type;
      d.typeName = row.typeName;
      d.subtype = row.subtype;
      d.subtypeName = row.subtypeName;
      d.variant = row.variant;
      d.variantName = row.variantName;
      d.disabled = false;
      for (int t = 0; t < kDecoratedTerrainCodes; ++t) {
        d.weights[static_cast<size_t>(t)][0] =
            static_cast<int8_t>(decoration_rows::WeightOf(row.weights0[static_cast<size_t>(t)]));
        d.weights[static_cast<size_t>(t)][1] =
            static_cast<int8_t>(decoration_rows::WeightOf(row.weights1[static_cast<size_t>(t)]));
      }
      d.footprint = decoration_rows::FootprintOf(row.footprint);
    }
  }
  for (int t = 0; t < kDecoratedTerrainCodes; ++t) {
    for (int j = 0; j < kCellVariantBits; ++j) {
      // Must follow the row loop: a set reads the weights once, here, and copies footprints, so
      // later changes to the table would not reach it.
      c->sets[static_cast<size_t>(t)][static_cast<size_t>(j)] = DecSet(c->table, t, j);
    }
  }
  return c;
}

const Catalogue& TheCatalogue() {
  // Built on the first call only, even when several threads arrive together; later calls just read
  // it.
  static const std::unique_ptr<Catalogue> catalogue = BuildCatalogue();
  return *catalogue;
}

}  // namespace

int Decoration::DoesSupportType(int t, int j) const {
  // Tested before the range, so a disabled entry answers 0 even for indices that would stop the
  // run otherwise.
  if (disabled) return 0;
  if (t < 0 || t >= kDecoratedTerrainCodes || j < 0 || j >= kCellVariantBits) {
    FatalError("DoesSupportType: Index out of range");
  }
  return weights[static_cast<size_t>(t)][static_cast<size_t>(j)];
}

std::array<bool, kFootprintSide> Decoration::FootprintRow(int r) const {
  if (r < 0 || r >= kFootprintSide) FatalError("Decoration: Index out of range");
  std::array<bool, kFootprintSide> row{};
  for (int c = 0; c < kFootprintSide; ++c) {
    row[static_cast<size_t>(c)] = (footprint & FootprintBit(r, c)) != 0;
  }
  return row;
}

DecSet::DecSet(std::span<const Decoration> table, int terrainCode, int variantBit)
    : terrainCode_(terrainCode), variantBit_(variantBit) {
  for (size_t slot = 0; slot < table.size(); ++slot) {
    const Decoration& d = table[slot];
    const int weight = d.DoesSupportType(terrainCode, variantBit);
    // Skips the entry in all four lists at once, so index k means the same decoration in each.
    if (weight == 0) continue;
    entries_.push_back(&d);
    slots_.push_back(static_cast<int>(slot));
    footprints_.push_back(d.footprint);
    weights_.push_back(weight);
  }
}

const Decoration& DecSet::operator[](int k) const {
  if (k < 0 || k >= Count()) FatalError("DecSet: Index out of range");
  return *entries_[static_cast<size_t>(k)];
}

void FillDecorationTable() { TheCatalogue(); }

std::span<const Decoration> DecorationTable() { return TheCatalogue().table; }

const DecSet& DecorationSet(int t, int j) {
  if (t < 0 || t >= kDecoratedTerrainCodes || j < 0 || j >= kCellVariantBits) {
    FatalError("DecSet: Index out of range");
  }
  return TheCatalogue().sets[static_cast<size_t>(t)][static_cast<size_t>(j)];
}

std::span<const int16_t> DisabledDecorationSlots() { return decoration_rows::kDisabled; }

}  // namespace mw
