// The object type tables.
//
// Dispatch: one row per type code of the 1.x numbering; the 2.x and newest
// codes of each row follow from the renumbering rules. The types 1.x lacks
// have rows of their own, written by their 2.x code. Plain objects: the 1.x
// triples are described compactly by ranges; the 2.x set is derived from them
// by the renumbering rule (codes above 16 raised by 2), less the two triples
// 2.x gave type records, plus the triples of the new 2.x types and the
// scrolls 2.x added; the newest numbering has the same types as plain. The
// sets are kept by kind, so one set serves the 2.x and the newest numbering.
// Type names: the name column of the dispatch rows and a list of the plain
// types whose newest code differs from their 2.x code (their names are what
// tells a newest map's plain objects from a 2.x map's). Lookups go through
// indexes built once.
#include "campaign/object_tables.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/name_tables.h"

namespace mw {
namespace {

using K = RecordKind;
using L = DumpLines;
using B = SourceBlock;

// A dispatch row as written: its code in one numbering only (1.x for the
// main table, 2.x for the types that 1.x lacks).
struct DispatchSource {
  int16_t code;
  const char* typeName;
  const char* label;
  RecordKind kind;
  const char* heading;
  DumpLines lines;
  SourceBlock block;
};

// clang-format off
constexpr DispatchSource kDispatch1x[] = {
  // 1.x  type name                          label                   record                 dump heading                        dump lines   source block
  {  0, "abandoned_mine",                   "Abandoned Mine",     K::kMineWithoutOwner, " === Abandoned Mine ===",       L::kNone,   B::kAbandonedMine},
  {  4, "artifact",                         "Scroll",             K::kScroll,           " === Scroll ===",               L::kNone,   B::kNone},
  { 13, "carryover_hero",                   "Carryover Hero",     K::kCarryoverHero,    " === Carryover Hero===",        L::kPatrol, B::kCarryoverHero},
  { 19, "creature_dwelling",                "Creature Generator", K::kOwnedBuilding,    " === Creature Generator ===",   L::kOwner,  B::kDwelling},
  { 21, "deletion_marker",                  "Bomb",               K::kName,             " === Bomb ===",                 L::kName,   B::kBomb},
  { 23, "event_trigger",                    "Event",              K::kName,             " === Event ===",                L::kName,   B::kEvent},
  { 27, "ferry",                            "Ferry",              K::kName,             " === Ferry ===",                L::kName,   B::kNone},
  { 30, "garrison",                         "Garrizon",           K::kOwnedMine,        " === Garrizon ===",             L::kNone,   B::kGarrizon},
  { 31, "gateway",                          "Gateway",            K::kName,             " === Gateway ===",              L::kName,   B::kNone},
  { 36, "lighthouse",                       "Lighthouse",         K::kOwnedBuilding,    " === Lighthouse ===",           L::kOwner,  B::kLighthouse},
  { 42, "mine",                             "Mine",               K::kOwnedMine,        " === Mine ===",                 L::kNone,   B::kMine},
  { 46, "obelisk_marker",                   "Obelisk Marker",     K::kObeliskMarker,    " === Obelisk Marker ===",       L::kRadius, B::kNone},
  { 47, "ocean_bottle",                     "Bottle",             K::kName,             " === Bottle ===",               L::kText,   B::kNone},
  { 50, "pandoras_box",                     "PandoraBox",         K::kName,             " === PandoraBox ===",           L::kName,   B::kPandoraBox},
  { 54, "prison",                           "Prizon",             K::kPrison,           " === Prizon === ",              L::kHero,   B::kPrison},
  { 55, "quest_gate",                       "Gate",               K::kGate,             " === Gate ===",                 L::kNone,   B::kGate},
  { 56, "quest_guard",                      "Seer",               K::kQuest,            " === Seer ===",                 L::kNone,   B::kQuest},
  { 59, "random_creature_dwelling",         "Creature Generator", K::kRandomDwelling,   " === Creature Generator ===",   L::kOwner,  B::kRandomDwelling},
  { 61, "random_monster",                   "Random Monster",     K::kRandomMonster,    " === Random Monster ===",       L::kPatrol, B::kArmyStack},
  { 63, "random_random_monster",            "Random Monster",     K::kRandomMonster,    " === Random Monster ===",       L::kPatrol, B::kArmyStack},
  { 64, "random_shrine",                    "Random Shrine",      K::kRandomShrine,     " === Random Shrine ===",        L::kNone,   B::kNone},
  { 66, "random_teacher",                   "Random Scholar",     K::kRandomScholar,    " === Random Scholar ===",       L::kNone,   B::kNone},
  { 67, "random_temple",                    "Moral Luck Booster", K::kBooster,          " === Moral Luck Booster ===",   L::kNone,   B::kNone},
  { 69, "random_town",                      "Random Town",        K::kRandomTown,       " === Random Town ===",          L::kNone,   B::kRandomTown},
  { 70, "random_weekly_material_generator", "Material Generator", K::kOwnedBuilding,    " === Material Generator ===",   L::kOwner,  B::kMaterialGenerator},
  { 73, "school",                           "School",             K::kSchool,           " === School ===",               L::kNone,   B::kNone},
  { 74, "seers_hut",                        "Seer",               K::kSeer,             " === Seer ===",                 L::kNone,   B::kSeer},
  { 78, "shipyard",                         "Shipyard",           K::kOwnedBuilding,    " === Shipyard ===",             L::kNone,   B::kShipyard},
  { 79, "shrine",                           "Shrine",             K::kShrine,           " === Shrine ===",               L::kNone,   B::kNone},
  { 80, "sign",                             "Sign",               K::kName,             " === Sign ===",                 L::kText,   B::kNone},
  { 83, "subterranean_gate",                "Subterranean Gate",  K::kName,             " === Subterranean Gate ===",    L::kName,   B::kNone},
  { 86, "teacher",                          "Teacher",            K::kSchool,           " === Teacher ===",              L::kNone,   B::kNone},
  { 87, "teleporter_entrance",              "Gateway",            K::kName,             " === Gateway ===",              L::kName,   B::kNone},
  { 88, "teleporter_exit",                  "Gateway",            K::kName,             " === Gateway ===",              L::kName,   B::kNone},
  { 92, "town",                             "Town",               K::kTown,             " === Town ===",                 L::kNone,   B::kTown},
  { 97, "vein",                             "Mine-Vein",          K::kMineVein,         " === Mine-Vein ===",            L::kNone,   B::kNone},
  { 99, "weekly_material_generator",        "Material Generator", K::kOwnedBuilding,    " === Material Generator ===",   L::kOwner,  B::kMaterialGenerator},
  {100, "windmill",                         "Material Generator", K::kOwnedBuilding,    " === Material Generator ===",   L::kOwner,  B::kMaterialGenerator},
  {101, "whirlpool",                        "Whirlpool",          K::kName,             " === Whirlpool ===",            L::kName,   B::kNone},
};

// The types that 1.x lacks, by their 2.x code.
constexpr DispatchSource kDispatchAdded2x[] = {
  // 2.x  type name                          label                   record                 dump heading                        dump lines   source block
  { 18, "conservatory",                     "Conservatory",       K::kConservatory,     " === Conservatory ===",         L::kNone,   B::kNone},
};
// clang-format on
static_assert(std::size(kDispatch1x) == 39);
static_assert(std::size(kDispatchAdded2x) == 1);

// The row of a written row, with its code in every numbering.
constexpr DispatchRow Derived(const DispatchSource& s, bool from1x) {
  const int code2x = from1x ? Renumbered2x(s.code) : s.code;
  return {{static_cast<int16_t>(from1x ? s.code : -1), static_cast<int16_t>(code2x),
           static_cast<int16_t>(RenumberedNewest(code2x))},
          s.typeName,
          s.label,
          s.kind,
          s.heading,
          s.lines,
          s.block};
}

constexpr auto kDispatch = [] {
  std::array<DispatchRow, std::size(kDispatch1x)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = Derived(kDispatch1x[i], true);
  return rows;
}();

constexpr auto kDispatchAdded = [] {
  std::array<DispatchRow, std::size(kDispatchAdded2x)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = Derived(kDispatchAdded2x[i], false);
  return rows;
}();

// Plain types whose newest code differs from their 2.x code, and a few below
// 62, by name and 2.x code.
struct PlainTypeName {
  const char* name;
  int16_t code2x;
};

// clang-format off
constexpr PlainTypeName kPlainTypeNames[] = {
  {"material_pile",          41}, {"nothing",             46}, {"random_artifact",   60},
  {"decorative",             22},
  {"random_material_pile",   62}, {"random_potion",       64}, {"random_staff",      67},
  {"random_tome",            70}, {"sacred_grove",        73}, {"sanctuary",         74},
  {"shipwreck_survivor",     79}, {"sphinx",              83}, {"system_object",     86},
  {"tavern",                 87}, {"temple",              91}, {"tower",             93},
  {"trading_post",           95}, {"training_grounds",    96}, {"treasure",          97},
  {"tree_of_knowledge",      98}, {"victory_flag",       100},
};
// clang-format on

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

// A set of triple keys, asked about every object a map holds: open
// addressing in a power-of-two table, twice as large as the keys at least,
// so that a lookup is a multiply and a probe or two. No key has all bits set
// (each part is 16 bits wide), so that value marks a free slot.
class KeySet {
 public:
  KeySet() = default;
  explicit KeySet(const std::unordered_set<uint64_t>& keys) : size_(keys.size()) {
    size_t slots = 16;
    while (slots < 2 * keys.size()) slots *= 2;
    slots_.assign(slots, kFree);
    mask_ = slots - 1;
    for (uint64_t key : keys) {
      size_t i = SlotOf(key);
      while (slots_[i] != kFree) i = (i + 1) & mask_;
      slots_[i] = key;
    }
  }
  bool Contains(uint64_t key) const {
    for (size_t i = SlotOf(key);; i = (i + 1) & mask_) {
      if (slots_[i] == key) return true;
      if (slots_[i] == kFree) return false;
    }
  }
  size_t size() const { return size_; }

 private:
  static constexpr uint64_t kFree = ~uint64_t{0};
  size_t SlotOf(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }
  std::vector<uint64_t> slots_ = std::vector<uint64_t>(1, kFree);
  size_t mask_ = 0;
  size_t size_ = 0;
};

struct Indexes {
  // Plain triples by code, of the 1.x and of the 2.x numbering (the newest
  // numbering shares the 2.x set, looked up by kind).
  std::array<KeySet, 2> plain;
  // Dispatch row per kind (kinds 0..kMaxKind).
  static constexpr int kMaxKind = 256;
  std::array<const DispatchRow*, kMaxKind> dispatch{};
  // Found by a view of the name, without making a string of it (the loader
  // looks up every object's type name).
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TypeKind, NameHash, std::equal_to<>> names;

  Indexes() {
    std::array<std::unordered_set<uint64_t>, 2> sets;
    for (const Triple& t : PlainTriples1x()) {
      sets[kNumbering1x].insert(Key(t.type, t.subtype, t.variant));
      int type2 = Renumbered2x(t.type);
      bool dropped = false;
      for (const auto& n : kNotPlain2x)
        if (n[0] == type2 && n[1] == t.subtype && n[2] == t.variant) dropped = true;
      if (!dropped) sets[kNumbering2x].insert(Key(type2, t.subtype, t.variant));
    }
    for (int s = 0; s <= kScrollLast1x; ++s)
      if (!IsScrollException(s)) sets[kNumbering1x].insert(Key(4, s, 0));
    for (int s = 0; s <= kScrollLast2x; ++s) {
      bool exception = IsScrollException(s);
      for (int e : kScrollExceptions2x) exception = exception || e == s;
      if (!exception) sets[kNumbering2x].insert(Key(4, s, 0));
    }
    for (const auto& a : kAdded2x) sets[kNumbering2x].insert(Key(a[0], a[1], a[2]));
    for (size_t i = 0; i < sets.size(); ++i) plain[i] = KeySet(sets[i]);
    auto add = [this](const DispatchRow& row) {
      const int kind = row.code[kNumberingNewest];
      if (kind >= 0 && kind < kMaxKind) dispatch[static_cast<size_t>(kind)] = &row;
      names.emplace(row.typeName, static_cast<TypeKind>(kind));
    };
    for (const DispatchRow& row : kDispatch) add(row);
    for (const DispatchRow& row : kDispatchAdded) add(row);
    for (const PlainTypeName& p : kPlainTypeNames)
      names.emplace(p.name, KindOfCode(kNumbering2x, p.code2x));
  }
};

const Indexes& Tables() {
  static const Indexes indexes;
  return indexes;
}

// The plain set a numbering uses, and the code a kind has in it.
const KeySet& PlainSet(Numbering numbering) {
  return Tables().plain[numbering == kNumbering1x ? kNumbering1x : kNumbering2x];
}

// The versions real maps hold, per record kind, for the records that changed
// over the editor releases (the object value before the record is its
// version). A record kind without a list takes any version.
struct KnownVersions {
  RecordKind kind;
  std::array<int8_t, 3> versions;  // -1 pads
};

// clang-format off
constexpr KnownVersions kKnownVersions[] = {
  {K::kName,             { 0,  1, -1}},  // nothing, or the name
  {K::kOwnedBuilding,    { 0,  1,  2}},  // nothing, the owner, the owner and a triggerable list
  {K::kScroll,           { 0,  1, -1}},  // nothing, or a uint32
  {K::kConservatory,     { 0,  1, -1}},  // nothing, or two spell sets
  {K::kSchool,           { 0,  1, -1}},  // nothing, or two skill sets
  {K::kOwnedMine,        { 2, -1, -1}},
  {K::kMineWithoutOwner, { 1, -1, -1}},
  {K::kRandomMonster,    { 4, -1, -1}},
  {K::kShrine,           { 2, -1, -1}},
  {K::kRandomShrine,     { 3, -1, -1}},
  {K::kSeer,             { 2, -1, -1}},
  {K::kGate,             { 1, -1, -1}},
  {K::kQuest,            { 2, -1, -1}},
  {K::kTown,             { 4, -1, -1}},
  {K::kRandomTown,       { 7, -1, -1}},
};
// clang-format on

// The types whose dispatch rows only the editors' layout has: the fixed
// layout reads them as plain whatever their triple.
constexpr std::string_view kEditorsOnlyTypes[] = {"ferry", "subterranean_gate", "teacher",
                                                  "whirlpool", "conservatory"};

bool IsEditorsOnlyRow(const DispatchRow& row) {
  for (std::string_view name : kEditorsOnlyTypes)
    if (name == row.typeName) return true;
  return false;
}

// The row of each record kind in kKnownVersions (-1: none), looked up for
// every object read.
constexpr size_t kRecordKindCount = static_cast<size_t>(RecordKind::kConservatory) + 1;
constexpr auto kKnownVersionRow = [] {
  std::array<int8_t, kRecordKindCount> rows{};
  rows.fill(-1);
  for (size_t i = std::size(kKnownVersions); i-- > 0;)  // the first row of a kind wins
    rows[static_cast<size_t>(kKnownVersions[i].kind)] = static_cast<int8_t>(i);
  return rows;
}();

const KnownVersions* FindKnownVersions(RecordKind kind) {
  const size_t k = static_cast<size_t>(kind);
  if (k >= kRecordKindCount || kKnownVersionRow[k] < 0) return nullptr;
  return &kKnownVersions[static_cast<size_t>(kKnownVersionRow[k])];
}

}  // namespace

const char* MapReadingName(MapReading reading) {
  return reading == MapReading::kFixed ? "fixed layout" : "editors' layout";
}

// Armies carry marker 9 where other objects have their type code.
const DispatchRow kArmyRow = {
    {9, 9, 9},         "", "Army", RecordKind::kArmy, " === Army ===", DumpLines::kPatrol,
    SourceBlock::kArmy};

std::optional<int16_t> CodeOfKind(TypeKind kind, Numbering numbering) {
  int code = static_cast<int>(kind);
  if (numbering != kNumberingNewest) {
    if (code == kFirstRaisedNewest) return std::nullopt;  // the type the newest editor added
    if (code > kFirstRaisedNewest) --code;
  }
  if (numbering == kNumbering1x && code > 16) {
    if (code <= 18) return std::nullopt;  // the types 2.x added
    code -= 2;
  }
  if (code < INT16_MIN || code > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(code);
}

const DispatchRow* FindDispatch(TypeKind kind) {
  const int k = static_cast<int>(kind);
  if (k < 0 || k >= Indexes::kMaxKind) return nullptr;
  return Tables().dispatch[static_cast<size_t>(k)];
}

const DispatchRow* FindDispatch(Numbering numbering, int type) {
  if (type < 0 || type >= Indexes::kMaxKind) return nullptr;
  return FindDispatch(KindOfCode(numbering, type));
}

std::optional<TypeKind> KindOfName(std::string_view typeName) {
  const auto& names = Tables().names;
  const auto found = names.find(typeName);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

bool IsPlainObject(Numbering numbering, TypeKind kind, int subtype, int variant) {
  const std::optional<int16_t> code =
      CodeOfKind(kind, numbering == kNumbering1x ? kNumbering1x : kNumbering2x);
  return code && PlainSet(numbering).Contains(Key(*code, subtype, variant));
}

bool IsPlainObject(Numbering numbering, int type, int subtype, int variant) {
  if (numbering != kNumberingNewest) {
    return PlainSet(numbering).Contains(Key(type, subtype, variant));
  }
  return IsPlainObject(numbering, KindOfCode(numbering, type), subtype, variant);
}

std::optional<int16_t> RenumberType(int16_t type, Numbering from, Numbering to) {
  if (from == to) return type;
  return CodeOfKind(KindOfCode(from, type), to);
}

bool IsVersionedRecord(RecordKind kind) {
  switch (kind) {
    case RecordKind::kName:
    case RecordKind::kOwnedBuilding:
    case RecordKind::kScroll:
    case RecordKind::kConservatory:
    case RecordKind::kSchool:
      return true;
    default:
      return false;
  }
}

bool IsKnownRecordVersion(RecordKind kind, int version) {
  const KnownVersions* known = FindKnownVersions(kind);
  if (known == nullptr) return true;
  for (int v : known->versions)
    if (v >= 0 && v == version) return true;
  return false;
}

RecordKind RecordKindOf(Numbering numbering, TypeKind kind, int subtype, int variant, int version) {
  const DispatchRow* row = FindDispatch(kind);
  if (row && IsVersionedRecord(row->kind)) {
    // Version 0 of these records holds nothing.
    return version == 0 ? RecordKind::kNone : row->kind;
  }
  if (IsPlainObject(numbering, kind, subtype, variant)) return RecordKind::kNone;
  return row ? row->kind : RecordKind::kNone;
}

bool HasFixedRecordRow(TypeKind kind) {
  const DispatchRow* row = FindDispatch(kind);
  return row != nullptr && !IsEditorsOnlyRow(*row);
}

RecordKind FixedRecordKindOf(Numbering numbering, TypeKind kind, int subtype, int variant) {
  if (IsPlainObject(numbering, kind, subtype, variant) || !HasFixedRecordRow(kind)) {
    return RecordKind::kNone;
  }
  return FindDispatch(kind)->kind;
}

std::optional<int16_t> EditorsVersionOfFixedRecord(TypeKind kind, RecordKind held) {
  const DispatchRow* row = FindDispatch(kind);
  if (row == nullptr) return std::nullopt;
  const KnownVersions* known = FindKnownVersions(row->kind);
  if (known == nullptr) return std::nullopt;
  if (held == RecordKind::kNone) {
    // Only the versioned records have a version that holds nothing.
    if (IsVersionedRecord(row->kind)) return int16_t{0};
    return std::nullopt;
  }
  // The fixed layout's record is the fullest of the editors' versions.
  int8_t highest = 0;
  for (int8_t v : known->versions) highest = std::max(highest, v);
  return int16_t{highest};
}

bool RecordFitsNumbering(Numbering target, TypeKind kind, int subtype, int variant, int version,
                         RecordKind held) {
  if (RecordKindOf(target, kind, subtype, variant, version) != held) return false;
  const DispatchRow* row = FindDispatch(kind);
  if (row == nullptr || row->kind != RecordKind::kScroll) return true;
  const bool plain = IsPlainObject(target, kind, subtype, variant);
  return plain == (held == RecordKind::kNone);
}

std::optional<int16_t> DecorationTypeCode(int16_t type2x, Numbering target) {
  return RenumberType(type2x, kNumbering2x, target);
}

int PlainObjectCount(Numbering numbering) { return static_cast<int>(PlainSet(numbering).size()); }

DispatchTable AllDispatchRows() { return {kDispatch.data(), static_cast<int>(kDispatch.size())}; }

DispatchTable AddedTypeRows() {
  return {kDispatchAdded.data(), static_cast<int>(kDispatchAdded.size())};
}

int EventObjectCode(Numbering numbering, int type1x, int type2x) {
  // HERO, which is no map object, keeps its number everywhere.
  constexpr int kHeroCode = 500;
  switch (numbering) {
    case kNumbering1x:
      return type1x;
    case kNumbering2x:
      return type2x;
    default:
      return type2x == kHeroCode ? type2x : RenumberedNewest(type2x);
  }
}

const char* ObjectTypeName(Numbering numbering, int type) {
  // The per-object output asks for a name for every scripted object, so the
  // table's first-match search is done once per numbering, into an index by code.
  using Index = std::unordered_map<int, const char*>;
  static const std::array<Index, kNumberingCount> kIndex = [] {
    std::array<Index, kNumberingCount> index;
    for (const names::ObjectTypeRow* row = names::kObjectTypes; row->name != nullptr; ++row) {
      for (int n = 0; n < kNumberingCount; ++n) {
        // emplace keeps the first row of a code
        index[static_cast<size_t>(n)].emplace(
            EventObjectCode(static_cast<Numbering>(n), row->type1x, row->type2x), row->name);
      }
    }
    return index;
  }();
  const Index& index = kIndex[static_cast<size_t>(numbering)];
  const auto found = index.find(type);
  return found == index.end() ? nullptr : found->second;
}

}  // namespace mw
