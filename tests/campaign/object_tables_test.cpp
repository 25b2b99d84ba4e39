/*
 * Checks the tables that tell the map reader what an object's type code means in each of three
 * numberings. Codes above 16 rise by 2 from 1.x to 2.x, and 2.x codes from 62 on rise by 1 in the
 * newest. A type's kind has the same value as its newest code, so a code is turned into a kind
 * first and from there into a code of another numbering. Types with a dispatch row are found by
 * code, kind or name, while plain objects are looked up by type, subtype and variant. The last
 * test adds the version word, which together with the type picks the record to read.
 */
#include "campaign/object_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace mw {
namespace {

TEST(ObjectTables, PlainTripleCounts) {
  // 466 distinct triples in 1.x. 2.x drops two renumbered triples, adds seven
  // for its new types and 16 scrolls (229..247 less 229, 230, 231).
  EXPECT_EQ(PlainObjectCount(kNumbering1x), 466);
  // The range 229..247 has 19 scrolls, and 16 remain without the three exceptions, so the sum is
  // 487.
  EXPECT_EQ(PlainObjectCount(kNumbering2x), 466 - 2 + 7 + 16);
}

TEST(ObjectTables, DispatchCodesAreUniqueAndRenumbered) {
  const DispatchTable table = AllDispatchRows();
  std::set<int> seen[kNumberingCount];
  // Starting at -1 allows code 0 in the first row. After that the 1.x codes must strictly rise
  // from row to row.
  int previous = -1;
  for (int i = 0; i < table.count; ++i) {
    const DispatchRow& row = table.rows[i];
    SCOPED_TRACE(row.label);
    EXPECT_GT(row.code[kNumbering1x], previous);
    previous = row.code[kNumbering1x];
    const int c1 = row.code[kNumbering1x];
    // 16 stays 16 and 17 becomes 19, which leaves 17 and 18 free for the types 2.x added.
    EXPECT_EQ(row.code[kNumbering2x], c1 > 16 ? c1 + 2 : c1);
    for (int n = 0; n < kNumberingCount; ++n) {
      EXPECT_TRUE(seen[n].insert(row.code[n]).second);
      // Compares addresses: the lookup must return the table's own row, not a copy or another row
      // with the same code.
      EXPECT_EQ(FindDispatch(static_cast<Numbering>(n), row.code[n]), &row);
    }
  }
  // -1 also marks a type that a numbering lacks, so looking it up must not find such a row.
  EXPECT_EQ(FindDispatch(kNumbering1x, -1), nullptr);
  EXPECT_EQ(FindDispatch(kNumbering2x, 30000), nullptr);
}

// Many cases sit on both sides of a limit, such as 18/4 and 18/5 or variants 10 and 11 of 20/8.
// Whether a variant other than 0 can be plain depends on the type: 15/1/3 is, 4/1/1 is not.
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

TEST(ObjectTables, EveryRowHasItsNewestCodeAndItsName) {
  // Shared by both tables, so a name used once in each of them is caught too.
  std::set<std::string> names;
  for (const DispatchTable& table : {AllDispatchRows(), AddedTypeRows()}) {
    for (int i = 0; i < table.count; ++i) {
      const DispatchRow& row = table.rows[i];
      SCOPED_TRACE(row.typeName);
      const int c2 = row.code[kNumbering2x];
      // 61 stays 61, 62 becomes 63 and the town's 94 becomes 95. This leaves 62 free for the type
      // the newest editor added.
      EXPECT_EQ(row.code[kNumberingNewest], c2 >= 62 ? c2 + 1 : c2);
      const TypeKind kind = static_cast<TypeKind>(row.code[kNumberingNewest]);
      EXPECT_EQ(FindDispatch(kind), &row);
      EXPECT_EQ(KindOfName(row.typeName), kind);
      EXPECT_TRUE(names.insert(row.typeName).second) << "names are unique";
    }
  }
  // The conservatory, which 1.x lacks.
  const DispatchTable added = AddedTypeRows();
  // Has to hold before rows[0] is used below.
  ASSERT_EQ(added.count, 1);
  EXPECT_EQ(added.rows[0].code[kNumbering1x], -1);
  EXPECT_EQ(added.rows[0].code[kNumbering2x], 18);
  EXPECT_EQ(FindDispatch(kNumbering2x, 18), &added.rows[0]);
  // 1.x uses 18 for another type, the one that is 20 in 2.x, so the conservatory's row must not
  // turn up under that code.
  EXPECT_EQ(FindDispatch(kNumbering1x, 18), nullptr);
  EXPECT_FALSE(KindOfName("Town").has_value()) << "names are compared exactly";
  EXPECT_FALSE(KindOfName("").has_value());
}

TEST(ObjectTables, KindsAndCodesOfTheThreeNumberings) {
  const struct {
    const char* label;
    Numbering numbering;
    int code;
    // Equals the newest code wherever there is one, even for a code given in 1.x: 23 becomes 25.
    int kind;
    // In the last case 32767 would become 32769 in 2.x and 32770 in newest. Neither fits int16_t,
    // so those codes are absent, while the kind itself still holds 32770 and leads back to the 1.x
    // code.
    int code1x, code2x, codeNewest;  // -1: none
  } kCases[] = {
      {"below 17", kNumbering1x, 4, 4, 4, 4, 4},
      {"a 1.x code above 16", kNumbering1x, 23, 25, 23, 25, 25},
      {"2.x 61, the last code newest keeps", kNumbering2x, 61, 61, 59, 61, 61},
      {"2.x 62, the first code newest raises", kNumbering2x, 62, 63, 60, 62, 63},
      {"the town", kNumberingNewest, 95, 95, 92, 94, 95},
      {"the type the newest editor added", kNumberingNewest, 62, 62, -1, -1, 62},
      {"a type 2.x added", kNumbering2x, 17, 17, -1, 17, 17},
      {"beyond int16 in 2.x", kNumbering1x, 32767, 32770, 32767, -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    const TypeKind kind = KindOfCode(c.numbering, c.code);
    EXPECT_EQ(static_cast<int>(kind), c.kind);
    const int expected[] = {c.code1x, c.code2x, c.codeNewest};
    for (int n = 0; n < kNumberingCount; ++n) {
      const std::optional<int16_t> code = CodeOfKind(kind, static_cast<Numbering>(n));
      // An absent code is shown as -1 to fit the table; CodeOfKind itself returns an empty
      // optional.
      EXPECT_EQ(code ? *code : -1, expected[n]) << "numbering " << n;
    }
  }
  EXPECT_EQ(RenumberType(95, kNumberingNewest, kNumbering1x), std::optional<int16_t>(92));
  EXPECT_EQ(RenumberType(92, kNumbering1x, kNumberingNewest), std::optional<int16_t>(95));
  // 62 belongs to the type that only the newest numbering has, so there is no 2.x code to return.
  EXPECT_EQ(RenumberType(62, kNumberingNewest, kNumbering2x), std::nullopt);
  // A decoration listed by its 2.x code, in the map it is written into.
  EXPECT_EQ(DecorationTypeCode(96, kNumberingNewest), std::optional<int16_t>(97));
  EXPECT_EQ(DecorationTypeCode(96, kNumbering1x), std::optional<int16_t>(94));
  EXPECT_EQ(DecorationTypeCode(22, kNumberingNewest), std::optional<int16_t>(22));
}

TEST(ObjectTables, TheNewestNumberingHasThePlainTriplesOf2x) {
  EXPECT_EQ(PlainObjectCount(kNumberingNewest), PlainObjectCount(kNumbering2x));
  // The codes around 100 would expose a 2.x table used without the shift: 100 is plain in 2.x as
  // the victory flag, but here it is the vein and the flag has moved to 101.
  const struct {
    int type, subtype;
    bool plain;
  } kCases[] = {
      {98, 0, true},    // treasure (2.x 97)
      {100, 0, false},  // the vein (2.x 99), not the 2.x victory flag
      {101, 0, true},   // the victory flag
      {62, 0, false},   // the newest editor's own type: not in the tables
      {4, 232, true},  {4, 230, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.subtype);
    EXPECT_EQ(IsPlainObject(kNumberingNewest, c.type, c.subtype, 0), c.plain);
  }
}

TEST(ObjectTables, TheVersionWordChoosesTheRecordsThatChanged) {
  // Dereferences the result unchecked, so the table below may hold only names that KindOfName
  // knows.
  const auto kind = [](const char* name) { return *KindOfName(name); };
  using K = RecordKind;
  const struct {
    const char* type;
    int subtype, version;
    RecordKind record;
    // A version can be unknown and still get a record kind: event_trigger 2 gives kName but is not
    // known. Choosing the kind therefore does not replace the version check. Not every kind limits
    // its versions in the same way, as prison 7 is accepted and town 0 is not.
    bool known;
  } kCases[] = {
      {"event_trigger", 0, 0, K::kNone, true},
      {"event_trigger", 0, 1, K::kName, true},
      {"event_trigger", 0, 2, K::kName, false},
      {"ferry", 0, 1, K::kName, true},
      {"teacher", 0, 1, K::kSchool, true},
      {"teacher", 0, 0, K::kNone, true},
      {"conservatory", 0, 1, K::kConservatory, true},
      {"artifact", 124, 0, K::kNone, true},
      {"artifact", 125, 1, K::kScroll, true},
      {"lighthouse", 0, 1, K::kOwnedBuilding, true},
      {"lighthouse", 0, 3, K::kOwnedBuilding, false},
      {"town", 0, 4, K::kTown, true},
      {"town", 0, 0, K::kTown, false},
      {"prison", 0, 7, K::kPrison, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.version);
    EXPECT_EQ(RecordKindOf(kNumberingNewest, kind(c.type), c.subtype, 0, c.version), c.record);
    EXPECT_EQ(IsKnownRecordVersion(c.record, c.version), c.known);
  }
}

}  // namespace
}  // namespace mw
