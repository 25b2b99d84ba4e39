// The in-memory campaign: one loaded campaign file, its maps, their events,
// objects and terrain.
//
// Fields hold the values as read, in the widths the file gives them, so that
// writing a record back reproduces its bytes; fields the tool does not
// interpret are kept as raw bytes. Records are described once, in file
// order, by the Transfer functions of records.h; the structs here only hold
// what those functions read. Terrain cells are not parsed: each is a view of
// its bytes in a decompressed map buffer. Buffers are kept for the whole run
// (after a piece copy a view may point into another campaign's map).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/byte_io.h"
#include "campaign/object_tables.h"
#include "script/script_node.h"

namespace mw {

inline constexpr int kMaxLevels = 2;
inline constexpr int kMaxMapSize = 304;
inline constexpr int kMaxPlayers = 6;
inline constexpr int kBonusRecords = 12;
inline constexpr int kGridSize = kMaxMapSize + 1;  // terrain grids are indexed 0..304

// A value held by pointer but copied deeply, for records that would make their
// containers too large to hold inline (a hero inside each army slot).
template <class T>
class Box {
 public:
  Box() = default;
  explicit Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
  Box(const Box& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  explicit operator bool() const { return p_ != nullptr; }
  T& operator*() const { return *p_; }
  T* operator->() const { return p_.get(); }
  T& Emplace() {
    p_ = std::make_unique<T>();
    return *p_;
  }

 private:
  std::unique_ptr<T> p_;
};

// ---- Events ----------------------------------------------------------------

enum EventKind : int32_t {
  kEventNotDefined = 0,
  MAP_TIMED = 1,
  MAP_TRIGGERED = 2,
  MAP_CONTINUOUS = 3,
  MAP_PLACED = 4,
  ARMY_TIMED = 5,
  ARMY_TRIGGERED = 6,
  ARMY_CONTINUOUS = 7,
  OBJECT_TRIGGERED_EVENT = 8,
  OBJECT_TIMED_EVENT = 9,
  OBJECT_CONTINUOUS_EVENT = 10,
  OBJECT_STD_ATTACKED_EVENT = 11,
  OBJECT_STD_CAPTURED_EVENT = 12,
  OBJECT_STD_VICTORIOUS_EVENT = 13,
  OBJECT_STD_ENTERED_EVENT = 14,
  OBJECT_STD_ENCOUNTERED_EVENT = 15,
  OBJECT_STD_DEFEATED_EVENT = 16,
  OBJECT_STD_TRIGGERED_SCRIPT = 17,
  OBJECT_STD_QUESTREQUEST_SCRIPT = 18,
  OBJECT_STD_COMPLETEON_SCRIPT = 19,
  PLACEDEVENT_ACTION = 20,
  BOMB_PLACEHOLDER = 21,
};

// The program's name of an event kind ("--- not defined ---" for 0 and unknown kinds).
const char* EventKindName(int32_t kind);
// Kinds that are stored as event records (1 to 7 and 11 to 16).
bool IsStoredEventKind(int32_t kind);

struct EventRecord {
  // The ID's first int16 (its low half) is the version of the event record,
  // the second that of its script.
  static constexpr uint32_t kVersionMask = 0xFFFF;

  uint32_t id = 0;
  int32_t kind = kEventNotDefined;
  ScriptNode* root = nullptr;
  MapText message;
  std::array<int32_t, 7> resources{};  // gold, wood, ore, crystal, sulfur, mercury, gems
  MapText name;
  int16_t firstDay = 1;
  int16_t period = 0;
  uint8_t ownerTurn = 0;
  uint8_t whom = 0x3F;
  uint8_t humanAI = 3;

  EventRecord() = default;
  explicit EventRecord(int32_t k) : kind(k) {}

  uint32_t Version() const { return id & kVersionMask; }
};

using EventList = std::vector<EventRecord>;

// A new event of this kind and ID with the defaults of created events.
EventRecord InitEventRecord(int32_t kind, uint32_t id);
inline constexpr uint32_t kCreatedEventId = 0x20000;
inline constexpr uint32_t kCreatedPlacedEventId = 0x20001;

// ---- Armies, heroes, owned objects --------------------------------------------

struct ArtifactValue {
  int16_t number = 0;
  int16_t parameter = 0;  // stored only for artifacts 124 and 166
};
using ArtifactList = std::vector<ArtifactValue>;

// The list first, so that the slot holding a stack can keep its own small
// fields in the four bytes after the two numbers (see ArmySlot).
struct MonsterStack {
  ArtifactList artifacts;
  int16_t creature = 0;
  int16_t number = 0;
};

struct EquipmentSlot {
  uint8_t flag = 0;
  ArtifactValue artifact;
};

// The events of armies and heroes: three single events, then three lists.
struct ArmyEvents {
  EventRecord encountered{OBJECT_STD_ENCOUNTERED_EVENT};
  EventRecord defeated{OBJECT_STD_DEFEATED_EVENT};
  EventRecord victorious{OBJECT_STD_VICTORIOUS_EVENT};
  EventList timed, triggerable, continuous;  // kinds 5, 6, 7
};

struct HeroRecord {
  int16_t heroNumber = 0;
  std::array<uint8_t, 3> classGenderLevel{};
  std::array<uint8_t, 4> bonuses{};  // attack, defense, speed, spell
  LString biography;
  LString name;
  uint8_t skillsFlag = 0;
  std::array<uint8_t, 36> skills{};  // 9 groups: basic skill level, three secondary levels
  uint8_t heroByte = 0;
  std::array<uint8_t, 24> heroBlock{};
  std::array<EquipmentSlot, 14> equipment{};
  ArtifactList backpack;
  ArmyEvents events;
  int8_t aiPriority = 0;
};

inline constexpr uint8_t kSlotEmpty = 0xFF;
inline constexpr uint8_t kSlotMonster = 0;
inline constexpr uint8_t kSlotHero = 1;

// Seven in every army and garrison, most of them empty: the kind and format
// sit in the tail padding of the stack (a member that may overlap what
// follows it), so a slot takes 40 bytes rather than 48.
struct ArmySlot {
  [[no_unique_address]] MonsterStack monster;
  uint8_t kind = kSlotEmpty;
  int16_t format = 0;  // 1 for a monster, 10 for a hero
  Box<HeroRecord> hero;
};
using Army = std::array<ArmySlot, 7>;

struct Patrol {
  uint8_t flag = 0;
  uint8_t mode = 0;  // 0 guard, otherwise wander
  uint8_t radius = 0;
};

// The standard events of owned objects: attacked, captured, victorious, entered.
struct StandardEvents {
  EventRecord attacked{OBJECT_STD_ATTACKED_EVENT};
  EventRecord captured{OBJECT_STD_CAPTURED_EVENT};
  EventRecord victorious{OBJECT_STD_VICTORIOUS_EVENT};
  EventRecord entered{OBJECT_STD_ENTERED_EVENT};
};

// The army is stored only when the flag is set, and only such garrisons
// hold one (seven slots take 280 bytes, and most garrisons have none): the
// reader makes it when it reads the flag; StoredArmy() makes it for whoever
// fills or writes it. A garrison without one has seven empty slots.
struct Garrison {
  uint8_t flag = 0;
  std::array<uint8_t, 2> kept{};
  Box<Army> army;
  Army& StoredArmy() { return army ? *army : army.Emplace(); }
  const Army& StoredArmy() const {
    static const Army none;
    return army ? *army : none;
  }
};

// A small variable record of random objects: a kind text whose first letter
// says what follows ('n' nothing, 'p' one byte, 't' a second text).
struct Link {
  LString kind;
  uint8_t byte = 0;
  LString text;
};

struct ArmyRecord {
  std::array<uint8_t, 3> head{};
  Army army;
  Patrol patrol;
  ArmyEvents events;
  std::array<uint8_t, 3> tail{};
};

struct PrisonRecord {
  int16_t kept = 0;
  HeroRecord hero;
};

struct CarryoverHeroRecord {
  uint8_t kept = 0;
  LString text;
  Patrol patrol;
  ArmyEvents events;
};

struct RandomMonsterRecord {
  Patrol patrol;
  ArmyEvents events;
  int16_t kept1 = 0;
  Link link;
  int32_t kept2 = 0;
  int32_t kept3 = 0;
};

// Owned mines and garrisons carry an owner; abandoned mines do not. Both store
// their lists in the order continuous, timed, triggerable.
struct MineRecord {
  uint8_t owner = 6;      // colour, 6 = NO_ONE
  uint8_t ownerByte = 0;  // present when the owner is not 6
  StandardEvents standard;
  EventList continuous, timed, triggerable;
  Garrison garrison;
};

// The part of a town record from the garrison on (shared by random towns).
struct TownBody {
  Garrison garrison;
  uint8_t townFlag = 0;
  std::vector<uint8_t> townBytes;  // 12 bytes when the flag is set, else 1
  StandardEvents standard;
  EventList timed, triggerable, continuous;
  uint8_t tailFlag = 0;
  std::array<uint8_t, 12> tailBytes{};  // present when tailFlag is set
  uint8_t last = 0;
};

struct TownRecord {
  std::array<uint8_t, 25> blockA{};
  std::array<uint8_t, 25> blockB{};
  int16_t kept1 = 0;
  uint8_t kept2 = 0;
  LString text;
  TownBody body;
};

struct RandomTownRecord {
  int16_t kept1 = 0;
  Link link;
  int16_t kept2 = 0;
  uint8_t kept3 = 0;
  LString text;
  TownBody body;
};

struct OwnedBuildingRecord {
  uint8_t owner = 6;
  EventList triggerable;
};

// ---- Simple records -------------------------------------------------------------

// The name of the placed event an object triggers, or the text a sign shows.
struct NameRecord {
  LString name;
};

// Gates, quest huts and seers keep their scripts bare, without event records.
// The gate record stops after the requirement script; the quest record adds a
// text, a value and the completion script; the seer record one more text.
struct QuestRecord {
  std::array<LString, 4> texts;
  int16_t kept1 = 0;
  ScriptNode* triggered = nullptr;
  int16_t kept2 = 0;
  ScriptNode* requirement = nullptr;
  LString text;
  int16_t kept3 = 0;
  ScriptNode* completion = nullptr;
  LString seerText;
};

struct RandomDwellingRecord {
  uint8_t owner = 6;
  EventList triggerable;
  int16_t kept = 0;
  Link link;
};

// The spells of a shrine or a conservatory: a version byte, then 23 bytes
// (version 0) or 24 bytes (every later version). Kept, not interpreted.
struct SpellSet {
  uint8_t version = 2;
  std::vector<uint8_t> spells = std::vector<uint8_t>(24);
};

struct ShrineRecord {
  SpellSet spells;
};

struct ConservatoryRecord {
  std::array<SpellSet, 2> sets;
};

struct RandomShrineRecord {
  SpellSet spells;
  int16_t kept3 = 0;
  Link link;
};

struct BoosterRecord {
  int16_t kept = 0;
  Link link;
};

struct RandomScholarRecord {
  std::array<uint8_t, 4> kept{};
  Link link;
};

// Records of a fixed size that the tool does not interpret (School and
// teacher 12 bytes: two skill sets of a version byte and 5 bytes; Scroll 4).
struct FixedRecord {
  std::vector<uint8_t> bytes;
};

struct ObeliskRecord {
  int16_t radius = 0;
};

using TypeRecord =
    std::variant<std::monostate, ArmyRecord, PrisonRecord, CarryoverHeroRecord, RandomMonsterRecord,
                 MineRecord, TownRecord, RandomTownRecord, OwnedBuildingRecord, NameRecord,
                 QuestRecord, RandomDwellingRecord, RandomShrineRecord, BoosterRecord,
                 RandomScholarRecord, FixedRecord, ObeliskRecord, ShrineRecord, ConservatoryRecord>;

// An object's type record, held apart from the object in storage of its own
// kind's size. A TypeRecord is as large as its largest kind (a town's), while
// most records of a map are small (names, owned buildings, obelisks): each
// gets only the room its kind takes. Copies are deep; empty means no record.
//
// The box is one pointer, so that every object pays 8 bytes for it: which
// kind the record is stands in the 8 bytes before it, in the record's own
// heap block (where the allocator's rounding mostly has room for them).
class RecordBox {
 public:
  RecordBox() = default;
  // Holds the record that `record` holds (nothing for std::monostate).
  explicit RecordBox(TypeRecord record) {
    std::visit(
        [this](auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (!std::is_same_v<R, std::monostate>) Emplace<R>() = std::move(r);
        },
        record);
  }
  RecordBox(const RecordBox& o) { *this = o; }
  RecordBox(RecordBox&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  RecordBox& operator=(const RecordBox& o) {
    if (this == &o) return *this;
    Reset();
    o.Visit([this](const auto& r) {
      using R = std::decay_t<decltype(r)>;
      if constexpr (!std::is_same_v<R, std::monostate>) Emplace<R>() = r;
    });
    return *this;
  }
  RecordBox& operator=(RecordBox&& o) noexcept {
    if (this == &o) return *this;
    Reset();
    p_ = o.p_;
    o.p_ = nullptr;
    return *this;
  }
  ~RecordBox() { Reset(); }

  explicit operator bool() const { return p_ != nullptr; }

  // The record as `R`, or nullptr when it is of another kind or absent.
  template <class R>
  R* Get() const {
    return p_ != nullptr && Index() == IndexOf<R>() ? static_cast<R*>(p_) : nullptr;
  }
  // A new record of kind `R` in place of the one held.
  template <class R>
  R& Emplace() {
    static_assert(alignof(R) <= kHeadBytes, "a record follows an 8-byte head");
    Reset();
    char* const block = static_cast<char*>(::operator new(kHeadBytes + sizeof(R)));
    R* r;
    try {
      r = new (block + kHeadBytes) R();
    } catch (...) {
      ::operator delete(block);
      throw;
    }
    *reinterpret_cast<uint8_t*>(block) = IndexOf<R>();
    p_ = r;
    return *r;
  }
  // Calls `f` with the record held (as its own kind), or with a
  // std::monostate when there is none.
  template <class F>
  void Visit(F&& f) const {
    VisitAt(f, std::make_index_sequence<std::variant_size_v<TypeRecord>>{});
  }

 private:
  template <class R, size_t I = 0>
  static constexpr uint8_t IndexOf() {
    if constexpr (std::is_same_v<std::variant_alternative_t<I, TypeRecord>, R>) {
      return static_cast<uint8_t>(I);
    } else {
      return IndexOf<R, I + 1>();
    }
  }
  template <class F, size_t... I>
  void VisitAt(F& f, std::index_sequence<I...>) const {
    if (p_ == nullptr) {
      std::monostate none;
      f(none);
      return;
    }
    const uint8_t index = Index();
    ((index == I ? (f(*static_cast<std::variant_alternative_t<I, TypeRecord>*>(p_)), 0) : 0), ...);
  }
  static constexpr size_t kHeadBytes = 8;
  char* Block() const { return static_cast<char*>(p_) - kHeadBytes; }
  uint8_t Index() const { return *reinterpret_cast<const uint8_t*>(Block()); }
  void Reset() {
    if (p_ == nullptr) return;
    Visit([](auto& r) {
      using R = std::decay_t<decltype(r)>;
      if constexpr (!std::is_same_v<R, std::monostate>) r.~R();
    });
    ::operator delete(Block());
    p_ = nullptr;
  }

  void* p_ = nullptr;
};

// ---- Objects ---------------------------------------------------------------------

inline constexpr int16_t kArmyMarker = 9;

// An object's kind or none, in four bytes (a std::optional takes eight, and
// with them the object eight more). The kinds of objects come from int16
// type codes or the type tables, so the lowest int32 is free to mean none.
class ObjectKind {
 public:
  ObjectKind() = default;
  ObjectKind(TypeKind kind) : value_(static_cast<int32_t>(kind)) {}
  ObjectKind(std::optional<TypeKind> kind) : value_(kind ? static_cast<int32_t>(*kind) : kNone) {}

  bool has_value() const { return value_ != kNone; }
  explicit operator bool() const { return has_value(); }
  TypeKind operator*() const { return static_cast<TypeKind>(value_); }

  friend bool operator==(ObjectKind a, ObjectKind b) { return a.value_ == b.value_; }

 private:
  static constexpr int32_t kNone = INT32_MIN;
  int32_t value_ = kNone;
};

struct MapObject {
  // The two stored int32 of the position, in file order. Where an object
  // meets the terrain, the first is the row of the cell the object stands on
  // and the second its column (each counted from 0): the row is the outer
  // index of the terrain's diamond order, the column the inner one. That is
  // how the game places objects (trees stand on the ground painted for them,
  // bridges over water). Code that relates objects to cells goes through
  // row() and column(); the names x and y are those of the printed labels
  // (dump, source), which show the first value as X.
  int32_t x = 0;
  int32_t y = 0;
  int8_t level = 0;
  std::array<uint8_t, 3> attributes{};
  uint8_t armyFlag = 0;
  // Not an army (the file has each number after its name; the numbers are
  // held together here, so that they need no padding between the names):
  int16_t modelValue = 0;
  int16_t type = 0;
  int16_t subtype = 0;
  int16_t variant = 0;
  int16_t objectValue = 0;  // the layout version of the type record (0 for plain types)
  // An army:
  int16_t armyMarker = kArmyMarker;
  RecordKind recordKind = RecordKind::kNone;
  // Set by the piece copy: whether the object survives or is taken over.
  bool copyMark = false;
  // The object's type whatever the numbering of its map: set by the loader
  // from the type name (or, for a name the tables do not know, the code).
  // Objects assembled in code may leave it unset; KindOf() then derives it
  // from the code.
  ObjectKind kind;
  // Not an army: the names of model, type, subtype and variant (LStrings in
  // the file). Few names recur over many objects, so each is held pooled.
  PooledName modelName;
  PooledName typeName;
  PooledName subtypeName;
  PooledName variantName;

  // The type record; empty for objects without one. Held apart from the
  // object, so that the many objects without a record stay small.
  RecordBox record;

  bool IsArmy() const { return armyFlag != 0; }
  TypeKind KindOf(Numbering numbering) const { return kind ? *kind : KindOfCode(numbering, type); }

  // The terrain row and column of the cell the object stands on, from 0
  // (the cell (column + 1, row + 1) of the terrain grid).
  int32_t row() const { return x; }
  int32_t& row() { return x; }
  int32_t column() const { return y; }
  int32_t& column() { return y; }

  // The position as shown to the user, counted from 1. Wide, because the file's
  // int32 may hold the largest value.
  int64_t ShownX() const { return int64_t{x} + 1; }
  int64_t ShownY() const { return int64_t{y} + 1; }

  // The type record as `R`, or nullptr when the object holds no record of that kind.
  template <class R>
  const R* RecordAs() const {
    return record.Get<R>();
  }
  template <class R>
  R* RecordAs() {
    return record.Get<R>();
  }
};

// ---- Maps -------------------------------------------------------------------------

struct PlayerRecord {
  uint8_t colour = 0;
  uint8_t mayBeHuman = 0;
  std::array<uint8_t, 3> rest{};
};

struct BonusRecord {
  int16_t value = 0;
  uint8_t flag = 0;
  int16_t word = 0;
  // Each entry whole: an int16, the name's int16 length, the name's first
  // letter and the rest; 'a' entries are 18 or 20 bytes, 'm' entries 17.
  std::vector<std::vector<uint8_t>> entries;
};

struct PlayerSettings {
  uint8_t settingByte = 0;
  uint8_t limitedFlag = 0;
  int16_t levelLimit = 0;
  int8_t aiPriority = 0;  // 0 normal, 1 high, 2 vital
};

struct AiArtifact {
  int16_t artifact = 0;
  int8_t priority = 0;
};

// The text blocks of a prologue or an epilogue.
struct Interlude {
  uint8_t flag = 0;
  int16_t value = 0;
  std::array<LString, 3> texts;  // M, P, S
};

// A terrain cell: a view of its bytes in a decompressed map buffer. A cell's
// length follows from its own bytes (9 bytes, a count p and p entries of 5
// bytes, a count q and q entries of 4), so the view is a single pointer: the
// grids hold one view for every position of both levels.
class CellView {
 public:
  CellView() = default;
  // `bytes` must be exactly one cell, as the map reader found it (the size
  // is not kept: its counts give it again).
  explicit CellView(std::span<const uint8_t> bytes) : p_(bytes.empty() ? nullptr : bytes.data()) {}

  size_t size() const {
    if (p_ == nullptr) return 0;
    const size_t p = p_[9];
    return 11 + 5 * p + 4 * size_t{p_[10 + 5 * p]};
  }
  bool empty() const { return p_ == nullptr; }
  const uint8_t* data() const { return p_; }
  uint8_t operator[](size_t i) const { return p_[i]; }
  const uint8_t* begin() const { return p_; }
  const uint8_t* end() const { return p_ + size(); }
  operator std::span<const uint8_t>() const { return {p_, size()}; }

 private:
  const uint8_t* p_ = nullptr;
};

// The rectangle of a piece copy, as the game shows the map: its sides are lines
// of constant X + Y and X - Y through the top and the bottom corner.
struct CopyRect {
  int32_t topX = 0;
  int32_t topY = 0;
  int32_t bottomX = 0;
  int32_t bottomY = 0;
};

struct MapData {
  // Container part.
  int32_t compressedOffset = 0;
  int32_t compressedSize = 0;
  int32_t decompressedSize = 0;
  std::vector<uint8_t> bytes;  // the decompressed map, kept for the whole run
  // A map read by a run that does not look at its bytes again may have given
  // the pages of its first part back to the system (see ReadMap): the first
  // `bytesGivenBack` bytes may then read as zero bytes. Only the terrain
  // cells, which are views of the buffer, and what follows them are kept.
  size_t bytesGivenBack = 0;

  // Header, in file order.
  int16_t version = 0;
  int16_t subversion = 0;  // 2.x only
  int16_t size = 0;
  uint8_t levels = 0;
  int32_t headerValue = 0;
  std::vector<PlayerRecord> players;  // uint8 count
  LString name;
  uint8_t complexity = 0;
  LString description;
  int16_t descriptionValue = 0;
  std::vector<uint8_t> teams;  // uint8 count, each a bit set of colours
  uint8_t lossFlag = 0;
  LString lossText;
  uint8_t victoryFlag = 0;
  LString victoryText;
  uint8_t standardVictory = 0;
  Interlude prologue;
  Interlude epilogue;
  LString mapCross;
  uint8_t multiplayer = 0;  // 2.x only
  // How the map numbers its object types, set by the loader: 1.x for versions
  // up to 28; for later versions 2.x or newest, as the (code, name) pairs of
  // its objects say (2.x when none tells them apart). A map assembled in code
  // may leave it unset; TypeNumbering() then follows the version.
  std::optional<Numbering> numbering;
  // How the loader read the map's bytes, which every later stage follows:
  // the writer lays the map out again the same way.
  MapReading reading = MapReading::kEditors;

  EventList timed, triggerable, continuous, placed;
  std::array<BonusRecord, kBonusRecords> bonuses;
  std::vector<PlayerSettings> settings;  // one per player

  // The rules blocks are counted structures, kept as bytes between the
  // boundaries the tool has always given them (map_layout.cpp describes
  // them): block A an artifact bit set (int16, uint16 bit count N, N/8 bytes
  // rounded up: 33 bytes for 232 bits, 35 for 248), block B a uint16 count
  // and that many bytes (304 bytes for the editor's 302), block D a uint16 bit
  // count and its bytes (26 bytes for 185 to 188 bits). The blocks value and
  // blocks E and F hold two more artifact bit sets: the value is the first
  // set's leading int16, E the first set's count and bits and the second
  // set's leading int16, F the second set's count and bits and the leading
  // int16 of the first AI table.
  uint8_t blockAFlag = 0;
  std::vector<uint8_t> blockA;
  uint8_t blockBFlag = 0;
  std::vector<uint8_t> blockB;
  uint8_t blockCFlag = 0;
  std::array<uint8_t, 6> blockC{};
  uint8_t blockDFlag = 0;
  std::vector<uint8_t> blockD;
  int16_t blocksValue = 0;
  std::vector<uint8_t> blockE;
  std::vector<uint8_t> blockF;
  // The first AI table (artifacts): a uint16 count and the entries.
  std::vector<AiArtifact> aiArtifacts;
  // The second and third AI tables (spells), each a leading int16 and a
  // uint16 counted list of entries; with both lists empty they are the two
  // int32 values that close the rules section.
  struct AiTable {
    int16_t lead = 0;
    std::vector<AiArtifact> entries;
  };
  std::array<AiTable, 2> aiSpells;
  // The fixed layout keeps the blocks at their fixed sizes (A, E and F 33
  // bytes in 1.x and 35 in 2.x, B 304, D 26), the AI artifacts with an int16
  // count, and closes the section with these two int32 values in place of
  // the two spell tables.
  std::array<int32_t, 2> trailer{};

  std::vector<MapObject> objects;  // int32 count

  // Terrain: per level the views of the cells inside the map's diamond, in
  // file order (rows Y = 1..size, in each row X rising), and per row where
  // its cells start in that list and the X of its first cell. Only the
  // diamond's cells are held, so that memory follows the map's own cells:
  // half a square of views for a large map, a few for a small one.
  struct TerrainRow {
    int32_t at = 0;      // the row's first cell in a level's list
    int16_t firstX = 0;  // its X
    int16_t count = 0;   // the row's cells
  };
  std::array<std::vector<CellView>, kMaxLevels> cells;
  std::vector<TerrainRow> terrainRows;  // rows 0..size, once the terrain is read
  std::vector<uint8_t> rowBlock;        // level count times RowBlockLength(size)
  // Start of each row's part of the row block, per level and row 0..size.
  std::array<std::array<int32_t, kGridSize + 1>, kMaxLevels> rowStart{};

  // The piece copy's level and rectangle on this map (source or target).
  int32_t copyLevel = 0;
  CopyRect copyRect;

  // Filled by event placement and appended by the writer.
  std::vector<MapObject> addedObjects;
  EventList addedPlacedEvents;
  // Filled by the decoration stage; the writer appends them after the stored
  // and the added objects, in this order.
  std::vector<MapObject> decorations;

  bool Is2x() const { return version >= 29; }
  Numbering TypeNumbering() const { return numbering ? *numbering : NumberingOf(version); }
  // Whether (x, y) is a position of the map's diamond.
  bool InDiamond(int y, int x) const {
    if (y < 0 || static_cast<size_t>(y) >= terrainRows.size()) return false;
    const TerrainRow& row = terrainRows[static_cast<size_t>(y)];
    return x >= row.firstX && x < row.firstX + row.count;
  }
  // Where the cell (x, y) of the diamond stands in a level's list.
  size_t CellIndex(int y, int x) const {
    const TerrainRow& row = terrainRows[static_cast<size_t>(y)];
    return static_cast<size_t>(row.at) + static_cast<size_t>(x - row.firstX);
  }
  // The cell at (x, y), empty outside the diamond or on a level without terrain.
  CellView Cell(int level, int y, int x) const {
    if (level < 0 || level >= kMaxLevels || !InDiamond(y, x)) return {};
    const size_t at = CellIndex(y, x);
    return at < cells[level].size() ? cells[level][at] : CellView{};
  }
};

struct CampaignFile {
  std::array<uint8_t, 10> magic{};
  int32_t version = 0;
  int8_t kind = 0;  // 0 single map, otherwise campaign
  int16_t headerWord = 0;
  LString name;
  LString description;
  int16_t mapCount = 0;
  // The file as read, while the loader reads its header and inflates its
  // maps; released once every map is inflated (nothing later reads it).
  std::vector<uint8_t> fileBytes;
  int32_t fileSize = 0;
  std::vector<MapData> maps;
  // The nodes of every script tree of the campaign's maps (shared by copies
  // of the model, freed with the last of them).
  std::shared_ptr<ScriptNodePool> nodes = std::make_shared<ScriptNodePool>();

  bool IsCampaign() const { return kind != 0; }
};

}  // namespace mw
