// The piece copy: parameter checks and defaults, cells with their row-block
// bytes, and the objects of the piece.
#include "edit/copy_piece.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/console.h"
#include "campaign/reading_conversion.h"
#include "campaign/record_scripts.h"
#include "script/diagnostics.h"
#include "script/name_tables.h"

namespace mw {
namespace {

// ---- Deep copies of script trees ---------------------------------------------
//
// Nodes come from a pool shared by both campaigns, and later stages change
// trees in place (clearing rebuilds an event's root node). A copied object must
// therefore get trees of its own. Every node reachable from a root (children,
// the chain of counted children and `next`) is copied once; the map from old
// to new nodes keeps shared subtrees shared and makes the walk safe for any
// shape. The walk is iterative: chains can be long and trees deep.
class TreeCopier {
 public:
  ScriptNode* Copy(ScriptNode* root) {
    ScriptNode* result = Map(root);
    while (!pending_.empty()) {
      const auto [from, to] = pending_.back();
      pending_.pop_back();
      Fill(*from, *to);
    }
    return result;
  }

 private:
  ScriptNode* Map(ScriptNode* from) {
    if (from == nullptr) return nullptr;
    auto [it, added] = copies_.try_emplace(from, nullptr);
    if (added) {
      it->second = NewScriptNode();
      pending_.emplace_back(from, it->second);
    }
    return it->second;
  }

  void Fill(const ScriptNode& from, ScriptNode& to) {
    // Everything the copy holds is made anew in this campaign's pool, which
    // may outlive the source campaign's.
    ScriptNodePool& pool = CurrentScriptNodePool();
    Arena& arena = pool.Memory();
    to.name.Assign(arena, from.name);
    to.childrenInList = from.childrenInList;
    // A copy of a node that stands for many events' scripts stands for all
    // the copied ones, and so is not changed in place either.
    to.shared = from.shared;
    to.code = from.code;
    to.depth = from.depth;
    to.values.Assign(arena, std::span<const int32_t>(from.values.data(), from.values.size()));
    to.text.Assign(arena, from.text);
    to.count = from.count;
    const ArenaArray<int16_t>& artifacts = from.Artifacts();
    if (!artifacts.empty()) {
      to.More(arena).artifacts.Assign(arena,
                                      std::span<const int16_t>(artifacts.data(), artifacts.size()));
    }
    if (from.Slots()) to.More(arena).slots = pool.CopySlots(*from.Slots());
    to.SetNext(arena, Map(from.Next()));
    to.SetChain(arena, Map(from.Chain()));
    to.children.AssignZeros(arena, from.children.size());
    for (size_t i = 0; i < from.children.size(); ++i) to.children[i] = Map(from.children[i]);
  }

  std::unordered_map<const ScriptNode*, ScriptNode*> copies_;
  std::vector<std::pair<const ScriptNode*, ScriptNode*>> pending_;
};

// Gives every script of a copied object's record a tree of its own.
class CopyTrees : public RecordScriptVisitor {
 public:
  void Event(EventRecord& e) override { e.root = trees_.Copy(e.root); }
  void List(EventList& list) override {
    for (EventRecord& e : list) Event(e);
  }
  void BareScript(ScriptNode*& root) override { root = trees_.Copy(root); }

 private:
  TreeCopier trees_;
};

// ---- Positions ------------------------------------------------------------------

bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// The bottom corner as int32. A corner that int32 cannot hold (far-off options)
// is replaced by one with the same X + Y and X - Y where they matter for a map
// (within +-2^20; no point of a map lies near that), so that the inside test
// gives every point of any map the result the exact corner would.
void StoreBottom(CopyRect& r, int64_t x, int64_t y) {
  if (FitsInt32(x) && FitsInt32(y)) {
    r.bottomX = static_cast<int32_t>(x);
    r.bottomY = static_cast<int32_t>(y);
    return;
  }
  constexpr int64_t kFar = int64_t{1} << 20;
  const int64_t sum = std::clamp(x + y, -kFar, kFar);
  int64_t difference = std::clamp(x - y, -kFar, kFar);
  // Sum and difference of integers have the same parity; at least one of the
  // two was clamped, and moving a clamped one a step further keeps it far off.
  if ((sum - difference) % 2 != 0) difference += difference < 0 ? -1 : 1;
  r.bottomX = static_cast<int32_t>((sum + difference) / 2);
  r.bottomY = static_cast<int32_t>((sum - difference) / 2);
}

// The row-block byte of the cell (x, y) on `level`, or none when the index lies
// outside that row's part of the block. Each row's part begins one byte before
// its marked start (at it for the middle row) and ends where the next row's
// part begins.
std::optional<size_t> RowByteIndex(const MapData& m, int level, int y, int x) {
  const int size = m.size;
  const int half = size / 2;
  if (y < 0 || y > size) return std::nullopt;
  const int64_t length = static_cast<int64_t>(size) * size / 2 + 1 + 3 * int64_t{size};
  const auto partBegin = [&](int row) -> int64_t {
    if (row > size) return (level + 1) * length;
    return int64_t{m.rowStart[level][row]} - (row == half ? 0 : 1);
  };
  const int64_t index = int64_t{m.rowStart[level][y]} + x - std::abs(half - y);
  if (index < partBegin(y) || index >= partBegin(y + 1)) return std::nullopt;
  if (index < 0 || static_cast<size_t>(index) >= m.rowBlock.size()) return std::nullopt;
  return static_cast<size_t>(index);
}

bool HasCell(const MapData& m, int level, int y, int x) {
  if (level < 0 || level >= m.levels || level >= kMaxLevels) return false;
  return !m.Cell(level, y, x).empty();
}

// The object stands on the cell X = column + 1, Y = row + 1.
bool ObjectInside(const MapObject& o, const MapData& m) {
  return IsInsidePiece(int64_t{o.column()} + 1, int64_t{o.row()} + 1, m.size, m.copyRect);
}

// An object position lies on the map when its cell is one of the map's square
// of cells, on one of its levels.
bool ObjectOnMap(int64_t row, int64_t column, int level, const MapData& m) {
  return row >= 0 && row < m.size && column >= 0 && column < m.size && level >= 0 &&
         level < m.levels;
}

// A corner as given, or its default when its X is -1: the default is taken as a
// whole, so a given Y goes with it.
void SetCorner(int32_t& x, int32_t& y, int32_t givenX, int32_t givenY, int32_t defaultX,
               int32_t defaultY) {
  const bool useDefault = givenX == -1;
  x = useDefault ? defaultX : givenX;
  y = useDefault ? defaultY : givenY;
}

// The levels a map has, for the stop that rejects another one.
std::string LevelRange(const MapData& m) {
  const int levels = m.levels < kMaxLevels ? m.levels : kMaxLevels;
  if (levels <= 0) return "The map has no level";
  return levels == 1 ? "The map has level 0 only" : Format("Levels are 0 to %i", levels - 1);
}

void RequireLevel(const MapData& m, int32_t level, const char* message) {
  if (level < 0 || level >= m.levels || level >= kMaxLevels) {
    StopRunAt(1, message, Format("%s; %i was given", LevelRange(m).c_str(), level));
  }
}

// "top (X,Y) bottom (x,y)" of a rectangle as the options gave it, defaults filled in.
std::string CornersText(const CopyRect& r) {
  return Format("top corner X%i Y%i, bottom corner x%i y%i", r.topX, r.topY, r.bottomX, r.bottomY);
}

void CopyCells(MapData& target, const MapData& source, PieceCopyCounts& counts, bool countOnly);

// A copy that would copy nothing is refused: otherwise the run would end as
// done with a result identical to its input. The rectangle encloses a point
// only when the bottom corner lies on or below the top corner's sum and on or
// left of its difference.
void RequireSomethingToCopy(MapData& to, const MapData& from, const CopySettings& s) {
  const CopyRect& piece = from.copyRect;
  const int64_t topSum = int64_t{piece.topX} + piece.topY;
  const int64_t bottomSum = int64_t{piece.bottomX} + piece.bottomY;
  const int64_t topDifference = int64_t{piece.topX} - piece.topY;
  const int64_t bottomDifference = int64_t{piece.bottomX} - piece.bottomY;
  if (bottomSum + 1 < topSum || bottomDifference > topDifference) {
    StopRunAt(1, "\n*** Error *** The corners of the piece enclose no cell",
              Format("%s: the bottom corner needs x + y >= %lld and x - y <= %lld (X + Y and "
                     "X - Y of the top corner); source map %i is %i by %i cells",
                     CornersText(piece).c_str(), static_cast<long long>(topSum - 1),
                     static_cast<long long>(topDifference), s.sourceMap, from.size, from.size));
  }
  bool sourceHasCell = false;
  for (int y = 1; y <= from.size && !sourceHasCell; ++y) {
    for (int x = 1; x <= from.size && !sourceHasCell; ++x) {
      sourceHasCell = IsInsidePiece(x, y, from.size, piece) && HasCell(from, from.copyLevel, y, x);
    }
  }
  if (!sourceHasCell) {
    StopRunAt(1, "\n*** Error *** The piece holds no cell of the source map",
              Format("%s on level %i of source map %i, which is %i by %i cells (X and Y from 1 "
                     "to %i)",
                     CornersText(piece).c_str(), from.copyLevel, s.sourceMap, from.size, from.size,
                     from.size));
  }
  PieceCopyCounts landing;
  CopyCells(to, from, landing, true);
  if (landing.cells == 0) {
    StopRunAt(1, "\n*** Error *** The piece lands on no cell of the target map",
              Format("target top corner X%i Y%i (the piece's %s) on level %i of target map %i, "
                     "which is %i by %i cells (X and Y from 1 to %i)",
                     to.copyRect.topX, to.copyRect.topY, CornersText(piece).c_str(), to.copyLevel,
                     s.targetMap, to.size, to.size, to.size));
  }
}

// ---- The copy -------------------------------------------------------------------

// The cells of the piece that land on cells of the target: each becomes a
// view of its source cell unless `countOnly`, which only counts them (the
// checks before the copy use it, so that they judge exactly what the copy
// would do).
void CopyCells(MapData& target, const MapData& source, PieceCopyCounts& counts, bool countOnly) {
  const int sourceLevel = source.copyLevel;
  const int targetLevel = target.copyLevel;
  const int64_t shiftX = int64_t{target.copyRect.topX} - source.copyRect.topX;
  const int64_t shiftY = int64_t{target.copyRect.topY} - source.copyRect.topY;
  for (int y = 1; y <= source.size; ++y) {
    for (int x = 1; x <= source.size; ++x) {
      if (!IsInsidePiece(x, y, source.size, source.copyRect)) continue;
      if (!HasCell(source, sourceLevel, y, x)) continue;
      const int64_t toX = x + shiftX;
      const int64_t toY = y + shiftY;
      if (toX < 1 || toX > target.size || toY < 1 || toY > target.size) continue;
      const int tx = static_cast<int>(toX);
      const int ty = static_cast<int>(toY);
      // Outside the target's diamond the target has no cell and its row block
      // no byte for one: such cells are skipped.
      if (!HasCell(target, targetLevel, ty, tx)) continue;
      const std::optional<size_t> from = RowByteIndex(source, sourceLevel, y, x);
      const std::optional<size_t> to = RowByteIndex(target, targetLevel, ty, tx);
      if (!from || !to) continue;
      ++counts.cells;
      if (countOnly) continue;
      target.cells[targetLevel][target.CellIndex(ty, tx)] = source.Cell(sourceLevel, y, x);
      target.rowBlock[*to] = source.rowBlock[*from];
    }
  }
}

// The type code an object takes in the target's numbering (1.x, 2.x or the
// newest editor's), or nothing when the target's numbering has no such type.
// An object keeps its record as it is, so it is taken over only when the
// target's reader would expect exactly that record for its type there (with
// the object value it takes there, `objectValue`, in the target's layout);
// otherwise the copied map could not be read back.
std::optional<int16_t> TypeCodeInTarget(const MapObject& o, Numbering from, Numbering to,
                                        bool sameReading, MapReading toReading,
                                        int16_t objectValue) {
  if (o.IsArmy() || (from == to && sameReading)) return o.type;
  const std::optional<int16_t> type = RenumberType(o.type, from, to);
  if (!type) return std::nullopt;
  const TypeKind kind = o.KindOf(from);
  const bool fits =
      toReading == MapReading::kFixed
          ? FixedRecordKindOf(to, kind, o.subtype, o.variant) == o.recordKind
          : RecordFitsNumbering(to, kind, o.subtype, o.variant, objectValue, o.recordKind);
  if (!fits) return std::nullopt;
  return type;
}

// Maps of the two layouts read an object's record differently: an object
// copied into the other layout takes the object value its record has there,
// and one whose record the target's layout cannot hold stops the copy.
int16_t ObjectValueInTarget(const MapObject& o, const MapData& source, const MapData& target) {
  const ReadingConversion c = ConvertObjectReading(o, source.TypeNumbering(), source.reading,
                                                   target.TypeNumbering(), target.reading);
  if (!c.refusal.empty()) {
    StopRun(1, Format("\n*** Error *** Object %i,%i,%i at position %lld,%lld,%i cannot be copied "
                      "from a map of the %s into one of the %s: %s",
                      o.type, o.subtype, o.variant, static_cast<long long>(o.ShownX()),
                      static_cast<long long>(o.ShownY()), o.level, MapReadingName(source.reading),
                      MapReadingName(target.reading), c.refusal.c_str()));
  }
  return c.objectValue;
}

// The colour that owns the object, for the records that name one; 6 (no
// one) for every other object.
uint8_t OwnerOf(const MapObject& o) {
  if (const auto* mine = o.RecordAs<MineRecord>()) return mine->owner;
  if (const auto* building = o.RecordAs<OwnedBuildingRecord>()) return building->owner;
  if (const auto* dwelling = o.RecordAs<RandomDwellingRecord>()) return dwelling->owner;
  return 6;
}

bool HasPlayerOfColour(const MapData& m, uint8_t colour) {
  for (const PlayerRecord& player : m.players) {
    if (player.colour == colour) return true;
  }
  return false;
}

void CopyObjects(MapData& target, const MapData& source, PieceCopyCounts& counts) {
  const Numbering from = source.TypeNumbering();
  const Numbering to = target.TypeNumbering();
  const int64_t shiftX = int64_t{target.copyRect.topX} - source.copyRect.topX;
  const int64_t shiftY = int64_t{target.copyRect.topY} - source.copyRect.topY;

  // Counting: the copy mark of a target object says it is removed; the source
  // objects to take are listed here, since the source stays untouched.
  size_t kept = 0;
  for (MapObject& o : target.objects) {
    o.copyMark = o.level == target.copyLevel && ObjectInside(o, target);
    if (!o.copyMark) ++kept;
  }
  struct Taken {
    size_t index;         // in the source's objects
    int16_t type;         // its code in the target's numbering
    int16_t objectValue;  // its object value in the target's layout
  };
  const bool sameReading = source.reading == target.reading;
  std::vector<Taken> taken;
  for (size_t i = 0; i < source.objects.size(); ++i) {
    const MapObject& o = source.objects[i];
    if (o.level != source.copyLevel || !ObjectInside(o, source)) continue;
    const int64_t row = o.row() + shiftY;
    const int64_t column = o.column() + shiftX;
    // An object that stood on a cell must land on one: the target's square
    // holds no cell outside its diamond, and the game shows nothing there.
    const bool onSourceCell = o.row() >= 0 && o.row() < kGridSize - 1 && o.column() >= 0 &&
                              o.column() < kGridSize - 1 &&
                              HasCell(source, source.copyLevel, o.row() + 1, o.column() + 1);
    if (!ObjectOnMap(row, column, target.copyLevel, target) ||
        (onSourceCell && !HasCell(target, target.copyLevel, static_cast<int>(row) + 1,
                                  static_cast<int>(column) + 1))) {
      ++counts.leftOut;
    } else if (const int16_t value = ObjectValueInTarget(o, source, target);
               const std::optional<int16_t> type =
                   TypeCodeInTarget(o, from, to, sameReading, target.reading, value)) {
      taken.push_back({i, *type, value});
      const uint8_t owner = OwnerOf(o);
      if (owner < kMaxPlayers && !HasPlayerOfColour(target, owner)) ++counts.withoutPlayer[owner];
    } else {
      ++counts.notInFormat;
    }
  }
  const size_t total = kept + taken.size();
  counts.removed = static_cast<int64_t>(target.objects.size() - kept);
  counts.copied = static_cast<int64_t>(taken.size());

  std::vector<MapObject> objects;
  objects.reserve(total);
  for (MapObject& o : target.objects) {
    if (!o.copyMark) objects.push_back(std::move(o));
  }
  CopyTrees copyTrees;
  for (const Taken& t : taken) {
    MapObject& o = objects.emplace_back(source.objects[t.index]);
    o.row() = static_cast<int32_t>(o.row() + shiftY);
    o.column() = static_cast<int32_t>(o.column() + shiftX);
    o.level = static_cast<int8_t>(target.copyLevel);
    o.type = t.type;
    o.objectValue = t.objectValue;
    o.copyMark = false;
    VisitObjectScripts(o, copyTrees);
  }
  if (objects.size() != total) FatalError("Wrong objects number");
  target.objects = std::move(objects);
}

}  // namespace

bool IsInsidePiece(int64_t x, int64_t y, int32_t size, const CopyRect& r) {
  const int64_t topSum = int64_t{r.topX} + r.topY;
  const int64_t topDifference = int64_t{r.topX} - r.topY;
  const int64_t bottomSum = int64_t{r.bottomX} + r.bottomY;
  const int64_t bottomDifference = int64_t{r.bottomX} - r.bottomY;
  return x >= 0 && x <= size && y >= 0 && y <= size && x + y >= topSum && x + y <= bottomSum + 1 &&
         x - y <= topDifference && x - y >= bottomDifference;
}

PieceCopyCounts CopyPiece(MapData& target, const MapData& source) {
  RequireLevel(source, source.copyLevel, "\nSource map level is incorrect");
  RequireLevel(target, target.copyLevel, "\nTarget map level is incorrect");
  PieceCopyCounts counts;
  CopyCells(target, source, counts, false);
  CopyObjects(target, source, counts);
  // Counts of at most the source's object count, which the file gives as an int32.
  if (counts.leftOut > 0) {
    Console() << Format(
        "\n*** Warning *** %i copied objects fell outside the target map and were left out\n",
        static_cast<int>(counts.leftOut));
  }
  if (counts.notInFormat > 0) {
    Console() << Format(
        "\n*** Warning *** %i copied objects have no type of theirs in the target map's format "
        "and were left out\n",
        static_cast<int>(counts.notInFormat));
  }
  std::string colours;
  int64_t unowned = 0;
  for (size_t c = 0; c < counts.withoutPlayer.size(); ++c) {
    if (counts.withoutPlayer[c] == 0) continue;
    unowned += counts.withoutPlayer[c];
    colours += Format("%s%s %lld", colours.empty() ? "" : ", ", names::kColors[c].name,
                      static_cast<long long>(counts.withoutPlayer[c]));
  }
  if (unowned > 0) {
    Console() << Format(
        "\n*** Warning *** %lld copied objects are owned by colours the target map has no "
        "player for (%s)\n",
        static_cast<long long>(unowned), colours.c_str());
  }
  return counts;
}

void RequireMap(const CampaignFile& c, int32_t map, const char* message, const char* campaign) {
  if (map >= 0 && static_cast<size_t>(map) < c.maps.size()) return;
  const std::string range = c.maps.empty()       ? Format("The %s has no map", campaign)
                            : c.maps.size() == 1 ? Format("The %s has map 0 only", campaign)
                                                 : Format("Map numbers of the %s are 0 to %zu",
                                                          campaign, c.maps.size() - 1);
  StopRunAt(1, message, Format("%s; %i was given", range.c_str(), map));
}

std::string CopyReport(const PieceCopyCounts& counts) {
  return Format("\n Copied %lld cells and %lld objects, removed %lld objects of the target map",
                static_cast<long long>(counts.cells), static_cast<long long>(counts.copied),
                static_cast<long long>(counts.removed));
}

PieceCopyCounts CopyMapPiece(CampaignFile& target, CampaignFile& source,
                             const CopySettings& settings) {
  RequireMap(source, settings.sourceMap, "\nSource map number is incorrect", "second campaign");
  RequireMap(target, settings.targetMap, "\nTarget map number is incorrect", "campaign");
  MapData& from = source.maps[static_cast<size_t>(settings.sourceMap)];
  MapData& to = target.maps[static_cast<size_t>(settings.targetMap)];
  RequireLevel(from, settings.sourceLevel, "\nSource map level is incorrect");
  RequireLevel(to, settings.targetLevel, "\nTarget map level is incorrect");
  from.copyLevel = settings.sourceLevel;
  to.copyLevel = settings.targetLevel;

  CopyRect& piece = from.copyRect;
  SetCorner(piece.topX, piece.topY, settings.sourceTopX, settings.sourceTopY, from.size / 2, 0);
  SetCorner(piece.bottomX, piece.bottomY, settings.sourceBottomX, settings.sourceBottomY,
            from.size / 2, from.size);
  CopyRect& place = to.copyRect;
  SetCorner(place.topX, place.topY, settings.targetTopX, settings.targetTopY, to.size / 2, 0);
  // The target's bottom corner keeps the piece's extent.
  StoreBottom(place, int64_t{place.topX} + piece.bottomX - piece.topX,
              int64_t{place.topY} + piece.bottomY - piece.topY);

  RequireSomethingToCopy(to, from, settings);
  return CopyPiece(to, from);
}

}  // namespace mw
