// The decoration catalogue: entries checked against the published table
// (weights, names, codes, footprints), the disabled slots, the sets built
// from it, and the index checks that end the run.
#include "decor/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fixture/stops.h"

namespace mw {
namespace {

// Checks the decoration table twice over: single slots against literal rows, then each slot and
// each set against one another. A slot number indexes DecorationTable(), while DecorationSet(t, j)
// has its own positions k, which SlotOf(k) turns back into slots. The function here searches the
// list of disabled slots, giving the tests a second source to hold against each entry's own flag.
// The last test hands calls with bad indices to fx::StopOf and compares the exit status and
// message they end with.
bool IsListedDisabled(int slot) {
  const std::span<const int16_t> disabled = DisabledDecorationSlots();
  return std::find(disabled.begin(), disabled.end(), slot) != disabled.end();
}

// A weight belongs to a slot, a terrain code t and a variant bit j together: slot 333 gives 42 for
// (4, 0) but 25 for (4, 1). A weight of 0 means the entry is not used for that pair.
TEST(DecorationCatalogueTest, WeightsOfSomeSlots) {
  const struct {
    int slot, t, j, weight;
  } cases[] = {
      {0, 1, 0, 17},    // a grass tree: 'A'
      {171, 1, 0, 0},   // a subterranean tree is not on grass
      {171, 8, 0, 22},  // but on subterranean ground: 'F'
      {333, 4, 0, 42},  // 'Z'
      {333, 4, 1, 25},  // 'I'
      {0, 18, 0, 1},    // the last terrain code
      {201, 1, 0, 0},   // disabled
  };
  const std::span<const Decoration> table = DecorationTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << ", t " << c.t << ", j " << c.j);
    EXPECT_EQ(table[static_cast<size_t>(c.slot)].DoesSupportType(c.t, c.j), c.weight);
  }
}

// Slots 290 and 291 carry the same model name and codes, so a name does not identify a slot. Code
// that goes from a name back to an entry has to allow for several matches.
TEST(DecorationCatalogueTest, DescriptionsOfSomeSlots) {
  const struct {
    int slot;
    const char* model;
    int type, subtype, variant;
    const char *typeName, *subtypeName, *variantName;
  } cases[] = {
      {0, "trees.Grass.Plum 1", 22, 37, 1, "decorative", "tree", "deciduous"},
      {12, "trees.Grass.Cherry 3", 22, 37, 1, "decorative", "tree", "deciduous"},
      {42, "trees.Autumn.22", 22, 37, 0, "decorative", "tree", "autumn"},
      {171, "trees.Subterranean.01", 46, 0, 0, "nothing", "", ""},
      // Slot 187 is the one subterranean tree whose names are a tree's, and so are its codes.
      {187, "trees.Subterranean.21", 22, 37, 0, "decorative", "tree", "autumn"},
      {207, "mountains.Grass.31", 22, 26, 0, "decorative", "mountain", "dark_grass"},
      {208, "mountains.Grass.07", 22, 26, 3, "decorative", "mountain", "grass"},
      {224, "mountains.Grass rough.01", 22, 26, 3, "decorative", "mountain", "grass"},
      {290, "mountains.Desert.33", 22, 26, 1, "decorative", "mountain", "desert"},
      {291, "mountains.Desert.33", 22, 26, 1, "decorative", "mountain", "desert"},
      {337, "mountains.Lava.12", 22, 26, 4, "decorative", "mountain", "lava"},
      {439, "Geysers.Lava 01", 22, 17, 0, "decorative", "geyser", ""},
      {505, "Cracks-Holes.lava.20", 22, 6, 0, "decorative", "crack", ""},
      {561, "Dunes.Snow.28", 22, 12, 1, "decorative", "dune", "snow"},
  };
  const std::span<const Decoration> table = DecorationTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    const Decoration& d = table[static_cast<size_t>(c.slot)];
    EXPECT_FALSE(d.disabled);
    EXPECT_EQ(d.modelName, c.model);
    EXPECT_EQ(d.type, c.type);
    EXPECT_EQ(d.subtype, c.subtype);
    EXPECT_EQ(d.variant, c.variant);
    EXPECT_EQ(d.typeName, c.typeName);
    EXPECT_EQ(d.subtypeName, c.subtypeName);
    EXPECT_EQ(d.variantName, c.variantName);
  }
}

// A footprint need not be solid: row 1 of slot 306 is "111010", with a gap at column 3, and slot
// 363 covers just (0, 0) and (1, 1) on the diagonal.
TEST(DecorationCatalogueTest, FootprintsRowByRow) {
  const struct {
    int slot;
    std::vector<std::string> rows;  // row r, column c: '1' where covered
  } cases[] = {
      {223, {"110000", "011100", "011111", "011110", "001100", "001100"}},
      {306, {"111110", "111010", "111100", "111100", "011000", "000000"}},
      {0, {"100000", "000000", "000000", "000000", "000000", "000000"}},
      {363, {"100000", "010000", "000000", "000000", "000000", "000000"}},
  };
  const std::span<const Decoration> table = DecorationTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    for (int r = 0; r < kFootprintSide; ++r) {
      std::string row;
      // The flags come in column order, so the character at index c stands for column c, and a
      // mismatch prints as a whole row.
      for (bool covered : table[static_cast<size_t>(c.slot)].FootprintRow(r)) {
        row += covered ? '1' : '0';
      }
      EXPECT_EQ(row, c.rows[static_cast<size_t>(r)]) << "row " << r;
    }
  }
}

// The two sizes and the count at the end have to agree: 563 slots less 49 disabled ones leave 514
// enabled. A change to the table that disables or adds a slot must change these numbers together.
TEST(DecorationCatalogueTest, DisabledSlotsAreEmptyAndInNoSet) {
  const std::span<const Decoration> table = DecorationTable();
  ASSERT_EQ(table.size(), 563u);
  EXPECT_EQ(DisabledDecorationSlots().size(), 49u);
  int enabled = 0;
  for (size_t slot = 0; slot < table.size(); ++slot) {
    const Decoration& d = table[slot];
    // Comparing for equality works both ways: a flag without a list entry fails, and so does a
    // list entry without the flag.
    EXPECT_EQ(d.disabled, IsListedDisabled(static_cast<int>(slot))) << "slot " << slot;
    if (!d.disabled) {
      ++enabled;
      // An enabled entry must cover its own anchor, the cell at row 0, column 0. Placing it then
      // closes the cell it was chosen for, which the column by column scan depends on.
      EXPECT_NE(d.footprint & FootprintBit(0, 0), 0u) << "slot " << slot;
      continue;
    }
    EXPECT_TRUE(d.modelName.empty() && d.typeName.empty() && d.subtypeName.empty() &&
                d.variantName.empty())
        << "slot " << slot;
    // The OR of the three codes is 0 only when each of them is 0.
    EXPECT_EQ(d.type | d.subtype | d.variant, 0) << "slot " << slot;
    EXPECT_EQ(d.footprint, 0u) << "slot " << slot;
    for (int t = 0; t < kDecoratedTerrainCodes; ++t) {
      // The weights are read directly because DoesSupportType answers 0 for a disabled entry
      // whatever the array holds.
      for (int j = 0; j < kCellVariantBits; ++j) EXPECT_EQ(d.weights[t][j], 0);
    }
  }
  EXPECT_EQ(enabled, 514);
  for (int t = 0; t < kDecoratedTerrainCodes; ++t) {
    for (int j = 0; j < kCellVariantBits; ++j) {
      const DecSet& set = DecorationSet(t, j);
      for (int k = 0; k < set.Count(); ++k) {
        // This looks from the other side: no position of a set may lead to a slot on the disabled
        // list.
        EXPECT_FALSE(IsListedDisabled(set.SlotOf(k))) << "set " << t << "/" << j;
      }
    }
  }
}

// The expected slots come from a walk over the table in slot order, keeping those with a weight
// other than 0. Comparing whole vectors checks membership, order and the absence of duplicates in
// one step.
TEST(DecorationCatalogueTest, SetsHoldTheWeightedEntriesInTableOrder) {
  const std::span<const Decoration> table = DecorationTable();
  for (int t = 0; t < kDecoratedTerrainCodes; ++t) {
    for (int j = 0; j < kCellVariantBits; ++j) {
      SCOPED_TRACE(testing::Message() << "set " << t << "/" << j);
      const DecSet& set = DecorationSet(t, j);
      EXPECT_EQ(set.TerrainCode(), t);
      EXPECT_EQ(set.VariantBit(), j);
      std::vector<int> expected;
      for (size_t slot = 0; slot < table.size(); ++slot) {
        if (table[slot].DoesSupportType(t, j) != 0) expected.push_back(static_cast<int>(slot));
      }
      std::vector<int> slots;
      for (int k = 0; k < set.Count(); ++k) {
        slots.push_back(set.SlotOf(k));
        // Addresses are compared, not contents: a set must hand out the table's own entry and not
        // a copy.
        EXPECT_EQ(&set[k], &table[static_cast<size_t>(set.SlotOf(k))]);
        // Weights() and Footprints() run parallel to the set, so the index k must mean the same
        // entry in both of them and in set[k].
        EXPECT_EQ(set.Weights()[static_cast<size_t>(k)], set[k].DoesSupportType(t, j));
        EXPECT_EQ(set.Footprints()[static_cast<size_t>(k)], set[k].footprint);
      }
      EXPECT_EQ(slots, expected);
      // Variant bit 1 has no decorations on terrain codes 9 to 18.
      if (j == 1 && t >= 9) {
        EXPECT_EQ(set.Count(), 0);
      } else {
        // The sets that must not be empty are those for bit 0 on codes 0 to 18 and those for bit 1
        // on codes 0 to 8.
        EXPECT_GT(set.Count(), 0);
      }
    }
  }
}

TEST(DecorationCatalogueTest, SubterraneanGroundTakesSubterraneanTreesThenMountains) {
  const DecSet& set = DecorationSet(8, 0);
  // The test stops here on a shorter set, since the next loop reads positions 0 to 20.
  ASSERT_GE(set.Count(), 21);
  for (int k = 0; k < 21; ++k) EXPECT_EQ(set.SlotOf(k), 171 + k);
  for (int k = 21; k < set.Count(); ++k) {
    // Slots 362 to 388 are 27 entries, yet the set takes 25 of them, so being in this range is not
    // enough to be a member.
    EXPECT_GE(set.SlotOf(k), 362);
    EXPECT_LE(set.SlotOf(k), 388);
    // With a start position of 0, rfind can match only at the beginning, which makes this a test
    // for a prefix.
    EXPECT_EQ(set[k].modelName.rfind("mountains.Subterranean.", 0), 0u) << set[k].modelName;
  }
  EXPECT_EQ(set.Count(), 21 + 25);
  EXPECT_EQ(DecorationSet(10, 1).Count(), 0);
}

// The bad values sit just outside the ranges: code 19 follows 18, bit 2 follows 1 and row 6
// follows 5, with -1 at the lower end. Three message texts tell apart a bad weight index, a bad
// footprint row and a bad set or set position.
TEST(DecorationCatalogueTest, IndexChecksEndTheRun) {
  const Decoration& grassTree = DecorationTable()[0];
  const DecSet& set = DecorationSet(1, 0);
  const DecSet& empty = DecorationSet(10, 1);
  const struct {
    const char* label;
    std::function<void()> run;
    const char* message;
  } cases[] = {
      {"terrain code 19", [&] { grassTree.DoesSupportType(19, 0); },
       "\n *** Error *** DoesSupportType: Index out of range"},
      {"variant bit 2", [&] { grassTree.DoesSupportType(0, 2); },
       "\n *** Error *** DoesSupportType: Index out of range"},
      {"negative terrain code", [&] { grassTree.DoesSupportType(-1, 0); },
       "\n *** Error *** DoesSupportType: Index out of range"},
      {"footprint row 6", [&] { grassTree.FootprintRow(6); },
       "\n *** Error *** Decoration: Index out of range"},
      {"footprint row -1", [&] { grassTree.FootprintRow(-1); },
       "\n *** Error *** Decoration: Index out of range"},
      {"entry one past the last", [&] { (void)set[set.Count()]; },
       "\n *** Error *** DecSet: Index out of range"},
      {"entry -1 of an empty set", [&] { (void)empty[-1]; },
       "\n *** Error *** DecSet: Index out of range"},
      {"set of terrain code 19", [] { DecorationSet(19, 0); },
       "\n *** Error *** DecSet: Index out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // StopOf returns the status and message as a value, so the loop can go on to the next case.
    const Stop stop = fx::StopOf(c.run);
    EXPECT_EQ(stop.status, -1);
    EXPECT_EQ(stop.message, c.message);
  }
  // A disabled entry answers 0 for any index.
  EXPECT_EQ(DecorationTable()[201].DoesSupportType(40, 7), 0);
}

}  // namespace
}  // namespace mw
