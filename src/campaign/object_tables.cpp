// The object type tables.
//
// Dispatch: one row per type code of the 1.x numbering; the 2.x code of each
// row follows from the renumbering rule. Plain objects: the 1.x triples are described compactly by
// ranges; the 2.x set is derived from them by the renumbering rule (codes
// above 16 raised by 2), less the two triples 2.x gave type records, plus the
// triples of the new 2.x types and the scrolls 2.x added. Lookups go through
// indexes built once.
#include "campaign/object_tables.h"

#include <array>
#include <unordered_set>
#include <vector>

namespace mw {
namespace {

using K = RecordKind;
using L = DumpLines;
using B = SourceBlock;

// A dispatch row as written: its 1.x code only.
struct DispatchSource {
  int16_t code1x;
  const char* label;
  RecordKind kind;
  const char* heading;
  DumpLines lines;
  SourceBlock block;
};

// clang-format off
constexpr DispatchSource kDispatch1x[] = {
  // 1.x  label                   record                 dump heading                        dump lines   source block
  {  0, "Abandoned Mine",     K::kMineWithoutOwner, " === Abandoned Mine ===",       L::kNone,   B::kAbandonedMine},
  {  4, "Scroll",             K::kScroll,           " === Scroll ===",               L::kNone,   B::kNone},
  { 13, "Carryover Hero",     K::kCarryoverHero,    " === Carryover Hero===",        L::kPatrol, B::kCarryoverHero},
  { 19, "Creature Generator", K::kOwnedBuilding,    " === Creature Generator ===",   L::kOwner,  B::kDwelling},
  { 21, "Bomb",               K::kName,             " === Bomb ===",                 L::kName,   B::kBomb},
  { 23, "Event",              K::kName,             " === Event ===",                L::kName,   B::kEvent},
  { 30, "Garrizon",           K::kOwnedMine,        " === Garrizon ===",             L::kNone,   B::kGarrizon},
  { 31, "Gateway",            K::kName,             " === Gateway ===",              L::kName,   B::kNone},
  { 36, "Lighthouse",         K::kOwnedBuilding,    " === Lighthouse ===",           L::kOwner,  B::kLighthouse},
  { 42, "Mine",               K::kOwnedMine,        " === Mine ===",                 L::kNone,   B::kMine},
  { 46, "Obelisk Marker",     K::kObeliskMarker,    " === Obelisk Marker ===",       L::kRadius, B::kNone},
  { 47, "Bottle",             K::kName,             " === Bottle ===",               L::kText,   B::kNone},
  { 50, "PandoraBox",         K::kName,             " === PandoraBox ===",           L::kName,   B::kPandoraBox},
  { 54, "Prizon",             K::kPrison,           " === Prizon === ",              L::kHero,   B::kPrison},
  { 55, "Gate",               K::kGate,             " === Gate ===",                 L::kNone,   B::kGate},
  { 56, "Seer",               K::kQuest,            " === Seer ===",                 L::kNone,   B::kQuest},
  { 59, "Creature Generator", K::kRandomDwelling,   " === Creature Generator ===",   L::kOwner,  B::kRandomDwelling},
  { 61, "Random Monster",     K::kRandomMonster,    " === Random Monster ===",       L::kPatrol, B::kArmyStack},
  { 63, "Random Monster",     K::kRandomMonster,    " === Random Monster ===",       L::kPatrol, B::kArmyStack},
  { 64, "Random Shrine",      K::kRandomShrine,     " === Random Shrine ===",        L::kNone,   B::kNone},
  { 66, "Random Scholar",     K::kRandomScholar,    " === Random Scholar ===",       L::kNone,   B::kNone},
  { 67, "Moral Luck Booster", K::kBooster,          " === Moral Luck Booster ===",   L::kNone,   B::kNone},
  { 69, "Random Town",        K::kRandomTown,       " === Random Town ===",          L::kNone,   B::kRandomTown},
  { 70, "Material Generator", K::kOwnedBuilding,    " === Material Generator ===",   L::kOwner,  B::kMaterialGenerator},
  { 73, "School",             K::kSchool,           " === School ===",               L::kNone,   B::kNone},
  { 74, "Seer",               K::kSeer,             " === Seer ===",                 L::kNone,   B::kSeer},
  { 78, "Shipyard",           K::kOwnedBuilding,    " === Shipyard ===",             L::kNone,   B::kShipyard},
  { 79, "Shrine",             K::kShrine,           " === Shrine ===",               L::kNone,   B::kNone},
  { 80, "Sign",               K::kName,             " === Sign ===",                 L::kText,   B::kNone},
  { 87, "Gateway",            K::kName,             " === Gateway ===",              L::kName,   B::kNone},
  { 88, "Gateway",            K::kName,             " === Gateway ===",              L::kName,   B::kNone},
  { 92, "Town",               K::kTown,             " === Town ===",                 L::kNone,   B::kTown},
  { 97, "Mine-Vein",          K::kMineVein,         " === Mine-Vein ===",            L::kNone,   B::kNone},
  { 99, "Material Generator", K::kOwnedBuilding,    " === Material Generator ===",   L::kOwner,  B::kMaterialGenerator},
  {100, "Material Generator", K::kOwnedBuilding,    " === Material Generator ===",   L::kOwner,  B::kMaterialGenerator},
};
// clang-format on
static_assert(std::size(kDispatch1x) == 35);

// The rows with the code of every numbering, the 2.x code by the renumbering rule.
constexpr auto kDispatch = [] {
  std::array<DispatchRow, std::size(kDispatch1x)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const DispatchSource& s = kDispatch1x[i];
    rows[i] = {{s.code1x, static_cast<int16_t>(Renumbered2x(s.code1x))},
               s.label,
               s.kind,
               s.heading,
               s.lines,
               s.block};
  }
  return rows;
}();

// A range of plain triples of one type: subtypes first..last, each with
// variants 0..lastVariant.
struct PlainRange {
  int16_t type, first, last, lastVariant;
};

// clang-format off
constexpr int16_t kSubtypeZeroTypes[] = {
  2, 3, 6, 7, 11, 12, 14, 16, 17, 22, 26, 28, 33, 40, 41, 44, 49, 51, 53, 57, 60, 62, 65, 68,
  71, 72, 77, 81, 84, 85, 93, 94, 96, 101};

// Scroll subtypes that carry the 4-byte record in every numbering.
constexpr int16_t kScrollExceptions[] = {
  11, 18, 20, 22, 23, 35, 37, 38, 39, 40, 48, 49, 54, 63, 67, 84, 89, 92, 93, 97, 98, 99, 109,
  122, 123, 124, 137, 145, 146, 147, 148, 149, 157, 159, 160, 162, 164, 166, 168, 175, 187, 203,
  208, 213, 214};
constexpr int16_t kScrollLast1x = 228;
constexpr int16_t kScrollLast2x = 247;
constexpr int16_t kScrollExceptions2x[] = {229, 230, 231};

constexpr PlainRange kPlainRanges1x[] = {
  // type first last lastVariant
  { 5,  0,  1, 0}, {10,  0,  1, 0}, {83,  0,  1, 0},
  { 8,  0,  5, 1}, { 9,  0,  5, 1},
  {15,  0,  0, 1}, {15,  1,  1, 3},
  {18,  0, 12, 0}, {18, 14, 20, 0},
  {25,  0,  5, 0}, {29,  0,  5, 0}, {32,  0,  5, 0}, {35,  0,  5, 0}, {38,  0,  5, 0}, {98, 0, 5, 0},
  {27,  0,  3, 0}, {37,  0,  3, 0}, {43,  0,  3, 0}, {58,  0,  3, 0}, {95,  0,  3, 0},
  {39,  0,  6, 0},
  {45,  0, 11, 0},
  {52,  0,  4, 0}, {89,  0,  4, 0},
  {86,  0,  8, 0},
  {91,  0,  2, 0},
};

// Type 20: (subtype, first variant, last variant).
constexpr std::array<int16_t, 3> kType20[] = {
  {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 1}, {4, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 9},
  {8, 11, 20}, {9, 0, 0}, {10, 0, 0}, {11, 0, 0}, {12, 0, 1}, {13, 0, 0}, {14, 0, 0}, {15, 0, 4},
  {16, 0, 0}, {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0}, {22, 0, 0}, {23, 0, 0}, {24, 0, 2},
  {25, 0, 0}, {26, 0, 1}, {26, 3, 7}, {28, 0, 0}, {29, 0, 0}, {30, 0, 1}, {31, 0, 0}, {31, 2, 6},
  {31, 8, 10}, {32, 0, 0}, {33, 0, 0}, {34, 0, 2}, {35, 0, 0}, {36, 0, 1}, {37, 0, 3}, {37, 6, 6},
  {37, 8, 9}, {38, 1, 1}, {39, 0, 1}, {40, 0, 0}, {41, 0, 0}, {42, 0, 1}, {43, 0, 0}, {44, 0, 0},
};

// 1.x triples that 2.x does not list as plain (after renumbering).
constexpr std::array<int16_t, 3> kNotPlain2x[] = {{53, 0, 0}, {70, 0, 0}};
// Triples of the types 2.x added.
constexpr std::array<int16_t, 3> kAdded2x[] = {
  {17, 0, 0}, {17, 1, 0}, {18, 0, 0}, {18, 1, 0}, {18, 2, 0}, {18, 3, 0}, {18, 4, 0}};
// clang-format on

uint64_t Key(int type, int subtype, int variant) {
  return (static_cast<uint64_t>(static_cast<uint16_t>(type)) << 32) |
         (static_cast<uint64_t>(static_cast<uint16_t>(subtype)) << 16) |
         static_cast<uint16_t>(variant);
}

struct Triple {
  int type, subtype, variant;
};

std::vector<Triple> PlainTriples1x() {
  std::vector<Triple> t;
  for (int type : kSubtypeZeroTypes) t.push_back({type, 0, 0});
  for (const auto& r : kPlainRanges1x)
    for (int s = r.first; s <= r.last; ++s)
      for (int v = 0; v <= r.lastVariant; ++v) t.push_back({r.type, s, v});
  for (const auto& r : kType20)
    for (int v = r[1]; v <= r[2]; ++v) t.push_back({20, r[0], v});
  return t;
}

bool IsScrollException(int subtype) {
  for (int e : kScrollExceptions)
    if (e == subtype) return true;
  return false;
}

struct Indexes {
  std::array<std::unordered_set<uint64_t>, kNumberingCount> plain;
  // Dispatch row per type code, per numbering (codes 0..kMaxCode).
  static constexpr int kMaxCode = 256;
  std::array<std::array<const DispatchRow*, kMaxCode>, kNumberingCount> dispatch{};

  Indexes() {
    for (const Triple& t : PlainTriples1x()) {
      plain[kNumbering1x].insert(Key(t.type, t.subtype, t.variant));
      int type2 = Renumbered2x(t.type);
      bool dropped = false;
      for (const auto& n : kNotPlain2x)
        if (n[0] == type2 && n[1] == t.subtype && n[2] == t.variant) dropped = true;
      if (!dropped) plain[kNumbering2x].insert(Key(type2, t.subtype, t.variant));
    }
    for (int s = 0; s <= kScrollLast1x; ++s)
      if (!IsScrollException(s)) plain[kNumbering1x].insert(Key(4, s, 0));
    for (int s = 0; s <= kScrollLast2x; ++s) {
      bool exception = IsScrollException(s);
      for (int e : kScrollExceptions2x) exception = exception || e == s;
      if (!exception) plain[kNumbering2x].insert(Key(4, s, 0));
    }
    for (const auto& a : kAdded2x) plain[kNumbering2x].insert(Key(a[0], a[1], a[2]));
    for (const DispatchRow& row : kDispatch)
      for (int n = 0; n < kNumberingCount; ++n)
        if (row.code[n] >= 0 && row.code[n] < kMaxCode) dispatch[n][row.code[n]] = &row;
  }
};

const Indexes& Tables() {
  static const Indexes indexes;
  return indexes;
}

}  // namespace

// Armies carry marker 9 where other objects have their type code.
const DispatchRow kArmyRow = {
    {9, 9}, "Army", RecordKind::kArmy, " === Army ===", DumpLines::kPatrol, SourceBlock::kArmy};

const DispatchRow* FindDispatch(Numbering numbering, int type) {
  if (type < 0 || type >= Indexes::kMaxCode) return nullptr;
  return Tables().dispatch[numbering][type];
}

bool IsPlainObject(Numbering numbering, int type, int subtype, int variant) {
  return Tables().plain[numbering].count(Key(type, subtype, variant)) != 0;
}

std::optional<int16_t> RenumberType(int16_t type, Numbering from, Numbering to) {
  if (from == to || type <= 16) return type;
  if (to == kNumbering1x) {
    if (type <= 18) return std::nullopt;
    return static_cast<int16_t>(type - 2);
  }
  if (type > INT16_MAX - 2) return std::nullopt;
  return static_cast<int16_t>(Renumbered2x(type));
}

RecordKind RecordKindOf(Numbering numbering, int type, int subtype, int variant) {
  if (IsPlainObject(numbering, type, subtype, variant)) return RecordKind::kNone;
  const DispatchRow* row = FindDispatch(numbering, type);
  return row ? row->kind : RecordKind::kNone;
}

int PlainObjectCount(Numbering numbering) {
  return static_cast<int>(Tables().plain[numbering].size());
}

DispatchTable AllDispatchRows() { return {kDispatch.data(), static_cast<int>(kDispatch.size())}; }

}  // namespace mw
