// Which type record an object carries, by its type code.
//
// Object type codes are numbered differently by the map layouts: the 2.x
// numbering is the 1.x one raised by 2 above 16, with 17 and 18 new. Both the
// dispatch table and the plain-object table are kept as data with one column
// per numbering, so a further numbering is a further column, not new code.
#pragma once

#include <cstdint>
#include <optional>

namespace mw {

enum class RecordKind : uint8_t {
  kNone,  // plain objects and unknown types: no type record
  kArmy,
  kMineWithoutOwner,
  kScroll,
  kCarryoverHero,
  kOwnedBuilding,
  kName,
  kOwnedMine,
  kObeliskMarker,
  kPrison,
  kGate,
  kQuest,
  kRandomDwelling,
  kRandomMonster,
  kRandomShrine,
  kRandomScholar,
  kBooster,
  kRandomTown,
  kSchool,
  kSeer,
  kShrine,
  kTown,
  kMineVein,
};

// The further lines the dump writes for an object after its heading.
enum class DumpLines : uint8_t { kNone, kPatrol, kOwner, kName, kRadius, kText, kHero };

// The block of control macros and functions an object gets in the script source.
enum class SourceBlock : uint8_t {
  kNone,
  kAbandonedMine,
  kGarrizon,
  kMine,
  kRandomTown,
  kTown,
  kArmy,
  kCarryoverHero,
  kArmyStack,
  kShipyard,
  kDwelling,
  kRandomDwelling,
  kLighthouse,
  kMaterialGenerator,
  kPrison,
  kSeer,
  kQuest,
  kGate,
  kEvent,
  kPandoraBox,
  kBomb,
};

enum Numbering : int { kNumbering1x = 0, kNumbering2x = 1, kNumberingCount = 2 };

// The numbering of a map's format version: 1.x up to 28, 2.x from 29.
inline Numbering NumberingOf(int formatVersion) {
  return formatVersion <= 28 ? kNumbering1x : kNumbering2x;
}

// A 1.x type code in the 2.x numbering: the codes above 16 are raised by 2.
// Tables keyed by type code are written in the 1.x numbering and derive their
// 2.x column by this rule.
constexpr int Renumbered2x(int type1x) { return type1x > 16 ? type1x + 2 : type1x; }

struct DispatchRow {
  int16_t code[kNumberingCount];  // -1 where the numbering has no such code
  const char* label;              // the object's name as its dump heading spells it
  RecordKind kind;
  const char* heading;  // the dump's heading line, exactly
  DumpLines lines;
  SourceBlock block;
};

// The dump heading, lines and source block of objects with the army flag,
// which the type codes do not reach.
extern const DispatchRow kArmyRow;

// The dispatch row of a type code, or nullptr when the code has none.
const DispatchRow* FindDispatch(Numbering numbering, int type);

// True when the triple names a plain object (no type record) in this numbering.
bool IsPlainObject(Numbering numbering, int type, int subtype, int variant);

// The code a type has in another numbering, or nothing where that numbering
// has no such type (the 2.x types 17 and 18 in 1.x; a 1.x code that would
// leave the int16 range in 2.x).
std::optional<int16_t> RenumberType(int16_t type, Numbering from, Numbering to);

// The record that follows the common part of an object with this triple: none
// for a plain object and for a type the dispatch does not know.
RecordKind RecordKindOf(Numbering numbering, int type, int subtype, int variant);

// Number of distinct plain triples of a numbering.
int PlainObjectCount(Numbering numbering);

// The dispatch rows, for walking the table.
struct DispatchTable {
  const DispatchRow* rows;
  int count;
};
DispatchTable AllDispatchRows();

}  // namespace mw
