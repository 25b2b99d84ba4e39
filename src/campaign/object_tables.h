// Which type record an object carries, by its type code.
//
// Object type codes are numbered differently by the editors that saved a map:
// the 2.x numbering is the 1.x one raised by 2 above 16, with 17 and 18 new;
// the newest editor's numbering is the 2.x one raised by 1 from 62 on, where it
// inserted a type. The game itself finds a type by its name, which every
// object stores next to its code, so the tables also know the types' names:
// an object's name decides its type, and the code is the fallback. Both the
// dispatch table and the plain-object table are kept as data with one column
// per numbering, so a further numbering is a further column, not new code.
//
// Inside the tool an object's type is a TypeKind, one value per type whatever
// the numbering of its map. Its value is the type's code in the newest
// numbering, the one numbering that has a code for every type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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
  kConservatory,  // two spell sets (version 1) or nothing (version 0)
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

enum Numbering : int {
  kNumbering1x = 0,
  kNumbering2x = 1,
  kNumberingNewest = 2,
  kNumberingCount = 3
};

// How a map's bytes were read, and so how they are written back. The game's
// editors save every type record in the layout of its version (the object
// value before it), the rules blocks as counted structures and each placed
// event by the version word of its ID. Maps made by other tools may instead
// use the fixed layout: every record in one form whatever its object value,
// the rules blocks at fixed sizes, placed events always with their audience,
// and the types numbered by code alone (1.x or 2.x, as the format version
// says). A map is read the editors' way first and in the fixed layout when
// that refuses it.
enum class MapReading : uint8_t { kEditors, kFixed };

// "editors' layout" or "fixed layout", for the messages.
const char* MapReadingName(MapReading reading);

// The numbering a map's format version allows at first: 1.x up to 28, 2.x
// from 29. Whether a map of version 29 is numbered the 2.x or the newest way
// only its objects tell (the loader's MapData::numbering).
inline Numbering NumberingOf(int formatVersion) {
  return formatVersion <= 28 ? kNumbering1x : kNumbering2x;
}

// A 1.x type code in the 2.x numbering: the codes above 16 are raised by 2.
// Tables keyed by type code are written in the 1.x numbering and derive their
// 2.x column by this rule.
constexpr int Renumbered2x(int type1x) { return type1x > 16 ? type1x + 2 : type1x; }

// The first 2.x code that the newest numbering raises by 1.
inline constexpr int kFirstRaisedNewest = 62;

// A 2.x type code in the newest numbering: the codes from 62 up are raised by 1.
constexpr int RenumberedNewest(int type2x) {
  return type2x >= kFirstRaisedNewest ? type2x + 1 : type2x;
}

// An object type independent of the numbering: its code in the newest one.
enum class TypeKind : int32_t {};

// The kind of a code of a numbering (any code: unknown types keep a kind, so
// that they can be renumbered like the known ones).
constexpr TypeKind KindOfCode(Numbering numbering, int code) {
  if (numbering == kNumbering1x) code = Renumbered2x(code);
  if (numbering != kNumberingNewest) code = RenumberedNewest(code);
  return static_cast<TypeKind>(code);
}

// The code of a kind in a numbering, or nothing where the numbering has no
// such type (2.x types 17 and 18 in 1.x, the newest type 62 in 1.x and 2.x,
// codes outside the int16 range).
std::optional<int16_t> CodeOfKind(TypeKind kind, Numbering numbering);

struct DispatchRow {
  int16_t code[kNumberingCount];  // -1 where the numbering has no such code
  const char* typeName;           // the type's name as objects store it
  const char* label;              // the object's name as its dump heading spells it
  RecordKind kind;
  const char* heading;  // the dump's heading line, exactly
  DumpLines lines;
  SourceBlock block;
};

// The dump heading, lines and source block of objects with the army flag,
// which the type codes do not reach.
extern const DispatchRow kArmyRow;

// The dispatch row of a kind, or nullptr when the kind has none.
const DispatchRow* FindDispatch(TypeKind kind);
// The dispatch row of a type code of a numbering, or nullptr.
const DispatchRow* FindDispatch(Numbering numbering, int type);

// The kind a type name stands for, or nothing for a name the tables do not know.
std::optional<TypeKind> KindOfName(std::string_view typeName);

// True when the triple names a plain object (no type record) in this
// numbering. The newest numbering has the plain triples of the 2.x one.
bool IsPlainObject(Numbering numbering, TypeKind kind, int subtype, int variant);
bool IsPlainObject(Numbering numbering, int type, int subtype, int variant);

// The code a type has in another numbering, or nothing where that numbering
// has no such type (the 2.x types 17 and 18 in 1.x; the newest type 62; a
// code that would leave the int16 range).
std::optional<int16_t> RenumberType(int16_t type, Numbering from, Numbering to);

// Whether the record of an object is laid out by its version word (the int16
// "object value" before it). Such records are chosen by the type alone, and
// the version says which fields are present, down to none at all.
bool IsVersionedRecord(RecordKind kind);

// Whether the record kind knows the version (records that changed over the
// editor releases list the versions real maps hold; the others take any).
bool IsKnownRecordVersion(RecordKind kind, int version);

// The record that follows the common part of an object of this kind, triple
// and version word: none for a plain object, for a type the dispatch does not
// know and for a versioned record whose version holds nothing.
RecordKind RecordKindOf(Numbering numbering, TypeKind kind, int subtype, int variant, int version);

// The record that follows the common part in the fixed layout: none for a
// plain triple of the numbering, else the record of the type's dispatch row,
// whatever the object value (none for types the fixed layout gives no record:
// ferries, subterranean gates, whirlpools, teachers and conservatories are
// plain there, as are types the dispatch does not know).
RecordKind FixedRecordKindOf(Numbering numbering, TypeKind kind, int subtype, int variant);
// Whether the fixed layout has a dispatch row for the kind (false for the
// types it reads as plain whatever their triple).
bool HasFixedRecordRow(TypeKind kind);

// The object value the editors give the version of a record that is laid out
// as the fixed layout lays it out, for an object of this kind that holds a
// record of kind `held` (none: the version that holds nothing); nothing when
// the editors' versions of the kind do not depend on it (the value is kept).
std::optional<int16_t> EditorsVersionOfFixedRecord(TypeKind kind, RecordKind held);

// Whether an object of this kind, triple and version that holds a record of
// kind `held` can stand in a map numbered `target` (a piece copy or a layout
// conversion): its version gives it that record there, and an artifact's
// record also agrees with the choice by subtype that readers of the older
// layouts make (scroll subtypes with a record, the others without).
bool RecordFitsNumbering(Numbering target, TypeKind kind, int subtype, int variant, int version,
                         RecordKind held);

// The type code a decoration, listed by its 2.x code, has in the numbering of
// the map it is written into.
std::optional<int16_t> DecorationTypeCode(int16_t type2x, Numbering target);

// Number of distinct plain triples of a numbering.
int PlainObjectCount(Numbering numbering);

// The dispatch rows, for walking the table: the rows of the types that every
// numbering has (ascending 1.x codes), and the rows of the types the 1.x
// numbering lacks.
struct DispatchTable {
  const DispatchRow* rows;
  int count;
};
DispatchTable AllDispatchRows();
DispatchTable AddedTypeRows();

// An EVENT_OBJECT constant's code in a numbering, from its 1.x and 2.x codes:
// the newest code follows from the 2.x one by the renumbering rule.
int EventObjectCode(Numbering numbering, int type1x, int type2x);

// The EVENT_OBJECT name (the source's constant) of an object type code of a
// numbering (1.x, 2.x or the newest editor's), or nullptr: the first row of
// the name table with that code.
const char* ObjectTypeName(Numbering numbering, int type);

}  // namespace mw
