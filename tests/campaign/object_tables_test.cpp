#include "campaign/object_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace mw {
namespace {

TEST(ObjectTables, PlainTripleCounts) {
  // 466 distinct triples in 1.x. 2.x drops two renumbered triples, adds seven
  // for its new types and 16 scrolls (229..247 less 229, 230, 231).
  EXPECT_EQ(PlainObjectCount(kNumbering1x), 466);
  EXPECT_EQ(PlainObjectCount(kNumbering2x), 466 - 2 + 7 + 16);
}

TEST(ObjectTables, DispatchCodesAreUniqueAndRenumbered) {
  const DispatchTable table = AllDispatchRows();
  std::set<int> seen[kNumberingCount];
  int previous = -1;
  for (int i = 0; i < table.count; ++i) {
    const DispatchRow& row = table.rows[i];
    SCOPED_TRACE(row.label);
    EXPECT_GT(row.code[kNumbering1x], previous);
    previous = row.code[kNumbering1x];
    const int c1 = row.code[kNumbering1x];
    EXPECT_EQ(row.code[kNumbering2x], c1 > 16 ? c1 + 2 : c1);
    for (int n = 0; n < kNumberingCount; ++n) {
      EXPECT_TRUE(seen[n].insert(row.code[n]).second);
      EXPECT_EQ(FindDispatch(static_cast<Numbering>(n), row.code[n]), &row);
    }
  }
  EXPECT_EQ(FindDispatch(kNumbering1x, -1), nullptr);
  EXPECT_EQ(FindDispatch(kNumbering2x, 30000), nullptr);
}

TEST(ObjectTables, PlainLookups) {
  const struct {
    Numbering numbering;
    int type, subtype, variant;
    bool plain;
  } kCases[] = {
      {kNumbering1x, 0, 0, 0, false},    // the first row never matches
      {kNumbering1x, 4, 124, 0, false},  // scroll exception
      {kNumbering1x, 4, 125, 0, true},
      {kNumbering2x, 4, 125, 0, true},
      {kNumbering1x, 4, 230, 0, false},  // beyond the 1.x range
      {kNumbering2x, 4, 230, 0, false},  // 2.x exception
      {kNumbering2x, 4, 232, 0, true},
      {kNumbering1x, 4, 1, 1, false},  // variant other than 0
      {kNumbering2x, 17, 1, 0, true},  // new 2.x types
      {kNumbering2x, 18, 4, 0, true},
      {kNumbering2x, 18, 5, 0, false},
      {kNumbering1x, 51, 0, 0, true},
      {kNumbering2x, 53, 0, 0, false},  // 1.x 51 renumbered, dropped in 2.x
      {kNumbering1x, 68, 0, 0, true},
      {kNumbering2x, 70, 0, 0, false},
      {kNumbering1x, 20, 8, 10, false},
      {kNumbering1x, 20, 8, 11, true},
      {kNumbering2x, 22, 38, 1, true},
      {kNumbering1x, 20, 38, 0, false},
      {kNumbering1x, 15, 1, 3, true},
      {kNumbering1x, 18, 13, 0, false},
      {kNumbering2x, 20, 20, 0, true},  // 1.x 18/20 renumbered
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.numbering << ": " << c.type << "/" << c.subtype << "/" << c.variant);
    EXPECT_EQ(IsPlainObject(c.numbering, c.type, c.subtype, c.variant), c.plain);
  }
}

}  // namespace
}  // namespace mw
